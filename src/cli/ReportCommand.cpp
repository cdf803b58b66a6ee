// ksp-cli report: the test report of an administration, from the last lines
// of its result files, as a page file and optionally as PDF.
#include "CliCommand.h"

#include "participant/Administration.h"
#include "participant/ResultLine.h"
#include "report/EmfWriter.h"
#include "report/PageFile.h"
#include "report/PdfExport.h"
#include "report/ReportPage.h"
#include "shell/KspError.h"
#include "shell/ProgramFiles.h"
#include "shell/TextFile.h"

#include <QDate>

namespace
{

const char *const kUsage =
    "Gebruik: ksp-cli report [--fv BESTAND.vda] [--fw BESTAND.wda] --out RAPPORT.krp [--pdf RAPPORT.pdf]\n"
    "                        [--graphics MAP]\n";

// The last non-empty line of a result file, checked to be of the subtest.
QString lastLine(const QString &path, Participant::Subtest subtest)
{
    const QStringList lines = TextFile::readLines(path);
    QString last;
    for (const QString &line : lines)
        if (!line.trimmed().isEmpty())
            last = line;
    if (last.isEmpty())
        throw KspError(QStringLiteral("Het bestand \"%1\" bevat geen resultaatregel.").arg(path));
    const QStringList fields = Participant::splitFields(last);
    if (fields.value(1) != Participant::subtestCode(subtest))
        throw KspError(subtest == Participant::Subtest::FV ? Participant::WrongFVMessage
                                                           : Participant::WrongFWMessage);
    return last;
}

int runReport(const QStringList &args, CliIo &io)
{
    QString fv, fw, out, pdf, graphics;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == u"--help" || a == u"-h") {
            io.out << kUsage
                   << "Leest de laatste regel van elk resultaatbestand (een van beide mag ontbreken),\n"
                      "stelt het testrapport samen zoals het afnameprogramma dat doet en schrijft het\n"
                      "paginabestand (A4 staand) en desgewenst de PDF. De leeftijd wordt berekend op de\n"
                      "afnamedatum uit de regel. --graphics wijst de map met ksp.png en logo_uitgever.png\n"
                      "aan (standaard Graphics naast het programma).\n";
            return 0;
        }
        QString *target = a == u"--fv" ? &fv : a == u"--fw" ? &fw : a == u"--out" ? &out
                                                : a == u"--pdf" ? &pdf : a == u"--graphics" ? &graphics : nullptr;
        if (!target || i + 1 >= args.size() || args[i + 1].isEmpty()) {
            io.err << (target ? QStringLiteral("Waarde ontbreekt bij %1.\n").arg(a)
                              : QStringLiteral("Onbekende optie: %1\n").arg(a))
                   << kUsage;
            return 2;
        }
        *target = args[++i];
    }
    if (out.isEmpty() || (fv.isEmpty() && fw.isEmpty())) {
        io.err << "Geef --out en ten minste een van --fv en --fw.\n" << kUsage;
        return 2;
    }
    if (graphics.isEmpty())
        graphics = ProgramFiles::programFolder() + QStringLiteral("Graphics");

    try {
        Participant::Administration admin;
        admin.clear(QDate::currentDate());
        QString fvCode, fwCode;
        if (!fv.isEmpty()) {
            admin.MdataFV = {lastLine(fv, Participant::Subtest::FV)};
            admin.LeesRegelFV(1);
            fvCode = admin.afnameNaamFor(admin.p.Ecode);
        }
        if (!fw.isEmpty()) {
            admin.MdataFW = {lastLine(fw, Participant::Subtest::FW)};
            admin.LeesRegelFW(1);
            fwCode = admin.afnameNaamFor(admin.p.Ecode);
        }
        // Two files of different administrations would give a report that belongs to no one.
        if (!fvCode.isEmpty() && !fwCode.isEmpty() && fvCode != fwCode)
            throw KspError(QStringLiteral("De resultaatregels horen niet bij dezelfde afname (%1 en %2).")
                               .arg(fvCode, fwCode));

        // A stored administration is reported with the age it had on its own date.
        const QDate afname(admin.p.Eafnjaar.trimmed().toInt(), admin.p.Eafnmnd.trimmed().toInt(),
                           admin.p.Eafndag.trimmed().toInt());
        const QDate ageDate = afname.isValid() ? afname : QDate::currentDate();

        const Report::ReportPictures pictures = Report::loadReportPictures(graphics);
        PageDocument document; // A4 portrait
        EmfWriter page(document.paperSize());
        const Report::ReportOutcome outcome =
            Report::DrawReport(page, Report::reportInputFrom(admin, ageDate), pictures);
        document.pages = {page.finish()};
        document.SavePageFile(out);
        io.out << out << '\n';
        if (!pdf.isEmpty()) {
            SaveAsPdf(document, pdf, QDate::currentDate());
            io.out << pdf << '\n';
        }
        io.out << "Index: " << (outcome.scores.IndexSS != 0 ? Participant::scoreText(outcome.scores.IndexSS)
                                                             : QStringLiteral("n.v.t."))
               << ' ' << outcome.scores.IndexBand << '\n';
    } catch (const KspError &e) {
        io.err << e.message() << '\n';
        return 1;
    }
    return 0;
}

} // namespace

static CliRegistration reg("report", CliCommand{"testrapport (.krp en PDF) uit resultaatbestanden maken", runReport});
