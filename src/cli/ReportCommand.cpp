// ksp-cli report: the test report of a stored administration, from the last
// lines of its result files, written where closing the report window writes it.
#include "CliCommand.h"
#include "OptionParser.h"
#include "ReportWriting.h"

#include "participant/Administration.h"
#include "participant/ResultLine.h"
#include "participant/StoredResult.h"
#include "participant/TypingFilter.h"
#include "report/EmfWriter.h"
#include "report/PageFile.h"
#include "report/PdfExport.h"
#include "report/ReportPage.h"
#include "report/StoredReport.h"
#include "shell/KspError.h"
#include "shell/Paths.h"
#include "shell/ProgramFiles.h"

#include <QDate>
#include <QDir>
#include <QRegularExpression>

namespace
{

const char *const kUsage = "Gebruik: ksp-cli report --data-folder MAP --name AFNAMENAAM --report-folder MAP\n"
                           "                        [--today dd-mm-jjjj] [--graphics MAP]\n";

// The report's file names are built from the result line, a file anyone can
// edit: its code must pass the code field's typing rules (plus the " #n" that
// numbering adds) and its date fields must be the digits the entry screen
// stores, or the names could leave the report folder. Throws KspError.
void requireStoredNameParts(const Participant::Particulars &p)
{
    // Trimmed before matching, because $ in these patterns also matches just before a final
    // newline; after trimming there is none left to slip through.
    const QString code = p.code.trimmed();
    // Takes off one numbering suffix at the end: "AB12 #3" leaves "AB12" to be judged by the
    // typing rules. Only the last suffix goes, so "AB12 #3 #4" leaves "AB12 #3", and ten digits
    // are no suffix at all.
    static const QRegularExpression suffix(QStringLiteral(" #[0-9]{1,9}$"));
    const QRegularExpressionMatch numbered = suffix.match(code);
    const QString base = numbered.hasMatch() ? code.left(numbered.capturedStart()) : code;
    // The limit of 30 holds for the base alone. With the longest suffix, a space, # and nine
    // digits, an accepted code can reach 41 characters. A line whose code is empty or only spaces
    // is refused here too.
    if (base.isEmpty() || base.size() > 30 ||
        !Participant::typingRefusal(Participant::FieldFilter::Code, base).isEmpty())
        throw KspError(QStringLiteral("De code \"%1\" in de resultaatregel is geen geldige proefpersooncode: "
                                      "alleen cijfers, letters en # ( ) - _ (hooguit 30 tekens).")
                           .arg(printable(code)));
    // Spelled as [0-9] with a fixed length, since toInt() alone would also accept "5" or "+5", and
    // the text itself, not the number, goes into the file names.
    static const QRegularExpression digits2(QStringLiteral("^[0-9]{2}$"));
    static const QRegularExpression digits4(QStringLiteral("^[0-9]{4}$"));
    const QString day = p.testDay.trimmed(), month = p.testMonth.trimmed(), year = p.testYear.trimmed();
    // The digits are checked before QDate sees the numbers; QDate then refuses days that do not
    // exist. "31", "02", "2023" passes the patterns but is no valid date.
    if (!digits2.match(day).hasMatch() || !digits2.match(month).hasMatch() ||
        !digits4.match(year).hasMatch() || !QDate(year.toInt(), month.toInt(), day.toInt()).isValid())
        throw KspError(
            QStringLiteral("De afnamedatum \"%1-%2-%3\" in de resultaatregel is geen geldige datum "
                           "(verwacht dd-mm-jjjj in cijfers).")
                .arg(printable(day), printable(month), printable(year)));
}

} // namespace

namespace CliReport
{

// Goes from the result lines to an Administration, from there to a drawn page, and from there to
// the two files. The checks and the drawing come before saveReport, so an exception from them
// leaves the report folder as it was. The caller supplies today and the pictures, which lets one
// run use the same ones for many reports.
Written writeReport(const QString &dataFolder, const QString &name, const QString &reportFolder,
                    const QDate &today, const Report::ReportPictures &pictures)
{
    // Checked before the name becomes part of a path. Callers may pass names straight from the
    // command line, as "reports" does with --names.
    Paths::requireSafeFileName(name);
    const QString fvPath = Paths::join(dataFolder, {Folders::Data, name + QStringLiteral("_FV.vda")});
    const QString fwPath = Paths::join(dataFolder, {Folders::Data, name + QStringLiteral("_FW.wda")});
    const QString fvLine = Participant::lastResultLine(fvPath, Participant::Subtest::FV);
    const QString fwLine = Participant::lastResultLine(fwPath, Participant::Subtest::FW);
    // One subtest is enough for a report; only when neither file yields a line is there nothing to
    // compose. The message names both paths, so a mistyped name or folder can be recognised.
    if (fvLine.isEmpty() && fwLine.isEmpty())
        throw KspError(
            QStringLiteral("Geen resultaatbestanden gevonden: \"%1\" en \"%2\".").arg(fwPath, fvPath));

    const Participant::Administration admin = Participant::administrationFromLines(fvLine, fwLine, today);
    // Has to come before the code and date are used in a file name, since they come from the
    // contents of the result line and not from the checked administration name.
    requireStoredNameParts(admin.particulars);
    // Trimmed in the same way as in requireStoredNameParts, so the names are built from exactly
    // the text that was checked there.
    const QString code = admin.particulars.code.trimmed();
    const QString day = admin.particulars.testDay.trimmed(), month = admin.particulars.testMonth.trimmed(),
                  year = admin.particulars.testYear.trimmed();
    // The parts were checked one by one; this checks them joined, for instance "AB12 #3 -
    // 05-09-2023".
    Paths::requireSafeFileName(code + QStringLiteral(" - ") + day + u'-' + month + u'-' + year);

    PageDocument document; // A4 portrait, as without a printer
    // The writer takes its size from the document that will hold the page, so the two agree.
    // finish() is called after drawReport and yields the page that goes into the document.
    EmfWriter page(document.paperSize());
    Report::drawReport(page, Report::reportInputFrom(admin, today), pictures);
    document.pages = {page.finish()};
    // Corrected data give the corrected report, as the report viewer names it,
    // never the report of the uncorrected administration.
    const bool corrected = name.endsWith(CorrectedSuffix);
    // The uncorrected paths take the date as one text, the corrected ones take day, month and year
    // apart; both come from the same trimmed parts.
    const QString date = day + u'-' + month + u'-' + year;
    Written written;
    written.pageFile = corrected ? StoredReport::correctedPageFilePath(reportFolder, code, day, month, year)
                                 : StoredReport::pageFilePath(reportFolder, code, date);
    // Must choose by the same test as the page file, or the pair would mix a corrected and an
    // uncorrected report.
    written.pdfFile = corrected ? StoredReport::correctedPdfPath(reportFolder, code, day, month, year)
                                : StoredReport::newPdfPath(reportFolder, code, date);
    // The page file and the PDF replace their old pair together.
    saveReport(document, written.pageFile, written.pdfFile, today);
    return written;
}

bool readToday(const QString &text, CliIo &io, QDate *today)
{
    *today = text.isEmpty() ? QDate::currentDate() : QDate::fromString(text, QStringLiteral("dd-MM-yyyy"));
    // Text that does not fit dd-MM-yyyy and a day that does not exist, such as 31-02-2024, both
    // end here as an invalid QDate. *today has then been overwritten already, so a caller must not
    // use it after false.
    if (!today->isValid()) {
        io.err << "Ongeldige datum bij --today: " << printable(text) << " (verwacht dd-mm-jjjj).\n";
        return false;
    }
    return true;
}

// The parser keeps the pointers and fills the strings during parse(), so they must outlive that
// call. The settings below belong to the whole parser and not to these four options: the --name
// that "report" adds afterwards falls under them too.
void addFolderOptions(OptionParser &parser, QString *dataFolder, QString *reportFolder, QString *today,
                      QString *graphics)
{
    parser.addValue(QStringLiteral("--data-folder"), dataFolder);
    parser.addValue(QStringLiteral("--report-folder"), reportFolder);
    parser.addValue(QStringLiteral("--today"), today);
    parser.addValue(QStringLiteral("--graphics"), graphics);
    parser.setRefuseEmptyValues();
    parser.setMissingValueMessage(QStringLiteral("Waarde ontbreekt bij %1.\n"));
    parser.setUnknownMessage(QStringLiteral("Onbekende optie: %1\n"));
}

QString graphicsFolder(const QString &given)
{
    // Joined without a separator, so this relies on programFolder() ending in one.
    return given.isEmpty() ? ProgramFiles::programFolder() + QStringLiteral("Graphics") : given;
}

} // namespace CliReport

namespace
{

// Checks in a fixed order: the arguments (status 2), then the name and the date (status 1), and
// only then the files. Each check stops at the first complaint, so a wrong command line is
// answered before anything is read or written.
int runReport(const QStringList &args, CliIo &io)
{
    QString dataFolder, name, reportFolder, todayText, graphics;
    OptionParser parser(
        QString::fromUtf8(kUsage),
        QString::fromUtf8(kUsage) +
            "Leest de laatste regels van MAP/Data/AFNAMENAAM_FW.wda en _FV.vda (een van beide\n"
            "mag ontbreken), stelt het testrapport samen zoals het rapportvenster dat doet (de\n"
            "leeftijd op --today, standaard vandaag) en schrijft \"code - datum.krp\" en\n"
            "\"PDF/KSP - code_datum.pdf\" in de rapportmap; drukt de twee paden af. --graphics\n"
            "wijst de map met KSPlogo.png en logo_uitgever.png aan (standaard Graphics naast het\n"
            "programma). Bij een naam die eindigt op _gecorrigeerd krijgen beide bestanden\n"
            "_gecorrigeerd achter de datum, zoals het rapportvenster ze na een correctie noemt.\n");
    CliReport::addFolderOptions(parser, &dataFolder, &reportFolder, &todayText, &graphics);
    parser.addValue(QStringLiteral("--name"), &name);
    if (const std::optional<int> status = parser.parse(args, io))
        return *status;
    // Empty values were refused by the parser, so an empty string here means that the option was
    // left out.
    if (dataFolder.isEmpty() || name.isEmpty() || reportFolder.isEmpty()) {
        io.err << "Geef --data-folder, --name en --report-folder.\n" << kUsage;
        return 2;
    }
    // writeReport checks the name again for its other caller; checking it here answers a bad name
    // before the date is read and the pictures are loaded.
    if (!Paths::isSafeFileName(name)) {
        io.err << Paths::unsafeNameMessage(name) << '\n';
        return 1;
    }
    QDate today;
    if (!CliReport::readToday(todayText, io, &today))
        return 1;
    graphics = CliReport::graphicsFolder(graphics);

    try {
        const Report::ReportPictures pictures = Report::loadReportPictures(graphics);
        const CliReport::Written written =
            CliReport::writeReport(dataFolder, name, reportFolder, today, pictures);
        // Printed after writeReport has returned, so a failure never leaves paths on stdout for a
        // script to pick up.
        io.out << QDir::toNativeSeparators(written.pageFile) << '\n'
               << QDir::toNativeSeparators(written.pdfFile) << '\n';
    } catch (const KspError &e) {
        // Messages may quote the files' contents.
        io.err << printable(e.message()) << '\n';
        return 1;
    }
    return 0;
}

} // namespace

// Static, because the other subcommands in this folder define a reg of their own; internal linkage
// keeps these from clashing.
static CliRegistration reg("report",
                           CliCommand{"testrapport (.krp en PDF) uit resultaatbestanden maken", runReport});
