// The phoneme-deletion test phase as a test leader runs it: fifteen entries
// in two parts each, timed from the end of part b, scored into the entry
// screen's FW table, with the interrupt and the finish.
#include "TestPhaseFixture.h"

#include "testphase/Stopwatch.h"
#include "app/AfterFwPrompt.h"
#include "app/CompletionScreen.h"
#include "shell/FullLengthPlayer.h"
#include "shell/RecordingLength.h"
#include "shell/Services.h"
#include "shell/TextFile.h"
#include "shell/ui/ClickLabel.h"
#include "shell/ui/SavedOverlay.h"
#include "support/ScreenChildren.h"

class TestFwTestScreen : public QObject
{
    Q_OBJECT

    TestPhaseFixture f;
    FwTestScreen *phase = nullptr;

    static KspScreen *top() { return TestPhaseFixture::top(); }
    static void click(QWidget *w) { TestPhaseFixture::click(w); }
    static QString lastRecording() { return TestPhaseFixture::recordings().last(); }

    void toPhase()
    {
        f.startAdministration(2);
        QCOMPARE(top(), static_cast<KspScreen *>(screens().fwInstruction));
        TestPhaseFixture::continueToPhase(screens().fwInstruction);
        phase = screens().fwTest;
        QCOMPARE(top(), static_cast<KspScreen *>(phase));
    }
    // Plays both parts of the current entry and waits for the stopwatch.
    void playToStopwatch()
    {
        click(childOf<ImageButton>(phase, "partAButton"));
        FakeMediaPlayer::finishAll();
        QTRY_VERIFY_WITH_TIMEOUT(childOf<ImageButton>(phase, "partBButton")->isEnabled(), 1000);
        click(childOf<ImageButton>(phase, "partBButton"));
        FakeMediaPlayer::finishAll();
        QTRY_COMPARE_WITH_TIMEOUT(phase->itemState(), 2, 1000);
    }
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
        const QStringList last{"vb1", "vb2", "vb3", "4",  "5",  "6",  "7", "8",
                               "9",   "10",  "11",  "12", "13", "14", "15"};
        for (int n = 1; n <= 15; ++n) {
            const QString stem = n <= 3 ? QStringLiteral("FWv%1").arg(n, 2, 10, QLatin1Char('0'))
                                        : QStringLiteral("FWi%1").arg(n - 3, 2, 10, QLatin1Char('0'));
            QCOMPARE(childOf<ClickLabel>(phase, "partACaption")->text(), captionsA[n - 1]);
            QCOMPARE(childOf<ClickLabel>(phase, "partBCaption")->text(), captionsA[n - 1].chopped(1) + u'b');
            if (n % 3 == 0)
                QTest::keyClick(phase, Qt::Key_Space);
            else
                click(n % 2 ? static_cast<QWidget *>(childOf<ImageButton>(phase, "partAButton"))
                            : childOf<ClickLabel>(phase, "partACaption"));
            QCOMPARE(lastRecording(), stem + QStringLiteral("a.wav"));
            QVERIFY(!childOf<ImageButton>(phase, "partBButton")->isEnabled());
            QVERIFY(!childOf<ImageButton>(phase, "interruptButton")->isEnabled());
            if (n == 1) {
                QCOMPARE(childOf<ImageButton>(phase, "partAButton")->pictureName(),
                         QStringLiteral("BtnSpkOn.gif"));
                QTest::keyClick(phase, Qt::Key_Space); // part a still plays: nothing
                QTest::qWait(150);
                QCOMPARE(TestPhaseFixture::recordings().size(), 1);
                QVERIFY(!childOf<ImageButton>(phase, "partBButton")->isEnabled());
            }
            FakeMediaPlayer::finishAll();
            QTRY_VERIFY_WITH_TIMEOUT(childOf<ImageButton>(phase, "partBButton")->isEnabled(), 1000);
            QCOMPARE(childOf<ImageButton>(phase, "partAButton")->pictureName(),
                     QStringLiteral("BtnSpkOff.gif"));
            QVERIFY(!childOf<ImageButton>(phase, "partAButton")->isEnabled()); // part a is played once only
            QCOMPARE(phase->itemState(), n == 1 ? 0 : 4);                      // part a's end starts nothing
            if (n % 2 == 0)
                QTest::keyClick(phase, Qt::Key_Space);
            else
                click(childOf<ImageButton>(phase, "partBButton"));
            QCOMPARE(lastRecording(), stem + QStringLiteral("b.wav"));
            QCOMPARE(phase->itemState(), 1);
            if (n == 1) {
                QTRY_COMPARE_WITH_TIMEOUT(childOf<ImageButton>(phase, "partBButton")->pictureName(),
                                          QStringLiteral("BtnSpkOn.gif"), 1000);
                QVERIFY(!phase->stopwatch()->isRunning());
            }
            FakeMediaPlayer::finishAll();
            QTRY_COMPARE_WITH_TIMEOUT(phase->itemState(), 2, 1000);
            QCOMPARE(childOf<ImageButton>(phase, "partBButton")->pictureName(),
                     QStringLiteral("BtnSpkOff.gif"));
            QVERIFY(!childOf<ImageButton>(phase, "partBButton")->isEnabled());
            f.fakes->clock.advanceMs(1000 + 100 * n);
            if (n == 1)
                QTRY_COMPARE_WITH_TIMEOUT(childOf<QLabel>(phase, "timeCaption")->text(),
                                          QStringLiteral("Tijd: 1,1 sec."), 1000);
            click(childOf<ImageButton>(phase, "stopButton"));
            QVERIFY(!childOf<ImageButton>(phase, "interruptButton")->isEnabled());
            QCOMPARE(f.admin().fwLastItem, last[n - 1]);
            click(n % 4 ? childOf<ImageButton>(phase, "correctButton")
                        : childOf<ImageButton>(phase, "wrongButton"));
            QCOMPARE(phase->itemState(), 4);
        }
        for (int r = 0; r < 15; ++r) {
            QCOMPARE(row(r).time, QString::number(10 + r + 1));
            QCOMPARE(row(r).accuracy, QString((r + 1) % 4 ? "1" : "0"));
        }
        QCOMPARE(f.admin().fwNextItem, 16);
        QVERIFY(!childOf<ImageButton>(phase, "finishButton")->isHidden() &&
                childOf<ImageButton>(phase, "finishButton")->isEnabled());
        for (QWidget *w : {static_cast<QWidget *>(childOf<ImageButton>(phase, "partAButton")),
                           static_cast<QWidget *>(childOf<ImageButton>(phase, "partBButton")),
                           static_cast<QWidget *>(childOf<ClickLabel>(phase, "partACaption")),
                           static_cast<QWidget *>(childOf<ClickLabel>(phase, "partBCaption")),
                           static_cast<QWidget *>(childOf<ImageButton>(phase, "stopButton")),
                           static_cast<QWidget *>(childOf<ImageButton>(phase, "interruptButton"))})
            QVERIFY2(w->isHidden(), qPrintable(w->objectName()));

        click(childOf<ImageButton>(phase, "finishButton"));
        QCOMPARE(childOf<ImageButton>(phase, "finishButton")->pictureName(), QStringLiteral("BtnFINon.gif"));
        QCOMPARE(Participant::stateNumber(f.admin().state), 4);
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(screens().savedOverlay), 1500);
        QCOMPARE(childOf<ImageButton>(phase, "finishButton")->pictureName(), QStringLiteral("BtnFINoff.gif"));
        QCOMPARE(f.entry->modalResult(), ModalResult::None); // this finish leaves the entry screen open
        const QStringList lines =
            TextFile::readLines(f.install->dataFolder() + QStringLiteral("/Data/Jan_05-03-2026_FW.wda"));
        QCOMPARE(lines.size(), 1);
        const QStringList fields = lines.first().split(u';');
        QCOMPARE(fields.size(), 14 + 30 + 1); // particulars, 3 examples and 12 items, the standard score
        QCOMPARE(fields.mid(12, 4), (QStringList{"15", "4", "11", "1"}));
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
        for (int r = 0; r < 3; ++r)
            a.fwItemScores[r] = {QStringLiteral("1%1").arg(r), QStringLiteral("1")};
        a.fwResultLines = QStringList{a.makeFwLine()};
        a.fwNextItem = 1;
        a.fwItemScores.assign(a.fwItemScores.size(), {});
        QCOMPARE(a.readFwLine(1), Participant::ReadResult::Read);
        QCOMPARE(a.fwNextItem, 4);

        TestPhaseFixture::continueToPhase(screens().fwInstruction);
        phase = screens().fwTest;
        QCOMPARE(childOf<ClickLabel>(phase, "partACaption")->text(), QStringLiteral("Zeg item 1a"));
        QCOMPARE(childOf<ClickLabel>(phase, "partBCaption")->text(), QStringLiteral("Zeg item 1b"));
        playToStopwatch();
        QCOMPARE(TestPhaseFixture::recordings(), (QStringList{"FWi01a.wav", "FWi01b.wav"}));
        f.fakes->clock.advanceMs(3300);
        click(childOf<ImageButton>(phase, "stopButton"));
        click(childOf<ImageButton>(phase, "correctButton"));
        QCOMPARE(f.admin().fwLastItem, QStringLiteral("4"));
        QCOMPARE(row(3).time, QStringLiteral("33"));
        QCOMPARE(row(2).time, QStringLiteral("12"));
    }

    void interruptingReturnsToTheInstructionWithTheResumePictures()
    {
        toPhase();
        playToStopwatch();
        click(childOf<ImageButton>(phase, "stopButton"));
        click(childOf<ImageButton>(phase, "wrongButton"));
        click(childOf<ImageButton>(phase, "interruptButton"));
        QCOMPARE(childOf<ImageButton>(phase, "interruptButton")->pictureName(),
                 QStringLiteral("BtnOTon.gif"));
        FwInstructionScreen *intro = screens().fwInstruction;
        QCOMPARE(intro->freshStart(), 0);
        QCOMPARE(childOf<ImageButton>(intro, "interruptButton")->pictureName(),
                 QStringLiteral("BtnOToff.gif"));
        QCOMPARE(childOf<ImageButton>(intro, "continueButton")->pictureName(),
                 QStringLiteral("BtnTHred.gif"));
        QVERIFY(childOf<ImageButton>(intro, "interruptButton")->isEnabled() &&
                childOf<ImageButton>(intro, "continueButton")->isEnabled());
        QVERIFY(childOf<ImageButton>(f.entry, "startButton")->isHidden());
        QVERIFY(!childOf<ImageButton>(f.entry, "continueButton")->isHidden());
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(intro), 1500);
        // Back on the phase's own button once it has closed.
        QCOMPARE(childOf<ImageButton>(phase, "interruptButton")->pictureName(),
                 QStringLiteral("BtnOToff.gif"));
        QVERIFY(childOf<ImageButton>(phase, "interruptButton")->isEnabled());
        QVERIFY(!phase->player()->isOpen());
        TestPhaseFixture::continueToPhase(intro);
        QCOMPARE(top(), static_cast<KspScreen *>(phase));
        QCOMPARE(childOf<ClickLabel>(phase, "partACaption")->text(), QStringLiteral("Zeg voorbeeld 2a"));
        QVERIFY(childOf<ImageButton>(phase, "partAButton")->isEnabled());
        QVERIFY(!childOf<ImageButton>(phase, "partBButton")->isEnabled());
    }

    void finishingTheSecondSubtestKeepsTestfaseAndShowsTheCompletionScreen()
    {
        f.startAdministration(2);
        f.admin().state = Participant::stateFromNumber(5);
        screens().fwTest->setOtherSubtestDone(true);
        f.admin().fwNextItem = 15;
        for (int r = 0; r < 14; ++r)
            f.admin().fwItemScores[r] = {QStringLiteral("20"), QStringLiteral("1")};
        TestPhaseFixture::continueToPhase(screens().fwInstruction);
        phase = screens().fwTest;
        playToStopwatch();
        QCOMPARE(TestPhaseFixture::recordings(), (QStringList{"FWi12a.wav", "FWi12b.wav"}));
        click(childOf<ImageButton>(phase, "stopButton"));
        click(childOf<ClickLabel>(phase, "correctCaption")); // the "Goed" caption
        QCOMPARE(row(14).accuracy, QStringLiteral("1"));
        click(childOf<ImageButton>(phase, "finishButton"));
        QCOMPARE(Participant::stateNumber(f.admin().state), 5);
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(screens().completion), 3000);
        QVERIFY(!screens().afterFw->isVisible());
    }

    void aPartThatCannotOpenStaysToBePlayed()
    {
        f.startAdministration(2);
        QVERIFY(f.install->removeProgramFile(QStringLiteral("Audio/FW/FWv01a.wav")));
        TestPhaseFixture::continueToPhase(screens().fwInstruction);
        phase = screens().fwTest;
        click(childOf<ImageButton>(phase, "partAButton"));
        QCOMPARE(f.fakes->prompts.messages().size(), 1);
        QVERIFY(f.fakes->prompts.messages().first().contains(QStringLiteral("FWv01a.wav")));
        QTest::qWait(250);
        QVERIFY(childOf<ImageButton>(phase, "partAButton")->isEnabled());
        QVERIFY(childOf<ClickLabel>(phase, "partACaption")->isEnabled());
        QCOMPARE(childOf<ImageButton>(phase, "partAButton")->pictureName(), QStringLiteral("BtnSpkOff.gif"));
        QVERIFY(!childOf<ImageButton>(phase, "partBButton")->isEnabled());
        QVERIFY(childOf<ImageButton>(phase, "interruptButton")->isEnabled());
        f.restoreProgramFile(QStringLiteral("Audio/FW/FWv01a.wav"));
        click(childOf<ClickLabel>(phase, "partACaption"));
        QCOMPARE(TestPhaseFixture::recordings(), QStringList{"FWv01a.wav"});
    }

    void aWallClockSetBackDuringTheAnswerLeavesTheRecordedTime()
    {
        toPhase();
        playToStopwatch();
        f.fakes->clock.current = f.fakes->clock.current.addDays(-1);
        f.fakes->clock.advanceMs(900);
        QTRY_COMPARE_WITH_TIMEOUT(childOf<QLabel>(phase, "timeCaption")->text(),
                                  QStringLiteral("Tijd: 0,9 sec."), 1000);
        QCOMPARE(phase->itemState(), 2);
        click(childOf<ImageButton>(phase, "stopButton"));
        click(childOf<ImageButton>(phase, "correctButton"));
        QVERIFY(f.fakes->prompts.messages().isEmpty());
        QCOMPARE(row(0).time, QStringLiteral("9"));
        QCOMPARE(f.admin().fwLastItem, QStringLiteral("vb1"));
    }
    void aLostSoundDeviceNeitherStartsTheStopwatchEarlyNorLosesTheItem()
    {
        // The players as the program makes them: the back end (here the fake)
        // behind the guard that holds a recording to its own length.
        f.beforeScreens = [this] {
            FakeClock *clock = &f.fakes->clock;
            services().makePlayer = [clock] {
                return std::make_unique<FullLengthPlayer>(std::make_unique<FakeMediaPlayer>(), *clock);
            };
        };
        toPhase();
        const QString folder = f.install->programFolder() + QStringLiteral("/Audio/FW/");
        for (int n = 1; n <= 2; ++n) {
            const qint64 partA =
                RecordingLength::ofFile(folder + QStringLiteral("FWv0%1a.wav").arg(n)).value();
            const qint64 partB =
                RecordingLength::ofFile(folder + QStringLiteral("FWv0%1b.wav").arg(n)).value();
            click(childOf<ImageButton>(phase, "partAButton"));
            f.fakes->clock.advanceMs(partA);
            FakeMediaPlayer::finishAll();
            QTRY_VERIFY_WITH_TIMEOUT(childOf<ImageButton>(phase, "partBButton")->isEnabled(), 1000);
            click(childOf<ImageButton>(phase, "partBButton"));
            QCOMPARE(phase->itemState(), 1);
            if (n == 1)
                FakeMediaPlayer::finishAll(); // headphones unplugged: the back end stops at once
            // else the back end hangs and never says it has stopped
            f.fakes->clock.advanceMs(partB - 1);
            QTest::qWait(350); // three polls
            QCOMPARE(phase->itemState(), 1);
            QVERIFY(!phase->stopwatch()->isRunning());
            const qint64 rest = n == 1 ? 1 : 1 + FullLengthPlayer::HangingBackEndMs;
            f.fakes->clock.advanceMs(rest);
            QTRY_COMPARE_WITH_TIMEOUT(phase->itemState(), 2, 1000);
            // The child answers 1.6 s after the stopwatch started: 1.6 s it is.
            f.fakes->clock.advanceMs(1600);
            click(childOf<ImageButton>(phase, "stopButton"));
            QCOMPARE(row(n - 1).time, QString());
            click(childOf<ImageButton>(phase, "correctButton"));
            QCOMPARE(row(n - 1).time, QStringLiteral("16"));
        }
    }
};

QTEST_MAIN(TestFwTestScreen)
#include "tst_fwtest.moc"
