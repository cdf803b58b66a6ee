/*
 * Checks the title, start folder, suffix, filter and proposed file name that the Combiner's file
 * dialogs are given, without opening a dialog. Each test passes a subtest, a base folder and,
 * where a name is proposed, a date and a locale, and compares the returned FileDialogOptions with
 * the expected Dutch texts. The tests create none of the folders they expect; the paths are
 * compared as text.
 */
#include "combiner/CombinedData.h"
#include "combiner/CombinerDialogs.h"

#include <gtest/gtest.h>

using namespace Combiner;
using Participant::Subtest;

namespace
{

// Locale and date are passed in, so the expected 14-12-2010 does not depend on the machine's
// settings or on the day the tests run.
const QLocale nl(QStringLiteral("nl_NL"));
const QDate day(2010, 12, 14);

TEST(CombinerDialogs, AddDialogBySubtest)
{
    const FileDialogOptions fv = addDialogOptions(Subtest::FV, QStringLiteral("/srv/ksp"));
    EXPECT_EQ(fv.title, QStringLiteral("Selecteer toe te voegen databestanden..."));
    EXPECT_EQ(fv.initialFolder, QStringLiteral("/srv/ksp/Data"));
    EXPECT_EQ(fv.defaultSuffix, QStringLiteral("vda"));
    EXPECT_EQ(fv.filter, QStringLiteral("FV-datafiles *.vda|*.vda"));
    // The base folder ends in a slash here and not in the call above, yet both must give
    // /srv/ksp/Data with a single slash.
    const FileDialogOptions fw = addDialogOptions(Subtest::FW, QStringLiteral("/srv/ksp/"));
    EXPECT_EQ(fw.initialFolder, QStringLiteral("/srv/ksp/Data"));
    EXPECT_EQ(fw.defaultSuffix, QStringLiteral("wda"));
    EXPECT_EQ(fw.filter, QStringLiteral("FW-datafiles *.wda|*.wda"));
}

TEST(CombinerDialogs, SaveCombinedProposesTheOpenedFileElseTheSubtestAndDate)
{
    const FileDialogOptions fresh =
        saveCombinedOptions(Subtest::FV, QString(), QStringLiteral("/srv/ksp"), day, nl);
    EXPECT_EQ(fresh.title, QStringLiteral("Combinatiebestand opslaan als..."));
    EXPECT_EQ(fresh.initialFolder, QStringLiteral("/srv/ksp/Setbouwer/Combined KSP-Datafiles"));
    EXPECT_EQ(fresh.fileName, QStringLiteral("Foneemverwisseling_14-12-2010"));
    EXPECT_EQ(fresh.defaultSuffix, QStringLiteral("txt"));
    EXPECT_EQ(fresh.filter, QStringLiteral("tekstbestand *.txt|*.txt"));
    EXPECT_EQ(saveCombinedOptions(Subtest::FW, QString(), QStringLiteral("/srv/ksp"), day, nl).fileName,
              QStringLiteral("Foneemweglating_14-12-2010"));
    // With a file already opened, its full path is proposed unchanged; neither the subtest's name
    // nor the date comes into it.
    EXPECT_EQ(
        saveCombinedOptions(Subtest::FW, QStringLiteral("/x/groep5.txt"), QStringLiteral("/srv/ksp"), day, nl)
            .fileName,
        QStringLiteral("/x/groep5.txt"));
}

TEST(CombinerDialogs, OpenAndSyntaxDialogs)
{
    const FileDialogOptions open = openCombinedOptions(QStringLiteral("/srv/ksp"));
    EXPECT_EQ(open.title, QStringLiteral("Bestaand databestand openen"));
    EXPECT_EQ(open.initialFolder, QStringLiteral("/srv/ksp/Setbouwer/Combined KSP-Datafiles"));
    EXPECT_EQ(open.defaultSuffix, QStringLiteral("txt"));
    EXPECT_EQ(open.filter, QStringLiteral("textbestanden *.txt|*.txt|alle bestanden *.*|*.*"));
    const FileDialogOptions sps = saveSyntaxOptions(Subtest::FW, QStringLiteral("/srv/ksp"), day, nl);
    EXPECT_EQ(sps.title, QStringLiteral("SPSS-syntax opslaan als..."));
    EXPECT_EQ(sps.initialFolder, QStringLiteral("/srv/ksp/Setbouwer/SPSS-syntaxfiles"));
    EXPECT_EQ(sps.fileName, QStringLiteral("Foneemweglating_14-12-2010"));
    EXPECT_EQ(sps.defaultSuffix, QStringLiteral("sps"));
    EXPECT_EQ(sps.filter, QStringLiteral("SPSS-syntaxbestand *.sps|*.sps"));
}

TEST(CombinerDialogs, WithoutADataFolderNoDialogStartsAtTheRoot)
{
    // An empty base must stay empty. Simply appending "/Data" to it would give a folder at the
    // root of the file system.
    EXPECT_EQ(addDialogOptions(Subtest::FV, QString()).initialFolder, QString());
    EXPECT_EQ(openCombinedOptions(QString()).initialFolder, QString());
    EXPECT_EQ(saveCombinedOptions(Subtest::FV, QString(), QString(), day, nl).initialFolder, QString());
    EXPECT_EQ(saveSyntaxOptions(Subtest::FV, QString(), day, nl).initialFolder, QString());
}

} // namespace
