// A whole administration as a test leader runs it, by mouse and keyboard only,
// from the main menu through both subtests to the completion screen and back;
// then one that is left half-way, the program started again, and resumed.
#include "app/AfterFvPrompt.h"
#include "app/AfterFwPrompt.h"
#include "app/Backdrop.h"
#include "app/CompletionScreen.h"
#include "app/FollowOnPrompt.h"
#include "app/MainMenuScreen.h"
#include "app/ScreenFlow.h"
#include "app/SubtestChoiceScreen.h"
#include "participant/ui/ParticipantEntryScreen.h"
#include "report/ui/ReportPreviewScreen.h"
#include "shell/TextFile.h"
#include "shell/ui/ClickLabel.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/ScreenStack.h"
#include "support/Fakes.h"
#include "support/RunningProgram.h"
#include "support/ScreenChildren.h"
#include "support/ScreenFixture.h"
#include "support/TempInstall.h"
#include "testphase/ui/FvInstructionScreen.h"
#include "testphase/ui/FvTestScreen.h"
#include "testphase/ui/FwInstructionScreen.h"
#include "testphase/ui/FwTestScreen.h"

#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QRadioButton>
#include <QTest>
#include <memory>

// Drives the whole program through simulated clicks and key strokes and judges the outcome by the
// screen on top and by the files left on disk. Each test starts the program, fills in a child,
// answers items through the helpers and reads back the saved lines. Sounds and time come from
// fakes: a helper ends the sound, waits until the item is being timed, then moves the clock, so
// the recorded times are exact. A restart destroys the screens but keeps the install folder and
// the fakes, which is what lets a resume find its file.
class TestWholeAdministration : public QObject, ScreenFixture
{
    Q_OBJECT

    void startProgram(bool newInstall = true)
    {
        // A restart passes false, so the folder with the saved files, the clock and the queued
        // prompt answers carry over. The locale is set before setUp() so that it already holds
        // when the fixture and the screens are made; the expected dates in file names and the
        // decimal comma depend on it.
        if (newInstall) {
            QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
            setUp();
        }
        // The macros in these helpers return from the enclosing function on failure, which is why
        // the helpers that use them return void.
        startOnMainMenu();
        QCOMPARE(top(), screen(screens().mainMenu));
    }
    // Pointers to screens or their buttons taken before this call dangle afterwards; fetch them
    // again from screens() after the next start.
    void stopProgram() { destroyAllScreens(); }

    // The caller looks up the subtest button before its screen is on top, which works because the
    // screens exist from the start of the program. It is clicked only once that screen has come
    // up. The code ends up in the file names, so a test that uses another code than Noor cannot
    // read its lines through fields().
    void chooseAndType(ImageButton *subtest, const QString &code = QStringLiteral("Noor"))
    {
        click(childOf<ImageButton>(screens().mainMenu, "newButton"));
        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(screens().subtestChoice), 5000);
        click(subtest);
        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(screens().entry), 5000);
        // Goes on from the entry screen with an empty form: keyClicks adds to what a field already
        // holds, so text left there would end up in the code and the file names.
        ParticipantEntryScreen *entry = screens().entry;
        QTest::keyClicks(childOf<QLineEdit>(entry, "codeEdit"), code);
        click(childOf<QRadioButton>(entry, "girlButton"));
        QTest::keyClicks(childOf<QLineEdit>(entry, "birthDayEdit"), QStringLiteral("02"));
        QTest::keyClicks(childOf<QLineEdit>(entry, "birthMonthEdit"), QStringLiteral("01"));
        QTest::keyClicks(childOf<QLineEdit>(entry, "birthYearEdit"), QStringLiteral("2018"));
        QTest::keyClicks(childOf<QLineEdit>(entry, "schoolEdit"), QStringLiteral("De Linde"));
        QTest::keyClicks(childOf<QLineEdit>(entry, "groupEdit"), QStringLiteral("4"));
        QTest::keyClicks(childOf<QLineEdit>(entry, "testLeaderEdit"), QStringLiteral("Els"));
        // The highlighted start button is the sign that the particulars are complete; it is
        // checked here so that a rejected field shows up before a caller goes on.
        QCOMPARE(childOf<ImageButton>(entry, "startButton")->look(), ButtonLook::StartHighlighted);
    }

    static void throughInstruction(KspScreen *instruction, ImageButton *io)
    {
        // The button belongs to the instruction screen itself and can be found before that screen
        // shows, so the click has to wait until the screen is on top.
        QTRY_COMPARE_WITH_TIMEOUT(top(), instruction, 5000);
        click(io);
    }

    // One timed and scored answer, by keyboard: space plays and stops, g/f score.
    void answerFvItem(FvTestScreen *phase, int tenthsAfterOneSecond, bool goed)
    {
        // The first space starts the sound and finishAll() ends it at once, without real playing
        // time.
        QTest::keyClick(phase, Qt::Key_Space);
        FakeMediaPlayer::finishAll();
        // The clock may move only after timing has begun, or the added time would not count in the
        // answer.
        QTRY_COMPARE_WITH_TIMEOUT(phase->itemState(), TestScreen::ItemState::Timing, 5000);
        // The file holds tenths of a second: an argument of 1 gives 1100 ms and is saved as 11, an
        // argument of 12 gives 2200 ms and is saved as 22. Different arguments therefore let a
        // test tell from the file which answer landed in which item.
        fakes->clock.advanceMs(1000 + 100 * tenthsAfterOneSecond);
        QTest::keyClick(phase, Qt::Key_Space);
        // The second space has stopped the timing, so this key scores the answer, and the order of
        // the two cannot be swapped.
        QTest::keyClick(phase, goed ? Qt::Key_G : Qt::Key_F);
    }
    void answerFwEntry(FwTestScreen *phase, bool goed)
    {
        // An entry has two sounds. Part B stays disabled until part A has finished, and timing
        // starts after part B, so each finishAll() is followed by a wait before the next step.
        click(childOf<ImageButton>(phase, "partAButton"));
        FakeMediaPlayer::finishAll();
        QTRY_VERIFY_WITH_TIMEOUT(childOf<ImageButton>(phase, "partBButton")->isEnabled(), 5000);
        click(childOf<ImageButton>(phase, "partBButton"));
        FakeMediaPlayer::finishAll();
        QTRY_COMPARE_WITH_TIMEOUT(phase->itemState(), TestScreen::ItemState::Timing, 5000);
        // Every entry takes the same 3000 ms; the tests look at the number of FW fields and the
        // standard score, not at the separate times.
        fakes->clock.advanceMs(3000);
        click(childOf<ImageButton>(phase, "stopButton"));
        click(goed ? childOf<ImageButton>(phase, "correctButton")
                   : childOf<ImageButton>(phase, "wrongButton"));
    }
    // Splits the last line of one of Noor's result files of 05-03-2026. A missing or empty file
    // gives an empty list, on which value() yields an empty string, so the comparison in the test
    // fails instead of last() being called on nothing. The first 14 fields come before the
    // answers, with the Testfase in field 13. Each item then takes two fields, time and score, so
    // item n starts at 14 + 2 * (n - 1): item 4 at 20, item 12 at 36. A finished and scored
    // subtest ends with one more field.
    QStringList fields(const QString &ending) const
    {
        const QStringList lines =
            TextFile::readLines(install->dataFolder() + QStringLiteral("/Data/Noor_05-03-2026") + ending);
        return lines.isEmpty() ? QStringList() : lines.last().split(u';');
    }

private slots:
    // Qt Test calls this after each test function, also after a failed one, so the next test
    // begins with a new install.
    void cleanup() { tearDown(); }

    void bothSubtestsToTheCompletionScreenAndBackToTheMenu()
    {
        startProgram();
        chooseAndType(childOf<ImageButton>(screens().subtestChoice, "fwButton"));
        // The state is already 2 once FW is chosen and the form filled in, before start is
        // clicked.
        QCOMPARE(Participant::stateNumber(screens().entry->admin().state), 2);
        click(childOf<ImageButton>(screens().entry, "startButton"));
        throughInstruction(screens().fwInstruction,
                           childOf<ImageButton>(screens().fwInstruction, "continueButton"));
        FwTestScreen *fw = screens().fwTest;
        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(fw), 5000);
        // Entry 7 is scored wrong and the other fourteen right, so both scoring buttons are used.
        for (int n = 1; n <= 15; ++n)
            answerFwEntry(fw, n != 7);
        click(childOf<ImageButton>(fw, "finishButton"));
        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(screens().afterFw), 5000);
        // The FW line is on disk with Testfase 4 while the question about the second subtest is
        // still open, so it does not depend on the answer given there.
        QCOMPARE(fields(QStringLiteral("_FW.wda")).value(13), QStringLiteral("4"));

        click(childOf<ImageButton>(screens().afterFw, "yesButton"));
        // Checked without waiting: the state has to be 6 by the time the click returns, before the
        // FV instruction is passed.
        QCOMPARE(Participant::stateNumber(screens().entry->admin().state), 6);
        throughInstruction(screens().fvInstruction,
                           childOf<ImageButton>(screens().fvInstruction, "continueButton"));
        FvTestScreen *fv = screens().fvTest;
        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(fv), 5000);
        // Items 5 and 10 are scored wrong. The item number doubles as the time, so item 1 is saved
        // as 11 and item 2 as 12.
        for (int item = 1; item <= 12; ++item)
            answerFvItem(fv, item, item % 5 != 0);
        click(childOf<ImageButton>(fv, "finishButton"));
        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(screens().completion), 5000);

        // Both lines carry Testfase 6; until the report is opened only the
        // subtest finished first (FW) carries its standard score.
        const QStringList fvLine = fields(QStringLiteral("_FV.vda"));
        const QStringList fwLine = fields(QStringLiteral("_FW.wda"));
        QCOMPARE(fvLine.value(13), QStringLiteral("6"));
        QCOMPARE(fwLine.value(13), QStringLiteral("6"));
        QCOMPARE(fvLine.mid(14, 4), (QStringList{"11", "1", "12", "1"}));
        // Twelve items of two fields and no standard score yet. The FW line has fifteen entries of
        // two fields plus its score, 45 in all.
        QCOMPARE(fvLine.size(), 14 + 24);
        QCOMPARE(fwLine.size(), 14 + 30 + 1);
        QVERIFY(fwLine.last().contains(u',')); // a Dutch decimal comma
        QVERIFY(
            QFile::exists(install->dataFolder() + QStringLiteral("/Incomplete afnames/Noor_05-03-2026.kta")));

        CompletionScreen *finish = screens().completion;
        // The menu button stays disabled until the report has been opened and closed, and it is
        // checked again as enabled below.
        QVERIFY(!childOf<ImageButton>(finish, "mainMenuButton")->isEnabled());
        click(childOf<ImageButton>(finish, "reportButton"));
        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(screens().reportPreview), 5000);
        QCOMPARE(Participant::stateNumber(screens().entry->admin().state), 7);
        click(childOf<ImageButton>(screens().reportPreview, "exitButton"));
        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(finish), 5000);
        // Closing the report stored it twice, saved the data again with both
        // scores and Testfase 7, and removed the resume file.
        QVERIFY(QFile::exists(install->reportFolder() + QStringLiteral("/Noor - 05-03-2026.krp")));
        QVERIFY(QFile::exists(install->reportFolder() + QStringLiteral("/PDF/KSP - Noor_05-03-2026.pdf")));
        QCOMPARE(fields(QStringLiteral("_FV.vda")).value(13), QStringLiteral("7"));
        // One field longer than before the report: the FV standard score has been added. The FW
        // line keeps its length, so its score was not added a second time.
        QCOMPARE(fields(QStringLiteral("_FV.vda")).size(), 14 + 24 + 1);
        QCOMPARE(fields(QStringLiteral("_FW.wda")).size(), 14 + 30 + 1);
        QVERIFY(!QFile::exists(install->dataFolder() +
                               QStringLiteral("/Incomplete afnames/Noor_05-03-2026.kta")));
        QVERIFY(childOf<ImageButton>(finish, "mainMenuButton")->isEnabled());
        click(childOf<ImageButton>(finish, "mainMenuButton"));
        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(screens().mainMenu), 5000);
        // Being on top is not enough: no other screen may remain in the stack below or beside the
        // menu, which can take another turn of the event loop.
        QTRY_VERIFY(ScreenStack::instance().modalScreens() == QList<KspScreen *>{screens().mainMenu});
        QCOMPARE(childOf<ImageButton>(screens().mainMenu, "newButton")->look(),
                 ButtonLook::NewAdministration);
    }

    void leftHalfWayThenResumedAfterARestart()
    {
        startProgram();
        chooseAndType(childOf<ImageButton>(screens().subtestChoice, "fvButton"));
        click(childOf<ImageButton>(screens().entry, "startButton"));
        throughInstruction(screens().fvInstruction,
                           childOf<ImageButton>(screens().fvInstruction, "continueButton"));
        FvTestScreen *fv = screens().fvTest;
        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(fv), 5000);
        // Yesterday's items all take 1300 ms and today's 1200 ms, so 13 or 12 in the final line
        // tells on which day an item was answered.
        for (int item = 1; item <= 4; ++item)
            answerFvItem(fv, 3, true);
        // Interrupt, interrupt again on the instruction screen, and back to the menu with a save.
        click(childOf<ImageButton>(fv, "interruptButton"));
        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(screens().fvInstruction), 5000);
        click(childOf<ImageButton>(screens().fvInstruction, "interruptButton"));
        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(screens().entry), 5000);
        click(childOf<ImageButton>(screens().entry, "mainMenuButton"));
        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(screens().mainMenu), 5000);
        const QString kta = install->dataFolder() + QStringLiteral("/Incomplete afnames/Noor_05-03-2026.kta");
        QVERIFY(QFile::exists(kta));
        // Testfase 1 marks FV as begun but not finished; it becomes 3 once the subtest is
        // completed.
        QCOMPARE(fields(QStringLiteral("_FV.vda")).value(13), QStringLiteral("1"));

        // The next morning the program starts again and the leader resumes.
        stopProgram();
        // Set between stop and start, so that the new run sees the new day from its first moment.
        // The date in the names of newly saved files moves to 06-03-2026 with it.
        fakes->clock.current = QDateTime(QDate(2026, 3, 6), QTime(9, 0));
        startProgram(false);
        // The answer to the file question must be queued before the click that raises it.
        fakes->prompts.files.enqueue(kta);
        click(childOf<ImageButton>(screens().mainMenu, "resumeButton"));
        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(screens().entry), 5000);
        ParticipantEntryScreen *entry = screens().entry;
        QCOMPARE(childOf<QLineEdit>(entry, "codeEdit")->text(), QStringLiteral("Noor"));
        QVERIFY(QFile::exists(kta)); // until the administration is saved again
        QVERIFY(!childOf<ImageButton>(entry, "continueButton")->isHidden());
        click(childOf<ImageButton>(entry, "continueButton"));
        throughInstruction(screens().fvInstruction,
                           childOf<ImageButton>(screens().fvInstruction, "continueButton"));
        fv = screens().fvTest; // the restart made every screen anew
        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(fv), 5000);
        // Four items were scored before the interruption, so the resume goes on with the fifth.
        QCOMPARE(childOf<ClickLabel>(fv, "itemCaption")->text(), QStringLiteral("Zeg item 5"));
        answerFvItem(fv, 2, true);
        // Item 5 is saved under today's name; yesterday's record has gone.
        QVERIFY(!QFile::exists(kta));
        QVERIFY(
            QFile::exists(install->dataFolder() + QStringLiteral("/Incomplete afnames/Noor_06-03-2026.kta")));
        for (int item = 6; item <= 12; ++item)
            answerFvItem(fv, 2, true);
        click(childOf<ImageButton>(fv, "finishButton"));
        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(screens().afterFv), 5000);
        // The path is spelled out because fields() reads the file of 05-03-2026, and the completed
        // line is saved under the date of the resumed day.
        const QStringList lines =
            TextFile::readLines(install->dataFolder() + QStringLiteral("/Data/Noor_06-03-2026_FV.vda"));
        QVERIFY(!lines.isEmpty());
        const QStringList line = lines.last().split(u';');
        QCOMPARE(line.value(13), QStringLiteral("3"));
        QCOMPARE(line.mid(14, 2), (QStringList{"13", "1"})); // item 1 from yesterday
        QCOMPARE(line.mid(36, 2), (QStringList{"12", "1"})); // item 12 from today
    }

    // A power cut in the middle of a subtest: every scored item is on disk
    // already, saved without a word, and the resume goes on with the next one.
    void killedHalfWayThenResumedAtTheNextItem()
    {
        startProgram();
        chooseAndType(childOf<ImageButton>(screens().subtestChoice, "fvButton"));
        click(childOf<ImageButton>(screens().entry, "startButton"));
        throughInstruction(screens().fvInstruction,
                           childOf<ImageButton>(screens().fvInstruction, "continueButton"));
        FvTestScreen *fv = screens().fvTest;
        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(fv), 5000);
        // Remembers how many sounds came before, so that only those played while scoring are
        // searched for the save sound.
        const int playedBefore = FakeMediaPlayer::played().size();
        for (int item = 1; item <= 6; ++item)
            answerFvItem(fv, item, item != 4);
        // Silent: no overlay, no question, no save sound.
        QCOMPARE(top(), screen(fv));
        QVERIFY(fakes->prompts.asked.isEmpty());
        for (const QString &played : FakeMediaPlayer::played().mid(playedBefore))
            QVERIFY2(!played.endsWith(QStringLiteral("Save.wav")), qPrintable(played));
        const QStringList line = fields(QStringLiteral("_FV.vda"));
        // Six items have been scored, and only those have fields in the line: 14 + 6 * 2 = 26.
        // Items still to come get no empty places.
        QCOMPARE(line.value(12), QStringLiteral("6"));
        QCOMPARE(line.size(), 14 + 12);
        QCOMPARE(line.mid(20, 2), (QStringList{"14", "0"})); // item 4, wrong
        // The FW file is written as well, with the 14 leading fields and no answers.
        QCOMPARE(fields(QStringLiteral("_FW.wda")).size(), 14);

        // The program dies; nothing else is saved.
        stopProgram();
        // The clock is left alone here, so the resumed administration keeps its file name and
        // fields() can read the finished line too.
        startProgram(false);
        fakes->prompts.files.enqueue(install->dataFolder() +
                                     QStringLiteral("/Incomplete afnames/Noor_05-03-2026.kta"));
        click(childOf<ImageButton>(screens().mainMenu, "resumeButton"));
        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(screens().entry), 5000);
        click(childOf<ImageButton>(screens().entry, "continueButton"));
        throughInstruction(screens().fvInstruction,
                           childOf<ImageButton>(screens().fvInstruction, "continueButton"));
        fv = screens().fvTest;
        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(fv), 5000);
        QCOMPARE(childOf<ClickLabel>(fv, "itemCaption")->text(), QStringLiteral("Zeg item 7"));
        for (int item = 7; item <= 12; ++item)
            answerFvItem(fv, item, true);
        click(childOf<ImageButton>(fv, "finishButton"));
        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(screens().afterFv), 5000);
        const QStringList done = fields(QStringLiteral("_FV.vda"));
        QCOMPARE(done.value(13), QStringLiteral("3"));
        QCOMPARE(done.size(), 14 + 24 + 1);
        // Item 4 was answered before the restart and item 12 after it; finding both at their own
        // places shows that the resume kept the old answers and added the new ones behind them.
        QCOMPARE(done.mid(20, 2), (QStringList{"14", "0"}));
        QCOMPARE(done.mid(36, 2), (QStringList{"22", "1"}));
    }

    // The next child's particulars, typed but not started, save nothing and
    // never touch the previous child's files.
    void aSecondAdministrationInOneRunLeavesTheFirstOnesFilesAlone()
    {
        startProgram();
        chooseAndType(childOf<ImageButton>(screens().subtestChoice, "fvButton"), QStringLiteral("Jan"));
        click(childOf<ImageButton>(screens().entry, "startButton"));
        throughInstruction(screens().fvInstruction,
                           childOf<ImageButton>(screens().fvInstruction, "continueButton"));
        FvTestScreen *fv = screens().fvTest;
        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(fv), 5000);
        for (int item = 1; item <= 12; ++item)
            answerFvItem(fv, item, true);
        click(childOf<ImageButton>(fv, "finishButton"));
        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(screens().afterFv), 5000);
        // Declining the second subtest leads straight to the completion screen, with FV as the
        // only finished part.
        click(childOf<ImageButton>(screens().afterFv, "noButton"));
        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(screens().completion), 5000);
        click(childOf<ImageButton>(screens().completion, "reportButton"));
        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(screens().reportPreview), 5000);
        click(childOf<ImageButton>(screens().reportPreview, "exitButton"));
        // Both conditions stand in one wait because the button must be enabled and the screen on
        // top at the same moment before the click below.
        QTRY_VERIFY_WITH_TIMEOUT(childOf<ImageButton>(screens().completion, "mainMenuButton")->isEnabled() &&
                                     top() == screen(screens().completion),
                                 5000);
        click(childOf<ImageButton>(screens().completion, "mainMenuButton"));
        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(screens().mainMenu), 5000);

        // Maps each file's folder and name to its bytes, so comparing two snapshots shows a file
        // added, removed or changed. The lambda returns a value, so it tests open() with a plain
        // if rather than with QVERIFY, which returns nothing.
        auto snapshot = [this] {
            QMap<QString, QByteArray> out;
            for (const QString &sub : {QStringLiteral("/Data"), QStringLiteral("/Incomplete afnames")}) {
                QDir dir(install->dataFolder() + sub);
                for (const QString &f : dir.entryList(QDir::Files)) {
                    QFile file(dir.filePath(f));
                    if (file.open(QIODevice::ReadOnly))
                        out.insert(sub + u'/' + f, file.readAll());
                }
            }
            return out;
        };
        const QMap<QString, QByteArray> before = snapshot();
        // Without these two checks the comparison at the end would also hold for two empty
        // snapshots.
        QVERIFY(before.contains(QStringLiteral("/Data/Jan_05-03-2026_FV.vda")));
        QVERIFY(!before.value(QStringLiteral("/Data/Jan_05-03-2026_FV.vda")).isEmpty());

        // Drops the questions of the first administration, so that the check at the end speaks for
        // the second one alone.
        fakes->prompts.asked.clear();
        chooseAndType(childOf<ImageButton>(screens().subtestChoice, "fvButton"), QStringLiteral("Piet"));
        click(childOf<ImageButton>(screens().entry, "saveButton"));
        // Nothing is expected to appear, so there is no change to wait for; pending screen work is
        // run first, or the check could pass before an overlay had its chance to show.
        settleScreens();
        QCOMPARE(top(), screen(screens().entry)); // no DATA OPGESLAGEN
        click(childOf<ImageButton>(screens().entry, "mainMenuButton"));
        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(screens().mainMenu), 5000);
        QCOMPARE(snapshot(), before);
        QVERIFY(fakes->prompts.asked.isEmpty());
    }
};

// Supplies main() with an application object and runs the private slots as tests. The moc output
// is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestWholeAdministration)
#include "tst_wholeadministration.moc"
