// The save step's order of writes and its backup location, and the start
// step's refusals and numbering, against a throw-away data folder.
#include "participant/Administration.h"
#include "participant/SaveStep.h"
#include "participant/StartStep.h"
#include "shell/KspError.h"
#include "shell/Paths.h"
#include "shell/TextFile.h"
#include "support/Fakes.h"
#include "support/SmallDisk.h"
#include "support/TempInstall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Participant;

// Overloads for GoogleTest's failure output, placed in the namespace of the Qt types because that
// is where it searches.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << s.toStdString();
}
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << l.join(u'|').toStdString();
}
QT_END_NAMESPACE

namespace
{

// Handed to the code in place of the clock, so that file names such as "Jan_05-03-2011" and the
// computed age are the same on any day.
const QDate Today(2011, 3, 5);

// Takes an administration through the steps that must precede a save: particulars, validity, name
// and number, then one line for each subtest. Valid particulars and a name alone are not enough
// for a save to write anything. The checks are EXPECT because GoogleTest's ASSERT cannot be used
// in a function that returns a value.
Administration started(const QString &dataFolder)
{
    Administration a;
    a.clear(Today);
    a.state = Participant::stateFromNumber(1);
    a.particulars.code = QStringLiteral("Jan");
    a.particulars.sex = 1;
    a.particulars.birthDay = QStringLiteral("15");
    a.particulars.birthMonth = QStringLiteral("03");
    a.particulars.birthYear = QStringLiteral("2003");
    // More than a question: the call also sets particularsValid, without which a save is skipped.
    EXPECT_TRUE(a.mayContinue(Today));
    EXPECT_TRUE(numberAdministration(a, dataFolder));
    a.appendFwLine();
    a.appendFvLine();
    return a;
}

// Opened without text mode, so the line endings are compared as they stand on disk. "<missing>"
// keeps a file that cannot be opened apart from an empty one.
QByteArray bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(SaveStep, writesTheResumeFileAndBothResultFilesWithTheCurrentLines)
{
    FakeServices fakes;
    TempInstall install;
    const QString data = install.dataFolder();
    Administration a = started(data);
    // Changed after the lines were appended, so the pair can reach the file only if the save
    // builds the lines again.
    a.fvItemScores[0] = {QStringLiteral("23"), QStringLiteral("1")};
    a.fvNextItem = 2;
    a.fvLastItem = QStringLiteral("1");
    EXPECT_EQ(writeAdministration(a, data), SaveOutcome::Saved);
    EXPECT_EQ(bytes(data + "/Incomplete afnames/Jan_05-03-2011.kta"), QByteArray("Jan_05-03-2011\r\n0\r\n"));
    // School, group and test leader are empty, which gives the run of semicolons. After it come
    // last item 1, Testfase 1 and the single pair "23;1". The FW line has one more empty field,
    // for its last item, and ends at the Testfase.
    EXPECT_EQ(bytes(data + "/Data/Jan_05-03-2011_FV.vda"),
              QByteArray("Jan;FV;jongen;15;03;2003;05;03;2011;;;;1;1;23;1\r\n"));
    EXPECT_EQ(bytes(data + "/Data/Jan_05-03-2011_FW.wda"),
              QByteArray("Jan;FW;jongen;15;03;2003;05;03;2011;;;;;1\r\n"));
    EXPECT_TRUE(fakes.prompts.asked.isEmpty());
}

TEST(SaveStep, invalidOrEmptyParticularsWriteNothing)
{
    FakeServices fakes;
    TempInstall install;
    Administration a = started(install.dataFolder());
    a.particularsValid = false;
    EXPECT_EQ(writeAdministration(a, install.dataFolder()), SaveOutcome::Skipped);
    // Set back by hand so that the second refusal is due to the empty code and not to the flag.
    a.particularsValid = true;
    a.particulars.code.clear();
    EXPECT_EQ(writeAdministration(a, install.dataFolder()), SaveOutcome::Skipped);
    EXPECT_TRUE(QDir(install.dataFolder() + "/Data").isEmpty());
    EXPECT_TRUE(QDir(install.dataFolder() + "/Incomplete afnames").isEmpty());
}

TEST(SaveStep, missingDataFolderUsesTheBackupLocationSideBySide)
{
    FakeServices fakes;
    TempInstall install;
    const QString data = install.dataFolder();
    // Only "Data" goes; "Incomplete afnames" is still there, so the resume record by itself could
    // have been written.
    QDir(data + "/Data").removeRecursively();
    Administration a = started(data);
    QTemporaryDir backupDir;
    // The answer the fake gives to the save dialog. The chosen path is that of the record, and the
    // result files are placed beside it.
    fakes.prompts.files.enqueue(backupDir.path() + "/Jan_05-03-2011.kta");
    EXPECT_EQ(writeAdministration(a, data), SaveOutcome::SavedAtBackup);

    // The three files are one save: the resume record in the data folder was
    // not replaced by one whose result files could not be written there.
    EXPECT_FALSE(QFile::exists(data + "/Incomplete afnames/Jan_05-03-2011.kta"));
    QStringList names = QDir(backupDir.path()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(names, (QStringList{"Jan_05-03-2011.kta", "Jan_05-03-2011_FV.vda", "Jan_05-03-2011_FW.wda"}));
    EXPECT_EQ(TextFile::readLines(backupDir.path() + "/Jan_05-03-2011_FV.vda"), a.fvResultLines);

    // The user sees, in this order, the message that saving failed, the dialog for another
    // location, and the confirmation that the backup was written.
    ASSERT_EQ(fakes.prompts.asked.size(), 3);
    EXPECT_EQ(fakes.prompts.asked[0].text, NotSavedMessage);
    const Asked &dialog = fakes.prompts.asked[1];
    EXPECT_EQ(dialog.kind, QStringLiteral("save"));
    EXPECT_EQ(dialog.options.title, QStringLiteral("Klankspoor - Kies een alternatieve locatie..."));
    EXPECT_EQ(dialog.options.filter, QStringLiteral("KSP-bestand|*.kta|KSP-bestand|*.kta"));
    EXPECT_EQ(dialog.options.defaultSuffix, QStringLiteral("kta"));
    EXPECT_EQ(dialog.options.fileName, QStringLiteral("Jan_05-03-2011.kta"));
    EXPECT_EQ(fakes.prompts.asked[2].text, BackupSavedMessage);
}

// Without a data folder, paths put together from an empty string would begin at "/", which is what
// the last two checks look for. No file name is queued for the dialog, so it counts as cancelled
// and nothing is written anywhere.
TEST(SaveStep, notConfiguredDataFolderNeverWritesAtTheRootAndCancelWritesNothing)
{
    FakeServices fakes;
    TempInstall install;
    Administration a = started(QString());
    EXPECT_EQ(writeAdministration(a, QString()), SaveOutcome::BackupCancelled);
    EXPECT_FALSE(dataWritten(SaveOutcome::BackupCancelled));
    EXPECT_EQ(fakes.prompts.messages(), QStringList{NotSavedMessage});
    EXPECT_FALSE(QFile::exists("/Incomplete afnames/Jan_05-03-2011.kta"));
    EXPECT_FALSE(QFile::exists("/Data/Jan_05-03-2011_FV.vda"));
}

TEST(SaveStep, everySaveRebuildsBothLinesWithTheScoreOfThatSave)
{
    FakeServices fakes;
    TempInstall install;
    Administration a = started(install.dataFolder());
    a.ageMonths = 120;
    // Rows 0 to 2 belong to the examples and stay empty; the twelve items occupy rows 3 to 14.
    // Their times add up to 300, so the total is 30 and the score at 120 months is 7,7.
    for (int r = 3; r < 15; ++r)
        a.fwItemScores[r] = {QStringLiteral("25"), QStringLiteral("1")};
    a.fwNextItem = 16;
    a.fwLastItem = QStringLiteral("15");
    a.state = Participant::stateFromNumber(4);
    EXPECT_EQ(writeAdministration(a, install.dataFolder()), SaveOutcome::Saved);
    // The separator changes between two saves of the same data. The final line has one score, with
    // a comma, so the second save replaced the line and did not add to the first. EXPECT is used
    // up to the reset of the locale, since leaving the test early would keep Dutch in force for
    // later tests.
    QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
    EXPECT_EQ(writeAdministration(a, install.dataFolder()), SaveOutcome::Saved);
    QLocale::setDefault(QLocale::c());
    // The examples were not administered: three empty pairs, then the items and the score.
    EXPECT_EQ(a.fwResultLines.first(), QStringLiteral("Jan;FW;jongen;15;03;2003;05;03;2011;;;;15;4;;;;;;") +
                                           QStringLiteral(";25;1").repeated(12) + QStringLiteral(";7,7"));
    EXPECT_EQ(TextFile::readLines(install.dataFolder() + "/Data/Jan_05-03-2011_FW.wda"), a.fwResultLines);
    EXPECT_TRUE(a.fvResultLines.first().endsWith(QStringLiteral(";;4"))); // no FV pairs, no score at 4
}

// Each step names the refusal expected now and a repair that removes just that cause, so the next
// round meets the next check. This fixes the order as code, existing code, sex, birth date.
TEST(StartStep, refusalsInOrderWithTheirMessages)
{
    FakeServices fakes;
    Administration a;
    a.clear(Today);
    struct Step {
        StartRefusal expected;
        QString message;
        std::function<void()> fix;
    };
    // An FW line of the same code, which makes "Jan" count as existing as soon as it is filled in.
    a.fwResultLines = {QStringLiteral("Jan;FW;jongen")};
    const QList<Step> steps{
        {StartRefusal::NoCode, NoCodeMessage, [&] { a.particulars.code = QStringLiteral("Jan"); }},
        {StartRefusal::CodeExists, CodeExistsMessage, [&] { a.fwResultLines.clear(); }},
        {StartRefusal::NoSex, NoSexMessage, [&] { a.particulars.sex = 0; }},
        {StartRefusal::BadBirthDate, BadBirthDateMessage,
         [&] {
             // A date with all its parts present that is not in the calendar, since April has 30
             // days. It gets the same refusal as an empty date.
             a.particulars.birthDay = QStringLiteral("31");
             a.particulars.birthMonth = QStringLiteral("04");
             a.particulars.birthYear = QStringLiteral("2003");
         }},
        {StartRefusal::BadBirthDate, BadBirthDateMessage,
         [&] { a.particulars.birthDay = QStringLiteral("30"); }},
    };
    for (const Step &s : steps) {
        // Emptied every round, so that the comparison below proves one message for each refusal
        // and none left from the round before.
        fakes.prompts.asked.clear();
        EXPECT_EQ(checkStart(a, Today), s.expected);
        EXPECT_EQ(fakes.prompts.messages(), QStringList{s.message});
        EXPECT_EQ(fakes.prompts.asked.first().messageKind, MessageKind::Confirmation);
        s.fix();
    }
    fakes.prompts.asked.clear();
    EXPECT_EQ(checkStart(a, Today), StartRefusal::None);
    EXPECT_TRUE(fakes.prompts.asked.isEmpty());
    // From April 2003 to March 2011 is 95 months. The 5th comes before the 30th, so the last month
    // is not complete: 94 months, or 7 years and 10 months.
    EXPECT_EQ(a.ageText, QStringLiteral("7;10"));

    // The code becomes part of the file names, so one that contains a path is refused even when
    // all the particulars are in order.
    a.particulars.code = QStringLiteral("../x");
    EXPECT_EQ(checkStart(a, Today), StartRefusal::UnsafeName);
}

// A single digit such as "5" is not accepted although it would name a day, and "32" fails because
// no such date exists. The flag particularsValid follows the answer both ways, so a correction
// after a valid entry can make it false again.
TEST(StartStep, validityNeedsTwoDigitDayAndMonthAndARealDate)
{
    Administration a;
    a.clear(Today);
    a.particulars.code = QStringLiteral("Jan");
    a.particulars.sex = 1;
    a.particulars.birthMonth = QStringLiteral("03");
    a.particulars.birthYear = QStringLiteral("2003");
    struct Row {
        const char *day;
        bool valid;
    };
    for (const Row &r : {Row{"5", false}, Row{"05", true}, Row{"32", false}, Row{"", false}}) {
        a.particulars.birthDay = QString::fromLatin1(r.day);
        EXPECT_EQ(a.mayContinue(Today), r.valid) << r.day;
        EXPECT_EQ(a.particularsValid, r.valid) << r.day;
    }
    a.particulars.birthDay = QStringLiteral("ab");
    // Letters are an error and not merely invalid: the caller gets an exception where the other
    // bad values give false.
    EXPECT_THROW(a.mayContinue(Today), KspError);
}

TEST(StartStep, numberingJanJan2Jan3)
{
    FakeServices fakes;
    TempInstall install;
    const QString data = install.dataFolder();
    // Numbers an administration and stores its record. Numbering finds earlier administrations by
    // these records, so without the write the next call would ask nothing.
    auto startJan = [&] {
        Administration a;
        a.clear(Today);
        a.particulars.code = QStringLiteral("Jan");
        EXPECT_TRUE(numberAdministration(a, data));
        TextFile::writeLines(Paths::join(data, {Folders::Incomplete, a.administrationName + ".kta"}),
                             a.identityLines);
        return a;
    };
    Administration first = startJan();
    EXPECT_EQ(first.administrationName, QStringLiteral("Jan_05-03-2011"));
    EXPECT_EQ(first.identityLines, (QStringList{"Jan_05-03-2011", "0"}));
    EXPECT_TRUE(fakes.prompts.asked.isEmpty());

    // One record exists, so one question is asked. "No" leads to the first free name, "Jan #2";
    // the first administration keeps the bare code and has number 0, so 1 is not used.
    fakes.prompts.answers.enqueue(Answer::No);
    Administration second = startJan();
    EXPECT_EQ(second.particulars.code, QStringLiteral("Jan #2"));
    EXPECT_EQ(second.administrationName, QStringLiteral("Jan #2_05-03-2011"));
    EXPECT_EQ(second.identityLines, (QStringList{"Jan #2_05-03-2011", "2"}));
    EXPECT_EQ(fakes.prompts.asked.last().text, ExistingQuestion);
    EXPECT_EQ(fakes.prompts.asked.last().kind, QStringLiteral("yesno"));
    EXPECT_EQ(fakes.prompts.asked.last().caption, QStringLiteral("Bestaande testafname gevonden..."));
    EXPECT_EQ(fakes.prompts.asked.last().defaultButton, Answer::No);

    // Two answers, because the question returns for "Jan" and then for "Jan #2" before the free
    // "Jan #3" is reached.
    fakes.prompts.answers.enqueue(Answer::No);
    fakes.prompts.answers.enqueue(Answer::No);
    Administration third = startJan();
    EXPECT_EQ(third.particulars.code, QStringLiteral("Jan #3"));
    EXPECT_EQ(third.identityLines, (QStringList{"Jan #3_05-03-2011", "3"}));

    // "Ja" reuses the old name and its number.
    fakes.prompts.answers.enqueue(Answer::No);
    // "No" passes over "Jan" and "Yes" stops at "Jan #2", which is then taken over with its number
    // 2.
    fakes.prompts.answers.enqueue(Answer::Yes);
    Administration again;
    again.clear(Today);
    again.particulars.code = QStringLiteral("Jan");
    EXPECT_TRUE(numberAdministration(again, data));
    EXPECT_EQ(again.administrationName, QStringLiteral("Jan #2_05-03-2011"));
    EXPECT_EQ(again.identityLines, (QStringList{"Jan #2_05-03-2011", "2"}));

    // Closing the question without an answer starts nothing.
    fakes.prompts.answers.enqueue(Answer::NoAnswer);
    Administration closed;
    closed.clear(Today);
    closed.particulars.code = QStringLiteral("Jan");
    // False tells the caller not to start; it is not the same as "No", which goes on to the next
    // number.
    EXPECT_FALSE(numberAdministration(closed, data));
}

// A disk that fills up between two saves: the second save starts the backup
// procedure and the files of the first stay byte for byte.
TEST(SaveStep, fullDiskKeepsThePreviousSaveAndStartsTheBackupProcedure)
{
    SmallDisk disk;
    // Mounting the small disk needs rights that a normal test run may lack, so the test is skipped
    // then and not failed.
    if (!disk.mounted())
        GTEST_SKIP() << "a small tmpfs needs root";
    FakeServices fakes;
    const QString data = disk.path();
    // The disk starts without the folders of an installation, and the first save needs both.
    ASSERT_TRUE(QDir(data).mkpath(QStringLiteral("Data")));
    ASSERT_TRUE(QDir(data).mkpath(QStringLiteral("Incomplete afnames")));
    Administration a = started(data);
    ASSERT_EQ(writeAdministration(a, data), SaveOutcome::Saved);
    const QStringList files{data + "/Incomplete afnames/Jan_05-03-2011.kta",
                            data + "/Data/Jan_05-03-2011_FW.wda", data + "/Data/Jan_05-03-2011_FV.vda"};
    QList<QByteArray> before;
    for (const QString &f : files)
        before << bytes(f);
    ASSERT_FALSE(before.contains(QByteArray()));

    ASSERT_TRUE(disk.fill());
    // Six more pairs make the new FV line longer than the stored one, so the save needs room that
    // the disk no longer has.
    for (int row = 0; row < 6; ++row)
        a.fvItemScores[row] = {QStringLiteral("23"), QStringLiteral("1")};
    a.fvNextItem = 7;
    a.fvLastItem = QStringLiteral("6");
    // The dialog for another location has no queued answer and counts as cancelled. What remains
    // is the earlier save, which has to be whole: the old files may not be emptied or overwritten
    // before the new content is complete.
    EXPECT_EQ(writeAdministration(a, data), SaveOutcome::BackupCancelled);
    ASSERT_FALSE(fakes.prompts.asked.isEmpty());
    EXPECT_EQ(fakes.prompts.asked.first().text, NotSavedMessage);
    for (int i = 0; i < files.size(); ++i)
        EXPECT_EQ(bytes(files[i]), before[i]) << files[i].toStdString();
}

// A crash while a save was being written left a temporary beside a result
// file; the next save takes it away.
TEST(SaveStep, temporariesOfAnInterruptedSaveGoAtTheNextSave)
{
    FakeServices fakes;
    TempInstall install;
    const QString data = install.dataFolder();
    // The name of the result file with an extra ending. The save has to recognise it by that form,
    // as nothing else links it to the administration.
    const QString leftover = data + "/Data/Jan_05-03-2011_FV.vda.k3Xq9Z";
    QFile f(leftover);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    Administration a = started(data);
    ASSERT_EQ(writeAdministration(a, data), SaveOutcome::Saved);
    EXPECT_FALSE(QFile::exists(leftover));
    // Hidden files are listed too, so a temporary left by this save itself would also be noticed.
    EXPECT_EQ(QDir(data + "/Data").entryList(QDir::Files | QDir::Hidden),
              (QStringList{"Jan_05-03-2011_FV.vda", "Jan_05-03-2011_FW.wda"}));
}

TEST(SaveStep, theNextChildsParticularsNeverReachThePreviousChildsFiles)
{
    FakeServices fakes;
    TempInstall install;
    const QString data = install.dataFolder();
    Administration a = started(data);
    a.state = Participant::stateFromNumber(3);
    ASSERT_EQ(writeAdministration(a, data), SaveOutcome::Saved);
    const QByteArray fv = bytes(data + "/Data/Jan_05-03-2011_FV.vda");

    // The same object serves the next child, so clear() has to remove all that ties it to the
    // previous one: name, validity, scores and age.
    a.clear(Today);
    EXPECT_TRUE(a.administrationName.isEmpty());
    EXPECT_FALSE(a.particularsValid);
    EXPECT_EQ(a.FVss, 0);
    EXPECT_EQ(a.FWss, 0);
    EXPECT_EQ(a.ageMonths, 0);
    // Piet is typed and valid, but not started: nothing to save.
    a.particulars.code = QStringLiteral("Piet");
    a.particulars.sex = 0;
    a.particulars.birthDay = QStringLiteral("01");
    a.particulars.birthMonth = QStringLiteral("02");
    a.particulars.birthYear = QStringLiteral("2004");
    // This makes particularsValid true again, so validity cannot be what stops the save below.
    ASSERT_TRUE(a.mayContinue(Today));
    a.administrationName = QStringLiteral("Jan_05-03-2011"); // even a name left behind saves nothing
    EXPECT_EQ(writeAdministration(a, data), SaveOutcome::Skipped);
    EXPECT_EQ(bytes(data + "/Data/Jan_05-03-2011_FV.vda"), fv);
    // Still the two files of Jan: no files for Piet were made either.
    EXPECT_EQ(QDir(data + "/Data").entryList(QDir::Files).size(), 2);
}

// The save after a scored item writes what an interruption followed by a save
// would, says nothing, and a failure of it is told by the next save.
TEST(SaveStep, silentSaveWritesWhatAnInterruptionWouldAndItsFailureIsToldLater)
{
    FakeServices fakes;
    // Two separate folders, so the silent save and the ordinary one start from the same situation
    // and their files can be compared byte for byte.
    TempInstall silent, interrupted;
    Administration a = started(silent.dataFolder());
    Administration b = started(interrupted.dataFolder());
    for (Administration *x : {&a, &b}) {
        // The times run from 20 to 25, so a row that is missing or out of place shows in the line.
        // Expected after last item 6 and Testfase 1 is ";20;1;21;1" and so on up to ";25;1".
        for (int row = 0; row < 6; ++row)
            x->fvItemScores[row] = {QString::number(20 + row), QStringLiteral("1")};
        x->fvNextItem = 7;
        x->fvLastItem = QStringLiteral("6");
    }
    ASSERT_TRUE(writeAdministrationSilently(a, silent.dataFolder()));
    ASSERT_EQ(writeAdministration(b, interrupted.dataFolder()), SaveOutcome::Saved);
    EXPECT_TRUE(fakes.prompts.asked.isEmpty());
    for (const QString &f :
         {QStringLiteral("/Incomplete afnames/Jan_05-03-2011.kta"),
          QStringLiteral("/Data/Jan_05-03-2011_FW.wda"), QStringLiteral("/Data/Jan_05-03-2011_FV.vda")})
        EXPECT_EQ(bytes(silent.dataFolder() + f), bytes(interrupted.dataFolder() + f)) << f.toStdString();
    EXPECT_TRUE(bytes(silent.dataFolder() + "/Data/Jan_05-03-2011_FV.vda")
                    .endsWith(";6;1;20;1;21;1;22;1;23;1;24;1;25;1\r\n"));

    // The data folder's "Data" folder disappears: the silent save fails without a word.
    const QByteArray kta = bytes(silent.dataFolder() + "/Incomplete afnames/Jan_05-03-2011.kta");
    QDir(silent.dataFolder() + "/Data").removeRecursively();
    a.fvItemScores[6] = {QStringLiteral("30"), QStringLiteral("0")};
    a.fvNextItem = 8;
    // The return value is the one sign of failure at this moment, and the reason is kept for the
    // next save that may speak.
    EXPECT_FALSE(writeAdministrationSilently(a, silent.dataFolder()));
    EXPECT_TRUE(fakes.prompts.asked.isEmpty());
    EXPECT_EQ(bytes(silent.dataFolder() + "/Incomplete afnames/Jan_05-03-2011.kta"), kta);

    // The folder is back; the next save writes and tells what went wrong before.
    ASSERT_TRUE(QDir(silent.dataFolder()).mkpath(QStringLiteral("Data")));
    // The outcome is Saved because this save succeeded; the message is about the earlier one and
    // still begins with its cause, "Kan bestand".
    EXPECT_EQ(writeAdministration(a, silent.dataFolder()), SaveOutcome::Saved);
    ASSERT_EQ(fakes.prompts.messages().size(), 1);
    EXPECT_TRUE(fakes.prompts.messages().first().startsWith(
        QStringLiteral("Tussentijds opslaan is mislukt: Kan bestand")));
    EXPECT_EQ(fakes.prompts.asked.first().messageKind, MessageKind::Error);
    // Told once.
    EXPECT_EQ(writeAdministration(a, silent.dataFolder()), SaveOutcome::Saved);
    // The count is still 1: the kept message was dropped once it had been shown, so this save says
    // nothing.
    EXPECT_EQ(fakes.prompts.asked.size(), 1);
}
