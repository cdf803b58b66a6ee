// The two instruction screens as a test leader uses them: five recorded
// steps revealed in order, continuing to the test phase with or without
// playing them, interrupting, and the points where the two screens differ.
#include "AdministrationFixture.h"

#include "shell/Latency.h"
#include "shell/MediaPlayer.h"

#include <QElapsedTimer>
#include <QTimer>

class TestInstruction : public QObject
{
    Q_OBJECT

    AdministrationFixture f;

    static KspScreen *top() { return AdministrationFixture::top(); }
    static void click(QWidget *w) { AdministrationFixture::click(w); }
    static InstructionScreen *intro(int chosen)
    {
        return chosen == 1 ? static_cast<InstructionScreen *>(forms().FVin)
                           : static_cast<InstructionScreen *>(forms().FWin);
    }
    static KspScreen *phase(int chosen)
    {
        return chosen == 1 ? static_cast<KspScreen *>(forms().FVtfase)
                           : static_cast<KspScreen *>(forms().FWtfase);
    }
    static void bothSubtests()
    {
        QTest::addColumn<int>("chosen");
        QTest::newRow("FVin") << 1;
        QTest::newRow("FWin") << 2;
    }
    // Speakers and captions of steps 1..5 that can be played now.
    static QList<int> playable(InstructionScreen *in)
    {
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
        QCOMPARE(in->ButtonIO->pictureName(), QStringLiteral("BtnIOoff.gif"));
        QCOMPARE(in->ButtonOT->pictureName(), QStringLiteral("BtnOToff.gif"));
        QCOMPARE(playable(in), (QList<int>{1, 5}));
        if (chosen == 1)
            forms().FVtfase->ButtonOT->setEnabled(false);
        QElapsedTimer clock;
        clock.start();
        click(in->ButtonIO);
        QCOMPARE(in->ButtonIO->pictureName(), QStringLiteral("BtnIOon.gif"));
        QVERIFY(!in->ButtonIO->isEnabled() && !in->ButtonOT->isEnabled());
        if (chosen == 1) {
            QVERIFY(forms().FVtfase->ButtonOT->isEnabled());
            QCOMPARE(forms().FVtfase->ButtonOT->pictureName(), QStringLiteral("BtnOToff.gif"));
        }
        QTRY_COMPARE_WITH_TIMEOUT(top(), phase(chosen), 1500);
        QVERIFY(clock.elapsed() >= 450); // the pressed picture stays for the latency
        QVERIFY(!forms().KSPMAINForm->MP1()->isOpen());
        QVERIFY(!in->player()->isOpen());
    }

    void eachStepRevealsTheNextWhenHeardToItsEnd()
    {
        f.startAdministration(1);
        TFVin *in = forms().FVin;
        click(in->Int1);
        QCOMPARE(AdministrationFixture::recordings(), QStringList{"FVn01.wav"});
        QCOMPARE(in->Int1->pictureName(), QStringLiteral("BtnSpkOn.gif"));
        QVERIFY(!in->ButtonIO->isEnabled() && !in->ButtonOT->isEnabled());
        QVERIFY(in->Timer->isActive());
        QTest::qWait(1100); // still playing: nothing changes
        QVERIFY(in->Int2->isHidden());
        FakeMediaPlayer::finishAll();
        QTRY_VERIFY_WITH_TIMEOUT(!in->Int2->isHidden(), 1500);
        QCOMPARE(playable(in), (QList<int>{1, 2, 5}));
        QVERIFY(in->Int3->isHidden() && in->Int4->isHidden());
        QCOMPARE(in->Int1->pictureName(), QStringLiteral("BtnSpkOff.gif"));
        QVERIFY(in->ButtonIO->isEnabled() && in->ButtonOT->isEnabled());
        QCOMPARE(in->ButtonIO->pictureName(), QStringLiteral("BtnIOoff.gif"));
        QVERIFY(!in->Timer->isActive());

        click(in->Label2); // the caption plays its step too
        QCOMPARE(AdministrationFixture::recordings().last(), QStringLiteral("FVn02.wav"));
        QVERIFY(!in->Int1->isEnabled() && !in->Label1->isEnabled()); // earlier steps wait
        QVERIFY(in->int5->isEnabled());                              // later available ones do not
        FakeMediaPlayer::finishAll();
        QTRY_VERIFY_WITH_TIMEOUT(!in->Int3->isHidden(), 1500);
        QCOMPARE(playable(in), (QList<int>{1, 2, 3, 5}));
    }

    void theInstructionRevealsEverythingAndLightsTheStartButton()
    {
        f.startAdministration(1);
        TFVin *in = forms().FVin;
        // Clicking step 1 again while it plays starts it anew; the instruction,
        // available from the start, takes over and the step timer watches it.
        click(in->Int1);
        click(in->Int1);
        QCOMPARE(in->timerStep(), 1);
        click(in->int5);
        QCOMPARE(AdministrationFixture::recordings(), (QStringList{"FVn01.wav", "FVn01.wav", "FVn05.wav"}));
        QCOMPARE(in->timerStep(), 5);
        QVERIFY(!in->Int1->isEnabled() && !in->Label1->isEnabled());
        FakeMediaPlayer::finishAll();
        QTRY_COMPARE_WITH_TIMEOUT(playable(in), (QList<int>{1, 2, 3, 4, 5}), 1500);
        QCOMPARE(in->ButtonIO->pictureName(), QStringLiteral("BtnSTred.gif"));
        QCOMPARE(in->InstructionHeard, 1);
        click(in->ButtonIO);
        QCOMPARE(in->ButtonIO->pictureName(), QStringLiteral("BtnSTon.gif"));
    }

    void afterAnInterruptedPhaseTheContinueButtonOffersResuming()
    {
        f.startAdministration(1);
        TFVin *in = forms().FVin;
        AdministrationFixture::continueToPhase(in);
        click(forms().FVtfase->ButtonOT);
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(in), 1500);
        QCOMPARE(in->FreshStart, 0);
        QCOMPARE(in->ButtonIO->pictureName(), QStringLiteral("BtnTHred.gif"));
        click(in->int5);
        FakeMediaPlayer::finishAll();
        QTRY_VERIFY_WITH_TIMEOUT(in->ButtonIO->isEnabled(), 1500);
        QCOMPARE(in->ButtonIO->pictureName(), QStringLiteral("BtnTHred.gif"));
        QCOMPARE(in->InstructionHeard, 0);
        click(in->ButtonIO);
        QCOMPARE(in->ButtonIO->pictureName(), QStringLiteral("BtnTHon.gif"));
    }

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
        click(in->ButtonOT);
        QCOMPARE(in->ButtonOT->pictureName(), QStringLiteral("BtnOTon.gif"));
        QVERIFY(!in->ButtonOT->isEnabled() && !in->ButtonIO->isEnabled());
        QVERIFY(f.invoer->ButtonST->isHidden() && !f.invoer->ButtonST->isEnabled());
        QVERIFY(!f.invoer->ButtonContin->isHidden() && f.invoer->ButtonContin->isEnabled());
        QCOMPARE(f.invoer->ButtonContin->pictureName(), QStringLiteral("BtnTHred.gif"));
        QVERIFY(f.invoer->ButtonNP->isEnabled());
        QCOMPARE(in->FreshStart, freshStart);
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(f.invoer), 1500);
        QCOMPARE(in->ModalResultValue(), mrCancel);

        // Shown again, as continuing the administration does.
        in->ShowModal();
        ScreenStack::instance().settle();
        QCOMPARE(top(), static_cast<KspScreen *>(in));
        QCOMPARE(in->ButtonOT->pictureName(), QStringLiteral("BtnOToff.gif"));
        QVERIFY(in->ButtonOT->isEnabled() && in->ButtonIO->isEnabled());
        click(in->ButtonIO);
        QCOMPARE(in->ButtonIO->pictureName(), pressedOnReturn);
    }

    void aNewAdministrationResetsTheStepsAndTheTwoScreensDiffer()
    {
        f.startAdministration(1);
        TFVin *fv = forms().FVin;
        TFWin *fw = forms().FWin;
        for (InstructionScreen *in :
             {static_cast<InstructionScreen *>(fv), static_cast<InstructionScreen *>(fw)}) {
            in->IntroClick(5);
            FakeMediaPlayer::finishAll();
        }
        QTRY_VERIFY_WITH_TIMEOUT(fv->InstructionHeard == 1 && fw->InstructionHeard == 1, 1500);
        QCOMPARE(AdministrationFixture::recordings(), (QStringList{"FVn05.wav", "FWn05.wav"}));

        f.invoer->NieuweInvoer();
        for (InstructionScreen *in :
             {static_cast<InstructionScreen *>(fv), static_cast<InstructionScreen *>(fw)}) {
            QCOMPARE(playable(in), (QList<int>{1, 5}));
            QVERIFY(in->Int2->isHidden() && in->Int3->isHidden() && in->Int4->isHidden());
            QVERIFY(!in->Label2->isEnabled() && !in->Label4->isEnabled());
            QCOMPARE(in->ButtonIO->pictureName(), QStringLiteral("BtnIOoff.gif"));
            QCOMPARE(in->FreshStart, 1);
        }
        // Only the phoneme-deletion screen forgets the heard instruction.
        QCOMPARE(fv->InstructionHeard, 1);
        QCOMPARE(fw->InstructionHeard, 0);

        const QStringList fvCaptions{"Inleiding", "vb1 - 'Ruud Mol'", "vb2 - '[S]aar [V]en'",
                                     "vb3 - '[N]el [K]op'", "Instructie"};
        const QStringList fwCaptions{"Inleiding ", "Hoofdpijn", "Hoofd - Pijn", "Boek", "Instructie"};
        for (int n = 1; n <= 5; ++n) {
            QCOMPARE(fv->caption(n)->text(), fvCaptions[n - 1]);
            QCOMPARE(fw->caption(n)->text(), fwCaptions[n - 1]);
            QCOMPARE(fv->speaker(n)->pos(), QPoint(264, 128 + 46 * (n - 1)));
            QCOMPARE(fw->speaker(n)->pos(), QPoint(280, 123 + 46 * (n - 1)));
            QCOMPARE(fv->caption(n)->pos(), QPoint(320, 133 + 46 * (n - 1)));
            QCOMPARE(fw->caption(n)->pos(), QPoint(336, 128 + 46 * (n - 1)));
        }
        QCOMPARE(fv->int5->objectName(), QStringLiteral("int5"));
        QVERIFY(fv->MP2() != fw->MP1());
        QVERIFY(fw->MP1() != forms().KSPMAINForm->MP1());

        // The remembered instruction shows in the pressed picture of a fresh start.
        click(fv->ButtonIO);
        QCOMPARE(fv->ButtonIO->pictureName(), QStringLiteral("BtnSTon.gif"));
    }

    void aStepThatCannotOpenCountsAsFinished()
    {
        f.startAdministration(1);
        QVERIFY(f.install->removeProgramFile(QStringLiteral("Audio/FV/FVn01.wav")));
        TFVin *in = forms().FVin;
        click(in->Int1);
        QCOMPARE(f.fakes->prompts.messages().size(), 1);
        QVERIFY(f.fakes->prompts.messages().first().contains(QStringLiteral("FVn01.wav")));
        QVERIFY(!in->ButtonIO->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(in->ButtonIO->isEnabled() && in->ButtonOT->isEnabled(), 1500);
        QCOMPARE(playable(in), (QList<int>{1, 2, 5}));
        QCOMPARE(in->Int1->pictureName(), QStringLiteral("BtnSpkOff.gif"));
        QCOMPARE(f.fakes->prompts.messages().size(), 1);
    }
};

QTEST_MAIN(TestInstruction)
#include "tst_instruction.moc"
