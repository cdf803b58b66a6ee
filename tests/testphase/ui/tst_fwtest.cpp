// The phoneme-deletion test phase as a test leader runs it: fifteen entries
// in two parts each, timed from the end of part b, scored into the entry
// screen's FW table, with the interrupt and the finish.
#include "support/ScreenFixture.h"

#include "app/AfterFwPrompt.h"
#include "app/CompletionScreen.h"
#include "shell/FullLengthPlayer.h"
#include "shell/RecordingLength.h"
#include "shell/Services.h"
#include "shell/SoundOutput.h"
#include "shell/TextFile.h"
#include "shell/ui/ClickLabel.h"
#include "shell/ui/SavedOverlay.h"
#include "support/ScreenChildren.h"
#include "testphase/Stopwatch.h"

// Drives the FW test phase with fake media players and a hand-moved clock, and checks what lands
// on the screen, in the administration and in the result file. A test reaches the phase through
// the instruction screen, plays part a and then part b, lets the end of part b start the
// stopwatch, advances the clock, stops and scores. That order matters: part b is locked until part
// a has been heard, and a part that is not heard sends the entry back to part a with nothing
// stored. Times are stored as tenths of a second, so 1700 ms becomes "17".
class TestFwTestScreen : public QObject, ScreenFixture
{
    Q_OBJECT

    FwTestScreen *phase = nullptr;

    // Needs at least one started recording, because last() on an empty list is invalid.
    static QString lastRecording() { return recordings().last(); }

    // Goes the way a leader does: administration 2 opens on the FW instruction, and continuing
    // from there opens the test phase. It also sets the phase member, which must be set anew in
    // each test because Qt Test runs all slots on the same object.
    void toPhase()
    {
        startAdministration(2);
        QCOMPARE(top(), static_cast<KspScreen *>(screens().fwInstruction));
        continueToPhase(screens().fwInstruction);
        phase = screens().fwTest;
        QCOMPARE(top(), static_cast<KspScreen *>(phase));
    }
    // Plays both parts of the current entry and waits for the stopwatch.
    void playToStopwatch()
    {
        // The screen sees the end of a recording by polling, not at the moment finishAll() is
        // called. Part b may therefore be clicked only after its button has become enabled; an
        // earlier click would fall on a disabled button and start nothing.
        click(childOf<ImageButton>(phase, "partAButton"));
        FakeMediaPlayer::finishAll();
        QTRY_VERIFY_WITH_TIMEOUT(childOf<ImageButton>(phase, "partBButton")->isEnabled(), 1000);
        click(childOf<ImageButton>(phase, "partBButton"));
        FakeMediaPlayer::finishAll();
        // The fake clock stands still during this wait, so the time later stored is exactly what
        // the test adds with advanceMs() after this call, however long the polling took in real
        // time.
        QTRY_COMPARE_WITH_TIMEOUT(phase->itemState(), TestScreen::ItemState::Timing, 1000);
    }
    // Rows count from 0 and entries from 1, so entry n is in row n - 1: rows 0 to 2 hold the three
    // examples and rows 3 to 14 the twelve items. Entry 4, "Zeg item 1a", is row 3.
    const Scoring::ItemScoreRow &row(int r) { return admin().fwItemScores.at(r); }

private slots:
    // Qt Test calls this slot after every test function and every data row, also after a failed
    // one, so no test has to tear down by itself.
    void cleanup() { tearDown(); }

    void aFullRunOfFifteenEntriesFillsTheTableAndFinishes()
    {
        toPhase();
        // The part b captions are derived from these by swapping the final letter: "Zeg item 1a"
        // loses its "a" and gets "b".
        const QStringList captionsA{"Zeg voorbeeld 1a", "Zeg voorbeeld 2a", "Zeg voorbeeld 3a", "Zeg item 1a",
                                    "Zeg item 2a",      "Zeg item 3a",      "Zeg item 4a",      "Zeg item 5a",
                                    "Zeg item 6a",      "Zeg item 7a",      "Zeg item 8a",      "Zeg item 9a",
                                    "Zeg item 10a",     "Zeg item 11a",     "Zeg item 12a"};
        // The stored name of the last entry follows the entry number, not the item number on the
        // caption: "Zeg item 1a" is entry 4 and is stored as "4", while the examples are stored as
        // "vb1" to "vb3".
        const QStringList last{"vb1", "vb2", "vb3", "4",  "5",  "6",  "7", "8",
                               "9",   "10",  "11",  "12", "13", "14", "15"};
        for (int n = 1; n <= 15; ++n) {
            // The recordings count examples and items separately, with two digits: n = 3 gives
            // FWv03, n = 4 gives FWi01 and n = 15 gives FWi12.
            const QString stem = n <= 3 ? QStringLiteral("FWv%1").arg(n, 2, 10, QLatin1Char('0'))
                                        : QStringLiteral("FWi%1").arg(n - 3, 2, 10, QLatin1Char('0'));
            QCOMPARE(childOf<ClickLabel>(phase, "partACaption")->text(), captionsA[n - 1]);
            QCOMPARE(childOf<ClickLabel>(phase, "partBCaption")->text(), captionsA[n - 1].chopped(1) + u'b');
            // Spreads the three ways to start part a over the run: the space bar for n = 3, 6, 9
            // and so on, otherwise the button for odd n and the caption for even n. The three must
            // have the same effect, as the checks after this do not differ between them.
            if (n % 3 == 0)
                QTest::keyClick(phase, Qt::Key_Space);
            else
                click(n % 2 ? static_cast<QWidget *>(childOf<ImageButton>(phase, "partAButton"))
                            : childOf<ClickLabel>(phase, "partACaption"));
            QCOMPARE(lastRecording(), stem + QStringLiteral("a.wav"));
            QVERIFY(!childOf<ImageButton>(phase, "partBButton")->isEnabled());
            // Interrupting is blocked from the start of part a, not just while the stopwatch runs.
            QVERIFY(!childOf<ImageButton>(phase, "interruptButton")->isEnabled());
            // Done for the first entry only, because the real wait would add up over fifteen. The
            // space bar starts whichever part is due, so pressing it during part a must neither
            // restart that part nor jump ahead to part b.
            if (n == 1) {
                QCOMPARE(childOf<ImageButton>(phase, "partAButton")->look(), ButtonLook::SpeakerPlaying);
                QTest::keyClick(phase, Qt::Key_Space); // part a still plays: nothing
                QTest::qWait(150);
                QCOMPARE(recordings().size(), 1);
                QVERIFY(!childOf<ImageButton>(phase, "partBButton")->isEnabled());
            }
            FakeMediaPlayer::finishAll();
            QTRY_VERIFY_WITH_TIMEOUT(childOf<ImageButton>(phase, "partBButton")->isEnabled(), 1000);
            QCOMPARE(childOf<ImageButton>(phase, "partAButton")->look(), ButtonLook::Speaker);
            QVERIFY(!childOf<ImageButton>(phase, "partAButton")->isEnabled()); // part a is played once only
            // The state still belongs to the previous entry at this point. It stays Scored after
            // entry 1 and changes to Playing only when part b starts, so the end of part a can be
            // told apart from the end of part b, which leads to Timing.
            QCOMPARE(phase->itemState(), n == 1
                                             ? TestScreen::ItemState::Ready
                                             : TestScreen::ItemState::Scored); // part a's end starts nothing
            // Part b is started by the space bar for even n and by its button for odd n. With the
            // choice for part a this gives mixed pairs, such as caption then space for n = 2 and
            // space then button for n = 3.
            if (n % 2 == 0)
                QTest::keyClick(phase, Qt::Key_Space);
            else
                click(childOf<ImageButton>(phase, "partBButton"));
            QCOMPARE(lastRecording(), stem + QStringLiteral("b.wav"));
            QCOMPARE(phase->itemState(), TestScreen::ItemState::Playing);
            if (n == 1) {
                // The playing picture of part b is waited for, while that of part a is required
                // directly after its click. The stopwatch must still be at rest here, since it
                // times the answer and not the recording.
                QTRY_COMPARE_WITH_TIMEOUT(childOf<ImageButton>(phase, "partBButton")->look(),
                                          ButtonLook::SpeakerPlaying, 1000);
                QVERIFY(!phase->stopwatch()->isRunning());
            }
            FakeMediaPlayer::finishAll();
            QTRY_COMPARE_WITH_TIMEOUT(phase->itemState(), TestScreen::ItemState::Timing, 1000);
            QCOMPARE(childOf<ImageButton>(phase, "partBButton")->look(), ButtonLook::Speaker);
            QVERIFY(!childOf<ImageButton>(phase, "partBButton")->isEnabled());
            // Gives every entry a time of its own, so that a time stored in the wrong row shows up
            // later: entry 1 takes 1100 ms, shown as "1,1" and stored as "11", and entry 15 takes
            // 2500 ms, stored as "25".
            fakes->clock.advanceMs(1000 + 100 * n);
            if (n == 1)
                QTRY_COMPARE_WITH_TIMEOUT(childOf<QLabel>(phase, "timeCaption")->text(),
                                          QStringLiteral("Tijd: 1,1 sec."), 1000);
            click(childOf<ImageButton>(phase, "stopButton"));
            // Between stopping and scoring the entry is half done, so interrupting stays blocked.
            // The name of the last entry is already stored at the stop, before the answer is
            // judged.
            QVERIFY(!childOf<ImageButton>(phase, "interruptButton")->isEnabled());
            QCOMPARE(admin().fwLastItem, last[n - 1]);
            // Entries 4, 8 and 12 are scored wrong and the others right, a pattern the table check
            // below repeats with (r + 1) % 4.
            click(n % 4 ? childOf<ImageButton>(phase, "correctButton")
                        : childOf<ImageButton>(phase, "wrongButton"));
            QCOMPARE(phase->itemState(), TestScreen::ItemState::Scored);
        }
        // Row r belongs to entry r + 1, which took 1000 + 100 * (r + 1) ms. For r = 3 that is 1400
        // ms, so the time is "14", and as entry 4 was scored wrong the accuracy is "0".
        for (int r = 0; r < 15; ++r) {
            QCOMPARE(row(r).time, QString::number(10 + r + 1));
            QCOMPARE(row(r).accuracy, QString((r + 1) % 4 ? "1" : "0"));
        }
        // One past the fifteenth entry, which marks that none is left to play.
        QCOMPARE(admin().fwNextItem, 16);
        QVERIFY(!childOf<ImageButton>(phase, "finishButton")->isHidden() &&
                childOf<ImageButton>(phase, "finishButton")->isEnabled());
        // The casts give the list one element type, as buttons and labels are different classes.
        // QVERIFY2 adds the object name, so a failure tells which of the six widgets was still
        // shown.
        for (QWidget *w : {static_cast<QWidget *>(childOf<ImageButton>(phase, "partAButton")),
                           static_cast<QWidget *>(childOf<ImageButton>(phase, "partBButton")),
                           static_cast<QWidget *>(childOf<ClickLabel>(phase, "partACaption")),
                           static_cast<QWidget *>(childOf<ClickLabel>(phase, "partBCaption")),
                           static_cast<QWidget *>(childOf<ImageButton>(phase, "stopButton")),
                           static_cast<QWidget *>(childOf<ImageButton>(phase, "interruptButton"))})
            QVERIFY2(w->isHidden(), qPrintable(w->objectName()));

        // The finish runs in stages. The pressed picture and the new state are there at once, the
        // saved overlay comes after a delay, and the screen that follows comes after the overlay.
        // Waiting for the overlay also ensures that the result file is read only after this stage
        // has been reached.
        click(childOf<ImageButton>(phase, "finishButton"));
        QCOMPARE(childOf<ImageButton>(phase, "finishButton")->look(), ButtonLook::FinishPressed);
        QCOMPARE(Participant::stateNumber(admin().state), 4);
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(screens().savedOverlay), 1500);
        QCOMPARE(childOf<ImageButton>(phase, "finishButton")->look(), ButtonLook::Finish);
        QCOMPARE(entry->modalResult(), ModalResult::None); // this finish leaves the entry screen open
        const QStringList lines =
            TextFile::readLines(install->dataFolder() + QStringLiteral("/Data/Jan_05-03-2026_FW.wda"));
        QCOMPARE(lines.size(), 1);
        const QStringList fields = lines.first().split(u';');
        QCOMPARE(fields.size(), 14 + 30 + 1); // particulars, 3 examples and 12 items, the standard score
        // Fields count from 0. Field 12 is "15", equal to the last entry's name, and field 13 is
        // "4", equal to the state number. The scores start at field 14 as pairs of time and
        // accuracy, so entry 1 gives "11" and "1".
        QCOMPARE(fields.mid(12, 4), (QStringList{"15", "4", "11", "1"}));
        // The pair of row r starts at field 14 + 2 * r, so row 3 is at field 20: entry 4, with
        // 1400 ms and scored wrong.
        QCOMPARE(fields.mid(20, 2), (QStringList{"14", "0"}));
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(screens().afterFw), 2500);
    }

    void aResumedPhaseAfterTheThirdExampleStartsWithItemOne()
    {
        startAdministration(2);
        Participant::Administration &a = admin();
        // The stored line of an administration interrupted after "vb3", read back as resuming does.
        a.fwNextItem = 4;
        a.fwLastItem = QStringLiteral("vb3");
        // Gives the three examples the times "10", "11" and "12", so that a row restored in the
        // wrong place can be recognised.
        for (int r = 0; r < 3; ++r)
            a.fwItemScores[r] = {QStringLiteral("1%1").arg(r), QStringLiteral("1")};
        // The line must be made while the position and the scores are still set. Both are wiped
        // straight after, so what is found after readFwLine() can only have come from the line.
        // The assign() keeps the number of rows and empties their contents.
        a.fwResultLines = QStringList{a.makeFwLine()};
        a.fwNextItem = 1;
        a.fwItemScores.assign(a.fwItemScores.size(), {});
        QCOMPARE(a.readFwLine(1), Participant::ReadResult::Read);
        QCOMPARE(a.fwNextItem, 4);

        // Continuing must start from the restored position: next entry 4 is the first item after
        // the three examples, so the captions show item 1 and not example 1.
        continueToPhase(screens().fwInstruction);
        phase = screens().fwTest;
        QCOMPARE(childOf<ClickLabel>(phase, "partACaption")->text(), QStringLiteral("Zeg item 1a"));
        QCOMPARE(childOf<ClickLabel>(phase, "partBCaption")->text(), QStringLiteral("Zeg item 1b"));
        playToStopwatch();
        // The exact list also proves that no example was played again on the way.
        QCOMPARE(recordings(), (QStringList{"FWi01a.wav", "FWi01b.wav"}));
        fakes->clock.advanceMs(3300);
        click(childOf<ImageButton>(phase, "stopButton"));
        click(childOf<ImageButton>(phase, "correctButton"));
        QCOMPARE(admin().fwLastItem, QStringLiteral("4"));
        QCOMPARE(row(3).time, QStringLiteral("33"));
        // The new time went into row 3, and the restored "12" of the third example is still in row
        // 2.
        QCOMPARE(row(2).time, QStringLiteral("12"));
    }

    void interruptingReturnsToTheInstructionWithTheResumePictures()
    {
        toPhase();
        playToStopwatch();
        // Stopped without advancing the clock, as the time plays no part here. The entry must be
        // scored before interrupting, because the interrupt button is disabled until then.
        click(childOf<ImageButton>(phase, "stopButton"));
        click(childOf<ImageButton>(phase, "wrongButton"));
        click(childOf<ImageButton>(phase, "interruptButton"));
        QCOMPARE(childOf<ImageButton>(phase, "interruptButton")->look(), ButtonLook::InterruptPressed);
        FwInstructionScreen *intro = screens().fwInstruction;
        // The instruction screen and the entry screen behind it are already prepared for resuming
        // while the phase is still on top, so these checks come before the wait for the screen
        // change.
        QVERIFY(!intro->freshStart());
        QCOMPARE(childOf<ImageButton>(intro, "interruptButton")->look(), ButtonLook::Interrupt);
        QCOMPARE(childOf<ImageButton>(intro, "continueButton")->look(), ButtonLook::ResumeHighlighted);
        QVERIFY(childOf<ImageButton>(intro, "interruptButton")->isEnabled() &&
                childOf<ImageButton>(intro, "continueButton")->isEnabled());
        QVERIFY(childOf<ImageButton>(entry, "startButton")->isHidden());
        QVERIFY(!childOf<ImageButton>(entry, "continueButton")->isHidden());
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(intro), 1500);
        // Back on the phase's own button once it has closed.
        QCOMPARE(childOf<ImageButton>(phase, "interruptButton")->look(), ButtonLook::Interrupt);
        QVERIFY(childOf<ImageButton>(phase, "interruptButton")->isEnabled());
        // The phase must release its player on leaving.
        QVERIFY(!phase->player()->isOpen());
        continueToPhase(intro);
        QCOMPARE(top(), static_cast<KspScreen *>(phase));
        // Example 1 was scored before the interrupt, so the phase comes back at example 2, waiting
        // for part a with part b locked.
        QCOMPARE(childOf<ClickLabel>(phase, "partACaption")->text(), QStringLiteral("Zeg voorbeeld 2a"));
        QVERIFY(childOf<ImageButton>(phase, "partAButton")->isEnabled());
        QVERIFY(!childOf<ImageButton>(phase, "partBButton")->isEnabled());
    }

    void finishingTheSecondSubtestKeepsTestfaseAndShowsTheCompletionScreen()
    {
        startAdministration(2);
        // State 5 stands in the administration before the phase starts, and the phase is told that
        // the other subtest is done. Together they set this finish apart from that of the full
        // run, which ends in state 4 and leads to the afterFw screen.
        admin().state = Participant::stateFromNumber(5);
        screens().fwTest->setOtherSubtestDone(true);
        // Entry 15 is the last one, "Zeg item 12a" with recording FWi12. The loop fills rows 0 to
        // 13, so that only row 14 is still open and one answer completes the table.
        admin().fwNextItem = 15;
        for (int r = 0; r < 14; ++r)
            admin().fwItemScores[r] = {QStringLiteral("20"), QStringLiteral("1")};
        continueToPhase(screens().fwInstruction);
        phase = screens().fwTest;
        playToStopwatch();
        QCOMPARE(recordings(), (QStringList{"FWi12a.wav", "FWi12b.wav"}));
        click(childOf<ImageButton>(phase, "stopButton"));
        // The caption must score just as the button beside it does.
        click(childOf<ClickLabel>(phase, "correctCaption")); // the "Goed" caption
        QCOMPARE(row(14).accuracy, QStringLiteral("1"));
        click(childOf<ImageButton>(phase, "finishButton"));
        QCOMPARE(Participant::stateNumber(admin().state), 5);
        // Allows more time than the steps of the other finish, as the check waits for the final
        // screen directly. Once the completion screen is on top, the afterFw screen must not be
        // showing as well.
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(screens().completion), 3000);
        QVERIFY(!screens().afterFw->isVisible());
    }

    void aPartThatCannotBePlayedIsNeverTimedAndTheEntryStartsAgainFromPartA_data()
    {
        // The column names and types must match the QFETCH lines of the test, which look them up
        // by name.
        QTest::addColumn<char>("part");
        QTest::addColumn<int>("damage");
        QTest::addColumn<RecordingFault>("fault");
        for (const char part : {'a', 'b'}) {
            // A missing file has no kind of damage, so -1 takes the place of the enum value. The
            // other rows pair each kind of damage with the fault it must be reported as, once for
            // part a and once for part b.
            QTest::addRow("part %c missing", part) << part << -1 << RecordingFault::Missing;
            for (const DamagedRecording::Kind &kind : DamagedRecording::kinds())
                QTest::addRow("part %c, %s", part, kind.name) << part << int(kind.damage) << kind.fault;
        }
    }
    void aPartThatCannotBePlayedIsNeverTimedAndTheEntryStartsAgainFromPartA()
    {
        QFETCH(char, part);
        QFETCH(int, damage);
        QFETCH(RecordingFault, fault);
        const QString file = QStringLiteral("Audio/FW/FWv01%1.wav").arg(QChar(part));
        toPhase();
        // The file is spoiled only after the phase has been reached, so the fault is met when the
        // part is played.
        spoilProgramRecording(file, damage);

        click(childOf<ImageButton>(phase, "partAButton"));
        // To get to a spoiled part b, the sound part a must first be heard to its end. In the rows
        // for part a the click above already meets the fault.
        if (part == 'b') {
            FakeMediaPlayer::finishAll();
            QTRY_VERIFY_WITH_TIMEOUT(childOf<ImageButton>(phase, "partBButton")->isEnabled(), 1000);
            QTest::keyClick(phase, Qt::Key_Space);
        }
        const QString told =
            RecordingUnplayable(install->programFolder() + u'/' + file, fault).unheardMessage();
        // Compared without waiting: the leader is told within the click or key press itself, not
        // at a later poll.
        QCOMPARE(fakes->prompts.messages(), QStringList{told});
        QTest::qWait(350); // polls go by: no stopwatch, and the leader is told once
        QCOMPARE(fakes->prompts.messages().size(), 1);
        QVERIFY(!phase->stopwatch()->isRunning());
        QCOMPARE(phase->itemState(), TestScreen::ItemState::Ready);
        // A recording that could not be played is not counted as played, so the list is empty for
        // part a and holds just part a for part b.
        QCOMPARE(recordings(), part == 'a' ? QStringList{} : QStringList{"FWv01a.wav"});
        QCOMPARE(row(0).time, QString());
        QCOMPARE(admin().fwNextItem, 1);
        QVERIFY(childOf<ImageButton>(phase, "partAButton")->isEnabled());
        QVERIFY(childOf<ClickLabel>(phase, "partACaption")->isEnabled());
        QCOMPARE(childOf<ImageButton>(phase, "partAButton")->look(), ButtonLook::Speaker);
        // Holds for the rows of part b too: although part a was heard there, it has to be played
        // again before part b opens.
        QVERIFY(!childOf<ImageButton>(phase, "partBButton")->isEnabled());
        QVERIFY(childOf<ImageButton>(phase, "interruptButton")->isEnabled());

        // Mended, the example is played, timed and scored as any other.
        restoreProgramFile(file);
        playToStopwatch();
        fakes->clock.advanceMs(1700);
        click(childOf<ImageButton>(phase, "stopButton"));
        click(childOf<ImageButton>(phase, "correctButton"));
        QCOMPARE(row(0).time, QStringLiteral("17"));
    }

    void aWallClockSetBackDuringTheAnswerLeavesTheRecordedTime()
    {
        toPhase();
        playToStopwatch();
        // Moves the wall clock back a day while the stopwatch runs. If the elapsed time were taken
        // from that clock it would be negative; the caption must instead show the 900 ms added
        // after the change.
        fakes->clock.current = fakes->clock.current.addDays(-1);
        fakes->clock.advanceMs(900);
        QTRY_COMPARE_WITH_TIMEOUT(childOf<QLabel>(phase, "timeCaption")->text(),
                                  QStringLiteral("Tijd: 0,9 sec."), 1000);
        QCOMPARE(phase->itemState(), TestScreen::ItemState::Timing);
        click(childOf<ImageButton>(phase, "stopButton"));
        click(childOf<ImageButton>(phase, "correctButton"));
        QVERIFY(fakes->prompts.messages().isEmpty());
        // 900 ms is stored as "9", without a leading zero.
        QCOMPARE(row(0).time, QStringLiteral("9"));
        QCOMPARE(admin().fwLastItem, QStringLiteral("vb1"));
    }
    void aBackEndThatEndsEarlyOrHangsNeverStartsTheStopwatchEarlyNorTimesUnheardSound()
    {
        // The players as the program makes them: the back end (here the fake)
        // behind the guard that holds a recording to its own length.
        beforeScreens = [this] {
            // The factory keeps a pointer to the clock held by fakes, so it may be called only as
            // long as fakes lives. The guard measures against this same clock, which lets the test
            // place the end of a recording to the millisecond.
            FakeClock *clock = &fakes->clock;
            services().makePlayer = [clock] {
                return std::make_unique<FullLengthPlayer>(std::make_unique<FakeMediaPlayer>(), *clock);
            };
        };
        toPhase();
        const QString folder = install->programFolder() + QStringLiteral("/Audio/FW/");
        // Takes the length in milliseconds from the recording itself, so the limits below stay
        // right if a recording is replaced. The fixed "0" in the name suits the single-digit
        // example numbers used here.
        const auto lengthOf = [&](int n, char part) {
            return RecordingLength::ofFile(folder + QStringLiteral("FWv0%1%2.wav").arg(n).arg(QChar(part)))
                .value();
        };
        // Differs from playToStopwatch() in two ways. The clock is moved past the length of part
        // a, since the guard would otherwise not let it end, and part b is left playing, so that
        // the caller decides how it ends.
        const auto playBoth = [&](int n) {
            click(childOf<ImageButton>(phase, "partAButton"));
            fakes->clock.advanceMs(lengthOf(n, 'a'));
            FakeMediaPlayer::finishAll();
            QTRY_VERIFY_WITH_TIMEOUT(childOf<ImageButton>(phase, "partBButton")->isEnabled(), 1000);
            click(childOf<ImageButton>(phase, "partBButton"));
            QCOMPARE(phase->itemState(), TestScreen::ItemState::Playing);
        };

        // Example 1: the back end says "stopped" at once; the stopwatch waits
        // for the recording's own length all the same.
        playBoth(1);
        FakeMediaPlayer::finishAll();
        fakes->clock.advanceMs(lengthOf(1, 'b') - 1);
        QTest::qWait(350); // three polls
        QCOMPARE(phase->itemState(), TestScreen::ItemState::Playing);
        QVERIFY(!phase->stopwatch()->isRunning());
        // The millisecond that was held back completes the length, and the next poll may start the
        // stopwatch.
        fakes->clock.advanceMs(1);
        QTRY_COMPARE_WITH_TIMEOUT(phase->itemState(), TestScreen::ItemState::Timing, 1000);
        // The child answers 1.6 s after the stopwatch started: 1.6 s it is.
        fakes->clock.advanceMs(1600);
        click(childOf<ImageButton>(phase, "stopButton"));
        click(childOf<ImageButton>(phase, "correctButton"));
        QCOMPARE(row(0).time, QStringLiteral("16"));

        // Example 2: the back end hangs and never says it has stopped. Long
        // past the length, the item is not timed on it but played again.
        playBoth(2);
        // finishAll() is not called for this part b, so the back end keeps playing. The guard
        // allows the length plus HangingBackEndMs; one millisecond short of that, the item must
        // still be playing and the leader not yet told.
        fakes->clock.advanceMs(lengthOf(2, 'b') + FullLengthPlayer::HangingBackEndMs - 1);
        QTest::qWait(350);
        QCOMPARE(phase->itemState(), TestScreen::ItemState::Playing);
        QVERIFY(fakes->prompts.messages().isEmpty());
        fakes->clock.advanceMs(1);
        // Reported with the same message as a lost speaker, and handled the same way: the item is
        // Ready again from part a with no time stored.
        QTRY_COMPARE_WITH_TIMEOUT(fakes->prompts.messages(), QStringList{SoundOutput::LostMessage}, 1000);
        QCOMPARE(phase->itemState(), TestScreen::ItemState::Ready);
        QVERIFY(!phase->stopwatch()->isRunning());
        QVERIFY(childOf<ImageButton>(phase, "partAButton")->isEnabled());
        QCOMPARE(row(1).time, QString());
        // Played again from part a, it is timed as any item.
        playBoth(2);
        FakeMediaPlayer::finishAll();
        fakes->clock.advanceMs(lengthOf(2, 'b'));
        QTRY_COMPARE_WITH_TIMEOUT(phase->itemState(), TestScreen::ItemState::Timing, 1000);
        fakes->clock.advanceMs(2100);
        click(childOf<ImageButton>(phase, "stopButton"));
        click(childOf<ImageButton>(phase, "wrongButton"));
        QCOMPARE(row(1).time, QStringLiteral("21"));
        QCOMPARE(row(1).accuracy, QStringLiteral("0"));
        // Still the one message from the hanging back end: neither example 1 nor the replay of
        // example 2 added another.
        QCOMPARE(fakes->prompts.messages().size(), 1);
    }

    void aSpeakerLostDuringEitherPartStoresNothingAndTheItemStartsAgainFromPartA()
    {
        toPhase();
        // Both passes use example 1. Nothing is stored when the output is lost, so the second pass
        // finds the entry waiting for part a again without a restart.
        for (const char lostIn : {'a', 'b'}) {
            // Emptied so that the comparison with a single message holds in the second pass as
            // well.
            fakes->prompts.asked.clear();
            click(childOf<ImageButton>(phase, "partAButton"));
            if (lostIn == 'b') {
                FakeMediaPlayer::finishAll();
                QTRY_VERIFY_WITH_TIMEOUT(childOf<ImageButton>(phase, "partBButton")->isEnabled(), 1000);
                click(childOf<ImageButton>(phase, "partBButton"));
                QCOMPARE(phase->itemState(), TestScreen::ItemState::Playing);
            }
            FakeMediaPlayer::loseOutputAll();
            QTRY_COMPARE_WITH_TIMEOUT(fakes->prompts.messages(), QStringList{SoundOutput::LostMessage}, 1000);
            QCOMPARE(phase->itemState(), TestScreen::ItemState::Ready);
            QVERIFY(childOf<ImageButton>(phase, "partAButton")->isEnabled());
            QVERIFY(!childOf<ImageButton>(phase, "partBButton")->isEnabled());
            QVERIFY(childOf<ImageButton>(phase, "interruptButton")->isEnabled());
            QTest::qWait(350); // polls go by: no stopwatch, the message is not repeated
            QVERIFY(!phase->stopwatch()->isRunning());
            QCOMPARE(fakes->prompts.messages().size(), 1);
            QCOMPARE(row(0).time, QString());
            QCOMPARE(admin().fwNextItem, 1);
        }
        // With the speaker back the example is played, timed and scored as any.
        playToStopwatch();
        fakes->clock.advanceMs(1300);
        click(childOf<ImageButton>(phase, "stopButton"));
        click(childOf<ImageButton>(phase, "correctButton"));
        QCOMPARE(row(0).time, QStringLiteral("13"));
    }
};

// The class is declared in a .cpp file, so the meta-object code that Q_OBJECT needs has to be
// included after it, on the line that follows.
QTEST_MAIN(TestFwTestScreen)
#include "tst_fwtest.moc"
