// The phoneme-exchange test phase as a test leader runs it: items played,
// timed from the end of their recording, stopped and scored into the entry
// screen's table, with the keys, the interrupt and the finish.
#include "AdministrationFixture.h"

#include "administration/TChronometre.h"
#include "participant/SaveStep.h"
#include "shell/ProgramFiles.h"
#include "shell/TextFile.h"
#include "shell/ui/TFVaft.h"
#include "shell/ui/TKSPfinish.h"
#include "shell/ui/Tmessage.h"

#include <QDir>
#include <QTimer>

// Drives the phase by its own buttons and keys, with a fake media player and a fake clock in place
// of sound and time, and compares what it shows, stores and saves. An item takes ItemState from 0
// (ready) to 1 (playing), 2 (stopwatch running) and 3 (stopped, waiting for its score). The step
// from 1 to 2 is made by the polls of the phase's timer, so a test first ends the playback, then
// waits for state 2, and then advances the clock by the answer's length. Every test starts a new
// administration on the shared fixture, and cleanup() takes it down again.
class TestFVtfase : public QObject
{
    Q_OBJECT

    AdministrationFixture f;
    // Not owned here. Each test sets it after starting its administration and before its first
    // use, so no test relies on the pointer of the one before.
    TFVtfase *phase = nullptr;

    static KspScreen *top() { return AdministrationFixture::top(); }
    static void click(QWidget *w) { AdministrationFixture::click(w); }
    // Pads the item number to two digits, so 7 gives "FVi07.wav" and 12 gives "FVi12.wav".
    static QString itemFile(int n) { return QStringLiteral("FVi%1.wav").arg(n, 2, 10, QLatin1Char('0')); }

    // The phase on top, ready for its first item.
    void toPhase()
    {
        f.startAdministration(1);
        QCOMPARE(top(), static_cast<KspScreen *>(forms().FVin));
        AdministrationFixture::continueToPhase(forms().FVin);
        phase = forms().FVtfase;
        QCOMPARE(top(), static_cast<KspScreen *>(phase));
    }
    // Plays the current item and waits for the stopwatch to run.
    void playToStopwatch()
    {
        // finishAll() ends the playback at once, but the phase notices this in its polls, so the
        // state is awaited with the event loop running instead of being compared directly.
        click(phase->ButtonItem);
        FakeMediaPlayer::finishAll();
        QTRY_COMPARE_WITH_TIMEOUT(phase->ItemState, 2, 1000);
    }
    // Rows count from 0 and items from 1, so item n is found in row n - 1.
    const Scoring::ItemScoreRow &row(int r) { return f.admin().SGRscoreFV.at(r); }

private slots:
    // Qt Test calls this after every test function, also after one that failed, so the next test
    // starts from a fixture that has been torn down.
    void cleanup() { f.tearDown(); }

    void aFullRunFillsTheTableAndFinishesToTheFollowOnPrompt()
    {
        toPhase();
        // Answer times with the tenths expected for them, rounded to the nearest tenth with halves
        // going up. 2349 ms gives 23 and 2350 ms gives 24, 999 ms carries over to 10, and 6049 ms
        // stays at 60.
        const int ms[12] = {2349, 2350, 1000, 3120, 999, 4567, 1500, 2000, 800, 6049, 1234, 3000};
        const int tenths[12] = {23, 24, 10, 31, 10, 46, 15, 20, 8, 60, 12, 30};
        for (int i = 0; i < 12; ++i) {
            const int item = i + 1;
            QCOMPARE(phase->Label1->text(), QStringLiteral("Zeg item %1").arg(item));
            // Odd items are started with the button and even ones with the space bar, so both ways
            // go through the whole run.
            if (item % 2)
                click(phase->ButtonItem);
            else
                QTest::keyClick(phase, Qt::Key_Space);
            QCOMPARE(AdministrationFixture::recordings().last(), itemFile(item));
            // An item that has been started can't be interrupted; the button comes back once the
            // item is scored.
            QVERIFY(!phase->ButtonOT->isEnabled());
            FakeMediaPlayer::finishAll();
            QTRY_COMPARE_WITH_TIMEOUT(phase->ItemState, 2, 1000);
            f.fakes->clock.advanceMs(ms[i]);
            // Splits the tenths around the decimal comma: 23 becomes "2,3" and 8 becomes "0,8".
            const QString shown = QStringLiteral("Tijd: %1,%2 sec.").arg(tenths[i] / 10).arg(tenths[i] % 10);
            // The label follows the clock at the next poll, hence the wait. The stop below
            // computes the time that is recorded.
            QTRY_COMPARE_WITH_TIMEOUT(phase->Label4->text(), shown, 1000);
            click(phase->ButtonStptime);
            QCOMPARE(phase->ItemTime, QString::number(tenths[i]));
            QCOMPARE(AdministrationFixture::recordings().last(), QStringLiteral("Tstop.wav"));
            // Items 3, 6, 9 and 12 are scored wrong and the others right, so a score that lands in
            // a neighbouring row shows up in the check below.
            click(item % 3 ? phase->GoedBt : phase->FoutBt);
        }
        for (int i = 0; i < 12; ++i) {
            QCOMPARE(row(i).time, QString::number(tenths[i]));
            QCOMPARE(row(i).accuracy, QString((i + 1) % 3 ? "1" : "0"));
        }
        // The table has a row beyond the twelve items, and the run must leave it empty.
        QVERIFY(row(12).time.isEmpty());
        QCOMPARE(f.admin().ELaatsteFV, QStringLiteral("12"));
        // One past the last item: the next item number has no item any more, which goes with the
        // finish button being shown.
        QCOMPARE(f.admin().ItemNrFV, 13);
        // Only finishing is left, in the place of the interrupt button.
        QVERIFY(!phase->ButtonFinish->isHidden());
        QVERIFY(phase->ButtonFinish->isEnabled());
        QCOMPARE(phase->ButtonFinish->pictureName(), QStringLiteral("BtnFINred.gif"));
        QVERIFY(phase->Label1->isHidden());
        QVERIFY(phase->ButtonItem->isHidden());
        QVERIFY(phase->ButtonOT->isHidden());
        QVERIFY(phase->ButtonStptime->isHidden());
        QCOMPARE(phase->ButtonFinish->geometry(), QRect(290, 429, 209, 130));

        click(phase->ButtonFinish);
        QCOMPARE(phase->ButtonFinish->pictureName(), QStringLiteral("BtnFINon.gif"));
        // The new test phase is set within the click itself, while the message screen follows
        // after a delay. That is why the phase is still on top in the next line.
        QCOMPARE(f.admin().Testfase, 3);
        QCOMPARE(top(), static_cast<KspScreen *>(phase));
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(forms().message), 1500);
        QCOMPARE(phase->ButtonFinish->pictureName(), QStringLiteral("BtnFINoff.gif"));
        QCOMPARE(f.invoer->ModalResultValue(), mrCancel); // ends once the screens above it have ended
        const QStringList lines =
            TextFile::readLines(f.install->dataFolder() + QStringLiteral("/Data/Jan_05-03-2026_FV.vda"));
        // The result was saved after each of the twelve items, yet the file holds one line: a
        // later save replaces the administration's line instead of adding another.
        QCOMPARE(lines.size(), 1);
        const QStringList fields = lines.first().split(u';');
        QCOMPARE(fields.size(), 14 + 24 + 1); // particulars, 12 pairs, the standard score
        // Field 12 holds the last item and field 13 the test phase; the pairs of time and score
        // start at field 14. Item n therefore begins at 14 + 2 * (n - 1).
        QCOMPARE(fields.mid(12, 4), (QStringList{"12", "3", "23", "1"}));
        // Item 3 starts at 14 + 2 * 2 = 18: 1000 ms gives "10", and as a third item it was scored
        // "0".
        QCOMPARE(fields.mid(18, 2), (QStringList{"10", "0"}));
        // The time of item 12, at 14 + 2 * 11 = 36. Its score follows in 37 and the standard score
        // closes the line in 38.
        QCOMPARE(fields.at(36), QStringLiteral("30"));
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(forms().FVaft), 2500);
    }

    // Each scored item is saved at once and silently; a failure of that save
    // is told by the next save through its own path.
    void aFailedSaveBetweenItemsIsToldByTheNextSave()
    {
        toPhase();
        const QString data = f.install->dataFolder();
        playToStopwatch();
        click(phase->ButtonStptime);
        click(phase->GoedBt);
        QVERIFY(QFile::exists(data + QStringLiteral("/Incomplete afnames/Jan_05-03-2026.kta")));
        // Reads the file again at each call, so it shows what is on disk at that moment. With no
        // line in the file, value(0) gives an empty string and the split a single empty field,
        // which fails the size checks instead of crashing.
        auto stored = [&] {
            return TextFile::readLines(data + QStringLiteral("/Data/Jan_05-03-2026_FV.vda"))
                .value(0)
                .split(u';');
        };
        // Just the pair of item 1: as long as items are missing, no standard score is added at the
        // end.
        QCOMPARE(stored().size(), 14 + 2);
        QCOMPARE(stored().value(12), QStringLiteral("1"));

        // Takes away the folder the next save writes to, so the save that follows the scoring of
        // item 2 fails.
        QVERIFY(QDir(data + QStringLiteral("/Data")).removeRecursively());
        playToStopwatch();
        click(phase->ButtonStptime);
        click(phase->FoutBt);
        QCOMPARE(top(), static_cast<KspScreen *>(phase));
        // The test leader is not disturbed between items: nothing is asked, and the failure is
        // kept in silentSaveFailure until a later save can tell it.
        QVERIFY(f.fakes->prompts.asked.isEmpty());
        QVERIFY(!f.admin().silentSaveFailure.isEmpty());

        // Still no folder: the save's own backup procedure speaks, cancelled here.
        QCOMPARE(f.invoer->Opslaan1Click(), Participant::SaveOutcome::BackupCancelled);
        // Just the message of this save. The failure kept from item 2 is not told yet, because
        // this save did not succeed either.
        QCOMPARE(f.fakes->prompts.messages(), QStringList{Participant::NotSavedMessage});
        // The folder is back: the save writes and tells what failed before.
        QVERIFY(QDir(data).mkpath(QStringLiteral("Data")));
        // Empties the list of prompts, so that the count below covers the next save alone.
        f.fakes->prompts.asked.clear();
        QCOMPARE(f.invoer->Opslaan1Click(), Participant::SaveOutcome::Saved);
        QCOMPARE(f.fakes->prompts.messages().size(), 1);
        QVERIFY(f.fakes->prompts.messages().first().startsWith(
            QStringLiteral("Tussentijds opslaan is mislukt: ")));
        // Two pairs: the score of item 2 stayed in the table when its own save failed, and this
        // save writes it along with item 1.
        QCOMPARE(stored().size(), 14 + 4);
        QCOMPARE(stored().last(), QStringLiteral("0"));
    }

    void everyStateShowsItsPicturesAndTheStopwatchWaitsTwoPolls()
    {
        toPhase();
        phase->Timer1->stop(); // the test takes the polls itself, one at a time
        QCOMPARE(phase->ButtonItem->pictureName(), QStringLiteral("BtnSpkOff.gif"));
        QCOMPARE(phase->ButtonStptime->pictureName(), QStringLiteral("BtnTIMERoff.gif"));
        QVERIFY(!phase->ButtonStptime->isEnabled());
        QVERIFY(phase->GoedBt->isHidden());
        QVERIFY(phase->ButtonFinish->isHidden());

        click(phase->ButtonItem);
        QCOMPARE(phase->ItemState, 1);
        // The poll, not the click, brings the "on" picture and disables the button and its
        // caption.
        phase->Timer1Timer();
        QCOMPARE(phase->ButtonItem->pictureName(), QStringLiteral("BtnSpkOn.gif"));
        QVERIFY(!phase->ButtonItem->isEnabled());
        QVERIFY(!phase->Label1->isEnabled());
        // The recording takes three seconds; none of it is counted.
        f.fakes->clock.advanceMs(3000);
        FakeMediaPlayer::finishAll();
        // The first poll after the end of the recording leaves state and stopwatch as they were;
        // the second one starts the timing. A change in this count shifts the start of every
        // measured time.
        phase->Timer1Timer();
        QCOMPARE(phase->ItemState, 1);
        QVERIFY(!phase->Chrono1->ChronoOn);
        phase->Timer1Timer();
        QCOMPARE(phase->ItemState, 2);
        QVERIFY(phase->Chrono1->ChronoOn);
        QCOMPARE(phase->ButtonStptime->pictureName(), QStringLiteral("BtnSTPred.gif"));
        QVERIFY(phase->ButtonStptime->isEnabled());
        QCOMPARE(phase->ButtonItem->pictureName(), QStringLiteral("BtnSpkOff.gif"));
        QVERIFY(!phase->Label4->isHidden());
        // Zero in spite of the 3000 ms advanced above, since the stopwatch started after them.
        QCOMPARE(phase->Label4->text(), QStringLiteral("Tijd: 0,0 sec."));

        f.fakes->clock.advanceMs(1200);
        phase->Timer1Timer();
        QCOMPARE(phase->Label4->text(), QStringLiteral("Tijd: 1,2 sec."));
        click(phase->ButtonStptime);
        QCOMPARE(phase->ItemTime, QStringLiteral("12"));
        QCOMPARE(phase->ButtonStptime->pictureName(), QStringLiteral("BtnTGon.gif"));
        QVERIFY(phase->Label4->isHidden());
        QVERIFY(!phase->GoedBt->isHidden() && phase->GoedBt->isEnabled());
        QVERIFY(!phase->Label3->isHidden() && phase->Label3->isEnabled());
        // The stop button stays enabled after its click until this poll disables it, which leaves
        // room for a second click.
        phase->Timer1Timer();
        QVERIFY(!phase->ButtonStptime->isEnabled());

        click(phase->Label2); // the caption scores like its button
        // 1200 ms, stored as 12 tenths.
        QCOMPARE(row(0).time, QStringLiteral("12"));
        QCOMPARE(row(0).accuracy, QStringLiteral("1"));
        QCOMPARE(phase->ButtonStptime->pictureName(), QStringLiteral("BtnTIMERoff.gif"));
        QVERIFY(phase->GoedBt->isHidden());
        QVERIFY(phase->ButtonOT->isEnabled());
        QVERIFY(phase->ButtonItem->isEnabled());
        // The caption has moved on to the next item, and the buttons are back in the state in
        // which an item can be started.
        QCOMPARE(phase->Label1->text(), QStringLiteral("Zeg item 2"));
    }

    void twoStopsBeforeTheNextPollAdvanceOnce()
    {
        toPhase();
        playToStopwatch();
        f.fakes->clock.advanceMs(1500);
        click(phase->ButtonStptime);
        QVERIFY(phase->ButtonStptime->isEnabled()); // the next poll disables it
        // Comes before a poll could disable the button. It plays the stop sound again but must not
        // count a further item.
        click(phase->ButtonStptime);
        // The item number goes up at the stop and not at the scoring, so a stop that counted twice
        // would give 3 here and skip item 2.
        QCOMPARE(f.admin().ItemNrFV, 2);
        QCOMPARE(f.admin().ELaatsteFV, QStringLiteral("1"));
        QCOMPARE(AdministrationFixture::recordings(), (QStringList{"FVi01.wav", "Tstop.wav", "Tstop.wav"}));
        click(phase->GoedBt);
        // The score belongs to the item that was stopped, although the item number already points
        // to the next one. Row 1 must stay empty.
        QCOMPARE(row(0).time, QStringLiteral("15"));
        QVERIFY(row(1).time.isEmpty());
        QCOMPARE(phase->Label1->text(), QStringLiteral("Zeg item 2"));
    }

    void keysActOnlyInTheirState()
    {
        toPhase();
        // With no item stopped there is nothing to score, so both scoring keys are ignored.
        QTest::keyClick(phase, 'g');
        QTest::keyClick(phase, 'f');
        QCOMPARE(phase->ItemState, 0);
        QVERIFY(AdministrationFixture::recordings().isEmpty());

        QTest::keyClick(phase, Qt::Key_Space);
        QCOMPARE(AdministrationFixture::recordings(), QStringList{"FVi01.wav"});
        FakeMediaPlayer::finishAll();
        QTRY_COMPARE_WITH_TIMEOUT(phase->ItemState, 2, 1000);
        f.fakes->clock.advanceMs(2000);
        QTest::keyClick(phase, 'g'); // before the stop
        QTest::keyClick(phase, 'f');
        QCOMPARE(phase->ItemState, 2);
        QVERIFY(row(0).accuracy.isEmpty());

        QTest::keyClick(phase, Qt::Key_Space);
        QCOMPARE(phase->ItemState, 3);
        QCOMPARE(phase->ItemTime, QStringLiteral("20"));
        // Between stop and score only the small letters g and f count. The space bar must not
        // start item 2 over the unscored item 1, and capitals and other letters do nothing.
        QTest::keyClick(phase, Qt::Key_Space); // after the stop
        QTest::keyClick(phase, 'G');
        QTest::keyClick(phase, 'F');
        QTest::keyClick(phase, 'x');
        QCOMPARE(AdministrationFixture::recordings(), (QStringList{"FVi01.wav", "Tstop.wav"}));
        QCOMPARE(f.admin().ItemNrFV, 2);
        QVERIFY(row(0).accuracy.isEmpty());

        QTest::keyClick(phase, 'f');
        QCOMPARE(row(0).time, QStringLiteral("20"));
        QCOMPARE(row(0).accuracy, QStringLiteral("0"));
        QTest::keyClick(phase, 'g'); // the item handler is back: no second scoring
        QCOMPARE(row(0).accuracy, QStringLiteral("0"));
        QTest::keyClick(phase, Qt::Key_Space);
        QCOMPARE(AdministrationFixture::recordings().last(), QStringLiteral("FVi02.wav"));
    }

    void aResumedPhaseStartsAtTheItemAfterTheLastStored()
    {
        f.startAdministration(1);
        // As the resume step leaves it after item 7.
        f.admin().ItemNrFV = 8;
        f.admin().ELaatsteFV = QStringLiteral("7");
        // Rows 0 to 6 get the times 20 to 26, all different, so that row 6 can be seen to keep its
        // own "26" when item 8 is scored.
        for (int r = 0; r < 7; ++r)
            f.admin().SGRscoreFV[r] = {QStringLiteral("2%1").arg(r), QStringLiteral("1")};
        AdministrationFixture::continueToPhase(forms().FVin);
        phase = forms().FVtfase;
        QCOMPARE(phase->Label1->text(), QStringLiteral("Zeg item 8"));
        playToStopwatch();
        QCOMPARE(AdministrationFixture::recordings().first(), QStringLiteral("FVi08.wav"));
        f.fakes->clock.advanceMs(2700);
        click(phase->ButtonStptime);
        click(phase->FoutBt);
        QCOMPARE(row(7).time, QStringLiteral("27"));
        QCOMPARE(row(7).accuracy, QStringLiteral("0"));
        QCOMPARE(row(6).time, QStringLiteral("26"));
        QCOMPARE(f.admin().ELaatsteFV, QStringLiteral("8"));
        QCOMPARE(phase->Label1->text(), QStringLiteral("Zeg item 9"));
    }

    void interruptingBetweenItemsReturnsToTheInstructionAndContinuesWithTheNextItem()
    {
        toPhase();
        playToStopwatch();
        click(phase->ButtonStptime);
        click(phase->GoedBt);
        QVERIFY(phase->ButtonOT->isEnabled());

        click(phase->ButtonOT);
        QCOMPARE(phase->ButtonOT->pictureName(), QStringLiteral("BtnOTon.gif"));
        QVERIFY(!phase->ButtonOT->isEnabled());
        TFVin *intro = forms().FVin;
        // With FreshStart at 0 the instruction screen offers to go on instead of to begin. The
        // entry screen likewise swaps its start button for the continue button.
        QCOMPARE(intro->FreshStart, 0);
        QCOMPARE(intro->ButtonIO->pictureName(), QStringLiteral("BtnTHred.gif"));
        QVERIFY(intro->ButtonIO->isEnabled() && intro->ButtonOT->isEnabled());
        QVERIFY(f.invoer->ButtonST->isHidden() && !f.invoer->ButtonST->isEnabled());
        QVERIFY(!f.invoer->ButtonContin->isHidden() && f.invoer->ButtonContin->isEnabled());
        QVERIFY(f.invoer->ButtonNP->isEnabled());
        // The other screens are prepared during the click, while the phase itself closes after a
        // delay.
        QCOMPARE(top(), static_cast<KspScreen *>(phase));
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(intro), 1500);
        // Both players must have let go of their files once the phase has closed.
        QVERIFY(!phase->MP2()->isOpen());
        QVERIFY(!forms().KSPMAINForm->MP1()->isOpen());

        click(intro->ButtonIO);
        QCOMPARE(intro->ButtonIO->pictureName(), QStringLiteral("BtnTHon.gif"));
        // Reset before the phase shows again, so that it doesn't come back with its interrupt
        // button still pressed.
        QCOMPARE(phase->ButtonOT->pictureName(), QStringLiteral("BtnOToff.gif"));
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(phase), 1500);
        QCOMPARE(phase->Label1->text(), QStringLiteral("Zeg item 2"));
        QVERIFY(phase->ButtonOT->isEnabled());
        QCOMPARE(row(0).accuracy, QStringLiteral("1"));
    }

    void finishingTheSecondSubtestKeepsTestfaseAndShowsTheCompletionScreen()
    {
        f.startAdministration(1);
        // Stands for an administration whose other subtest is done, with eleven items scored and
        // item 12 as the only one left to play.
        f.admin().Testfase = 6;
        forms().FVtfase->OtherSubtestDone = true;
        f.admin().ItemNrFV = 12;
        for (int r = 0; r < 11; ++r)
            f.admin().SGRscoreFV[r] = {QStringLiteral("20"), QStringLiteral("1")};
        AdministrationFixture::continueToPhase(forms().FVin);
        phase = forms().FVtfase;
        playToStopwatch();
        QCOMPARE(AdministrationFixture::recordings().first(), QStringLiteral("FVi12.wav"));
        click(phase->ButtonStptime);
        click(phase->GoedBt);
        QVERIFY(!phase->ButtonFinish->isHidden());
        QTest::keyClick(phase, 'f'); // after the last item no key changes its score
        QCOMPARE(row(11).accuracy, QStringLiteral("1"));
        click(phase->ButtonFinish);
        // Stays at 6, where finishing as the first subtest sets 3.
        QCOMPARE(f.admin().Testfase, 6);
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(forms().KSPfinish), 3000);
        QVERIFY(!forms().FVaft->isVisible());
    }

    void aWallClockStepDuringTheAnswerLeavesTheRecordedTime()
    {
        toPhase();
        playToStopwatch();
        f.fakes->clock.advanceMs(1000);
        QTRY_COMPARE_WITH_TIMEOUT(phase->Label4->text(), QStringLiteral("Tijd: 1,0 sec."), 1000);

        // Set back across a date while the answer runs: the running time goes on.
        f.fakes->clock.current = f.fakes->clock.current.addDays(-1);
        f.fakes->clock.advanceMs(500);
        QTRY_COMPARE_WITH_TIMEOUT(phase->Label4->text(), QStringLiteral("Tijd: 1,5 sec."), 1000);
        QCOMPARE(phase->ItemState, 2);
        // Set back within the day just before the stop: the recorded time is the answer's.
        f.fakes->clock.advanceMs(849);
        f.fakes->clock.stepWallClockMs(-5000);
        click(phase->ButtonStptime);
        QVERIFY(f.fakes->prompts.messages().isEmpty());
        QCOMPARE(phase->ItemTime, QStringLiteral("23"));
        click(phase->GoedBt);
        QCOMPARE(row(0).time, QStringLiteral("23"));
        QCOMPARE(f.admin().ItemNrFV, 2);

        // Daylight saving moves the wall clock an hour forward during the next answer.
        playToStopwatch();
        f.fakes->clock.advanceMs(700);
        f.fakes->clock.stepWallClockMs(3'600'000);
        // 700 + 1650 = 2350 ms gives 24 tenths; the hour in between is not counted.
        f.fakes->clock.advanceMs(1650);
        click(phase->ButtonStptime);
        click(phase->FoutBt);
        QCOMPARE(row(1).time, QStringLiteral("24"));
        QVERIFY(f.fakes->prompts.messages().isEmpty());
    }

    void aStopSoundThatCannotPlayKeepsTheRecordedTime()
    {
        f.startAdministration(1);
        // Removed before the phase opens. The items' own recordings are still there, so the
        // failure comes at the stop.
        QVERIFY(f.install->removeProgramFile(QStringLiteral("Audio/Tstop.wav")));
        AdministrationFixture::continueToPhase(forms().FVin);
        phase = forms().FVtfase;
        playToStopwatch();
        f.fakes->clock.advanceMs(1800);
        click(phase->ButtonStptime);
        // The failure is told once, by the name of the file, and the stop goes through all the
        // same: the time is kept and the item counted.
        QCOMPARE(f.fakes->prompts.messages().size(), 1);
        QVERIFY(f.fakes->prompts.messages().first().contains(QStringLiteral("Tstop.wav")));
        QCOMPARE(phase->ItemTime, QStringLiteral("18"));
        QCOMPARE(phase->ItemState, 3);
        QCOMPARE(f.admin().ItemNrFV, 2);
        QTest::qWait(250); // polls go by: the stopwatch does not start again
        QVERIFY(!phase->Chrono1->ChronoOn);
        QCOMPARE(phase->ItemState, 3);
        click(phase->GoedBt);
        QCOMPARE(row(0).time, QStringLiteral("18"));
        QCOMPARE(row(0).accuracy, QStringLiteral("1"));
    }

    void aRecordingThatCannotOpenLeavesTheItemReady()
    {
        f.startAdministration(1);
        QVERIFY(f.install->removeProgramFile(QStringLiteral("Audio/FV/FVi01.wav")));
        AdministrationFixture::continueToPhase(forms().FVin);
        phase = forms().FVtfase;
        // playToStopwatch() can't be used here, since without a recording the stopwatch state is
        // not reached.
        click(phase->ButtonItem);
        QCOMPARE(f.fakes->prompts.messages().size(), 1);
        QVERIFY(f.fakes->prompts.messages().first().contains(QStringLiteral("FVi01.wav")));
        // Lets polls go by, to show that they don't take the failed start for a recording that has
        // ended.
        QTest::qWait(250);
        QCOMPARE(phase->ItemState, 0);
        QVERIFY(phase->ButtonItem->isEnabled());
        QVERIFY(phase->Label1->isEnabled());
        QVERIFY(phase->ButtonOT->isEnabled());
        f.restoreProgramFile(QStringLiteral("Audio/FV/FVi01.wav"));
        click(phase->ButtonItem);
        QCOMPARE(phase->ItemState, 1);
        // The failed attempt left no entry, so the list holds the second try alone.
        QCOMPARE(AdministrationFixture::recordings(), QStringList{"FVi01.wav"});
    }
};

// Supplies the main() that runs the private slots as tests. The .moc include after it is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestFVtfase)
#include "tst_fvtfase.moc"
