// The two instruction screens as a test leader uses them: five recorded
// steps revealed in order, continuing to the test phase with or without
// playing them, interrupting, and the points where the two screens differ.
#include "support/ScreenFixture.h"

#include "shell/Latency.h"
#include "shell/MediaPlayer.h"
#include "shell/SoundOutput.h"
#include "shell/ui/ClickLabel.h"
#include "support/ScreenChildren.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTimer>

// Runs the FV and FW instruction screens with fake players and checks which steps can be played,
// which pictures the buttons show and which screen is on top. At the start steps 1 and 5 are open;
// hearing step 1 opens step 2 and so on, while hearing step 5 opens all steps and, on a fresh
// start, counts as having heard the instruction. A step timer watches the recording, so a test
// ends the sound first and then waits for the screen to follow. Continuing and interrupting show a
// pressed picture first and change the screen after a delay.
class TestInstruction : public QObject, ScreenFixture
{
    Q_OBJECT

    static InstructionScreen *intro(int chosen)
    {
        // 1 gives the FV screen and any other number the FW screen. The casts are needed because
        // both branches of ?: must have one type.
        return chosen == 1 ? static_cast<InstructionScreen *>(screens().fvInstruction)
                           : static_cast<InstructionScreen *>(screens().fwInstruction);
    }
    // Returned as a KspScreen so that it can be compared directly with top().
    static KspScreen *phase(int chosen)
    {
        return chosen == 1 ? static_cast<KspScreen *>(screens().fvTest)
                           : static_cast<KspScreen *>(screens().fwTest);
    }
    // Gives a test one row per subtest. The column name and type must match QFETCH(int, chosen) in
    // the test that uses it.
    static void bothSubtests()
    {
        QTest::addColumn<int>("chosen");
        QTest::newRow("FVin") << 1;
        QTest::newRow("FWin") << 2;
    }
    // Speakers and captions of steps 1..5 that can be played now.
    static QList<int> playable(InstructionScreen *in)
    {
        // A step counts only if its speaker is shown and enabled and its caption is enabled too,
        // so a speaker and caption that disagree show up as a missing number. isHidden() looks at
        // the widget's own flag, unlike isVisible(), so this also works for a screen that is not
        // on display itself.
        QList<int> out;
        for (int n = 1; n <= 5; ++n)
            if (!childOf<ImageButton>(in, QStringLiteral("speaker%1").arg(n))->isHidden() &&
                childOf<ImageButton>(in, QStringLiteral("speaker%1").arg(n))->isEnabled() &&
                childOf<ClickLabel>(in, QStringLiteral("stepCaption%1").arg(n))->isEnabled())
                out << n;
        return out;
    }

private slots:
    void cleanup() { tearDown(); }

    void continuingWithoutPlayingShowsTheIntroPictureAndOpensThePhase_data() { bothSubtests(); }
    void continuingWithoutPlayingShowsTheIntroPictureAndOpensThePhase()
    {
        QFETCH(int, chosen);
        startAdministration(chosen);
        InstructionScreen *in = intro(chosen);
        QCOMPARE(top(), static_cast<KspScreen *>(in));
        // The picture offers skipping because the instruction has not been heard yet.
        QCOMPARE(childOf<ImageButton>(in, "continueButton")->look(), ButtonLook::SkipIntroduction);
        QCOMPARE(childOf<ImageButton>(in, "interruptButton")->look(), ButtonLook::Interrupt);
        QCOMPARE(playable(in), (QList<int>{1, 5}));
        // Disabled on purpose, so that the check after the click proves that continuing enables it
        // again. Without this the button might simply have been enabled from the start.
        if (chosen == 1)
            childOf<ImageButton>(screens().fvTest, "interruptButton")->setEnabled(false);
        QElapsedTimer clock;
        // Started before the click, so the measured time covers the whole delay during which the
        // pressed picture is shown.
        clock.start();
        click(childOf<ImageButton>(in, "continueButton"));
        QCOMPARE(childOf<ImageButton>(in, "continueButton")->look(), ButtonLook::SkipIntroductionPressed);
        // Both buttons are locked during the delay, so a second click cannot start another screen
        // change.
        QVERIFY(!childOf<ImageButton>(in, "continueButton")->isEnabled() &&
                !childOf<ImageButton>(in, "interruptButton")->isEnabled());
        if (chosen == 1) {
            QVERIFY(childOf<ImageButton>(screens().fvTest, "interruptButton")->isEnabled());
            QCOMPARE(childOf<ImageButton>(screens().fvTest, "interruptButton")->look(),
                     ButtonLook::Interrupt);
        }
        QTRY_COMPARE_WITH_TIMEOUT(top(), phase(chosen), 1500);
        QVERIFY(clock.elapsed() >= 450); // the pressed picture stays for the latency
        // Neither the main menu nor the instruction may keep its player open once the phase is on
        // top.
        QVERIFY(!screens().mainMenu->player()->isOpen());
        QVERIFY(!in->player()->isOpen());
    }

    void eachStepRevealsTheNextWhenHeardToItsEnd()
    {
        startAdministration(1);
        FvInstructionScreen *in = screens().fvInstruction;
        click(childOf<ImageButton>(in, "speaker1"));
        QCOMPARE(recordings(), QStringList{"FVn01.wav"});
        QCOMPARE(childOf<ImageButton>(in, "speaker1")->look(), ButtonLook::SpeakerPlaying);
        QVERIFY(!childOf<ImageButton>(in, "continueButton")->isEnabled() &&
                !childOf<ImageButton>(in, "interruptButton")->isEnabled());
        // The step timer runs only while a step plays: it is what notices the end of the
        // recording, and it must have stopped again once the step is done.
        QVERIFY(childOf<QTimer>(in, "stepTimer")->isActive());
        // Longer than one tick of the step timer, so at least one look at the running player has
        // passed without opening step 2.
        QTest::qWait(1100); // still playing: nothing changes
        QVERIFY(childOf<ImageButton>(in, "speaker2")->isHidden());
        FakeMediaPlayer::finishAll();
        QTRY_VERIFY_WITH_TIMEOUT(!childOf<ImageButton>(in, "speaker2")->isHidden(), 1500);
        // One step heard opens exactly one more. Step 5 was open already, so the list goes from 1,
        // 5 to 1, 2, 5.
        QCOMPARE(playable(in), (QList<int>{1, 2, 5}));
        QVERIFY(childOf<ImageButton>(in, "speaker3")->isHidden() &&
                childOf<ImageButton>(in, "speaker4")->isHidden());
        QCOMPARE(childOf<ImageButton>(in, "speaker1")->look(), ButtonLook::Speaker);
        QVERIFY(childOf<ImageButton>(in, "continueButton")->isEnabled() &&
                childOf<ImageButton>(in, "interruptButton")->isEnabled());
        // Hearing step 1 is not hearing the instruction, so the button still offers to skip.
        QCOMPARE(childOf<ImageButton>(in, "continueButton")->look(), ButtonLook::SkipIntroduction);
        QVERIFY(!childOf<QTimer>(in, "stepTimer")->isActive());

        click(childOf<ClickLabel>(in, "stepCaption2")); // the caption plays its step too
        QCOMPARE(recordings().last(), QStringLiteral("FVn02.wav"));
        QVERIFY(!childOf<ImageButton>(in, "speaker1")->isEnabled() &&
                !childOf<ClickLabel>(in, "stepCaption1")->isEnabled()); // earlier steps wait
        QVERIFY(childOf<ImageButton>(in, "speaker5")->isEnabled());     // later available ones do not
        FakeMediaPlayer::finishAll();
        QTRY_VERIFY_WITH_TIMEOUT(!childOf<ImageButton>(in, "speaker3")->isHidden(), 1500);
        QCOMPARE(playable(in), (QList<int>{1, 2, 3, 5}));
    }

    void aStepNotHeardToItsEndOpensNothingAndCanBePlayedAgain()
    {
        startAdministration(1);
        FvInstructionScreen *in = screens().fvInstruction;
        // The whole instruction, lost halfway: it does not count as heard.
        click(childOf<ImageButton>(in, "speaker5"));
        // Ends the playing through a lost output instead of a normal finish. Both stop the sound,
        // and the screen has to tell them apart: only a normal finish may open steps or count as
        // heard.
        FakeMediaPlayer::loseOutputAll();
        QTRY_COMPARE_WITH_TIMEOUT(fakes->prompts.messages(), QStringList{SoundOutput::LostMessage}, 1500);
        QCOMPARE(playable(in), (QList<int>{1, 5}));
        QCOMPARE(childOf<ImageButton>(in, "speaker5")->look(), ButtonLook::Speaker);
        QVERIFY(!in->instructionHeard());
        QCOMPARE(childOf<ImageButton>(in, "continueButton")->look(), ButtonLook::SkipIntroduction);
        QVERIFY(childOf<ImageButton>(in, "continueButton")->isEnabled() &&
                childOf<ImageButton>(in, "interruptButton")->isEnabled());
        QVERIFY(!childOf<QTimer>(in, "stepTimer")->isActive());
        QTest::qWait(1100); // no further tick repeats the message
        QCOMPARE(fakes->prompts.messages().size(), 1);

        // Step 1 lost opens no step 2; heard again to its end, it does.
        click(childOf<ImageButton>(in, "speaker1"));
        FakeMediaPlayer::loseOutputAll();
        // The messages are not cleared in between, so the second loss brings the total to two.
        QTRY_COMPARE_WITH_TIMEOUT(fakes->prompts.messages().size(), 2, 1500);
        QCOMPARE(playable(in), (QList<int>{1, 5}));
        QVERIFY(childOf<ImageButton>(in, "speaker2")->isHidden());
        click(childOf<ImageButton>(in, "speaker1"));
        FakeMediaPlayer::finishAll();
        QTRY_COMPARE_WITH_TIMEOUT(playable(in), (QList<int>{1, 2, 5}), 1500);
        // Recordings are listed when they start, so the two that were lost are there as well, and
        // step 1 appears twice.
        QCOMPARE(recordings(), (QStringList{"FVn05.wav", "FVn01.wav", "FVn01.wav"}));
    }

    void theInstructionRevealsEverythingAndLightsTheStartButton()
    {
        startAdministration(1);
        FvInstructionScreen *in = screens().fvInstruction;
        // Clicking step 1 again while it plays starts it anew; the instruction,
        // available from the start, takes over and the step timer watches it.
        click(childOf<ImageButton>(in, "speaker1"));
        // The speaker of the playing step stays enabled, unlike those of earlier steps. The second
        // click gives a second FVn01.wav in the list, and the timer keeps watching step 1.
        click(childOf<ImageButton>(in, "speaker1"));
        QCOMPARE(in->timerStep(), 1);
        click(childOf<ImageButton>(in, "speaker5"));
        QCOMPARE(recordings(), (QStringList{"FVn01.wav", "FVn01.wav", "FVn05.wav"}));
        // The timer now follows step 5. If it still watched step 1, the end of the sound would
        // open just step 2.
        QCOMPARE(in->timerStep(), 5);
        QVERIFY(!childOf<ImageButton>(in, "speaker1")->isEnabled() &&
                !childOf<ClickLabel>(in, "stepCaption1")->isEnabled());
        FakeMediaPlayer::finishAll();
        // Steps 2 to 4 open without having been played themselves, because step 5 was heard to its
        // end.
        QTRY_COMPARE_WITH_TIMEOUT(playable(in), (QList<int>{1, 2, 3, 4, 5}), 1500);
        QCOMPARE(childOf<ImageButton>(in, "continueButton")->look(), ButtonLook::StartHighlighted);
        QVERIFY(in->instructionHeard());
        click(childOf<ImageButton>(in, "continueButton"));
        QCOMPARE(childOf<ImageButton>(in, "continueButton")->look(), ButtonLook::StartPressed);
    }

    void afterAnInterruptedPhaseTheContinueButtonOffersResuming()
    {
        startAdministration(1);
        FvInstructionScreen *in = screens().fvInstruction;
        // Reaches the phase and leaves it again without playing an entry; the interruption alone
        // ends the fresh start.
        continueToPhase(in);
        click(childOf<ImageButton>(screens().fvTest, "interruptButton"));
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(in), 1500);
        QVERIFY(!in->freshStart());
        QCOMPARE(childOf<ImageButton>(in, "continueButton")->look(), ButtonLook::ResumeHighlighted);
        click(childOf<ImageButton>(in, "speaker5"));
        FakeMediaPlayer::finishAll();
        // The button is locked while step 5 plays, so its becoming enabled shows that the end has
        // been noticed.
        QTRY_VERIFY_WITH_TIMEOUT(childOf<ImageButton>(in, "continueButton")->isEnabled(), 1500);
        // Playing the instruction now changes nothing about the button: after an interruption it
        // keeps offering to resume, and the instruction is not marked as heard. On a fresh start
        // the same step turns the picture into StartHighlighted.
        QCOMPARE(childOf<ImageButton>(in, "continueButton")->look(), ButtonLook::ResumeHighlighted);
        QVERIFY(!in->instructionHeard());
        click(childOf<ImageButton>(in, "continueButton"));
        QCOMPARE(childOf<ImageButton>(in, "continueButton")->look(), ButtonLook::ResumePressed);
    }

    void interruptingReturnsToTheEntryScreenWithItsResumeButton_data()
    {
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("freshStart");
        QTest::addColumn<ButtonLook>("pressedOnReturn");
        // The two screens differ here. Interrupting the FV instruction leaves it a fresh start, so
        // continuing later shows the skip picture. Interrupting the FW instruction ends the fresh
        // start, so continuing later shows the resume picture.
        QTest::newRow("FVin") << 1 << 1 << ButtonLook::SkipIntroductionPressed;
        QTest::newRow("FWin") << 2 << 0 << ButtonLook::ResumePressed;
    }
    void interruptingReturnsToTheEntryScreenWithItsResumeButton()
    {
        QFETCH(int, chosen);
        QFETCH(int, freshStart);
        QFETCH(ButtonLook, pressedOnReturn);
        startAdministration(chosen);
        InstructionScreen *in = intro(chosen);
        click(childOf<ImageButton>(in, "interruptButton"));
        QCOMPARE(childOf<ImageButton>(in, "interruptButton")->look(), ButtonLook::InterruptPressed);
        QVERIFY(!childOf<ImageButton>(in, "interruptButton")->isEnabled() &&
                !childOf<ImageButton>(in, "continueButton")->isEnabled());
        // The entry screen is changed over at the click, while the instruction is still on top:
        // its start button goes and its continue button takes over. Both screens have a child
        // called continueButton, so the parent passed to childOf() decides which one is meant.
        QVERIFY(childOf<ImageButton>(entry, "startButton")->isHidden() &&
                !childOf<ImageButton>(entry, "startButton")->isEnabled());
        QVERIFY(!childOf<ImageButton>(entry, "continueButton")->isHidden() &&
                childOf<ImageButton>(entry, "continueButton")->isEnabled());
        QCOMPARE(childOf<ImageButton>(entry, "continueButton")->look(), ButtonLook::ResumeHighlighted);
        QVERIFY(childOf<ImageButton>(entry, "mainMenuButton")->isEnabled());
        QCOMPARE(in->freshStart(), freshStart == 1);
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(entry), 1500);
        QCOMPARE(in->modalResult(), ModalResult::Cancel);

        // Shown again, as continuing the administration does.
        in->showModal();
        ScreenStack::instance().settle();
        QCOMPARE(top(), static_cast<KspScreen *>(in));
        QCOMPARE(childOf<ImageButton>(in, "interruptButton")->look(), ButtonLook::Interrupt);
        // Both buttons were locked by the interrupt, so showing the screen again has to release
        // them and put back the plain interrupt picture.
        QVERIFY(childOf<ImageButton>(in, "interruptButton")->isEnabled() &&
                childOf<ImageButton>(in, "continueButton")->isEnabled());
        click(childOf<ImageButton>(in, "continueButton"));
        QCOMPARE(childOf<ImageButton>(in, "continueButton")->look(), pressedOnReturn);
    }

    void aNewAdministrationResetsTheStepsAndTheTwoScreensDiffer()
    {
        startAdministration(1);
        FvInstructionScreen *fv = screens().fvInstruction;
        FwInstructionScreen *fw = screens().fwInstruction;
        for (InstructionScreen *in :
             {static_cast<InstructionScreen *>(fv), static_cast<InstructionScreen *>(fw)}) {
            // Called directly instead of by a click, because the administration is for FV and the
            // FW screen is not on display. The sound is ended within the pass, before the other
            // screen starts its own.
            in->stepClicked(5);
            FakeMediaPlayer::finishAll();
        }
        QTRY_VERIFY_WITH_TIMEOUT(fv->instructionHeard() && fw->instructionHeard(), 1500);
        QCOMPARE(recordings(), (QStringList{"FVn05.wav", "FWn05.wav"}));

        // Resets both instruction screens in one call, whichever subtest was running.
        entry->prepareNewAdministration();
        for (InstructionScreen *in :
             {static_cast<InstructionScreen *>(fv), static_cast<InstructionScreen *>(fw)}) {
            QCOMPARE(playable(in), (QList<int>{1, 5}));
            QVERIFY(childOf<ImageButton>(in, "speaker2")->isHidden() &&
                    childOf<ImageButton>(in, "speaker3")->isHidden() &&
                    childOf<ImageButton>(in, "speaker4")->isHidden());
            QVERIFY(!childOf<ClickLabel>(in, "stepCaption2")->isEnabled() &&
                    !childOf<ClickLabel>(in, "stepCaption4")->isEnabled());
            QCOMPARE(childOf<ImageButton>(in, "continueButton")->look(), ButtonLook::SkipIntroduction);
            QVERIFY(in->freshStart());
        }
        // Only the phoneme-deletion screen forgets the heard instruction.
        QVERIFY(fv->instructionHeard());
        QVERIFY(!fw->instructionHeard());

        // The texts are compared exactly, including the space after "Inleiding " in the FW list,
        // which the FV caption does not have.
        const QStringList fvCaptions{"Inleiding", "vb1 - 'Ruud Mol'", "vb2 - '[S]aar [V]en'",
                                     "vb3 - '[N]el [K]op'", "Instructie"};
        const QStringList fwCaptions{"Inleiding ", "Hoofdpijn", "Hoofd - Pijn", "Boek", "Instructie"};
        for (int n = 1; n <= 5; ++n) {
            QCOMPARE(childOf<ClickLabel>(fv, QStringLiteral("stepCaption%1").arg(n))->text(),
                     fvCaptions[n - 1]);
            QCOMPARE(childOf<ClickLabel>(fw, QStringLiteral("stepCaption%1").arg(n))->text(),
                     fwCaptions[n - 1]);
            // Steps are 46 pixels apart, so step 5 of FV is at y = 128 + 4 * 46 = 312. On both
            // screens a caption is 56 pixels to the right of its speaker and 5 lower: 320 - 264
            // and 133 - 128 for FV, 336 - 280 and 128 - 123 for FW.
            QCOMPARE(childOf<ImageButton>(fv, QStringLiteral("speaker%1").arg(n))->pos(),
                     QPoint(264, 128 + 46 * (n - 1)));
            QCOMPARE(childOf<ImageButton>(fw, QStringLiteral("speaker%1").arg(n))->pos(),
                     QPoint(280, 123 + 46 * (n - 1)));
            QCOMPARE(childOf<ClickLabel>(fv, QStringLiteral("stepCaption%1").arg(n))->pos(),
                     QPoint(320, 133 + 46 * (n - 1)));
            QCOMPARE(childOf<ClickLabel>(fw, QStringLiteral("stepCaption%1").arg(n))->pos(),
                     QPoint(336, 128 + 46 * (n - 1)));
        }
        // Each step has a speaker of its own, found by its name.
        QCOMPARE(fv->findChildren<ImageButton *>(QRegularExpression(QStringLiteral("^speaker[1-5]$"))).size(),
                 5);
        // Separate players, so that a screen can close or restart its own without touching the
        // sound of another.
        QVERIFY(fv->player() != fw->player());
        QVERIFY(fw->player() != screens().mainMenu->player());

        // The remembered instruction shows in the pressed picture of a fresh start.
        click(childOf<ImageButton>(fv, "continueButton"));
        QCOMPARE(childOf<ImageButton>(fv, "continueButton")->look(), ButtonLook::StartPressed);
    }

    // The fixture supplies the rows, with the damage and fault columns that the test fetches.
    void aStepThatCannotBePlayedIsNotHeardAndOpensNothing_data() { unplayableRecordings(); }
    void aStepThatCannotBePlayedIsNotHeardAndOpensNothing()
    {
        QFETCH(int, damage);
        QFETCH(RecordingFault, fault);
        startAdministration(2);
        FwInstructionScreen *in = screens().fwInstruction;
        // The two steps that are open from the start are also the two with a lasting effect: step
        // 1 would open step 2, and step 5 would open everything and count as heard.
        for (const int step : {1, 5}) {
            fakes->prompts.asked.clear();
            const QString file = QStringLiteral("Audio/FW/FWn0%1.wav").arg(step);
            spoilProgramRecording(file, damage);
            click(childOf<ImageButton>(in, QStringLiteral("speaker%1").arg(step)));
            const QString told =
                RecordingUnplayable(install->programFolder() + u'/' + file, fault).unheardMessage();
            // Compared without waiting, as the message comes within the click. The list was
            // emptied at the top of the pass, so it holds the message for this step alone.
            QCOMPARE(fakes->prompts.messages(), QStringList{told});
            // Usable again at once, nothing revealed, the instruction not heard.
            QVERIFY(childOf<ImageButton>(in, "continueButton")->isEnabled() &&
                    childOf<ImageButton>(in, "interruptButton")->isEnabled());
            QCOMPARE(playable(in), (QList<int>{1, 5}));
            QCOMPARE(childOf<ImageButton>(in, QStringLiteral("speaker%1").arg(step))->look(),
                     ButtonLook::Speaker);
            QVERIFY(!childOf<QTimer>(in, "stepTimer")->isActive());
            QTest::qWait(1100); // a step-timer tick would have opened step 2
            QCOMPARE(playable(in), (QList<int>{1, 5}));
            QVERIFY(!in->instructionHeard());
            QCOMPARE(childOf<ImageButton>(in, "continueButton")->look(), ButtonLook::SkipIntroduction);
            QCOMPARE(fakes->prompts.messages().size(), 1);
            // Step 5 has to be whole again for the last part of the test, where it is played to
            // its end.
            restoreProgramFile(file);
        }
        // A recording that could not be played is not listed as started, so both passes together
        // leave the list empty.
        QVERIFY(recordings().isEmpty());
        // Mended, the instruction plays and counts.
        click(childOf<ImageButton>(in, "speaker5"));
        FakeMediaPlayer::finishAll();
        QTRY_VERIFY_WITH_TIMEOUT(in->instructionHeard(), 1500);
        // And the leader may interrupt as always.
        click(childOf<ImageButton>(in, "interruptButton"));
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(entry), 1500);
    }
};

// Makes the main function that runs every private slot as a test, apart from cleanup() and the
// _data slots, which Qt Test calls around the tests they belong to.
QTEST_MAIN(TestInstruction)
#include "tst_instruction.moc"
