/*
 * Fills in FileDialogOptions for each dialog of the combiner; nothing is shown and no file is
 * touched here. The caller passes the data folder, the date and the locale, so the same arguments
 * give the same proposal. The options for the .sav and CSV files are built on those for the syntax
 * file and override only what differs.
 */
#include "combiner/CombinerDialogs.h"

#include "combiner/CombinedData.h"
#include "combiner/SpssSyntax.h"
#include "shell/Paths.h"

namespace Combiner
{

FileDialogOptions addDialogOptions(Participant::Subtest subtest, const QString &datapath)
{
    FileDialogOptions o;
    o.title = QStringLiteral("Selecteer toe te voegen databestanden...");
    o.initialFolder = Paths::join(datapath, Folders::Data);
    const QString extension = Participant::resultFileExtension(subtest);
    o.defaultSuffix = extension;
    // A filter is a description and its pattern with "|" between them. The extension fills %2
    // twice, once in the text the user reads and once in the pattern.
    o.filter = QStringLiteral("%1-datafiles *.%2|*.%2").arg(Participant::subtestCode(subtest), extension);
    o.mustExist = true;
    return o;
}

FileDialogOptions groupOverviewOptions(const QString &datapath)
{
    FileDialogOptions o;
    o.title = QStringLiteral("Selecteer de resultaatbestanden van de groep...");
    o.initialFolder = Paths::join(datapath, Folders::Data);
    // Both extensions share one pattern, separated by a semicolon, so files of both subtests can
    // be picked in one go. No default suffix is set, since neither extension is the obvious one.
    o.filter = QStringLiteral("Resultaatbestanden (*.vda, *.wda)|*.vda;*.wda");
    o.mustExist = true;
    return o;
}

FileDialogOptions saveCombinedOptions(Participant::Subtest subtest, const QString &openedFile,
                                      const QString &datapath, const QDate &today, const QLocale &locale)
{
    FileDialogOptions o;
    o.title = QStringLiteral("Combinatiebestand opslaan als...");
    o.initialFolder = Paths::join(datapath, Folders::Combined);
    // Once a file was opened its own name is proposed, so that saving leads back to it; the dated
    // name serves only for data without a file.
    o.fileName = openedFile.isEmpty() ? proposedName(subtest, today, locale) : openedFile;
    o.defaultSuffix = QStringLiteral("txt");
    o.filter = QStringLiteral("tekstbestand *.txt|*.txt");
    return o;
}

FileDialogOptions openCombinedOptions(const QString &datapath)
{
    FileDialogOptions o;
    o.title = QStringLiteral("Bestaand databestand openen");
    o.initialFolder = Paths::join(datapath, Folders::Combined);
    o.defaultSuffix = QStringLiteral("txt");
    // Two description and pattern pairs follow each other here; the second lets the user open a
    // combined file with another extension.
    o.filter = QStringLiteral("textbestanden *.txt|*.txt|alle bestanden *.*|*.*");
    o.mustExist = true;
    return o;
}

FileDialogOptions saveSyntaxOptions(Participant::Subtest subtest, const QString &datapath, const QDate &today,
                                    const QLocale &locale)
{
    FileDialogOptions o;
    o.title = QStringLiteral("SPSS-syntax opslaan als...");
    o.initialFolder = Paths::join(datapath, Folders::Syntax);
    o.fileName = proposedSyntaxName(subtest, today, locale);
    o.defaultSuffix = QStringLiteral("sps");
    o.filter = QStringLiteral("SPSS-syntaxbestand *.sps|*.sps");
    return o;
}

FileDialogOptions saveSavOptions(Participant::Subtest subtest, const QString &datapath, const QDate &today,
                                 const QLocale &locale)
{
    // Folder and proposed name stay those of the syntax file; a change to either in
    // saveSyntaxOptions therefore also reaches this dialog and the CSV one.
    FileDialogOptions o = saveSyntaxOptions(subtest, datapath, today, locale);
    o.title = QStringLiteral("SPSS-databestand opslaan als...");
    o.defaultSuffix = QStringLiteral("sav");
    o.filter = QStringLiteral("SPSS-databestand *.sav|*.sav");
    return o;
}

FileDialogOptions saveCsvOptions(Participant::Subtest subtest, const QString &datapath, const QDate &today,
                                 const QLocale &locale)
{
    FileDialogOptions o = saveSyntaxOptions(subtest, datapath, today, locale);
    o.title = QStringLiteral("CSV-bestand opslaan als...");
    o.defaultSuffix = QStringLiteral("csv");
    o.filter = QStringLiteral("CSV-bestand *.csv|*.csv");
    return o;
}

FileDialogOptions keyFileOptions(const QString &datapath, const QString &lastKey)
{
    FileDialogOptions o;
    o.title = QStringLiteral("Sleutelbestand opslaan of aanvullen...");
    o.initialFolder = Paths::join(datapath, QStringLiteral("Setbouwer"));
    o.fileName = lastKey.isEmpty() ? QStringLiteral("Sleutelbestand") : lastKey;
    o.defaultSuffix = QStringLiteral("csv");
    o.filter = QStringLiteral("Sleutelbestand *.csv|*.csv");
    // PseudonymKey::load reads an existing key and toCsv writes its rows back together with the
    // new ones, so a warning about replacing the file would mislead.
    o.confirmOverwrite = false;
    return o;
}

} // namespace Combiner
