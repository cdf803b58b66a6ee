// The two instruction screens as a test leader uses them: five recorded
// steps revealed in order, continuing to the test phase with or without
// playing them, interrupting, and the points where the two screens differ.
#include "AdministrationFixture.h"

#include "shell/Latency.h"
#include "shell/MediaPlayer.h"

#include <QElapsedTimer>
#include <QTimer>

// Runs both instruction screens through their common base class where they behave alike, and
// through their own types where they differ. A step is started by its speaker or caption, the fake
// player ends it, and the screen's timer then reveals what comes next. The latencies here are
// real, so results that follow a press or the end of a recording are awaited with a time limit.
// Tests that cover both screens take the chosen subtest from a data table.
class TestInstruction : public QObject
{
    Q_OBJECT

    AdministrationFixture f;

    static KspScreen *top() { return AdministrationFixture::top(); }
    static void click(QWidget *w) { AdministrationFixture::click(w); }
    // Subtest 1 is FV and 2 is FW, the same numbers that startAdministration takes. Both branches
    // are cast to the base class because the conditional needs one type.
    static InstructionScreen *intro(int chosen)
    {
        return chosen == 1 ? static_cast<InstructionScreen *>(screens().fvInstruction)
                           : static_cast<InstructionScreen *>(screens().fwInstruction);
    }
    static KspScreen *phase(int chosen)
    {
        return chosen == 1 ? static_cast<KspScreen *>(screens().fvTest)
                           : static_cast<KspScreen *>(screens().fwTest);
    }
    static void bothSubtests()
    {
        // Called from a _data function. Qt Test then runs the test of that name once for each row.
        QTest::addColumn<int>("chosen");
        QTest::newRow("FVin") << 1;
        QTest::newRow("FWin") << 2;
    }
    // Speakers and captions of steps 1..5 that can be played now.
    static QList<int> playable(InstructionScreen *in)
    {
        // A step counts only if its speaker is shown and both speaker and caption are enabled.
        // isHidden() looks at the speaker's own setting, so this also works on a screen that is
        // not itself visible.
        QList<int> out;
        for (int n = 1; n <= 5; ++n)
            if (!in->speaker(n)->isHidden() && in->speaker(n)->isEnabled() && in->caption(n)->isEnabled())
                out << n;
        return out;
    }

private slots:
    void cleanup() { f.tearDown(); }

    void continuingWithoutPlayingShowsTheIntroPictureAndOpensThePhase_data() { bothSubtests(); }
    void continuingWithoutPlayingShowsTheIntroPictureAndOpensThePhase()
    {
        QFETCH(int, chosen);
        f.startAdministration(chosen);
        InstructionScreen *in = intro(chosen);
        QCOMPARE(top(), static_cast<KspScreen *>(in));
        QCOMPARE(in->continueButton->pictureName(), QStringLiteral("BtnIOoff.gif"));
        QCOMPARE(in->interruptButton->pictureName(), QStringLiteral("BtnOToff.gif"));
        // At the start only the first step and the instruction can be played; 2 to 4 have to be
        // revealed.
        QCOMPARE(playable(in), (QList<int>{1, 5}));
        // Disabled on purpose, so that the check after the click shows that continuing enables it
        // again.
        if (chosen == 1)
            screens().fvTest->interruptButton->setEnabled(false);
        // Real time is measured here, not the fixture's fake clock.
        QElapsedTimer clock;
        clock.start();
        click(in->continueButton);
        QCOMPARE(in->continueButton->pictureName(), QStringLiteral("BtnIOon.gif"));
        // Both buttons are closed for the length of the latency, so a second press cannot start
        // something else.
        QVERIFY(!in->continueButton->isEnabled() && !in->interruptButton->isEnabled());
        if (chosen == 1) {
            QVERIFY(screens().fvTest->interruptButton->isEnabled());
            QCOMPARE(screens().fvTest->interruptButton->pictureName(), QStringLiteral("BtnOToff.gif"));
        }
        // The phase must come up within 1500 ms, but not before the 450 ms that the next check
        // asks for.
        QTRY_COMPARE_WITH_TIMEOUT(top(), phase(chosen), 1500);
        QVERIFY(clock.elapsed() >= 450); // the pressed picture stays for the latency
        // Neither the main menu's player nor that of the instruction may be left open when the
        // phase starts.
        QVERIFY(!screens().mainMenu->player()->isOpen());
        QVERIFY(!in->player()->isOpen());
    }

    void eachStepRevealsTheNextWhenHeardToItsEnd()
    {
        f.startAdministration(1);
        FvInstructionScreen *in = screens().fvInstruction;
        click(in->speaker1);
        QCOMPARE(AdministrationFixture::recordings(), QStringList{"FVn01.wav"});
        QCOMPARE(in->speaker1->pictureName(), QStringLiteral("BtnSpkOn.gif"));
        // While a step plays, the screen can be left neither forwards nor backwards.
        QVERIFY(!in->continueButton->isEnabled() && !in->interruptButton->isEnabled());
        QVERIFY(in->stepTimer->isActive());
        QTest::qWait(1100); // still playing: nothing changes
        QVERIFY(in->speaker2->isHidden());
        FakeMediaPlayer::finishAll();
        QTRY_VERIFY_WITH_TIMEOUT(!in->speaker2->isHidden(), 1500);
        // Hearing step 1 adds step 2 only. Steps 3 and 4 stay hidden until it is their turn.
        QCOMPARE(playable(in), (QList<int>{1, 2, 5}));
        QVERIFY(in->speaker3->isHidden() && in->speaker4->isHidden());
        QCOMPARE(in->speaker1->pictureName(), QStringLiteral("BtnSpkOff.gif"));
        QVERIFY(in->continueButton->isEnabled() && in->interruptButton->isEnabled());
        QCOMPARE(in->continueButton->pictureName(), QStringLiteral("BtnIOoff.gif"));
        // With nothing left to watch the timer stops, and the next step starts it again.
        QVERIFY(!in->stepTimer->isActive());

        click(in->Label2); // the caption plays its step too
        QCOMPARE(AdministrationFixture::recordings().last(), QStringLiteral("FVn02.wav"));
        QVERIFY(!in->speaker1->isEnabled() && !in->Label1->isEnabled()); // earlier steps wait
        QVERIFY(in->speaker5->isEnabled());                              // later available ones do not
        FakeMediaPlayer::finishAll();
        QTRY_VERIFY_WITH_TIMEOUT(!in->speaker3->isHidden(), 1500);
        // The revealed steps are all playable again once step 2 has ended, including step 1, which
        // was closed while it played.
        QCOMPARE(playable(in), (QList<int>{1, 2, 3, 5}));
    }

    void theInstructionRevealsEverythingAndLightsTheStartButton()
    {
        f.startAdministration(1);
        FvInstructionScreen *in = screens().fvInstruction;
        // Clicking step 1 again while it plays starts it anew; the instruction,
        // available from the start, takes over and the step timer watches it.
        click(in->speaker1);
        // The second click is accepted because step 1 stays enabled while it plays. Both starts
        // appear in the list of recordings.
        click(in->speaker1);
        QCOMPARE(in->timerStep(), 1);
        click(in->speaker5);
        QCOMPARE(AdministrationFixture::recordings(), (QStringList{"FVn01.wav", "FVn01.wav", "FVn05.wav"}));
        // The timer has moved from step 1 to step 5, so the end of the recording counts as the end
        // of the instruction.
        QCOMPARE(in->timerStep(), 5);
        QVERIFY(!in->speaker1->isEnabled() && !in->Label1->isEnabled());
        FakeMediaPlayer::finishAll();
        // Hearing the instruction opens steps 2 to 4 as well, although none of them was played.
        QTRY_COMPARE_WITH_TIMEOUT(playable(in), (QList<int>{1, 2, 3, 4, 5}), 1500);
        QCOMPARE(in->continueButton->pictureName(), QStringLiteral("BtnSTred.gif"));
        // This flag decides the pressed picture of the continue button: BtnSTon here, where an
        // unheard instruction gives BtnIOon.
        QCOMPARE(in->instructionHeard, 1);
        click(in->continueButton);
        QCOMPARE(in->continueButton->pictureName(), QStringLiteral("BtnSTon.gif"));
    }

    void afterAnInterruptedPhaseTheContinueButtonOffersResuming()
    {
        f.startAdministration(1);
        FvInstructionScreen *in = screens().fvInstruction;
        AdministrationFixture::continueToPhase(in);
        // The phase is interrupted before any entry was played, which is enough to end the fresh
        // start.
        click(screens().fvTest->interruptButton);
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(in), 1500);
        QCOMPARE(in->freshStart, 0);
        QCOMPARE(in->continueButton->pictureName(), QStringLiteral("BtnTHred.gif"));
        // On a resumed administration, hearing the instruction changes neither the picture nor the
        // flag. The button keeps offering to resume instead of to start.
        click(in->speaker5);
        FakeMediaPlayer::finishAll();
        QTRY_VERIFY_WITH_TIMEOUT(in->continueButton->isEnabled(), 1500);
        QCOMPARE(in->continueButton->pictureName(), QStringLiteral("BtnTHred.gif"));
        QCOMPARE(in->instructionHeard, 0);
        click(in->continueButton);
        QCOMPARE(in->continueButton->pictureName(), QStringLiteral("BtnTHon.gif"));
    }

    // The two screens differ after an interrupt. FVin keeps its fresh start and later shows
    // BtnIOon when pressed, while FWin gives it up and shows BtnTHon.
    void interruptingReturnsToTheEntryScreenWithItsResumeButton_data()
    {
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("freshStart");
        QTest::addColumn<QString>("pressedOnReturn");
        QTest::newRow("FVin") << 1 << 1 << "BtnIOon.gif";
        QTest::newRow("FWin") << 2 << 0 << "BtnTHon.gif";
    }
    void interruptingReturnsToTheEntryScreenWithItsResumeButton()
    {
        QFETCH(int, chosen);
        QFETCH(int, freshStart);
        QFETCH(QString, pressedOnReturn);
        f.startAdministration(chosen);
        InstructionScreen *in = intro(chosen);
        click(in->interruptButton);
        QCOMPARE(in->interruptButton->pictureName(), QStringLiteral("BtnOTon.gif"));
        QVERIFY(!in->interruptButton->isEnabled() && !in->continueButton->isEnabled());
        // The entry screen is prepared while the instruction is still on top: its start button is
        // replaced by the continue button before the latency has passed.
        QVERIFY(f.entry->startButton->isHidden() && !f.entry->startButton->isEnabled());
        QVERIFY(!f.entry->continueButton->isHidden() && f.entry->continueButton->isEnabled());
        QCOMPARE(f.entry->continueButton->pictureName(), QStringLiteral("BtnTHred.gif"));
        QVERIFY(f.entry->mainMenuButton->isEnabled());
        QCOMPARE(in->freshStart, freshStart);
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(f.entry), 1500);
        // An interrupt ends the showing as a cancel.
        QCOMPARE(in->modalResult(), mrCancel);

        // Shown again, as continuing the administration does.
        in->showModal();
        // Lets the screen stack finish the new showing before the screen on top is checked.
        ScreenStack::instance().settle();
        QCOMPARE(top(), static_cast<KspScreen *>(in));
        // The pressed picture and the closed buttons of the interrupt must not survive into the
        // next showing.
        QCOMPARE(in->interruptButton->pictureName(), QStringLiteral("BtnOToff.gif"));
        QVERIFY(in->interruptButton->isEnabled() && in->continueButton->isEnabled());
        click(in->continueButton);
        QCOMPARE(in->continueButton->pictureName(), pressedOnReturn);
    }

    void aNewAdministrationResetsTheStepsAndTheTwoScreensDiffer()
    {
        f.startAdministration(1);
        FvInstructionScreen *fv = screens().fvInstruction;
        FwInstructionScreen *fw = screens().fwInstruction;
        // Only the FV screen is on top, so the instruction is started on both through stepClicked
        // and not by a click.
        for (InstructionScreen *in :
             {static_cast<InstructionScreen *>(fv), static_cast<InstructionScreen *>(fw)}) {
            in->stepClicked(5);
            FakeMediaPlayer::finishAll();
        }
        // Both flags have to be set first, otherwise the difference checked after the reset would
        // prove nothing.
        QTRY_VERIFY_WITH_TIMEOUT(fv->instructionHeard == 1 && fw->instructionHeard == 1, 1500);
        QCOMPARE(AdministrationFixture::recordings(), (QStringList{"FVn05.wav", "FWn05.wav"}));

        // Resets the two instruction screens together, whichever subtest is chosen next.
        f.entry->prepareNewAdministration();
        for (InstructionScreen *in :
             {static_cast<InstructionScreen *>(fv), static_cast<InstructionScreen *>(fw)}) {
            QCOMPARE(playable(in), (QList<int>{1, 5}));
            QVERIFY(in->speaker2->isHidden() && in->speaker3->isHidden() && in->speaker4->isHidden());
            QVERIFY(!in->Label2->isEnabled() && !in->Label4->isEnabled());
            QCOMPARE(in->continueButton->pictureName(), QStringLiteral("BtnIOoff.gif"));
            QCOMPARE(in->freshStart, 1);
        }
        // Only the phoneme-deletion screen forgets the heard instruction.
        QCOMPARE(fv->instructionHeard, 1);
        QCOMPARE(fw->instructionHeard, 0);

        // The trailing space in the first FW caption is part of the text that is compared.
        const QStringList fvCaptions{"Inleiding", "vb1 - 'Ruud Mol'", "vb2 - '[S]aar [V]en'",
                                     "vb3 - '[N]el [K]op'", "Instructie"};
        const QStringList fwCaptions{"Inleiding ", "Hoofdpijn", "Hoofd - Pijn", "Boek", "Instructie"};
        for (int n = 1; n <= 5; ++n) {
            QCOMPARE(fv->caption(n)->text(), fvCaptions[n - 1]);
            QCOMPARE(fw->caption(n)->text(), fwCaptions[n - 1]);
            // The rows lie 46 pixels apart. On the FV screen step 3 has its speaker at y = 128 +
            // 92 = 220 and its caption five pixels lower.
            QCOMPARE(fv->speaker(n)->pos(), QPoint(264, 128 + 46 * (n - 1)));
            QCOMPARE(fw->speaker(n)->pos(), QPoint(280, 123 + 46 * (n - 1)));
            QCOMPARE(fv->caption(n)->pos(), QPoint(320, 133 + 46 * (n - 1)));
            QCOMPARE(fw->caption(n)->pos(), QPoint(336, 128 + 46 * (n - 1)));
        }
        QCOMPARE(fv->speaker5->objectName(), QStringLiteral("int5"));
        // The screens do not share a player, so stopping one does not touch a recording of
        // another.
        QVERIFY(fv->player() != fw->player());
        QVERIFY(fw->player() != screens().mainMenu->player());

        // The remembered instruction shows in the pressed picture of a fresh start.
        click(fv->continueButton);
        QCOMPARE(fv->continueButton->pictureName(), QStringLiteral("BtnSTon.gif"));
    }

    void aStepThatCannotOpenCountsAsFinished()
    {
        f.startAdministration(1);
        // The recording is taken away after the administration has started, so opening it fails at
        // the click.
        QVERIFY(f.install->removeProgramFile(QStringLiteral("Audio/FV/FVn01.wav")));
        FvInstructionScreen *in = screens().fvInstruction;
        click(in->speaker1);
        QCOMPARE(f.fakes->prompts.messages().size(), 1);
        QVERIFY(f.fakes->prompts.messages().first().contains(QStringLiteral("FVn01.wav")));
        // The failure does not free the buttons at once. The step goes through the same ending as
        // one that was heard.
        QVERIFY(!in->continueButton->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(in->continueButton->isEnabled() && in->interruptButton->isEnabled(), 1500);
        // Step 2 is revealed although step 1 gave no sound, so a missing file cannot block the way
        // through the steps.
        QCOMPARE(playable(in), (QList<int>{1, 2, 5}));
        QCOMPARE(in->speaker1->pictureName(), QStringLiteral("BtnSpkOff.gif"));
        // The missing file is reported once, at the click, and not again when the step is ended.
        QCOMPARE(f.fakes->prompts.messages().size(), 1);
    }
};

// Makes the application object and runs the test class. The moc file has to follow in this source,
// as the class with Q_OBJECT is defined here.
QTEST_MAIN(TestInstruction)
#include "tst_instruction.moc"
