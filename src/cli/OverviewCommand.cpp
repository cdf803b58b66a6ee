// ksp-cli overview: the group overview of a set of result files as a PDF.
#include "CliCommand.h"
#include "OptionParser.h"
#include "ReportWriting.h"

#include "report/GroupOverview.h"
#include "report/OverviewPage.h"
#include "report/PdfExport.h"
#include "shell/KspError.h"

#include <QDate>
#include <QDir>

namespace
{

// Printed as the first line of the help, after a parser complaint and after the message about
// missing arguments.
const char *const kUsage =
    "Gebruik: ksp-cli overview --out BESTAND.pdf [--today dd-mm-jjjj] [--graphics MAP] BESTAND|MAP...\n";

// Returns 2 for a mistake in the arguments, and 1 for an invalid date, a set without
// administrations or a KspError. Files that were skipped do not change the status: as long as one
// row is left, the PDF is made and the answer is 0.
int runOverview(const QStringList &args, CliIo &io)
{
    QString out, todayText, graphics;
    QStringList inputs;
    OptionParser parser(
        QString::fromUtf8(kUsage),
        QString::fromUtf8(kUsage) +
            "Maakt het groepsoverzicht (A4 liggend, PDF) van de resultaatbestanden van beide\n"
            "deeltests (.vda en .wda, in willekeurige volgorde); van een map worden de *.vda- en\n"
            "*.wda-bestanden gelezen. Een rij per kind en afnamedatum, met de scores van het\n"
            "testrapport van die afname (de leeftijd op de afnamedatum), gesorteerd op naam en\n"
            "datum. Wat niet gelezen kan worden, wordt overgeslagen en op stderr gemeld.\n"
            "--today is de datum afdruk (standaard vandaag); --graphics wijst de map met\n"
            "KSPlogo.png en logo_uitgever.png aan (standaard Graphics naast het programma).\n"
            "Afsluitcode 1 als er geen enkele afname gevonden wordt of de PDF niet geschreven kan worden.\n");
    parser.addValue(QStringLiteral("--out"), &out);
    parser.addValue(QStringLiteral("--today"), &todayText);
    parser.addValue(QStringLiteral("--graphics"), &graphics);
    // With this an empty value is answered by the parser as a missing one, so an empty out or
    // graphics after parse() means that the option was not given.
    parser.setRefuseEmptyValues();
    parser.setMissingValueMessage(QStringLiteral("Waarde ontbreekt bij %1.\n"));
    parser.setUnknownMessage(QStringLiteral("Onbekende optie: %1\n"));
    parser.setOperands(&inputs, OptionParser::Operands::AfterOptions);
    if (const std::optional<int> status = parser.parse(args, io))
        return *status;
    // The parser knows no required options, so their absence is checked here, after --help has had
    // its answer.
    if (out.isEmpty() || inputs.isEmpty()) {
        io.err << "Geef --out en een of meer resultaatbestanden of mappen.\n" << kUsage;
        return 2;
    }
    QDate today;
    // Left empty, --today gives the current date; readToday has already printed the complaint when
    // it returns false.
    if (!CliReport::readToday(todayText, io, &today))
        return 1;

    try {
        const Report::ReportPictures pictures =
            Report::loadReportPictures(CliReport::graphicsFolder(graphics));
        const Report::GroupOverview overview = Report::collectGroupOverview(inputs);
        // Reported before the check for rows, so that a run that finds nothing still tells which
        // inputs were passed over and why.
        for (const QString &line : overview.skipped)
            io.err << "Overgeslagen: " << printable(line) << '\n';
        if (overview.rows.isEmpty()) {
            io.err << "Geen afnamen gevonden: er is geen groepsoverzicht gemaakt.\n";
            return 1;
        }
        const PageDocument document = Report::drawGroupOverview(overview, today, pictures);
        saveDocumentAsPdf(document, out, today, "KSP-groepsoverzicht");
        // Each count picks its own singular or plural: one row on one page ends in "(1 afname, 1
        // pagina)", thirty rows on two pages in "(30 afnamen, 2 pagina's)".
        io.out << QDir::toNativeSeparators(out) << " (" << overview.rows.size()
               << (overview.rows.size() == 1 ? " afname, " : " afnamen, ") << document.pages.size()
               << (document.pages.size() == 1 ? " pagina)\n" : " pagina's)\n");
    } catch (const KspError &e) {
        io.err << printable(e.message()) << '\n';
        return 1;
    }
    return 0;
}

} // namespace

static CliRegistration reg("overview",
                           CliCommand{"groepsoverzicht (PDF) uit resultaatbestanden maken", runOverview});
