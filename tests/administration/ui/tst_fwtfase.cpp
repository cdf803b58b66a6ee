// The phoneme-deletion test phase as a test leader runs it: fifteen entries
// in two parts each, timed from the end of part b, scored into the entry
// screen's FW table, with the interrupt and the finish.
#include "AdministrationFixture.h"

#include "administration/TChronometre.h"
#include "shell/FullLengthPlayer.h"
#include "shell/RecordingLength.h"
#include "shell/Services.h"
#include "shell/TextFile.h"
#include "shell/ui/TFWaft.h"
#include "shell/ui/TKSPfinish.h"
#include "shell/ui/Tmessage.h"

// Drives the phase with clicks and key presses, while a fake clock and fake players decide when
// time passes and when a recording ends. A test goes through the instruction screen, plays part a
// and then part b, stops the stopwatch and presses a score button. ItemState follows that path: 1
// while part b plays, 2 while the stopwatch runs, 4 once the answer is scored. What the phase
// writes lands in the fixture's administration, and row() reads it back from there.
class TestFWtfase : public QObject
{
    Q_OBJECT

    AdministrationFixture f;
    // Null until toPhase or the test itself takes it from forms(). cleanup leaves it as it is, so
    // a test has to assign it again after starting its own administration and before the first
    // use.
    TFWtfase *phase = nullptr;

    static KspScreen *top() { return AdministrationFixture::top(); }
    static void click(QWidget *w) { AdministrationFixture::click(w); }
    static QString lastRecording() { return AdministrationFixture::recordings().last(); }

    void toPhase()
    {
        f.startAdministration(2);
        // The cast gives both sides of the comparison the type that top() returns.
        QCOMPARE(top(), static_cast<KspScreen *>(forms().FWin));
        AdministrationFixture::continueToPhase(forms().FWin);
        phase = forms().FWtfase;
        QCOMPARE(top(), static_cast<KspScreen *>(phase));
    }
    // Plays both parts of the current entry and waits for the stopwatch.
    void playToStopwatch()
    {
        click(phase->BtnA);
        FakeMediaPlayer::finishAll();
        // Ending the fake recording does not enable BtnB within the same call, so the button is
        // awaited for up to a second before it is clicked.
        QTRY_VERIFY_WITH_TIMEOUT(phase->BtnB->isEnabled(), 1000);
        click(phase->BtnB);
        FakeMediaPlayer::finishAll();
        // State 2 means that part b has ended and the time is running. A test that moves the fake
        // clock before this point would not be measuring an answer.
        QTRY_COMPARE_WITH_TIMEOUT(phase->ItemState, 2, 1000);
    }
    // Rows count from 0 and include the three examples, so entry n is row n - 1 and item 1 is row
    // 3. The result is a reference into the administration, not a copy.
    const Scoring::ItemScoreRow &row(int r) { return f.admin().SGRscoreFW.at(r); }

private slots:
    // Qt Test calls this after each test function, also after one that failed, so the next test
    // can start its own administration.
    void cleanup() { f.tearDown(); }

    void aFullRunOfFifteenEntriesFillsTheTableAndFinishes()
    {
        toPhase();
        // Indexed by n - 1. The numbering starts again after the three examples, so entry 4 reads
        // "Zeg item 1a". The caption of part b is derived from it by replacing the last letter.
        const QStringList captionsA{"Zeg voorbeeld 1a", "Zeg voorbeeld 2a", "Zeg voorbeeld 3a", "Zeg item 1a",
                                    "Zeg item 2a",      "Zeg item 3a",      "Zeg item 4a",      "Zeg item 5a",
                                    "Zeg item 6a",      "Zeg item 7a",      "Zeg item 8a",      "Zeg item 9a",
                                    "Zeg item 10a",     "Zeg item 11a",     "Zeg item 12a"};
        // What ElaatsteFW must hold after each entry. The examples keep a name of their own, but
        // the items go by their place among all fifteen entries: item 1 is "4" and item 12 is
        // "15".
        const QStringList last{"vb1", "vb2", "vb3", "4",  "5",  "6",  "7", "8",
                               "9",   "10",  "11",  "12", "13", "14", "15"};
        for (int n = 1; n <= 15; ++n) {
            // The number is padded to two digits: n = 2 gives "FWv02", and n = 4 gives "FWi01"
            // because the items count from 1 again.
            const QString stem = n <= 3 ? QStringLiteral("FWv%1").arg(n, 2, 10, QLatin1Char('0'))
                                        : QStringLiteral("FWi%1").arg(n - 3, 2, 10, QLatin1Char('0'));
            QCOMPARE(phase->Label1->text(), captionsA[n - 1]);
            QCOMPARE(phase->Label2->text(), captionsA[n - 1].chopped(1) + u'b');
            // Part a can be started in three ways and the loop spreads them over the entries: the
            // button for 1, 5 and 7, the caption for 2, 4 and 8, the space bar for 3, 6 and 9, and
            // so on.
            if (n % 3 == 0)
                QTest::keyClick(phase, Qt::Key_Space);
            else
                click(n % 2 ? static_cast<QWidget *>(phase->BtnA) : phase->Label1);
            QCOMPARE(lastRecording(), stem + QStringLiteral("a.wav"));
            // While part a plays, neither part b nor the interrupt is available.
            QVERIFY(!phase->BtnB->isEnabled());
            QVERIFY(!phase->ButtonOT->isEnabled());
            if (n == 1) {
                QCOMPARE(phase->BtnA->pictureName(), QStringLiteral("BtnSpkOn.gif"));
                QTest::keyClick(phase, Qt::Key_Space); // part a still plays: nothing
                // The event loop gets time to act on the key. A restart of part a or an early part
                // b would have added a second recording to the list.
                QTest::qWait(150);
                QCOMPARE(AdministrationFixture::recordings().size(), 1);
                QVERIFY(!phase->BtnB->isEnabled());
            }
            FakeMediaPlayer::finishAll();
            QTRY_VERIFY_WITH_TIMEOUT(phase->BtnB->isEnabled(), 1000);
            QCOMPARE(phase->BtnA->pictureName(), QStringLiteral("BtnSpkOff.gif"));
            QVERIFY(!phase->BtnA->isEnabled());         // part a is played once only
            // The first entry still has the starting state 0. From the second on, 4 is left over
            // from scoring the entry before, and it stays until part b is started.
            QCOMPARE(phase->ItemState, n == 1 ? 0 : 4); // part a's end starts nothing
            if (n % 2 == 0)
                QTest::keyClick(phase, Qt::Key_Space);
            else
                click(phase->BtnB);
            QCOMPARE(lastRecording(), stem + QStringLiteral("b.wav"));
            QCOMPARE(phase->ItemState, 1);
            if (n == 1) {
                // The playing picture of part b is awaited, where that of part a was checked
                // straight after the click.
                QTRY_COMPARE_WITH_TIMEOUT(phase->BtnB->pictureName(), QStringLiteral("BtnSpkOn.gif"), 1000);
                // The time counts from the end of part b, so the stopwatch must still be off while
                // it is heard.
                QVERIFY(!phase->Chrono2->ChronoOn);
            }
            FakeMediaPlayer::finishAll();
            QTRY_COMPARE_WITH_TIMEOUT(phase->ItemState, 2, 1000);
            QCOMPARE(phase->BtnB->pictureName(), QStringLiteral("BtnSpkOff.gif"));
            QVERIFY(!phase->BtnB->isEnabled());
            // Each entry gets a time of its own, from 1100 ms for the first to 2500 ms for the
            // fifteenth, so a time written to the wrong row would show.
            f.fakes->clock.advanceMs(1000 + 100 * n);
            // The label is refreshed while the stopwatch runs, hence the wait. 1100 ms reads as
            // 1,1 with a decimal comma.
            if (n == 1)
                QTRY_COMPARE_WITH_TIMEOUT(phase->Label5->text(), QStringLiteral("Tijd: 1,1 sec."), 1000);
            click(phase->ButtonStptime);
            // Stopping the time does not yet release the interrupt, as the answer still has to be
            // scored. ElaatsteFW, however, already names this entry.
            QVERIFY(!phase->ButtonOT->isEnabled());
            QCOMPARE(f.admin().ElaatsteFW, last[n - 1]);
            // Entries 4, 8 and 12 are scored wrong and the other twelve right.
            click(n % 4 ? phase->GoedBt : phase->FoutBt);
            QCOMPARE(phase->ItemState, 4);
        }
        for (int r = 0; r < 15; ++r) {
            // Times are stored in tenths of a second. Row 0 was stopped at 1100 ms and holds "11";
            // row 14 was stopped at 2500 ms and holds "25".
            QCOMPARE(row(r).time, QString::number(10 + r + 1));
            QCOMPARE(row(r).accuracy, QString((r + 1) % 4 ? "1" : "0"));
        }
        // One past the last entry, which is how a completed table is told from one that still has
        // an entry to play.
        QCOMPARE(f.admin().ItemNrFW, 16);
        QVERIFY(!phase->ButtonFinish->isHidden() && phase->ButtonFinish->isEnabled());
        // The casts give the list one element type. On a failure the object name tells which
        // widget was still shown.
        for (QWidget *w :
             {static_cast<QWidget *>(phase->BtnA), static_cast<QWidget *>(phase->BtnB),
              static_cast<QWidget *>(phase->Label1), static_cast<QWidget *>(phase->Label2),
              static_cast<QWidget *>(phase->ButtonStptime), static_cast<QWidget *>(phase->ButtonOT)})
            QVERIFY2(w->isHidden(), qPrintable(w->objectName()));

        click(phase->ButtonFinish);
        QCOMPARE(phase->ButtonFinish->pictureName(), QStringLiteral("BtnFINon.gif"));
        // The new state is set by the press itself, before the message screen appears.
        QCOMPARE(f.admin().Testfase, 4);
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(forms().message), 1500);
        QCOMPARE(phase->ButtonFinish->pictureName(), QStringLiteral("BtnFINoff.gif"));
        QCOMPARE(f.invoer->ModalResultValue(), mrNone); // this finish leaves the entry screen open
        const QStringList lines =
            TextFile::readLines(f.install->dataFolder() + QStringLiteral("/Data/Jan_05-03-2026_FW.wda"));
        // One administration gives one line in the file.
        QCOMPARE(lines.size(), 1);
        const QStringList fields = lines.first().split(u';');
        QCOMPARE(fields.size(), 14 + 30 + 1); // particulars, 3 examples and 12 items, the standard score
        // Fields 12 and 13 are the last two particulars, here the last entry 15 and the state 4.
        // The table begins at field 14 with the time and the score of the first entry.
        QCOMPARE(fields.mid(12, 4), (QStringList{"15", "4", "11", "1"}));
        // Each row takes two fields, so field 20 belongs to row (20 - 14) / 2 = 3. That is entry
        // 4, stopped at 1400 ms and scored wrong.
        QCOMPARE(fields.mid(20, 2), (QStringList{"14", "0"}));
        // The message screen gives way by itself to the question about the other subtest.
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(forms().FWaft), 2500);
    }

    void aResumedPhaseAfterTheThirdExampleStartsWithItemOne()
    {
        // toPhase is not used here, because the table has to be in place before the phase opens.
        f.startAdministration(2);
        Participant::Administration &a = f.admin();
        // The stored line of an administration interrupted after "vb3", read back as resuming does.
        a.ItemNrFW = 4;
        a.ElaatsteFW = QStringLiteral("vb3");
        // Gives the three examples the times 10, 11 and 12, which can be told apart after reading
        // back.
        for (int r = 0; r < 3; ++r)
            a.SGRscoreFW[r] = {QStringLiteral("1%1").arg(r), QStringLiteral("1")};
        a.MdataFW = QStringList{a.MaakRegelFW()};
        // The position and the table are emptied after the line has been made, so what is found in
        // them later can only come from reading that line.
        a.ItemNrFW = 1;
        a.SGRscoreFW.assign(a.SGRscoreFW.size(), {});
        QCOMPARE(a.LeesRegelFW(1), Participant::ReadResult::Read);
        // "vb3" is the third entry, so the phase has to go on with the fourth.
        QCOMPARE(a.ItemNrFW, 4);

        AdministrationFixture::continueToPhase(forms().FWin);
        phase = forms().FWtfase;
        QCOMPARE(phase->Label1->text(), QStringLiteral("Zeg item 1a"));
        QCOMPARE(phase->Label2->text(), QStringLiteral("Zeg item 1b"));
        playToStopwatch();
        QCOMPARE(AdministrationFixture::recordings(), (QStringList{"FWi01a.wav", "FWi01b.wav"}));
        // 3300 ms must arrive as "33" in row 3, the first row after the examples, while row 2
        // keeps the 12 it had in the stored line.
        f.fakes->clock.advanceMs(3300);
        click(phase->ButtonStptime);
        click(phase->GoedBt);
        QCOMPARE(f.admin().ElaatsteFW, QStringLiteral("4"));
        QCOMPARE(row(3).time, QStringLiteral("33"));
        QCOMPARE(row(2).time, QStringLiteral("12"));
    }

    void interruptingReturnsToTheInstructionWithTheResumePictures()
    {
        toPhase();
        playToStopwatch();
        // One entry is scored first, since the interrupt is not available between the start of
        // part a and the score.
        click(phase->ButtonStptime);
        click(phase->FoutBt);
        click(phase->ButtonOT);
        QCOMPARE(phase->ButtonOT->pictureName(), QStringLiteral("BtnOTon.gif"));
        TFWin *intro = forms().FWin;
        // These checks follow the click directly. The instruction and entry screens are made ready
        // at once, while the phase itself closes a little later.
        QCOMPARE(intro->FreshStart, 0);
        QCOMPARE(intro->ButtonOT->pictureName(), QStringLiteral("BtnOToff.gif"));
        QCOMPARE(intro->ButtonIO->pictureName(), QStringLiteral("BtnTHred.gif"));
        QVERIFY(intro->ButtonOT->isEnabled() && intro->ButtonIO->isEnabled());
        // On the entry screen the start button makes way for the one that continues.
        QVERIFY(f.invoer->ButtonST->isHidden());
        QVERIFY(!f.invoer->ButtonContin->isHidden());
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(intro), 1500);
        // Back on the phase's own button once it has closed.
        QCOMPARE(phase->ButtonOT->pictureName(), QStringLiteral("BtnOToff.gif"));
        QVERIFY(phase->ButtonOT->isEnabled());
        QVERIFY(!phase->MP1()->isOpen());
        AdministrationFixture::continueToPhase(intro);
        QCOMPARE(top(), static_cast<KspScreen *>(phase));
        // The first example was scored before the interrupt, so the phase goes on with the second,
        // from its part a.
        QCOMPARE(phase->Label1->text(), QStringLiteral("Zeg voorbeeld 2a"));
        QVERIFY(phase->BtnA->isEnabled());
        QVERIFY(!phase->BtnB->isEnabled());
    }

    void finishingTheSecondSubtestKeepsTestfaseAndShowsTheCompletionScreen()
    {
        f.startAdministration(2);
        // Puts the administration in its second subtest. State, flag and position are set before
        // the phase opens, because it shows the entry it finds there.
        f.admin().Testfase = 5;
        forms().FWtfase->OtherSubtestDone = true;
        f.admin().ItemNrFW = 15;
        // Fourteen of the fifteen rows are filled, which leaves item 12 as the one entry to play.
        for (int r = 0; r < 14; ++r)
            f.admin().SGRscoreFW[r] = {QStringLiteral("20"), QStringLiteral("1")};
        AdministrationFixture::continueToPhase(forms().FWin);
        phase = forms().FWtfase;
        playToStopwatch();
        QCOMPARE(AdministrationFixture::recordings(), (QStringList{"FWi12a.wav", "FWi12b.wav"}));
        click(phase->ButtonStptime);
        click(phase->Label4); // the "Goed" caption
        QCOMPARE(row(14).accuracy, QStringLiteral("1"));
        click(phase->ButtonFinish);
        // Unlike the full run, which went from 2 to 4, finishing here leaves the state as it was.
        QCOMPARE(f.admin().Testfase, 5);
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(forms().KSPfinish), 3000);
        // With both subtests done there is no follow-on question to ask.
        QVERIFY(!forms().FWaft->isVisible());
    }

    void aPartThatCannotOpenStaysToBePlayed()
    {
        f.startAdministration(2);
        // Removed before the phase opens, so that the first click already meets the missing
        // recording.
        QVERIFY(f.install->removeProgramFile(QStringLiteral("Audio/FW/FWv01a.wav")));
        AdministrationFixture::continueToPhase(forms().FWin);
        phase = forms().FWtfase;
        click(phase->BtnA);
        QCOMPARE(f.fakes->prompts.messages().size(), 1);
        QVERIFY(f.fakes->prompts.messages().first().contains(QStringLiteral("FWv01a.wav")));
        // Leaves time for a delayed reaction. The entry must be back where it was: part a can be
        // tried again, part b stays closed and the interrupt is available.
        QTest::qWait(250);
        QVERIFY(phase->BtnA->isEnabled());
        QVERIFY(phase->Label1->isEnabled());
        QCOMPARE(phase->BtnA->pictureName(), QStringLiteral("BtnSpkOff.gif"));
        QVERIFY(!phase->BtnB->isEnabled());
        QVERIFY(phase->ButtonOT->isEnabled());
        f.restoreProgramFile(QStringLiteral("Audio/FW/FWv01a.wav"));
        click(phase->Label1);
        // The failed attempt left no recording behind, so the list holds just the one from the
        // second try.
        QCOMPARE(AdministrationFixture::recordings(), QStringList{"FWv01a.wav"});
    }

    void aWallClockSetBackDuringTheAnswerLeavesTheRecordedTime()
    {
        toPhase();
        playToStopwatch();
        // The date goes back a day while the stopwatch runs. The time shown still grows by the 900
        // ms that passed, so it does not depend on the wall clock.
        f.fakes->clock.current = f.fakes->clock.current.addDays(-1);
        f.fakes->clock.advanceMs(900);
        QTRY_COMPARE_WITH_TIMEOUT(phase->Label5->text(), QStringLiteral("Tijd: 0,9 sec."), 1000);
        QCOMPARE(phase->ItemState, 2);
        click(phase->ButtonStptime);
        click(phase->GoedBt);
        QVERIFY(f.fakes->prompts.messages().isEmpty());
        // 900 ms in tenths of a second.
        QCOMPARE(row(0).time, QStringLiteral("9"));
        QCOMPARE(f.admin().ElaatsteFW, QStringLiteral("vb1"));
    }
    // Goes through two failures of the sound during part b: in the first round the back end stops
    // at once, in the second it never reports an end. In both, the stopwatch may start only after
    // the recording's own length has passed on the fake clock.
    void aLostSoundDeviceNeitherStartsTheStopwatchEarlyNorLosesTheItem()
    {
        // The players as the program makes them: the back end (here the fake)
        // behind the guard that holds a recording to its own length.
        f.beforeScreens = [this] {
            // The pointer is kept in the factory below, so the fake services must outlive the
            // players made with it. The hook is set before toPhase, which starts the
            // administration.
            FakeClock *clock = &f.fakes->clock;
            services().makePlayer = [clock] {
                return std::make_unique<FullLengthPlayer>(std::make_unique<FakeMediaPlayer>(), *clock);
            };
        };
        toPhase();
        const QString folder = f.install->programFolder() + QStringLiteral("/Audio/FW/");
        for (int n = 1; n <= 2; ++n) {
            // The lengths are read from the recordings themselves, so the test holds no durations
            // that would have to follow a changed file.
            const qint64 partA =
                RecordingLength::ofFile(folder + QStringLiteral("FWv0%1a.wav").arg(n)).value();
            const qint64 partB =
                RecordingLength::ofFile(folder + QStringLiteral("FWv0%1b.wav").arg(n)).value();
            click(phase->BtnA);
            // The clock is moved past part a before its end is reported, because the guard
            // measures the recording's length on that clock.
            f.fakes->clock.advanceMs(partA);
            FakeMediaPlayer::finishAll();
            QTRY_VERIFY_WITH_TIMEOUT(phase->BtnB->isEnabled(), 1000);
            click(phase->BtnB);
            QCOMPARE(phase->ItemState, 1);
            if (n == 1)
                FakeMediaPlayer::finishAll(); // headphones unplugged: the back end stops at once
            // else the back end hangs and never says it has stopped
            f.fakes->clock.advanceMs(partB - 1);
            QTest::qWait(350); // three polls
            // One millisecond before the end of part b the phase must still count it as playing.
            QCOMPARE(phase->ItemState, 1);
            QVERIFY(!phase->Chrono2->ChronoOn);
            // After an early stop the missing millisecond is enough. A back end that hangs is
            // given HangingBackEndMs on top of it.
            const qint64 rest = n == 1 ? 1 : 1 + FullLengthPlayer::HangingBackEndMs;
            f.fakes->clock.advanceMs(rest);
            QTRY_COMPARE_WITH_TIMEOUT(phase->ItemState, 2, 1000);
            // The child answers 1.6 s after the stopwatch started: 1.6 s it is.
            f.fakes->clock.advanceMs(1600);
            click(phase->ButtonStptime);
            // Stopping the stopwatch does not fill the row yet. The time is written together with
            // the score.
            QCOMPARE(row(n - 1).time, QString());
            click(phase->GoedBt);
            QCOMPARE(row(n - 1).time, QStringLiteral("16"));
        }
    }
};

// Provides main with an application object for the widgets. The moc file is included after it
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestFWtfase)
#include "tst_fwtfase.moc"
