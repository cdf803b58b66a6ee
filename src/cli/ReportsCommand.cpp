// ksp-cli reports: the test reports of many stored administrations in one run,
// every administration in a data folder or the names given, each written as
// "ksp-cli report" writes it. Fonts, pictures and the program itself are set
// up once, so a report costs only its composing and writing.
#include "CliCommand.h"
#include "OptionParser.h"
#include "ReportWriting.h"

#include "shell/KspError.h"
#include "shell/Paths.h"
#include "shell/ProgramFiles.h"

#include <QDir>
#include <QSet>

namespace
{

const char *const kUsage =
    "Gebruik: ksp-cli reports --data-folder MAP --report-folder MAP [--today dd-mm-jjjj]\n"
    "                         [--graphics MAP] [--names AFNAMENAAM...]\n";

// The administration names of the result files in dataFolder/Data, sorted.
QStringList administrationsIn(const QString &dataFolder)
{
    // The same Data folder that writeReport reads from, so each name found here leads back to the
    // file it came from.
    const QDir data(Paths::join(dataFolder, Folders::Data));
    // entryList() gives an empty list for a folder that does not exist. Without this check a
    // mistyped path would be reported as a folder without result files.
    if (!data.exists())
        throw KspError(
            QStringLiteral("De map \"%1\" bestaat niet.").arg(QDir::toNativeSeparators(data.path())));
    // An administration with both subtests has two files but must give one report; the set merges
    // the two equal names.
    QSet<QString> names;
    const QStringList files =
        data.entryList({QStringLiteral("*_FV.vda"), QStringLiteral("*_FW.wda")}, QDir::Files);
    // Both endings are seven characters long, so the length of one serves for both:
    // "AB12_05-09-2023_FW.wda" has 22 characters and leaves the first 15, "AB12_05-09-2023".
    for (const QString &file : files)
        names.insert(file.left(file.size() - int(qstrlen("_FV.vda"))));
    // A QSet has no fixed order; sorting makes runs over the same folder go in the same order. It
    // compares as text, so "A10" comes before "A2".
    QStringList sorted(names.begin(), names.end());
    sorted.sort();
    return sorted;
}

int runReports(const QStringList &args, CliIo &io)
{
    QString dataFolder, reportFolder, todayText, graphics;
    QStringList names;
    bool namesGiven = false;
    OptionParser parser(QString::fromUtf8(kUsage),
                        QString::fromUtf8(kUsage) +
                            "Maakt de testrapporten van alle afnames in MAP/Data (of alleen van de gegeven\n"
                            "afnamenamen) in een keer, elk zoals \"ksp-cli report\" het maakt, en drukt per\n"
                            "rapport de twee geschreven paden af. Een afname die niet lukt wordt gemeld met\n"
                            "haar naam; de andere gaan door, en de afsluitcode is dan 1.\n");
    CliReport::addFolderOptions(parser, &dataFolder, &reportFolder, &todayText, &graphics);
    // namesGiven keeps apart two cases that both leave names empty: no --names, which means the
    // whole folder, and --names without values, which is a mistake.
    parser.addList(QStringLiteral("--names"), &names, &namesGiven);
    if (const std::optional<int> status = parser.parse(args, io))
        return *status;
    if (dataFolder.isEmpty() || reportFolder.isEmpty()) {
        io.err << "Geef --data-folder en --report-folder.\n" << kUsage;
        return 2;
    }
    if (namesGiven && names.isEmpty()) {
        io.err << "Geef na --names een of meer afnamenamen.\n" << kUsage;
        return 2;
    }
    QDate today;
    if (!CliReport::readToday(todayText, io, &today))
        return 1;
    graphics = CliReport::graphicsFolder(graphics);

    // Declared outside the try block because the loop below uses the pictures for each report.
    Report::ReportPictures pictures;
    try {
        // A failure here would hit every report alike, so it ends the run before the first one.
        pictures = Report::loadReportPictures(graphics);
        if (!namesGiven)
            names = administrationsIn(dataFolder);
    } catch (const KspError &e) {
        io.err << printable(e.message()) << '\n';
        return 1;
    }
    // Only a folder without result files gets here, since an empty --names was refused above.
    if (names.isEmpty()) {
        io.err << "Geen resultaatbestanden gevonden in \""
               << QDir::toNativeSeparators(Paths::join(dataFolder, Folders::Data)) << "\".\n";
        return 1;
    }
    int failed = 0;
    // The try block sits inside the loop, so a KspError costs one report and the loop goes on.
    // With three names of which the second fails, stdout gets four paths, stderr one line with the
    // name, and the status is 1.
    for (const QString &name : names) {
        try {
            const CliReport::Written written =
                CliReport::writeReport(dataFolder, name, reportFolder, today, pictures);
            io.out << QDir::toNativeSeparators(written.pageFile) << '\n'
                   << QDir::toNativeSeparators(written.pdfFile) << '\n';
        } catch (const KspError &e) {
            ++failed;
            io.err << printable(name) << ": " << printable(e.message()) << '\n';
        }
        // Flushed after each administration, so that in a long run its paths or complaint are out
        // before the next one starts.
        io.out.flush();
        io.err.flush();
    }
    return failed ? 1 : 0;
}

} // namespace

static CliRegistration reg("reports",
                           CliCommand{"testrapporten van alle (of de genoemde) afnames in een keer maken",
                                      runReports});
