// The phoneme-deletion test phase as a test leader runs it: fifteen entries
// in two parts each, timed from the end of part b, scored into the entry
// screen's FW table, with the interrupt and the finish.
#include "AdministrationFixture.h"

#include "administration/Stopwatch.h"
#include "app/AfterFwPrompt.h"
#include "app/CompletionScreen.h"
#include "shell/TextFile.h"
#include "shell/ui/SavedOverlay.h"

// Takes the screen through its entries with a fake player and a fake clock, and compares pictures,
// table rows and the saved line. Part a has to end before part b can be played, and the end of
// part b starts the stopwatch. In itemState, 1 is part b playing, 2 the stopwatch running and 4 a
// scored entry, which stays until the next part b. Polls of the screen make these changes after a
// playback ends, so tests wait for them before they go on. Each test starts its own administration
// on the shared fixture, which cleanup() tears down.
class TestFwTestScreen : public QObject
{
    Q_OBJECT

    AdministrationFixture f;
    FwTestScreen *phase = nullptr;

    static KspScreen *top() { return AdministrationFixture::top(); }
    static void click(QWidget *w) { AdministrationFixture::click(w); }
    // Needs at least one recording to have been played: last() may not be called on an empty list.
    static QString lastRecording() { return AdministrationFixture::recordings().last(); }

    void toPhase()
    {
        // Subtest 2 opens with the phoneme-deletion instruction, from which the phase is reached.
        f.startAdministration(2);
        QCOMPARE(top(), static_cast<KspScreen *>(screens().fwInstruction));
        AdministrationFixture::continueToPhase(screens().fwInstruction);
        phase = screens().fwTest;
        QCOMPARE(top(), static_cast<KspScreen *>(phase));
    }
    // Plays both parts of the current entry and waits for the stopwatch.
    void playToStopwatch()
    {
        click(phase->partAButton);
        FakeMediaPlayer::finishAll();
        // Part b is enabled by a poll after part a has ended. Without this wait the click below
        // would meet a disabled button and the stopwatch would not start.
        QTRY_VERIFY_WITH_TIMEOUT(phase->partBButton->isEnabled(), 1000);
        click(phase->partBButton);
        FakeMediaPlayer::finishAll();
        QTRY_COMPARE_WITH_TIMEOUT(phase->itemState, 2, 1000);
    }
    // Counts from 0 over examples and items together: rows 0 to 2 are the three examples, and item
    // 1 is in row 3.
    const Scoring::ItemScoreRow &row(int r) { return f.admin().fwItemScores.at(r); }

private slots:
    void cleanup() { f.tearDown(); }

    void aFullRunOfFifteenEntriesFillsTheTableAndFinishes()
    {
        toPhase();
        const QStringList captionsA{"Zeg voorbeeld 1a", "Zeg voorbeeld 2a", "Zeg voorbeeld 3a", "Zeg item 1a",
                                    "Zeg item 2a",      "Zeg item 3a",      "Zeg item 4a",      "Zeg item 5a",
                                    "Zeg item 6a",      "Zeg item 7a",      "Zeg item 8a",      "Zeg item 9a",
                                    "Zeg item 10a",     "Zeg item 11a",     "Zeg item 12a"};
        // What is stored as the last item after each entry. Examples have their own names, but
        // items go by their place among all fifteen entries, so item 1 is stored as "4" and item
        // 12 as "15".
        const QStringList last{"vb1", "vb2", "vb3", "4",  "5",  "6",  "7", "8",
                               "9",   "10",  "11",  "12", "13", "14", "15"};
        for (int n = 1; n <= 15; ++n) {
            // The file names number examples and items apart: entry 3 gives "FWv03" and entry 4
            // gives "FWi01".
            const QString stem = n <= 3 ? QStringLiteral("FWv%1").arg(n, 2, 10, QLatin1Char('0'))
                                        : QStringLiteral("FWi%1").arg(n - 3, 2, 10, QLatin1Char('0'));
            QCOMPARE(phase->Label1->text(), captionsA[n - 1]);
            // Same caption with the last letter replaced, so "Zeg item 1a" becomes "Zeg item 1b".
            QCOMPARE(phase->Label2->text(), captionsA[n - 1].chopped(1) + u'b');
            // Part a is started in turn by button, caption and space bar: entry 1 by the button, 2
            // by the caption, 3 by the space bar, 4 by the caption again.
            if (n % 3 == 0)
                QTest::keyClick(phase, Qt::Key_Space);
            else
                click(n % 2 ? static_cast<QWidget *>(phase->partAButton) : phase->Label1);
            QCOMPARE(lastRecording(), stem + QStringLiteral("a.wav"));
            QVERIFY(!phase->partBButton->isEnabled());
            QVERIFY(!phase->interruptButton->isEnabled());
            if (n == 1) {
                QCOMPARE(phase->partAButton->pictureName(), QStringLiteral("BtnSpkOn.gif"));
                QTest::keyClick(phase, Qt::Key_Space); // part a still plays: nothing
                QTest::qWait(150);
                QCOMPARE(AdministrationFixture::recordings().size(), 1);
                QVERIFY(!phase->partBButton->isEnabled());
            }
            FakeMediaPlayer::finishAll();
            QTRY_VERIFY_WITH_TIMEOUT(phase->partBButton->isEnabled(), 1000);
            QCOMPARE(phase->partAButton->pictureName(), QStringLiteral("BtnSpkOff.gif"));
            QVERIFY(!phase->partAButton->isEnabled());         // part a is played once only
            // Still the state from before part a: 0 at the first entry, and 4 from the scoring of
            // the previous one at the others.
            QCOMPARE(phase->itemState, n == 1 ? 0 : 4); // part a's end starts nothing
            if (n % 2 == 0)
                QTest::keyClick(phase, Qt::Key_Space);
            else
                click(phase->partBButton);
            QCOMPARE(lastRecording(), stem + QStringLiteral("b.wav"));
            QCOMPARE(phase->itemState, 1);
            if (n == 1) {
                QTRY_COMPARE_WITH_TIMEOUT(phase->partBButton->pictureName(), QStringLiteral("BtnSpkOn.gif"),
                                          1000);
                // Part b is sounding, and its length must not count as answer time.
                QVERIFY(!phase->stopwatch()->running);
            }
            FakeMediaPlayer::finishAll();
            QTRY_COMPARE_WITH_TIMEOUT(phase->itemState, 2, 1000);
            QCOMPARE(phase->partBButton->pictureName(), QStringLiteral("BtnSpkOff.gif"));
            QVERIFY(!phase->partBButton->isEnabled());
            // Gives every entry its own time: 1100 ms for the first, stored as 11, up to 2500 ms
            // for the last, stored as 25. A time in the wrong row is noticed in the check after
            // the loop.
            f.fakes->clock.advanceMs(1000 + 100 * n);
            if (n == 1)
                QTRY_COMPARE_WITH_TIMEOUT(phase->Label5->text(), QStringLiteral("Tijd: 1,1 sec."), 1000);
            click(phase->stopButton);
            // Stopping does not free the interrupt button, as the entry still waits for its score.
            QVERIFY(!phase->interruptButton->isEnabled());
            // Set at the stop, before the entry has been scored.
            QCOMPARE(f.admin().fwLastItem, last[n - 1]);
            // Entries 4, 8 and 12 are scored wrong and the others right.
            click(n % 4 ? phase->correctButton : phase->wrongButton);
            QCOMPARE(phase->itemState, 4);
        }
        for (int r = 0; r < 15; ++r) {
            QCOMPARE(row(r).time, QString::number(10 + r + 1));
            QCOMPARE(row(r).accuracy, QString((r + 1) % 4 ? "1" : "0"));
        }
        // One past the fifteenth entry, so nothing is left to play.
        QCOMPARE(f.admin().fwNextItem, 16);
        QVERIFY(!phase->finishButton->isHidden() && phase->finishButton->isEnabled());
        // The casts give the list one element type, and the message names the widget that is still
        // showing if the check fails.
        for (QWidget *w :
             {static_cast<QWidget *>(phase->partAButton), static_cast<QWidget *>(phase->partBButton),
              static_cast<QWidget *>(phase->Label1), static_cast<QWidget *>(phase->Label2),
              static_cast<QWidget *>(phase->stopButton), static_cast<QWidget *>(phase->interruptButton)})
            QVERIFY2(w->isHidden(), qPrintable(w->objectName()));

        click(phase->finishButton);
        QCOMPARE(phase->finishButton->pictureName(), QStringLiteral("BtnFINon.gif"));
        QCOMPARE(Participant::stateNumber(f.admin().state), 4);
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(screens().savedOverlay), 1500);
        QCOMPARE(phase->finishButton->pictureName(), QStringLiteral("BtnFINoff.gif"));
        QCOMPARE(f.entry->modalResult(), mrNone); // this finish leaves the entry screen open
        const QStringList lines =
            TextFile::readLines(f.install->dataFolder() + QStringLiteral("/Data/Jan_05-03-2026_FW.wda"));
        QCOMPARE(lines.size(), 1);
        const QStringList fields = lines.first().split(u';');
        QCOMPARE(fields.size(), 14 + 30 + 1); // particulars, 3 examples and 12 items, the standard score
        // Last item and state number, followed by the pair of the first example: 1100 ms and
        // right.
        QCOMPARE(fields.mid(12, 4), (QStringList{"15", "4", "11", "1"}));
        // Entry 4, at 14 + 2 * 3 = 20: 1400 ms, scored wrong.
        QCOMPARE(fields.mid(20, 2), (QStringList{"14", "0"}));
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(screens().afterFw), 2500);
    }

    void aResumedPhaseAfterTheThirdExampleStartsWithItemOne()
    {
        f.startAdministration(2);
        Participant::Administration &a = f.admin();
        // The stored line of an administration interrupted after "vb3", read back as resuming does.
        a.fwNextItem = 4;
        a.fwLastItem = QStringLiteral("vb3");
        // Times 10, 11 and 12, which tell the three rows apart after they have been read back.
        for (int r = 0; r < 3; ++r)
            a.fwItemScores[r] = {QStringLiteral("1%1").arg(r), QStringLiteral("1")};
        // The line is made while the table is still filled. Only then are the table and the next
        // item reset, so that what is found after reading can have come from the line alone.
        a.fwResultLines = QStringList{a.makeFwLine()};
        a.fwNextItem = 1;
        a.fwItemScores.assign(a.fwItemScores.size(), {});
        QCOMPARE(a.readFwLine(1), Participant::ReadResult::Read);
        // Worked out from the stored "vb3": the third example is followed by entry 4, which is
        // item 1.
        QCOMPARE(a.fwNextItem, 4);

        AdministrationFixture::continueToPhase(screens().fwInstruction);
        phase = screens().fwTest;
        QCOMPARE(phase->Label1->text(), QStringLiteral("Zeg item 1a"));
        QCOMPARE(phase->Label2->text(), QStringLiteral("Zeg item 1b"));
        playToStopwatch();
        QCOMPARE(AdministrationFixture::recordings(), (QStringList{"FWi01a.wav", "FWi01b.wav"}));
        f.fakes->clock.advanceMs(3300);
        click(phase->stopButton);
        click(phase->correctButton);
        QCOMPARE(f.admin().fwLastItem, QStringLiteral("4"));
        QCOMPARE(row(3).time, QStringLiteral("33"));
        // The third example keeps the time that was read back, while the new 33 goes to row 3.
        QCOMPARE(row(2).time, QStringLiteral("12"));
    }

    void interruptingReturnsToTheInstructionWithTheResumePictures()
    {
        toPhase();
        playToStopwatch();
        click(phase->stopButton);
        click(phase->wrongButton);
        click(phase->interruptButton);
        QCOMPARE(phase->interruptButton->pictureName(), QStringLiteral("BtnOTon.gif"));
        FwInstructionScreen *intro = screens().fwInstruction;
        // The instruction now counts as resumed, and its buttons are ready for going on or
        // stopping again.
        QCOMPARE(intro->freshStart, 0);
        QCOMPARE(intro->interruptButton->pictureName(), QStringLiteral("BtnOToff.gif"));
        QCOMPARE(intro->continueButton->pictureName(), QStringLiteral("BtnTHred.gif"));
        QVERIFY(intro->interruptButton->isEnabled() && intro->continueButton->isEnabled());
        QVERIFY(f.entry->startButton->isHidden());
        QVERIFY(!f.entry->continueButton->isHidden());
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(intro), 1500);
        // Back on the phase's own button once it has closed.
        QCOMPARE(phase->interruptButton->pictureName(), QStringLiteral("BtnOToff.gif"));
        QVERIFY(phase->interruptButton->isEnabled());
        QVERIFY(!phase->player()->isOpen());
        AdministrationFixture::continueToPhase(intro);
        QCOMPARE(top(), static_cast<KspScreen *>(phase));
        // Entry 1 was stopped and scored before the interrupt, so the phase returns with the
        // second example, from part a on.
        QCOMPARE(phase->Label1->text(), QStringLiteral("Zeg voorbeeld 2a"));
        QVERIFY(phase->partAButton->isEnabled());
        QVERIFY(!phase->partBButton->isEnabled());
    }

    void finishingTheSecondSubtestKeepsTestfaseAndShowsTheCompletionScreen()
    {
        f.startAdministration(2);
        // As if the other subtest had been finished, with fourteen entries scored. Entry 15 is
        // left, which is item 12 and plays the "FWi12" files.
        f.admin().state = Participant::stateFromNumber(5);
        screens().fwTest->otherSubtestDone = true;
        f.admin().fwNextItem = 15;
        for (int r = 0; r < 14; ++r)
            f.admin().fwItemScores[r] = {QStringLiteral("20"), QStringLiteral("1")};
        AdministrationFixture::continueToPhase(screens().fwInstruction);
        phase = screens().fwTest;
        playToStopwatch();
        QCOMPARE(AdministrationFixture::recordings(), (QStringList{"FWi12a.wav", "FWi12b.wav"}));
        click(phase->stopButton);
        click(phase->Label4); // the "Goed" caption
        QCOMPARE(row(14).accuracy, QStringLiteral("1"));
        click(phase->finishButton);
        // Not moved to 4, as it is when this subtest is finished first.
        QCOMPARE(Participant::stateNumber(f.admin().state), 5);
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(screens().completion), 3000);
        QVERIFY(!screens().afterFw->isVisible());
    }

    void aPartThatCannotOpenStaysToBePlayed()
    {
        f.startAdministration(2);
        // Just part a of the first example is removed, so the very first click fails.
        QVERIFY(f.install->removeProgramFile(QStringLiteral("Audio/FW/FWv01a.wav")));
        AdministrationFixture::continueToPhase(screens().fwInstruction);
        phase = screens().fwTest;
        click(phase->partAButton);
        QCOMPARE(f.fakes->prompts.messages().size(), 1);
        QVERIFY(f.fakes->prompts.messages().first().contains(QStringLiteral("FWv01a.wav")));
        // Gives the polls time to act. They must not take the failed part a for a finished one,
        // which would open part b.
        QTest::qWait(250);
        QVERIFY(phase->partAButton->isEnabled());
        QVERIFY(phase->Label1->isEnabled());
        QCOMPARE(phase->partAButton->pictureName(), QStringLiteral("BtnSpkOff.gif"));
        QVERIFY(!phase->partBButton->isEnabled());
        QVERIFY(phase->interruptButton->isEnabled());
        f.restoreProgramFile(QStringLiteral("Audio/FW/FWv01a.wav"));
        // The caption plays part a as well. The list then holds one name, since the failed attempt
        // was not recorded.
        click(phase->Label1);
        QCOMPARE(AdministrationFixture::recordings(), QStringList{"FWv01a.wav"});
    }

    void aWallClockSetBackDuringTheAnswerLeavesTheRecordedTime()
    {
        toPhase();
        playToStopwatch();
        // Set back a day right after the stopwatch has started; the 900 ms that follow are all
        // that may be counted.
        f.fakes->clock.current = f.fakes->clock.current.addDays(-1);
        f.fakes->clock.advanceMs(900);
        QTRY_COMPARE_WITH_TIMEOUT(phase->Label5->text(), QStringLiteral("Tijd: 0,9 sec."), 1000);
        QCOMPARE(phase->itemState, 2);
        click(phase->stopButton);
        click(phase->correctButton);
        QVERIFY(f.fakes->prompts.messages().isEmpty());
        // 900 ms is 9 tenths, stored without a leading zero, while the label shows "0,9".
        QCOMPARE(row(0).time, QStringLiteral("9"));
        QCOMPARE(f.admin().fwLastItem, QStringLiteral("vb1"));
    }
};

// Creates the application object that the widgets need and runs the private slots. The class is
// declared in this .cpp, hence the .moc include below.
QTEST_MAIN(TestFwTestScreen)
#include "tst_fwtest.moc"
