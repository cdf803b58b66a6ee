// A whole administration around the test phases: the subtest choice, the
// follow-on prompts, the completion screen with the report and the way back to
// the main menu. A finished test phase is played by doing what it does: its
// score rows, Testfase, the save and the prompt or completion screen.
#include "administration/ui/TFVin.h"
#include "administration/ui/TFVtfase.h"
#include "administration/ui/TFWin.h"
#include "administration/ui/TFWtfase.h"
#include "participant/ResultLine.h"
#include "participant/Testfase.h"
#include "participant/ui/TKSPinvoer.h"
#include "report/ui/TPP.h"
#include "shell/Latency.h"
#include "shell/MediaPlayer.h"
#include "shell/TextFile.h"
#include "shell/ui/Forms.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/ScreenStack.h"
#include "shell/ui/TBackblack.h"
#include "shell/ui/TFVaft.h"
#include "shell/ui/TFWaft.h"
#include "shell/ui/TKSPMAINForm.h"
#include "shell/ui/TKSPfinish.h"
#include "shell/ui/TKSPkeuze.h"
#include "shell/ui/Tmessage.h"
#include "support/Fakes.h"
#include "support/RunningProgram.h"
#include "support/TempInstall.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QSignalSpy>
#include <QElapsedTimer>
#include <QTest>
#include <memory>

using Participant::Subtest;

class TestFlow : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeServices> fakes;
    std::unique_ptr<TempInstall> install;
    // Borrowed from forms() and fetched again by every start(), because cleanup() destroys the
    // screens after each test.
    TKSPMAINForm *menu = nullptr;
    TKSPinvoer *invoer = nullptr;
    TKSPkeuze *keuze = nullptr;
    TKSPfinish *finish = nullptr;

    void start()
    {
        // The fakes and the install come before the main menu, so that the program starts with
        // them in place.
        fakes = std::make_unique<FakeServices>();
        install = std::make_unique<TempInstall>();
        startOnMainMenu();
        menu = forms().KSPMAINForm;
        invoer = forms().KSPinvoer;
        keuze = forms().KSPkeuze;
        finish = forms().KSPfinish;
    }
    static void settle() { settleScreens(); }
    static KspScreen *top() { return topScreen(); }
    static void click(QWidget *w) { clickOn(w); }
    // Converts to the base type, because QCOMPARE wants both sides of one type and the conditional
    // expressions below need a common one.
    template <class T> static KspScreen *screen(T *s) { return s; }
    // The administration held by the entry screen. Tests read it to check the flow and write to it
    // to plant a state.
    Participant::Administration &admin() { return invoer->admin(); }

    // NIEUWE TESTAFNAME, the subtest, the particulars and start, each press
    // made twice so that it acts at once.
    void newAdministration(Subtest first)
    {
        menu->KSPchoiceExecute();
        // LatencyStep() does at once what the button's delay would do later, so the helper need
        // not wait in real time.
        menu->LatencyStep();
        settle();
        QCOMPARE(top(), screen(keuze));
        if (first == Subtest::FV)
            keuze->FVExecute();
        else
            keuze->FWExecute();
        keuze->LatencyStep();
        settle();
        QCOMPARE(top(), screen(invoer));
        QTest::keyClicks(invoer->Ecode, QStringLiteral("Jan"));
        click(invoer->RBjongen);
        QTest::keyClicks(invoer->Egebdag, QStringLiteral("15"));
        QTest::keyClicks(invoer->Egebmnd, QStringLiteral("03"));
        QTest::keyClicks(invoer->Egebjaar, QStringLiteral("2017"));
        invoer->STExecute();
        invoer->LatencyStep();
        settle();
        // A failing QCOMPARE returns from this helper only; the test that called it goes on from
        // whatever screen is then on top.
        QCOMPARE(top(), first == Subtest::FV ? screen(forms().FVin) : screen(forms().FWin));
    }

    // What a test phase does when its finish button is pressed.
    void finishPhase(Subtest subtest)
    {
        KspScreen *phase = subtest == Subtest::FV ? screen(forms().FVtfase) : screen(forms().FWtfase);
        // ShowModal() comes back while the screen is still showing, so the steps below run with
        // the phase on top.
        phase->ShowModal();
        settle();
        // Phoneme exchange has 12 items and phoneme deletion 15. Each gets a row, the item number
        // moves one past the last (13 or 16), and the last item made is stored as text.
        const int rows = subtest == Subtest::FV ? 12 : 15;
        auto &table = subtest == Subtest::FV ? admin().SGRscoreFV : admin().SGRscoreFW;
        for (int i = 0; i < rows; ++i)
            table[i] = {QStringLiteral("40"), QStringLiteral("1")};
        (subtest == Subtest::FV ? admin().ItemNrFV : admin().ItemNrFW) = rows + 1;
        (subtest == Subtest::FV ? admin().ELaatsteFV : admin().ElaatsteFW) = QString::number(rows);
        // Moved on before the save, because the saved lines carry this code in their fourteenth
        // field.
        admin().Testfase = Testfase::afterFinish(subtest, admin().Testfase);
        QCOMPARE(invoer->Opslaan1Click(), Participant::SaveOutcome::Saved);
        // The overlay's second call acts at once instead of after a second.
        forms().message->latency()->call();
        settle();
        // The flag separates a first subtest, which is followed by the prompt for the other one,
        // from a second, which goes straight to the completion screen.
        const bool otherDone =
            subtest == Subtest::FV ? forms().FVtfase->OtherSubtestDone : forms().FWtfase->OtherSubtestDone;
        if (otherDone) {
            finish->InitFinish();
            finish->ShowModal();
        } else if (subtest == Subtest::FV) {
            forms().FVaft->ShowModal();
        } else {
            forms().FWaft->ShowModal();
        }
        settle();
    }

    QString dataFile(const QString &suffix) const
    {
        // The code typed in newAdministration() and a fixed day make up the name, so the program's
        // own day has to be that same one.
        return install->dataFolder() + QStringLiteral("/Data/Jan_05-03-2026") + suffix;
    }
    QStringList fields(const QString &suffix) const
    {
        // value(0) gives empty text when there are no lines, so an empty file fails a comparison
        // instead of indexing out of range.
        return TextFile::readLines(dataFile(suffix)).value(0).split(u';');
    }
    void removeResultFiles()
    {
        // Both files must have existed. Once they are gone, a file found later proves a new save,
        // and its absence proves there was none.
        QVERIFY(QFile::remove(dataFile("_FV.vda")));
        QVERIFY(QFile::remove(dataFile("_FW.wda")));
    }
    void expectIdleMenu()
    {
        QCOMPARE(top(), screen(menu));
        // Being on top is not enough: a showing left open underneath would still be in this list.
        QCOMPARE(ScreenStack::instance().modalScreens(), QList<KspScreen *>{menu});
        QCOMPARE(menu->ButtonNT->pictureName(), QStringLiteral("BtnNToff.gif"));
        QCOMPARE(menu->ButtonTH->pictureName(), QStringLiteral("BtnTHoff.gif"));
        QCOMPARE(menu->ButtonTRO->pictureName(), QStringLiteral("BtnTROoff.gif"));
        for (ImageButton *b : {menu->ButtonNT, menu->ButtonTH, menu->ButtonTRO})
            QVERIFY(b->isEnabled());
        for (KspScreen *s : {screen(keuze), screen(invoer), screen(forms().FVin), screen(forms().FWin),
                             screen(forms().FVtfase), screen(forms().FWtfase), screen(forms().FVaft),
                             screen(forms().FWaft), screen(finish), screen(forms().PP)})
            QVERIFY2(!s->isVisible(), qPrintable(s->objectName()));
    }

private slots:
    // Set before each test so that the texts of numbers do not depend on the machine's own locale.
    void init() { QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands)); }
    void cleanup()
    {
        // The screens go first, while the install and the fakes they were started with still
        // exist.
        destroyAllScreens();
        install.reset();
        fakes.reset();
    }

    void theChoiceIsMadeBeforeTheEntryScreenShows_data()
    {
        // One column and two rows: the test below runs once for each subtest, with a fresh start()
        // each time.
        QTest::addColumn<bool>("fv");
        QTest::newRow("FONEEM VERWISSELING") << true;
        QTest::newRow("FONEEM WEGLATING") << false;
    }
    void theChoiceIsMadeBeforeTheEntryScreenShows()
    {
        QFETCH(bool, fv);
        start();
        admin().Testfase = Testfase::BothReported; // left by an earlier administration
        click(menu->ButtonNT);
        // Here the button is really clicked and its delay runs out by itself, so the check polls
        // for up to five seconds.
        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(keuze), 5000);
        QCOMPARE(keuze->ButtonFV->pictureName(), QStringLiteral("BtnFVoff.gif"));
        QCOMPARE(keuze->ButtonFW->pictureName(), QStringLiteral("BtnFWoff.gif"));
        QCOMPARE(keuze->Keuzetekst->accessibleName(), QStringLiteral("Welke test wilt u afnemen?"));
        QCOMPARE(keuze->ButtonExit->toolTip(), QStringLiteral("Ga terug"));
        // The start may have played sounds already, so only the increase by one is checked after
        // the click.
        const int clicks = FakeMediaPlayer::played().size();

        click(fv ? keuze->ButtonFV : keuze->ButtonFW);
        QCOMPARE(keuze->ChosenSubtest, fv ? 1 : 2);
        QCOMPARE(admin().Testfase, fv ? 1 : 2);
        QCOMPARE((fv ? keuze->ButtonFV : keuze->ButtonFW)->pictureName(),
                 fv ? QStringLiteral("BtnFVon.gif") : QStringLiteral("BtnFWon.gif"));
        // Both buttons are locked at once, so no second choice can be made while the first waits
        // for its delay; the choice screen is still on top.
        QVERIFY(!keuze->ButtonFV->isEnabled());
        QVERIFY(!keuze->ButtonFW->isEnabled());
        QCOMPARE(FakeMediaPlayer::played().size(), clicks + 1);
        QCOMPARE(top(), screen(keuze));

        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(invoer), 5000);
        // Covered, its showing goes on until the entry screen's has ended.
        QVERIFY(ScreenStack::instance().isModal(keuze));
        QCOMPARE(keuze->ButtonFV->pictureName(), QStringLiteral("BtnFVoff.gif"));
        QVERIFY(keuze->ButtonFV->isEnabled());
        // Going back from the entry screen ends two showings: its own and that of the choice
        // screen below it.
        invoer->PrevPage();
        settle();
        QVERIFY(!ScreenStack::instance().isModal(keuze));
        QCOMPARE(top(), screen(menu));
    }

    void goingBackFromTheChoiceSetsNothing()
    {
        start();
        // Values an untouched run would not have, so that any write on the way back would show.
        keuze->ChosenSubtest = 2;
        admin().Testfase = Testfase::FWDone;
        menu->KSPchoiceExecute();
        menu->LatencyStep();
        settle();
        QCOMPARE(menu->ButtonNT->pictureName(), QStringLiteral("BtnNTon.gif"));
        click(keuze->ButtonExit);
        settle(); // no latency
        QCOMPARE(keuze->ChosenSubtest, 2);
        QCOMPARE(admin().Testfase, Testfase::FWDone);
        QCOMPARE(keuze->ModalResultValue(), mrCancel);
        expectIdleMenu();

        // Back while a choice waits for its latency: the choice is dropped.
        click(menu->ButtonNT);
        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(keuze), 5000);
        click(keuze->ButtonFV);
        click(keuze->ButtonExit);
        settle();
        // A choice that was still pending would have this time to open the entry screen over the
        // menu.
        QTest::qWait(700);
        expectIdleMenu();
    }

    void phonemeExchangeAloneThenReportAndBackToTheMenu()
    {
        start();
        newAdministration(Subtest::FV);
        finishPhase(Subtest::FV);
        QCOMPARE(top(), screen(forms().FVaft));
        QCOMPARE(forms().FVaft->Label3->text(), QStringLiteral("Wilt u de deeltest 'FONEEMWEGLATING'"));
        QCOMPARE(forms().FVaft->Label4->text(), QStringLiteral("aansluitend afnemen?"));
        QVERIFY(!forms().FVaft->ButtonHM->isEnabled());
        QVERIFY(!forms().FVaft->ButtonTR->isEnabled());

        // The phase's save: both lines carry 3, only the FV line its score.
        const QStringList fv = fields("_FV.vda"), fw = fields("_FW.wda");
        // Index 13 is the fourteenth field, the test phase code, and 3 is phoneme exchange done.
        QCOMPARE(fv.value(13), QStringLiteral("3"));
        QCOMPARE(fw.value(13), QStringLiteral("3"));
        // Fourteen leading fields, two for each of the 12 items, and the score: 39. The other line
        // has no items yet and stops at 14.
        QCOMPARE(fv.size(), 14 + 24 + 1);
        QCOMPARE(fv.last(), Participant::scoreText(admin().FVss));
        // Guards the comparison above, which would also hold if both sides showed a score of zero.
        QVERIFY(admin().FVss > 0);
        QCOMPARE(fw.size(), 14);

        // "Nee" after phoneme exchange does not save again: the phase just did.
        removeResultFiles();
        click(forms().FVaft->BtnNo);
        settle();
        QCOMPARE(admin().Testfase, Testfase::FVDone);
        QCOMPARE(top(), screen(finish));
        QVERIFY(!forms().message->isVisible());
        QVERIFY(!QFile::exists(dataFile("_FV.vda")));
        QVERIFY(!forms().FVin->isVisible());
        QVERIFY(!forms().FVtfase->isVisible());
        QVERIFY(!menu->MP1()->isOpen());
        // The prompt stays underneath until the completion screen closes everything.
        QVERIFY(ScreenStack::instance().isModal(forms().FVaft));

        QCOMPARE(finish->Label1->text(), QStringLiteral("TESTFASE COMPLEET"));
        QCOMPARE(finish->Label2->text(),
                 QStringLiteral("Klik op 'TESTRAPPORT' voor een resultatenoverzicht."));
        QVERIFY(!finish->Label4->isVisible());
        // The way back to the menu stays shut until the report window has been opened and closed
        // again, as the steps below show.
        QVERIFY(!finish->ButtonHM->isEnabled());
        QVERIFY(!finish->ButtonExit->isVisible());
        QCOMPARE(finish->ButtonTR->pictureName(), QStringLiteral("BtnTRoff.gif"));

        click(finish->ButtonTR);
        settle();
        QCOMPARE(admin().Testfase, Testfase::FVDone); // one subtest: stays 3
        QCOMPARE(top(), screen(forms().PP));
        QCOMPARE(finish->Label1->text(), QStringLiteral("KLAAR!"));
        QCOMPARE(finish->Label2->text(), QStringLiteral("Kies 'TESTRAPPORT' om een rapport te printen."));
        // isVisibleTo() asks whether the label shows within its screen, so the answer holds even
        // if the screen itself is hidden under the report.
        QVERIFY(finish->Label4->isVisibleTo(finish));
        QVERIFY(!finish->ButtonHM->isEnabled());
        forms().PP->Close();
        settle();
        QCOMPARE(top(), screen(finish));
        QVERIFY(finish->ButtonHM->isEnabled());
        QVERIFY(finish->ButtonExit->isVisible());
        QCOMPARE(finish->ButtonExit->toolTip(), QStringLiteral("Programma sluiten"));

        // Leaving the program, cancelled: the screens it hid stay hidden.
        fakes->prompts.answers.enqueue(Answer::Cancel);
        // The prompt takes the answer queued just before, so the click does not wait for a user.
        click(finish->ButtonExit);
        settle();
        QCOMPARE(fakes->prompts.texts().last(),
                 QStringLiteral("Hiermee sluit u het KSP-afnameprogramma. Doorgaan?"));
        QCOMPARE(top(), screen(finish));
        QVERIFY(!invoer->isVisible());
        QVERIFY(!forms().FVaft->isVisible());

        // HOOFDMENU still closes them all, after its latency.
        click(finish->ButtonHM);
        // Pressed but not yet acted on: the picture has changed and the other button is locked,
        // while the completion screen stays until the delay is over.
        QCOMPARE(finish->ButtonHM->pictureName(), QStringLiteral("BtnHMon.gif"));
        QVERIFY(!finish->ButtonTR->isEnabled());
        QCOMPARE(top(), screen(finish));
        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(menu), 5000);
        expectIdleMenu();

        // The next administration starts from idle choice buttons.
        click(menu->ButtonNT);
        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(keuze), 5000);
        QCOMPARE(keuze->ButtonFV->pictureName(), QStringLiteral("BtnFVoff.gif"));
        QCOMPARE(keuze->ButtonFW->pictureName(), QStringLiteral("BtnFWoff.gif"));
        QVERIFY(keuze->ButtonFV->isEnabled() && keuze->ButtonFW->isEnabled());
    }

    void phonemeDeletionThenExchangeThenTheReportTwice()
    {
        start();
        // Collects the phase code after each step, so that one comparison near the end shows the
        // whole course.
        QList<int> codes;
        newAdministration(Subtest::FW);
        codes << admin().Testfase;
        finishPhase(Subtest::FW);
        codes << admin().Testfase;
        QCOMPARE(top(), screen(forms().FWaft));
        QCOMPARE(forms().FWaft->Label3->text(), QStringLiteral("Wilt u de deeltest 'FONEEMVERWISSELING'"));

        // Spoils the second subtest's state. "Ja" has to reset the two counters, to 12 items and
        // item 1; the two buttons are looked at only at the end, when the prompt closes.
        forms().FVtfase->ButtonItem->setEnabled(false);
        forms().FVin->Int1->setEnabled(false);
        forms().FVtfase->ItemCount = 0;
        admin().ItemNrFV = 5;
        click(forms().FWaft->Label1); // the caption "Ja" answers as the button does
        settle();
        codes << admin().Testfase;
        QCOMPARE(top(), screen(forms().FVin));
        QCOMPARE(forms().FVtfase->ItemCount, 12);
        QCOMPARE(admin().ItemNrFV, 1);
        QVERIFY(forms().FVtfase->OtherSubtestDone);
        QVERIFY(!forms().FWin->isVisible());
        QVERIFY(!forms().FWtfase->isVisible());
        QVERIFY(!menu->MP1()->isOpen());
        // The prompt's showing goes on underneath for the whole second subtest.
        QVERIFY(ScreenStack::instance().isModal(forms().FWaft));

        finishPhase(Subtest::FV);
        codes << admin().Testfase;
        QCOMPARE(top(), screen(finish));
        QCOMPARE(fields("_FV.vda").value(13), QStringLiteral("6"));
        // At 6 only the first subtest's line carries its score; 7 adds the other.
        QCOMPARE(fields("_FV.vda").size(), 14 + 24);
        // Phoneme deletion has 15 items of two fields, so 14 + 30 and the score make 45.
        QCOMPARE(fields("_FW.wda").size(), 14 + 30 + 1);
        QCOMPARE(fields("_FW.wda").last(), Participant::scoreText(admin().FWss));

        for (int report = 0; report < 2; ++report) {
            click(finish->ButtonTR);
            settle();
            codes << admin().Testfase;
            QCOMPARE(top(), screen(forms().PP));
            forms().PP->Close();
            settle();
            QVERIFY(finish->ButtonHM->isEnabled());
        }
        // Started with deletion 2, finished 4, "Ja" 6, exchange finished still 6, first report 7.
        // A second report leaves it at 7.
        QCOMPARE(codes, (QList<int>{2, 4, 6, 6, 7, 7}));

        finish->HMclick();
        finish->LatencyStep();
        settle();
        expectIdleMenu();
        // When the second subtest's showing ended, the prompt closed and readied the phase.
        QVERIFY(forms().FVtfase->ButtonItem->isEnabled());
        QVERIFY(forms().FVin->Int1->isEnabled());
    }

    void phonemeExchangeSecondAfterYes()
    {
        start();
        newAdministration(Subtest::FV);
        finishPhase(Subtest::FV);
        // The mirror image of the previous test: the same state is spoiled for phoneme deletion,
        // whose count must return to 15.
        forms().FWtfase->BtnA->setEnabled(false);
        forms().FWin->Int1->setEnabled(false);
        forms().FWtfase->ItemCount = 0;
        admin().ItemNrFW = 9;
        click(forms().FVaft->BtnYes);
        settle();
        QCOMPARE(admin().Testfase, Testfase::FWSecond);
        QCOMPARE(top(), screen(forms().FWin));
        QCOMPARE(forms().FWtfase->ItemCount, 15);
        QCOMPARE(admin().ItemNrFW, 1);
        QVERIFY(forms().FWtfase->OtherSubtestDone);
        QVERIFY(!forms().FVin->isVisible());
        QVERIFY(!forms().FVtfase->isVisible());

        // Interrupted on the instruction screen: it closes, the prompt with it,
        // and the entry screen is on top again.
        forms().FWin->Close();
        settle();
        QCOMPARE(top(), screen(invoer));
        QVERIFY(!ScreenStack::instance().isModal(forms().FVaft));
        QVERIFY(!forms().FVaft->isVisible());
        // Closing the prompt readies the phase again, also when the second subtest was broken off
        // before its first item.
        QVERIFY(forms().FWtfase->BtnA->isEnabled());
        QVERIFY(forms().FWin->Int1->isEnabled());
    }

    void noAfterPhonemeDeletionSavesAgainWithTheOverlay()
    {
        start();
        newAdministration(Subtest::FW);
        finishPhase(Subtest::FW);
        // Removes what finishPhase() saved, so that the files read below can only come from the
        // save made on "Nee".
        removeResultFiles();
        const int saveSounds = FakeMediaPlayer::played().filter(QStringLiteral("Save.wav")).size();
        click(forms().FWaft->Label2); // "Nee"
        settle();
        QCOMPARE(admin().Testfase, Testfase::FWDone);
        QCOMPARE(top(), screen(forms().message));
        QCOMPARE(fields("_FW.wda").value(13), QStringLiteral("4"));
        QCOMPARE(fields("_FW.wda").last(), Participant::scoreText(admin().FWss));
        QVERIFY(admin().FWss > 0);
        QCOMPARE(fields("_FV.vda").value(13), QStringLiteral("4"));
        // Both files are written again, but phoneme exchange was never taken, so its line keeps
        // the fourteen leading fields only.
        QCOMPARE(fields("_FV.vda").size(), 14);
        // The completion screen follows once the overlay has had its second.
        QVERIFY(!finish->isVisible());
        QCOMPARE(top(), screen(forms().message));
        QElapsedTimer overlay;
        overlay.start();
        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(finish), 5000);
        // The overlay was already up when the timer started, so a little under its full second is
        // accepted.
        QVERIFY(overlay.elapsed() >= 900);
        QCOMPARE(FakeMediaPlayer::played().filter(QStringLiteral("Save.wav")).size(), saveSounds + 1);
        QVERIFY(!forms().FWin->isVisible());
        QVERIFY(!forms().FWtfase->isVisible());
        QVERIFY(!menu->MP1()->isOpen());
        QVERIFY(!finish->ButtonHM->isEnabled());
    }

    void leavingTheProgramFromTheCompletionScreenEndsEveryShowing()
    {
        start();
        // Listens from the start, so that a signal sent too early would be counted as well.
        QSignalSpy ended(forms().Backblack, &TBackblack::programEnded);
        newAdministration(Subtest::FW);
        finishPhase(Subtest::FW);
        click(forms().FWaft->BtnYes);
        settle();
        forms().FVtfase->OtherSubtestDone = true;
        finishPhase(Subtest::FV);
        click(finish->ButtonTR);
        settle();
        forms().PP->Close();
        settle();
        fakes->prompts.answers.enqueue(Answer::Ok);
        click(finish->ButtonExit);
        settle();
        // The menu's showing is the one that remains; the signal may come later, so it is waited
        // for.
        QCOMPARE(ScreenStack::instance().modalScreens(), QList<KspScreen *>{menu});
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 5000);
    }

    void theReportWindowClosedAnyWayOpensTheWayBack()
    {
        start();
        newAdministration(Subtest::FV);
        // Planted instead of playing a first subtest: with this flag finishPhase() goes to the
        // completion screen, and with the code below the report moves the phase to BothReported.
        forms().FVtfase->OtherSubtestDone = true; // as after "Ja" or a resumed second subtest
        admin().Testfase = Testfase::FVSecond;
        finishPhase(Subtest::FV);
        QCOMPARE(top(), screen(finish));
        click(finish->ButtonTR);
        settle();
        QCOMPARE(admin().Testfase, Testfase::BothReported);
        // Ended with another result than cancel, by the program rather than the user.
        forms().PP->setModalResult(mrOk);
        settle();
        QCOMPARE(top(), screen(finish));
        // The buttons open because the window's showing has ended, whatever its result, so a user
        // is not stuck on this screen.
        QVERIFY(finish->ButtonHM->isEnabled());
        QVERIFY(finish->ButtonExit->isVisible());
        QVERIFY(finish->ButtonTR->isEnabled());
    }
};

// Makes the application object and runs each private slot as a test, with init() and cleanup()
// around it. The .moc file is included because the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_MAIN(TestFlow)
#include "tst_flow.moc"
