// The phoneme-exchange test phase as a test leader runs it: items played,
// timed from the end of their recording, stopped and scored into the entry
// screen's table, with the keys, the interrupt and the finish.
#include "support/ScreenFixture.h"

#include "app/AfterFvPrompt.h"
#include "app/CompletionScreen.h"
#include "participant/SaveStep.h"
#include "shell/ProgramFiles.h"
#include "shell/SoundOutput.h"
#include "shell/TextFile.h"
#include "shell/ui/ClickLabel.h"
#include "shell/ui/SavedOverlay.h"
#include "support/ScreenChildren.h"
#include "testphase/Stopwatch.h"

#include <QDir>
#include <QTimer>

// Drives the real screen through clicks and keys and reads the results back from the
// administration. Two clocks are at work: answers are measured on the fake clock, which moves when
// a test advances it, while the screen's poll timer and the button waits run in real time. That is
// why checks that depend on a poll are waited for, and recorded times can be compared exactly.
class TestFvTestScreen : public QObject, ScreenFixture
{
    Q_OBJECT

    FvTestScreen *phase = nullptr;

    // Pads the number to two digits: 1 gives FVi01.wav and 12 gives FVi12.wav.
    static QString itemFile(int n) { return QStringLiteral("FVi%1.wav").arg(n, 2, 10, QLatin1Char('0')); }

    // The phase on top, ready for its first item.
    void toPhase()
    {
        // Subtest 1 is the FV one. The instruction screen has to be on top before it can be
        // continued, hence the check in between.
        startAdministration(1);
        QCOMPARE(top(), static_cast<KspScreen *>(screens().fvInstruction));
        continueToPhase(screens().fvInstruction);
        phase = screens().fvTest;
        QCOMPARE(top(), static_cast<KspScreen *>(phase));
    }
    // Plays the current item and waits for the stopwatch to run.
    void playToStopwatch()
    {
        // The fake player does not end a recording by itself, so finishAll ends it. The screen
        // notices that at its polls, which the wait leaves room for. The fake clock stands still
        // meanwhile, so the stopwatch reads zero when this returns and the test's own advances
        // make up the whole answer time.
        click(childOf<ImageButton>(phase, "itemButton"));
        FakeMediaPlayer::finishAll();
        QTRY_COMPARE_WITH_TIMEOUT(phase->itemState(), TestScreen::ItemState::Timing, 1000);
    }
    // Rows count from 0 and items from 1, so item n is row(n - 1).
    const Scoring::ItemScoreRow &row(int r) { return admin().fvItemScores.at(r); }

private slots:
    // Qt Test calls this after each test function, a failed one included, so no screens or fakes
    // carry over into the next.
    void cleanup() { tearDown(); }

    // Follows the twelve items from the first recording to the saved file and the prompt after it,
    // so it covers the order of the whole phase; the tests below take single steps apart.
    void aFullRunFillsTheTableAndFinishesToTheFollowOnPrompt()
    {
        toPhase();
        // The times sit around the rounding limits: 2349 ms is 23 tenths but 2350 ms is 24, 999 ms
        // goes up to 10 and 6049 ms stays at 60. The two arrays are read in step.
        const int ms[12] = {2349, 2350, 1000, 3120, 999, 4567, 1500, 2000, 800, 6049, 1234, 3000};
        const int tenths[12] = {23, 24, 10, 31, 10, 46, 15, 20, 8, 60, 12, 30};
        for (int i = 0; i < 12; ++i) {
            const int item = i + 1;
            QCOMPARE(childOf<ClickLabel>(phase, "itemCaption")->text(),
                     QStringLiteral("Zeg item %1").arg(item));
            // Odd items are started with the button and even ones with the space bar, so both ways
            // go through the same checks.
            if (item % 2)
                click(childOf<ImageButton>(phase, "itemButton"));
            else
                QTest::keyClick(phase, Qt::Key_Space);
            QCOMPARE(recordings().last(), itemFile(item));
            // An item cannot be interrupted while its recording plays; the button comes back once
            // the item has been scored.
            QVERIFY(!childOf<ImageButton>(phase, "interruptButton")->isEnabled());
            FakeMediaPlayer::finishAll();
            QTRY_COMPARE_WITH_TIMEOUT(phase->itemState(), TestScreen::ItemState::Timing, 1000);
            fakes->clock.advanceMs(ms[i]);
            const QString shown = QStringLiteral("Tijd: %1,%2 sec.").arg(tenths[i] / 10).arg(tenths[i] % 10);
            // The running time is redrawn at a poll, so the text follows the clock a moment later.
            // Waiting for it also makes sure that the stop comes after the display has caught up.
            QTRY_COMPARE_WITH_TIMEOUT(childOf<QLabel>(phase, "timeCaption")->text(), shown, 1000);
            click(childOf<ImageButton>(phase, "stopButton"));
            QCOMPARE(phase->itemTime(), QString::number(tenths[i]));
            QCOMPARE(recordings().last(), QStringLiteral("Tstop.wav"));
            // Items 3, 6, 9 and 12 are scored wrong and the others correct; the accuracy check
            // below uses the same rule.
            click(item % 3 ? childOf<ImageButton>(phase, "correctButton")
                           : childOf<ImageButton>(phase, "wrongButton"));
        }
        for (int i = 0; i < 12; ++i) {
            QCOMPARE(row(i).time, QString::number(tenths[i]));
            QCOMPARE(row(i).accuracy, QString((i + 1) % 3 ? "1" : "0"));
        }
        // The table has a row after the twelfth item, which this subtest must leave empty.
        QVERIFY(row(12).time.isEmpty());
        QCOMPARE(admin().fvLastItem, QStringLiteral("12"));
        // After the last item the next number is 13, one past the end, while the last stored item
        // stays 12.
        QCOMPARE(admin().fvNextItem, 13);
        // Only finishing is left, in the place of the interrupt button.
        QVERIFY(!childOf<ImageButton>(phase, "finishButton")->isHidden());
        QVERIFY(childOf<ImageButton>(phase, "finishButton")->isEnabled());
        QCOMPARE(childOf<ImageButton>(phase, "finishButton")->look(), ButtonLook::FinishHighlighted);
        QVERIFY(childOf<ClickLabel>(phase, "itemCaption")->isHidden());
        QVERIFY(childOf<ImageButton>(phase, "itemButton")->isHidden());
        QVERIFY(childOf<ImageButton>(phase, "interruptButton")->isHidden());
        QVERIFY(childOf<ImageButton>(phase, "stopButton")->isHidden());
        QCOMPARE(childOf<ImageButton>(phase, "finishButton")->geometry(), QRect(290, 429, 209, 130));

        click(childOf<ImageButton>(phase, "finishButton"));
        // The press changes the picture and the state at once, but the phase stays on top until
        // the button's wait is over. The checks up to the first wait therefore have to come
        // directly after the click.
        QCOMPARE(childOf<ImageButton>(phase, "finishButton")->look(), ButtonLook::FinishPressed);
        QCOMPARE(Participant::stateNumber(admin().state), 3);
        QCOMPARE(top(), static_cast<KspScreen *>(phase));
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(screens().savedOverlay), 1500);
        // The button has its normal picture again by the time the overlay covers the phase.
        QCOMPARE(childOf<ImageButton>(phase, "finishButton")->look(), ButtonLook::Finish);
        QCOMPARE(entry->modalResult(), ModalResult::Cancel); // ends once the screens above it have ended
        const QStringList lines =
            TextFile::readLines(install->dataFolder() + QStringLiteral("/Data/Jan_05-03-2026_FV.vda"));
        QCOMPARE(lines.size(), 1);
        const QStringList fields = lines.first().split(u';');
        QCOMPARE(fields.size(), 14 + 24 + 1); // particulars, 12 pairs, the standard score
        // Field 12 holds the last item. The pairs start at field 14, so item n has its time at 14
        // + 2 * (n - 1): item 1 at 14, item 3 at 18 and item 12 at 36. Item 3 took 1000 ms and was
        // scored wrong, which gives "10" and "0".
        QCOMPARE(fields.mid(12, 4), (QStringList{"12", "3", "23", "1"}));
        QCOMPARE(fields.mid(18, 2), (QStringList{"10", "0"}));
        QCOMPARE(fields.at(36), QStringLiteral("30"));
        // Nothing is clicked here: the overlay makes way for the prompt by itself.
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(screens().afterFv), 2500);
    }

    // Each scored item is saved at once and silently; a failure of that save
    // is told by the next save through its own path.
    void aFailedSaveBetweenItemsIsToldByTheNextSave()
    {
        toPhase();
        const QString data = install->dataFolder();
        playToStopwatch();
        click(childOf<ImageButton>(phase, "stopButton"));
        click(childOf<ImageButton>(phase, "correctButton"));
        // Scoring the item is the last action before this check, so the file shows that the
        // scoring itself saved.
        QVERIFY(QFile::exists(data + QStringLiteral("/Incomplete afnames/Jan_05-03-2026.kta")));
        auto stored = [&] {
            return TextFile::readLines(data + QStringLiteral("/Data/Jan_05-03-2026_FV.vda"))
                .value(0)
                .split(u';');
        };
        // A file saved halfway has the 14 particulars and one pair for the scored item; the
        // standard score that closes a finished file is not there yet.
        QCOMPARE(stored().size(), 14 + 2);
        QCOMPARE(stored().value(12), QStringLiteral("1"));

        // Without its folder the data file cannot be written, which makes the save after the
        // second item fail.
        QVERIFY(QDir(data + QStringLiteral("/Data")).removeRecursively());
        playToStopwatch();
        click(childOf<ImageButton>(phase, "stopButton"));
        click(childOf<ImageButton>(phase, "wrongButton"));
        QCOMPARE(top(), static_cast<KspScreen *>(phase));
        // The leader is not disturbed between items: the failure is kept in silentSaveFailure and
        // no prompt appears.
        QVERIFY(fakes->prompts.asked.isEmpty());
        QVERIFY(!admin().silentSaveFailure.isEmpty());

        // Still no folder: the save's own backup procedure speaks, cancelled here.
        QCOMPARE(entry->saveAdministration(), Participant::SaveOutcome::BackupCancelled);
        QCOMPARE(fakes->prompts.messages(), QStringList{Participant::NotSavedMessage});
        // The folder is back: the save writes and tells what failed before.
        QVERIFY(QDir(data).mkpath(QStringLiteral("Data")));
        // Emptying the list makes the count below cover this save alone, without the message of
        // the cancelled one.
        fakes->prompts.asked.clear();
        QCOMPARE(entry->saveAdministration(), Participant::SaveOutcome::Saved);
        QCOMPARE(fakes->prompts.messages().size(), 1);
        QVERIFY(
            fakes->prompts.messages().first().startsWith(QStringLiteral("Tussentijds opslaan is mislukt: ")));
        // Both items are in the file, also the second, whose own save had failed: a save writes
        // the whole administration again. Its closing "0" is the wrong score of item 2.
        QCOMPARE(stored().size(), 14 + 4);
        QCOMPARE(stored().last(), QStringLiteral("0"));
    }

    // Takes one item through its states and checks pictures, visibility and enabling at each. With
    // the timer stopped, a change seen without a poll in between comes from the click itself, and
    // the number of polls before the stopwatch starts can be counted.
    void everyStateShowsItsPicturesAndTheStopwatchWaitsTwoPolls()
    {
        toPhase();
        childOf<QTimer>(phase, "pollTimer")->stop(); // the test takes the polls itself, one at a time
        QCOMPARE(childOf<ImageButton>(phase, "itemButton")->look(), ButtonLook::Speaker);
        QCOMPARE(childOf<ImageButton>(phase, "stopButton")->look(), ButtonLook::Stopwatch);
        QVERIFY(!childOf<ImageButton>(phase, "stopButton")->isEnabled());
        QVERIFY(childOf<ImageButton>(phase, "correctButton")->isHidden());
        QVERIFY(childOf<ImageButton>(phase, "finishButton")->isHidden());

        click(childOf<ImageButton>(phase, "itemButton"));
        QCOMPARE(phase->itemState(), TestScreen::ItemState::Playing);
        // The click sets the state; the playing picture and the disabled controls are checked
        // after a poll.
        phase->poll();
        QCOMPARE(childOf<ImageButton>(phase, "itemButton")->look(), ButtonLook::SpeakerPlaying);
        QVERIFY(!childOf<ImageButton>(phase, "itemButton")->isEnabled());
        QVERIFY(!childOf<ClickLabel>(phase, "itemCaption")->isEnabled());
        // The recording takes three seconds; none of it is counted.
        fakes->clock.advanceMs(3000);
        FakeMediaPlayer::finishAll();
        // The first poll after the end of the recording leaves the state at Playing, and the
        // second starts the stopwatch. A screen that started it at the first would fail here.
        phase->poll();
        QCOMPARE(phase->itemState(), TestScreen::ItemState::Playing);
        QVERIFY(!phase->stopwatch()->isRunning());
        phase->poll();
        QCOMPARE(phase->itemState(), TestScreen::ItemState::Timing);
        QVERIFY(phase->stopwatch()->isRunning());
        QCOMPARE(childOf<ImageButton>(phase, "stopButton")->look(), ButtonLook::StopwatchRunning);
        QVERIFY(childOf<ImageButton>(phase, "stopButton")->isEnabled());
        QCOMPARE(childOf<ImageButton>(phase, "itemButton")->look(), ButtonLook::Speaker);
        QVERIFY(!childOf<QLabel>(phase, "timeCaption")->isHidden());
        // The clock has already moved 3000 ms since the click, yet the display reads zero, because
        // the measuring begins at the second poll.
        QCOMPARE(childOf<QLabel>(phase, "timeCaption")->text(), QStringLiteral("Tijd: 0,0 sec."));

        fakes->clock.advanceMs(1200);
        phase->poll();
        QCOMPARE(childOf<QLabel>(phase, "timeCaption")->text(), QStringLiteral("Tijd: 1,2 sec."));
        click(childOf<ImageButton>(phase, "stopButton"));
        // 1200 ms is recorded as 12 tenths, taken at the stop and not at a later poll.
        QCOMPARE(phase->itemTime(), QStringLiteral("12"));
        QCOMPARE(childOf<ImageButton>(phase, "stopButton")->look(), ButtonLook::StopwatchStopped);
        QVERIFY(childOf<QLabel>(phase, "timeCaption")->isHidden());
        QVERIFY(!childOf<ImageButton>(phase, "correctButton")->isHidden() &&
                childOf<ImageButton>(phase, "correctButton")->isEnabled());
        QVERIFY(!childOf<ClickLabel>(phase, "wrongCaption")->isHidden() &&
                childOf<ClickLabel>(phase, "wrongCaption")->isEnabled());
        // Stopping leaves the stop button enabled; this poll disables it. The test after this one
        // uses the gap between the two.
        phase->poll();
        QVERIFY(!childOf<ImageButton>(phase, "stopButton")->isEnabled());

        click(childOf<ClickLabel>(phase, "correctCaption")); // the caption scores like its button
        QCOMPARE(row(0).time, QStringLiteral("12"));
        QCOMPARE(row(0).accuracy, QStringLiteral("1"));
        // No poll runs between the scoring and these checks, so the scoring itself must put the
        // screen back for the next item.
        QCOMPARE(childOf<ImageButton>(phase, "stopButton")->look(), ButtonLook::Stopwatch);
        QVERIFY(childOf<ImageButton>(phase, "correctButton")->isHidden());
        QVERIFY(childOf<ImageButton>(phase, "interruptButton")->isEnabled());
        QVERIFY(childOf<ImageButton>(phase, "itemButton")->isEnabled());
        QCOMPARE(childOf<ClickLabel>(phase, "itemCaption")->text(), QStringLiteral("Zeg item 2"));
    }

    // A quick double click reaches the stop button twice, because it stays enabled until a poll.
    // The second click may repeat the sound but must not skip an item.
    void twoStopsBeforeTheNextPollAdvanceOnce()
    {
        toPhase();
        playToStopwatch();
        fakes->clock.advanceMs(1500);
        click(childOf<ImageButton>(phase, "stopButton"));
        QVERIFY(childOf<ImageButton>(phase, "stopButton")->isEnabled()); // the next poll disables it
        click(childOf<ImageButton>(phase, "stopButton"));
        // The item counters move on at the stop, before the answer is scored. Had the second stop
        // counted too, the next item would be 3 and item 2 would be lost.
        QCOMPARE(admin().fvNextItem, 2);
        QCOMPARE(admin().fvLastItem, QStringLiteral("1"));
        QCOMPARE(recordings(), (QStringList{"FVi01.wav", "Tstop.wav", "Tstop.wav"}));
        click(childOf<ImageButton>(phase, "correctButton"));
        // Although the next item is already 2, the score goes to the row of item 1, and the row
        // after it stays empty.
        QCOMPARE(row(0).time, QStringLiteral("15"));
        QVERIFY(row(1).time.isEmpty());
        QCOMPARE(childOf<ClickLabel>(phase, "itemCaption")->text(), QStringLiteral("Zeg item 2"));
    }

    // Tries the scoring keys and the space bar in each state, including those where they must do
    // nothing. The same key has a different effect by state: space plays the item, then stops the
    // time, then is ignored until the score is given.
    void keysActOnlyInTheirState()
    {
        toPhase();
        QTest::keyClick(phase, 'g');
        QTest::keyClick(phase, 'f');
        QCOMPARE(phase->itemState(), TestScreen::ItemState::Ready);
        QVERIFY(recordings().isEmpty());

        QTest::keyClick(phase, Qt::Key_Space);
        QCOMPARE(recordings(), QStringList{"FVi01.wav"});
        FakeMediaPlayer::finishAll();
        QTRY_COMPARE_WITH_TIMEOUT(phase->itemState(), TestScreen::ItemState::Timing, 1000);
        fakes->clock.advanceMs(2000);
        QTest::keyClick(phase, 'g'); // before the stop
        QTest::keyClick(phase, 'f');
        QCOMPARE(phase->itemState(), TestScreen::ItemState::Timing);
        QVERIFY(row(0).accuracy.isEmpty());

        QTest::keyClick(phase, Qt::Key_Space);
        QCOMPARE(phase->itemState(), TestScreen::ItemState::Stopped);
        QCOMPARE(phase->itemTime(), QStringLiteral("20"));
        QTest::keyClick(phase, Qt::Key_Space); // after the stop
        // Capitals and other letters do not score. The item is still open after G, F and x, and
        // the small f below closes it.
        QTest::keyClick(phase, 'G');
        QTest::keyClick(phase, 'F');
        QTest::keyClick(phase, 'x');
        // One stop sound: the second space did not stop again, unlike a second click on the
        // button, which does repeat the sound.
        QCOMPARE(recordings(), (QStringList{"FVi01.wav", "Tstop.wav"}));
        QCOMPARE(admin().fvNextItem, 2);
        QVERIFY(row(0).accuracy.isEmpty());

        QTest::keyClick(phase, 'f');
        QCOMPARE(row(0).time, QStringLiteral("20"));
        QCOMPARE(row(0).accuracy, QStringLiteral("0"));
        QTest::keyClick(phase, 'g'); // the item handler is back: no second scoring
        QCOMPARE(row(0).accuracy, QStringLiteral("0"));
        // With item 1 scored, space plays again, now the recording of item 2.
        QTest::keyClick(phase, Qt::Key_Space);
        QCOMPARE(recordings().last(), QStringLiteral("FVi02.wav"));
    }

    void aResumedPhaseStartsAtTheItemAfterTheLastStored()
    {
        // The stored items are put in place while the instruction screen is still on top, so that
        // the phase finds them when it opens.
        startAdministration(1);
        // As the resume step leaves it after item 7.
        admin().fvNextItem = 8;
        admin().fvLastItem = QStringLiteral("7");
        // The seven rows get different times, "20" to "26", so a row that was overwritten or moved
        // would show in the check on row 6.
        for (int r = 0; r < 7; ++r)
            admin().fvItemScores[r] = {QStringLiteral("2%1").arg(r), QStringLiteral("1")};
        continueToPhase(screens().fvInstruction);
        phase = screens().fvTest;
        QCOMPARE(childOf<ClickLabel>(phase, "itemCaption")->text(), QStringLiteral("Zeg item 8"));
        playToStopwatch();
        // The first recording since the start is that of item 8: no earlier item is played again.
        QCOMPARE(recordings().first(), QStringLiteral("FVi08.wav"));
        fakes->clock.advanceMs(2700);
        click(childOf<ImageButton>(phase, "stopButton"));
        click(childOf<ImageButton>(phase, "wrongButton"));
        // Item 8 belongs in row 7. 2700 ms gives 27 tenths, which differs from the stored times.
        QCOMPARE(row(7).time, QStringLiteral("27"));
        QCOMPARE(row(7).accuracy, QStringLiteral("0"));
        QCOMPARE(row(6).time, QStringLiteral("26"));
        QCOMPARE(admin().fvLastItem, QStringLiteral("8"));
        QCOMPARE(childOf<ClickLabel>(phase, "itemCaption")->text(), QStringLiteral("Zeg item 9"));
    }

    // Interrupting prepares the screens underneath at once and uncovers the instruction after the
    // button's wait. The test checks both moments, then goes back into the phase and expects the
    // next item with the earlier score intact.
    void interruptingBetweenItemsReturnsToTheInstructionAndContinuesWithTheNextItem()
    {
        toPhase();
        playToStopwatch();
        click(childOf<ImageButton>(phase, "stopButton"));
        click(childOf<ImageButton>(phase, "correctButton"));
        QVERIFY(childOf<ImageButton>(phase, "interruptButton")->isEnabled());

        click(childOf<ImageButton>(phase, "interruptButton"));
        QCOMPARE(childOf<ImageButton>(phase, "interruptButton")->look(), ButtonLook::InterruptPressed);
        QVERIFY(!childOf<ImageButton>(phase, "interruptButton")->isEnabled());
        FvInstructionScreen *intro = screens().fvInstruction;
        // The instruction now counts as a resumption, so its button offers to resume instead of to
        // start afresh.
        QVERIFY(!intro->freshStart());
        QCOMPARE(childOf<ImageButton>(intro, "continueButton")->look(), ButtonLook::ResumeHighlighted);
        QVERIFY(childOf<ImageButton>(intro, "continueButton")->isEnabled() &&
                childOf<ImageButton>(intro, "interruptButton")->isEnabled());
        // The entry screen swaps its start button for the continue button, so an administration
        // under way is not started a second time from there.
        QVERIFY(childOf<ImageButton>(entry, "startButton")->isHidden() &&
                !childOf<ImageButton>(entry, "startButton")->isEnabled());
        QVERIFY(!childOf<ImageButton>(entry, "continueButton")->isHidden() &&
                childOf<ImageButton>(entry, "continueButton")->isEnabled());
        QVERIFY(childOf<ImageButton>(entry, "mainMenuButton")->isEnabled());
        // All the changes above were made while the phase was still on top.
        QCOMPARE(top(), static_cast<KspScreen *>(phase));
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(intro), 1500);
        // Once the phase is left, neither its own player nor the main menu's may still hold a
        // recording open.
        QVERIFY(!phase->player()->isOpen());
        QVERIFY(!screens().mainMenu->player()->isOpen());

        click(childOf<ImageButton>(intro, "continueButton"));
        QCOMPARE(childOf<ImageButton>(intro, "continueButton")->look(), ButtonLook::ResumePressed);
        // The pressed picture of the interrupt button is undone as the leader continues, before
        // the phase is back on top.
        QCOMPARE(childOf<ImageButton>(phase, "interruptButton")->look(), ButtonLook::Interrupt);
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(phase), 1500);
        QCOMPARE(childOf<ClickLabel>(phase, "itemCaption")->text(), QStringLiteral("Zeg item 2"));
        QVERIFY(childOf<ImageButton>(phase, "interruptButton")->isEnabled());
        QCOMPARE(row(0).accuracy, QStringLiteral("1"));
    }

    // The counterpart of the full run: with the other subtest already done, finishing must leave
    // the state alone and lead to the completion screen instead of the follow-on prompt.
    void finishingTheSecondSubtestKeepsTestfaseAndShowsTheCompletionScreen()
    {
        startAdministration(1);
        // The state and the flag on the phase are set by hand, in place of a first subtest that
        // was really run. Both are needed before the phase is finished.
        admin().state = Participant::stateFromNumber(6);
        screens().fvTest->setOtherSubtestDone(true);
        // With eleven rows filled and item 12 next, a single item brings the phase to its end.
        admin().fvNextItem = 12;
        for (int r = 0; r < 11; ++r)
            admin().fvItemScores[r] = {QStringLiteral("20"), QStringLiteral("1")};
        continueToPhase(screens().fvInstruction);
        phase = screens().fvTest;
        playToStopwatch();
        QCOMPARE(recordings().first(), QStringLiteral("FVi12.wav"));
        click(childOf<ImageButton>(phase, "stopButton"));
        click(childOf<ImageButton>(phase, "correctButton"));
        QVERIFY(!childOf<ImageButton>(phase, "finishButton")->isHidden());
        QTest::keyClick(phase, 'f'); // after the last item no key changes its score
        QCOMPARE(row(11).accuracy, QStringLiteral("1"));
        click(childOf<ImageButton>(phase, "finishButton"));
        // In the full run the same click sets the state to 3; here it stays at 6.
        QCOMPARE(Participant::stateNumber(admin().state), 6);
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(screens().completion), 3000);
        QVERIFY(!screens().afterFv->isVisible());
    }

    // Moves the wall clock during two answers and expects the times that the advances alone add up
    // to. The steps are far larger than the answers, so a reading taken from the wall clock would
    // be plainly off.
    void aWallClockStepDuringTheAnswerLeavesTheRecordedTime()
    {
        toPhase();
        playToStopwatch();
        fakes->clock.advanceMs(1000);
        // Waiting for the display makes sure that a poll has read the stopwatch before the clock
        // is set back, so the next reading spans the step.
        QTRY_COMPARE_WITH_TIMEOUT(childOf<QLabel>(phase, "timeCaption")->text(),
                                  QStringLiteral("Tijd: 1,0 sec."), 1000);

        // Set back across a date while the answer runs: the running time goes on.
        fakes->clock.current = fakes->clock.current.addDays(-1);
        fakes->clock.advanceMs(500);
        QTRY_COMPARE_WITH_TIMEOUT(childOf<QLabel>(phase, "timeCaption")->text(),
                                  QStringLiteral("Tijd: 1,5 sec."), 1000);
        QCOMPARE(phase->itemState(), TestScreen::ItemState::Timing);
        // Set back within the day just before the stop: the recorded time is the answer's.
        fakes->clock.advanceMs(849);
        fakes->clock.stepWallClockMs(-5000);
        click(childOf<ImageButton>(phase, "stopButton"));
        QVERIFY(fakes->prompts.messages().isEmpty());
        // 1000 + 500 + 849 is 2349 ms, or 23 tenths. Neither the day nor the five seconds set back
        // have entered it.
        QCOMPARE(phase->itemTime(), QStringLiteral("23"));
        click(childOf<ImageButton>(phase, "correctButton"));
        QCOMPARE(row(0).time, QStringLiteral("23"));
        QCOMPARE(admin().fvNextItem, 2);

        // Daylight saving moves the wall clock an hour forward during the next answer.
        playToStopwatch();
        fakes->clock.advanceMs(700);
        fakes->clock.stepWallClockMs(3'600'000);
        fakes->clock.advanceMs(1650);
        click(childOf<ImageButton>(phase, "stopButton"));
        click(childOf<ImageButton>(phase, "wrongButton"));
        // 700 + 1650 is 2350 ms, which rounds up to 24; the hour in between is not counted.
        QCOMPARE(row(1).time, QStringLiteral("24"));
        QVERIFY(fakes->prompts.messages().isEmpty());
    }

    // The time is taken when the leader stops, whether or not the sound can be heard. A missing
    // sound file therefore gives a message but costs neither the time nor the step to the next
    // item.
    void aStopSoundThatCannotPlayKeepsTheRecordedTime()
    {
        startAdministration(1);
        QVERIFY(install->removeProgramFile(QStringLiteral("Audio/Tstop.wav")));
        continueToPhase(screens().fvInstruction);
        phase = screens().fvTest;
        playToStopwatch();
        fakes->clock.advanceMs(1800);
        click(childOf<ImageButton>(phase, "stopButton"));
        QCOMPARE(fakes->prompts.messages().size(), 1);
        QVERIFY(fakes->prompts.messages().first().contains(QStringLiteral("Tstop.wav")));
        QCOMPARE(phase->itemTime(), QStringLiteral("18"));
        QCOMPARE(phase->itemState(), TestScreen::ItemState::Stopped);
        QCOMPARE(admin().fvNextItem, 2);
        QTest::qWait(250); // polls go by: the stopwatch does not start again
        QVERIFY(!phase->stopwatch()->isRunning());
        QCOMPARE(phase->itemState(), TestScreen::ItemState::Stopped);
        // The item can still be scored after the message, and its row gets the 18 tenths of the
        // stop.
        click(childOf<ImageButton>(phase, "correctButton"));
        QCOMPARE(row(0).time, QStringLiteral("18"));
        QCOMPARE(row(0).accuracy, QStringLiteral("1"));
    }

    // Qt Test calls this first to fill the table of damaged files; the test below then runs once
    // for each row, with that row's damage and fault.
    void aRecordingThatCannotBePlayedIsNeverTimed_data() { unplayableRecordings(); }
    void aRecordingThatCannotBePlayedIsNeverTimed()
    {
        QFETCH(int, damage);
        QFETCH(RecordingFault, fault);
        const QString file = QStringLiteral("Audio/FV/FVi02.wav");
        // Item 1 is played and scored with its recording intact, so there is a result that must
        // survive the trouble with item 2.
        toPhase();
        playToStopwatch();
        fakes->clock.advanceMs(2100);
        click(childOf<ImageButton>(phase, "stopButton"));
        click(childOf<ImageButton>(phase, "correctButton"));
        // The recording is damaged when the phase already stands at item 2, so the fault has to be
        // found at the moment of playing.
        spoilProgramRecording(file, damage);

        QTest::keyClick(phase, Qt::Key_Space);
        // The expected message is built from the program's own error type, so its wording may
        // change without breaking this test. The check on the file name below still holds it to
        // naming the recording.
        const QString told =
            RecordingUnplayable(install->programFolder() + u'/' + file, fault).unheardMessage();
        QCOMPARE(fakes->prompts.messages(), QStringList{told});
        QVERIFY(told.contains(QStringLiteral("FVi02.wav")));
        QTest::qWait(350); // polls go by: no stopwatch, and the leader is told once
        QCOMPARE(fakes->prompts.messages().size(), 1);
        QVERIFY(!phase->stopwatch()->isRunning());
        QCOMPARE(phase->itemState(), TestScreen::ItemState::Ready);
        // The list has no recording of item 2: it was refused before it was started.
        QCOMPARE(recordings(), (QStringList{itemFile(1), QStringLiteral("Tstop.wav")}));
        QCOMPARE(row(1).time, QString());
        // The next item stays 2, so the item is offered again rather than skipped.
        QCOMPARE(admin().fvNextItem, 2);
        QCOMPARE(childOf<ClickLabel>(phase, "itemCaption")->text(), QStringLiteral("Zeg item 2"));
        QVERIFY(childOf<ImageButton>(phase, "itemButton")->isEnabled());
        QCOMPARE(childOf<ImageButton>(phase, "itemButton")->look(), ButtonLook::Speaker);
        QVERIFY(childOf<ClickLabel>(phase, "itemCaption")->isEnabled());
        // The way out works: the leader interrupts, and the scored item is kept.
        click(childOf<ImageButton>(phase, "interruptButton"));
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(screens().fvInstruction), 1500);
        QCOMPARE(row(0).time, QStringLiteral("21"));

        // Mended, the item plays and is timed as any other.
        restoreProgramFile(file);
        continueToPhase(screens().fvInstruction);
        playToStopwatch();
        QCOMPARE(recordings().last(), itemFile(2));
    }

    // Loses the speaker twice, with opposite results. During the recording the child has not heard
    // the whole item, so it goes back to Ready; during the stop sound the answer is already timed
    // and stands.
    void aSpeakerLostDuringTheItemStoresNothingAndTheItemIsPlayedAgain()
    {
        toPhase();
        click(childOf<ImageButton>(phase, "itemButton"));
        // Waits until a poll has shown the item as playing, so the loss falls in the middle of the
        // recording.
        QTRY_COMPARE_WITH_TIMEOUT(childOf<ImageButton>(phase, "itemButton")->look(),
                                  ButtonLook::SpeakerPlaying, 1000);
        FakeMediaPlayer::loseOutputAll();
        QTRY_COMPARE_WITH_TIMEOUT(fakes->prompts.messages(), QStringList{SoundOutput::LostMessage}, 1000);
        // A lost speaker ends the playing too, but it must not pass for the end of the recording,
        // which would start the stopwatch.
        QCOMPARE(phase->itemState(), TestScreen::ItemState::Ready);
        QVERIFY(childOf<ImageButton>(phase, "itemButton")->isEnabled());
        QCOMPARE(childOf<ImageButton>(phase, "itemButton")->look(), ButtonLook::Speaker);
        QVERIFY(childOf<ImageButton>(phase, "interruptButton")->isEnabled());
        QTest::qWait(350); // polls go by: the stopwatch stays still, the message is not repeated
        QVERIFY(!phase->stopwatch()->isRunning());
        QCOMPARE(phase->itemState(), TestScreen::ItemState::Ready);
        QCOMPARE(fakes->prompts.messages().size(), 1);
        QCOMPARE(row(0).time, QString());
        QCOMPARE(admin().fvNextItem, 1);

        // Played again with the speaker back: timed and scored as any item.
        playToStopwatch();
        // Item 1 is in the list twice, the broken-off attempt included, while the table will hold
        // one time for it.
        QCOMPARE(recordings(), (QStringList{itemFile(1), itemFile(1)}));
        fakes->clock.advanceMs(1400);
        click(childOf<ImageButton>(phase, "stopButton"));
        QCOMPARE(phase->itemTime(), QStringLiteral("14"));
        // The speaker lost again during the stop sound: the answer was timed and keeps its time.
        QCOMPARE(recordings().last(), QStringLiteral("Tstop.wav"));
        FakeMediaPlayer::loseOutputAll();
        // The second loss is told as well, which brings the count to two, but the state stays
        // Stopped and the item can be scored.
        QTRY_COMPARE_WITH_TIMEOUT(fakes->prompts.messages().size(), 2, 1000);
        QCOMPARE(phase->itemState(), TestScreen::ItemState::Stopped);
        click(childOf<ImageButton>(phase, "correctButton"));
        QCOMPARE(row(0).time, QStringLiteral("14"));
        QCOMPARE(row(0).accuracy, QStringLiteral("1"));
        QCOMPARE(admin().fvNextItem, 2);
    }
};

// Makes the main function that starts the application and runs the private slots in turn. The
// include after it is needed because the Q_OBJECT class stands in a source file, not in a header.
QTEST_MAIN(TestFvTestScreen)
#include "tst_fvtest.moc"
