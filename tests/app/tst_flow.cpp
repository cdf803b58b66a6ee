// A whole administration around the test phases: the subtest choice, the
// follow-on prompts, the completion screen with the report and the way back to
// the main menu. A finished test phase is played by doing what it does: its
// score rows, Testfase, the save and the prompt or completion screen.
#include "app/AfterFvPrompt.h"
#include "app/AfterFwPrompt.h"
#include "app/Backdrop.h"
#include "app/CompletionScreen.h"
#include "app/MainMenuScreen.h"
#include "app/ScreenFlow.h"
#include "app/SubtestChoiceScreen.h"
#include "participant/AdministrationState.h"
#include "participant/ResultLine.h"
#include "participant/ui/ParticipantEntryScreen.h"
#include "report/ui/ReportPreviewScreen.h"
#include "shell/Latency.h"
#include "shell/MediaPlayer.h"
#include "shell/TextFile.h"
#include "shell/ui/ClickLabel.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/SavedOverlay.h"
#include "shell/ui/ScreenStack.h"
#include "support/Fakes.h"
#include "support/RunningProgram.h"
#include "support/ScreenChildren.h"
#include "support/ScreenFixture.h"
#include "support/TempInstall.h"
#include "testphase/ui/FvInstructionScreen.h"
#include "testphase/ui/FvTestScreen.h"
#include "testphase/ui/FwInstructionScreen.h"
#include "testphase/ui/FwTestScreen.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using Participant::Subtest;

// Walks through complete administrations, from the main menu by way of the subtest choice to the
// completion screen and back. newAdministration goes as far as the instruction screen, finishPhase
// stands in for playing the test phase, and the tests check the screen on top, the state number
// and the saved lines after each step. Latencies are cut short by calling stepLatency, or waited
// out where the delay itself matters. settle() lets the screen stack finish its work before
// anything is checked.
class TestFlow : public QObject, ScreenFixture
{
    Q_OBJECT

    MainMenuScreen *menu = nullptr;
    // These shortcuts are filled by start(), as the screens exist only once the program has been
    // started. entry comes from the fixture and is filled there too.
    SubtestChoiceScreen *choice = nullptr;
    CompletionScreen *finish = nullptr;

    void start()
    {
        setUp();
        startOnMainMenu();
        menu = screens().mainMenu;
        entry = screens().entry;
        choice = screens().subtestChoice;
        finish = screens().completion;
    }

    // NIEUWE TESTAFNAME, the subtest, the particulars and start, each press
    // made twice so that it acts at once.
    void newAdministration(Subtest first)
    {
        menu->startNewAdministration();
        // The first call begins the latency and this one ends it, so no real time has to pass.
        menu->stepLatency();
        settle();
        QCOMPARE(top(), screen(choice));
        if (first == Subtest::FV)
            choice->chooseFv();
        else
            choice->chooseFw();
        choice->stepLatency();
        settle();
        QCOMPARE(top(), screen(entry));
        // The code typed here becomes the first part of the names of the result files, which
        // dataFile() relies on.
        QTest::keyClicks(childOf<QLineEdit>(entry, "codeEdit"), QStringLiteral("Jan"));
        click(childOf<QRadioButton>(entry, "boyButton"));
        QTest::keyClicks(childOf<QLineEdit>(entry, "birthDayEdit"), QStringLiteral("15"));
        QTest::keyClicks(childOf<QLineEdit>(entry, "birthMonthEdit"), QStringLiteral("03"));
        QTest::keyClicks(childOf<QLineEdit>(entry, "birthYearEdit"), QStringLiteral("2017"));
        entry->startTest();
        entry->stepLatency();
        settle();
        // The chosen subtest decides which instruction screen follows the entry screen.
        QCOMPARE(top(),
                 first == Subtest::FV ? screen(screens().fvInstruction) : screen(screens().fwInstruction));
    }

    // What a test phase does when its finish button is pressed.
    void finishPhase(Subtest subtest)
    {
        KspScreen *phase = subtest == Subtest::FV ? screen(screens().fvTest) : screen(screens().fwTest);
        // The phase is shown directly, without pressing continue on the instruction screen, so the
        // screen stack looks as it does at a real finish.
        phase->showModal();
        settle();
        // FV has 12 rows. FW has 15, of which 3 are examples.
        const int rows = subtest == Subtest::FV ? 12 : 15;
        auto &table = subtest == Subtest::FV ? admin().fvItemScores : admin().fwItemScores;
        // Each row gets the same time of 4.0 seconds, stored as tenths, and a correct answer.
        for (int i = 0; i < rows; ++i)
            table[i] = {QStringLiteral("40"), QStringLiteral("1")};
        (subtest == Subtest::FV ? admin().fvNextItem : admin().fwNextItem) = rows + 1;
        (subtest == Subtest::FV ? admin().fvLastItem : admin().fwLastItem) = QString::number(rows);
        // The new state depends on the old one. FW finished first goes from 2 to 4, while FV
        // finished second stays at 6. It is set before the save because the saved lines carry it.
        admin().state = Participant::stateAfterFinish(subtest, admin().state);
        QCOMPARE(entry->saveAdministration(), Participant::SaveOutcome::Saved);
        // The overlay's second call acts at once instead of after a second.
        screens().savedOverlay->latency()->call();
        settle();
        // The flag on the phase, not the state, decides where the finish leads: to the completion
        // screen after the second subtest, to a follow-on prompt after the first.
        const bool otherDone = subtest == Subtest::FV ? screens().fvTest->otherSubtestDone()
                                                      : screens().fwTest->otherSubtestDone();
        if (otherDone) {
            // Puts the completion screen back to its first form, as an earlier administration may
            // have left it in its final one.
            finish->resetCompletion();
            finish->showModal();
        } else if (subtest == Subtest::FV) {
            screens().afterFv->showModal();
        } else {
            screens().afterFw->showModal();
        }
        settle();
    }

    QString dataFile(const QString &suffix) const
    {
        return install->dataFolder() + QStringLiteral("/Data/Jan_05-03-2026") + suffix;
    }
    QStringList fields(const QString &suffix) const
    {
        // Splits the first line only. Without a line, value(0) gives an empty string and the
        // result is one empty field, so a size check fails instead of the access itself.
        return TextFile::readLines(dataFile(suffix)).value(0).split(u';');
    }
    // Takes away what the phase saved, so that a later save can be told from it: a file that
    // exists afterwards was written anew. Both files must be there.
    void removeResultFiles()
    {
        QVERIFY(QFile::remove(dataFile("_FV.vda")));
        QVERIFY(QFile::remove(dataFile("_FW.wda")));
    }
    // The state the program must be in after an administration, however it ended: the menu is the
    // one modal screen left, its three buttons are idle and enabled, and the other screens are
    // hidden.
    void expectIdleMenu()
    {
        QCOMPARE(top(), screen(menu));
        // Comparing the whole list also finds a showing that never ended while its screen was
        // already hidden, which top() would not tell.
        QCOMPARE(ScreenStack::instance().modalScreens(), QList<KspScreen *>{menu});
        QCOMPARE(childOf<ImageButton>(menu, "newButton")->look(), ButtonLook::NewAdministration);
        QCOMPARE(childOf<ImageButton>(menu, "resumeButton")->look(), ButtonLook::Resume);
        QCOMPARE(childOf<ImageButton>(menu, "storedReportButton")->look(), ButtonLook::StoredReport);
        for (ImageButton *b :
             {childOf<ImageButton>(menu, "newButton"), childOf<ImageButton>(menu, "resumeButton"),
              childOf<ImageButton>(menu, "storedReportButton")})
            QVERIFY(b->isEnabled());
        // On a failure the message names the screen that was still visible.
        for (KspScreen *s :
             {screen(choice), screen(entry), screen(screens().fvInstruction), screen(screens().fwInstruction),
              screen(screens().fvTest), screen(screens().fwTest), screen(screens().afterFv),
              screen(screens().afterFw), screen(finish), screen(screens().reportPreview)})
            QVERIFY2(!s->isVisible(), qPrintable(s->objectName()));
    }

private slots:
    // Sets the locale for the whole process before the screens are built, so numbers and dates do
    // not depend on the machine that runs the tests.
    void init() { QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands)); }
    void cleanup() { tearDown(); }

    // The rows carry the names of the subtests as the user reads them.
    void theChoiceIsMadeBeforeTheEntryScreenShows_data()
    {
        QTest::addColumn<bool>("fv");
        QTest::newRow("FONEEM VERWISSELING") << true;
        QTest::newRow("FONEEM WEGLATING") << false;
    }
    void theChoiceIsMadeBeforeTheEntryScreenShows()
    {
        QFETCH(bool, fv);
        start();
        // A state that neither choice produces, so the 1 or 2 checked later must have been set by
        // the press.
        admin().state = Participant::AdministrationState::BothReported; // left by an earlier administration
        // A plain click leaves the latency in place, which is why the next screen is awaited.
        click(childOf<ImageButton>(menu, "newButton"));
        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(choice), 5000);
        QCOMPARE(childOf<ImageButton>(choice, "fvButton")->look(), ButtonLook::PhonemeExchange);
        QCOMPARE(childOf<ImageButton>(choice, "fwButton")->look(), ButtonLook::PhonemeDeletion);
        QCOMPARE(childOf<QLabel>(choice, "question")->accessibleName(),
                 QStringLiteral("Welke test wilt u afnemen?"));
        QCOMPARE(childOf<ImageButton>(choice, "exitButton")->toolTip(), QStringLiteral("Ga terug"));
        // Taken before the press, so that exactly one new sound can be asked for below.
        const int clicks = FakeMediaPlayer::played().size();

        click(fv ? childOf<ImageButton>(choice, "fvButton") : childOf<ImageButton>(choice, "fwButton"));
        QCOMPARE(choice->chosenSubtest(), std::optional(fv ? Subtest::FV : Subtest::FW));
        // The state is set at the press, before the latency ends and the entry screen appears.
        QCOMPARE(Participant::stateNumber(admin().state), fv ? 1 : 2);
        QCOMPARE((fv ? childOf<ImageButton>(choice, "fvButton") : childOf<ImageButton>(choice, "fwButton"))
                     ->look(),
                 fv ? ButtonLook::PhonemeExchangePressed : ButtonLook::PhonemeDeletionPressed);
        // Both buttons are closed, so the other subtest cannot be chosen during the latency.
        QVERIFY(!childOf<ImageButton>(choice, "fvButton")->isEnabled());
        QVERIFY(!childOf<ImageButton>(choice, "fwButton")->isEnabled());
        QCOMPARE(FakeMediaPlayer::played().size(), clicks + 1);
        // The choice screen stays on top for now, with the pressed picture visible.
        QCOMPARE(top(), screen(choice));

        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(entry), 5000);
        // Covered, its showing goes on until the entry screen's has ended.
        QVERIFY(ScreenStack::instance().isModal(choice));
        // The button is idle again as soon as the screen is covered, so the next showing need not
        // reset it.
        QCOMPARE(childOf<ImageButton>(choice, "fvButton")->look(), ButtonLook::PhonemeExchange);
        QVERIFY(childOf<ImageButton>(choice, "fvButton")->isEnabled());
        // Leaving the entry screen ends the showing of the choice screen as well, and the menu is
        // left alone.
        entry->goBack();
        settle();
        QVERIFY(!ScreenStack::instance().isModal(choice));
        QCOMPARE(top(), screen(menu));
    }

    void goingBackFromTheChoiceSetsNothing()
    {
        start();
        // An earlier choice of phoneme deletion, left on the entry screen.
        menu->startNewAdministration();
        menu->stepLatency();
        settle();
        // Leaves FW as the remembered choice, which the exit button must not change later on.
        click(childOf<ImageButton>(choice, "fwButton"));
        choice->stepLatency();
        settle();
        QCOMPARE(top(), screen(entry));
        entry->goBack();
        settle();
        // Set after the first round, to a state that differs from what either choice would write.
        admin().state = Participant::AdministrationState::FwDone;
        menu->startNewAdministration();
        menu->stepLatency();
        settle();
        QCOMPARE(childOf<ImageButton>(menu, "newButton")->look(), ButtonLook::NewAdministrationPressed);
        click(childOf<ImageButton>(choice, "exitButton"));
        // The exit button acts without a latency, so settling is enough here.
        settle(); // no latency
        QCOMPARE(choice->chosenSubtest(), std::optional(Subtest::FW));
        QCOMPARE(admin().state, Participant::AdministrationState::FwDone);
        // Leaving without a choice is reported as a cancel, which keeps the entry screen from
        // opening.
        QCOMPARE(choice->modalResult(), ModalResult::Cancel);
        expectIdleMenu();

        // Back while a choice waits for its latency: the choice is dropped.
        click(childOf<ImageButton>(menu, "newButton"));
        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(choice), 5000);
        // The two clicks follow each other directly, so the exit comes while the choice is still
        // waiting.
        click(childOf<ImageButton>(choice, "fvButton"));
        click(childOf<ImageButton>(choice, "exitButton"));
        settle();
        // Gives a choice that was wrongly left pending the time to open the entry screen.
        QTest::qWait(700);
        expectIdleMenu();
    }

    void phonemeExchangeAloneThenReportAndBackToTheMenu()
    {
        start();
        newAdministration(Subtest::FV);
        finishPhase(Subtest::FV);
        QCOMPARE(top(), screen(screens().afterFv));
        QCOMPARE(childOf<QLabel>(screens().afterFv, "questionTop")->text(),
                 QStringLiteral("Wilt u de deeltest 'FONEEMWEGLATING'"));
        QCOMPARE(childOf<QLabel>(screens().afterFv, "questionBottom")->text(),
                 QStringLiteral("aansluitend afnemen?"));
        // The prompt has to be answered first; neither the main menu nor the report can be reached
        // from it yet.
        QVERIFY(!childOf<ImageButton>(screens().afterFv, "mainMenuButton")->isEnabled());
        QVERIFY(!childOf<ImageButton>(screens().afterFv, "reportButton")->isEnabled());

        // The phase's save: both lines carry 3, only the FV line its score.
        const QStringList fv = fields("_FV.vda"), fw = fields("_FW.wda");
        // Field 13 is the state, written to both files although only FV was taken.
        QCOMPARE(fv.value(13), QStringLiteral("3"));
        QCOMPARE(fw.value(13), QStringLiteral("3"));
        // 14 particulars, 12 items with a time and a score each, and the standard score: 39
        // fields.
        QCOMPARE(fv.size(), 14 + 24 + 1);
        QCOMPARE(fv.last(), Participant::scoreText(admin().FVss));
        // Keeps the comparison of the score from passing on an empty administration.
        QVERIFY(admin().FVss > 0);
        // A subtest that was not taken has its particulars only, without empty score fields.
        QCOMPARE(fw.size(), 14);

        // "Nee" after phoneme exchange does not save again: the phase just did.
        removeResultFiles();
        click(childOf<ImageButton>(screens().afterFv, "noButton"));
        settle();
        // Answering "Nee" leaves the state at one finished subtest.
        QCOMPARE(admin().state, Participant::AdministrationState::FvDone);
        QCOMPARE(top(), screen(finish));
        QVERIFY(!screens().savedOverlay->isVisible());
        // The file was removed just before the answer, so its absence shows that nothing was
        // written.
        QVERIFY(!QFile::exists(dataFile("_FV.vda")));
        QVERIFY(!screens().fvInstruction->isVisible());
        QVERIFY(!screens().fvTest->isVisible());
        QVERIFY(!menu->player()->isOpen());
        // The prompt stays underneath until the completion screen closes everything.
        QVERIFY(ScreenStack::instance().isModal(screens().afterFv));

        QCOMPARE(childOf<QLabel>(finish, "heading")->text(), QStringLiteral("TESTFASE COMPLEET"));
        QCOMPARE(childOf<QLabel>(finish, "hint")->text(),
                 QStringLiteral("Klik op 'TESTRAPPORT' voor een resultatenoverzicht."));
        // In its first form the completion screen offers the report only. The hint about the main
        // menu and the exit appear later.
        QVERIFY(!childOf<QLabel>(finish, "mainMenuHint")->isVisible());
        QVERIFY(!childOf<ImageButton>(finish, "mainMenuButton")->isEnabled());
        QVERIFY(!childOf<ImageButton>(finish, "exitButton")->isVisible());
        QCOMPARE(childOf<ImageButton>(finish, "reportButton")->look(), ButtonLook::Report);

        click(childOf<ImageButton>(finish, "reportButton"));
        settle();
        // The report moves the state to 7 only if both subtests were taken.
        QCOMPARE(admin().state, Participant::AdministrationState::FvDone); // one subtest: stays 3
        QCOMPARE(top(), screen(screens().reportPreview));
        QCOMPARE(childOf<QLabel>(finish, "heading")->text(), QStringLiteral("KLAAR!"));
        QCOMPARE(childOf<QLabel>(finish, "hint")->text(),
                 QStringLiteral("Kies 'TESTRAPPORT' om een rapport te printen."));
        // The report lies over the completion screen at this moment, so the label is asked whether
        // it would be visible inside it, not whether it is on the display.
        QVERIFY(childOf<QLabel>(finish, "mainMenuHint")->isVisibleTo(finish));
        // The text changes when the report opens, but the way back stays closed until the report
        // window has gone.
        QVERIFY(!childOf<ImageButton>(finish, "mainMenuButton")->isEnabled());
        screens().reportPreview->closeScreen();
        settle();
        QCOMPARE(top(), screen(finish));
        QVERIFY(childOf<ImageButton>(finish, "mainMenuButton")->isEnabled());
        QVERIFY(childOf<ImageButton>(finish, "exitButton")->isVisible());
        QCOMPARE(childOf<ImageButton>(finish, "exitButton")->toolTip(), QStringLiteral("Programma sluiten"));

        // Leaving the program, cancelled: the screens it hid stay hidden.
        fakes->prompts.answers.enqueue(Answer::Cancel);
        click(childOf<ImageButton>(finish, "exitButton"));
        settle();
        QCOMPARE(fakes->prompts.texts().last(),
                 QStringLiteral("Hiermee sluit u het KSP-afnameprogramma. Doorgaan?"));
        // A cancelled exit must leave the completion screen as it was, without bringing back the
        // screens it had hidden.
        QCOMPARE(top(), screen(finish));
        QVERIFY(!entry->isVisible());
        QVERIFY(!screens().afterFv->isVisible());

        // HOOFDMENU still closes them all, after its latency.
        click(childOf<ImageButton>(finish, "mainMenuButton"));
        QCOMPARE(childOf<ImageButton>(finish, "mainMenuButton")->look(), ButtonLook::MainMenuPressed);
        // The report button is closed too, so no report can open while the screens are about to
        // close.
        QVERIFY(!childOf<ImageButton>(finish, "reportButton")->isEnabled());
        QCOMPARE(top(), screen(finish));
        // The latency is waited out here, which shows that the button works on its own without
        // stepLatency.
        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(menu), 5000);
        expectIdleMenu();

        // The next administration starts from idle choice buttons.
        click(childOf<ImageButton>(menu, "newButton"));
        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(choice), 5000);
        QCOMPARE(childOf<ImageButton>(choice, "fvButton")->look(), ButtonLook::PhonemeExchange);
        QCOMPARE(childOf<ImageButton>(choice, "fwButton")->look(), ButtonLook::PhonemeDeletion);
        // The buttons must be usable again as well, not just look idle.
        QVERIFY(childOf<ImageButton>(choice, "fvButton")->isEnabled() &&
                childOf<ImageButton>(choice, "fwButton")->isEnabled());
    }

    void phonemeDeletionThenExchangeThenTheReportTwice()
    {
        start();
        // Collects the state number after each step, so the whole course is compared in one go at
        // the end.
        QList<int> codes;
        newAdministration(Subtest::FW);
        codes << Participant::stateNumber(admin().state);
        finishPhase(Subtest::FW);
        codes << Participant::stateNumber(admin().state);
        QCOMPARE(top(), screen(screens().afterFw));
        QCOMPARE(childOf<QLabel>(screens().afterFw, "questionTop")->text(),
                 QStringLiteral("Wilt u de deeltest 'FONEEMVERWISSELING'"));

        // The second subtest is put out of order on purpose: disabled buttons, no items and a
        // position in the middle. The answer "Ja" has to repair the count and the position at
        // once.
        childOf<ImageButton>(screens().fvTest, "itemButton")->setEnabled(false);
        childOf<ImageButton>(screens().fvInstruction, "speaker1")->setEnabled(false);
        screens().fvTest->setItemCount(0);
        admin().fvNextItem = 5;
        click(childOf<ClickLabel>(screens().afterFw,
                                  "yesCaption")); // the caption "Ja" answers as the button does
        settle();
        // The answer itself moves the state to 6, before the second subtest has begun.
        codes << Participant::stateNumber(admin().state);
        QCOMPARE(top(), screen(screens().fvInstruction));
        // The count is back at the 12 FV items and the position at the first.
        QCOMPARE(screens().fvTest->itemCount(), 12);
        QCOMPARE(admin().fvNextItem, 1);
        // This flag makes the finish of the second subtest lead to the completion screen instead
        // of another prompt.
        QVERIFY(screens().fvTest->otherSubtestDone());
        QVERIFY(!screens().fwInstruction->isVisible());
        QVERIFY(!screens().fwTest->isVisible());
        QVERIFY(!menu->player()->isOpen());
        // The prompt's showing goes on underneath for the whole second subtest.
        QVERIFY(ScreenStack::instance().isModal(screens().afterFw));

        // Finishes the second subtest. The state stays at 6, so this save is not yet the one that
        // carries both scores.
        finishPhase(Subtest::FV);
        codes << Participant::stateNumber(admin().state);
        QCOMPARE(top(), screen(finish));
        QCOMPARE(fields("_FV.vda").value(13), QStringLiteral("6"));
        // At 6 only the first subtest's line carries its score; 7 adds the other.
        QCOMPARE(fields("_FV.vda").size(), 14 + 24);
        // 14 particulars, 15 rows of two fields and the standard score: 45 fields.
        QCOMPARE(fields("_FW.wda").size(), 14 + 30 + 1);
        QCOMPARE(fields("_FW.wda").last(), Participant::scoreText(admin().FWss));

        // The first report moves the state from 6 to 7. The second must find 7 and leave it there.
        for (int report = 0; report < 2; ++report) {
            click(childOf<ImageButton>(finish, "reportButton"));
            settle();
            codes << Participant::stateNumber(admin().state);
            QCOMPARE(top(), screen(screens().reportPreview));
            screens().reportPreview->closeScreen();
            settle();
            QVERIFY(childOf<ImageButton>(finish, "mainMenuButton")->isEnabled());
        }
        // In order: FW chosen, FW finished, "Ja" answered, FV finished, first report, second
        // report.
        QCOMPARE(codes, (QList<int>{2, 4, 6, 6, 7, 7}));

        finish->goToMainMenu();
        // Ends the latency of the main menu button at once, as newAdministration does for its
        // presses.
        finish->stepLatency();
        settle();
        expectIdleMenu();
        // When the second subtest's showing ended, the prompt closed and readied the phase.
        QVERIFY(childOf<ImageButton>(screens().fvTest, "itemButton")->isEnabled());
        // The first speaker was disabled before the answer, so its being enabled shows that the
        // instruction screen was readied too.
        QVERIFY(childOf<ImageButton>(screens().fvInstruction, "speaker1")->isEnabled());
    }

    // The same course in the other order, FV first and FW second, but broken off on the second
    // instruction screen instead of finished.
    void phonemeExchangeSecondAfterYes()
    {
        start();
        newAdministration(Subtest::FV);
        finishPhase(Subtest::FV);
        // Disturbs the FW side beforehand, so that the checks see real resets and not values that
        // happened to be right.
        childOf<ImageButton>(screens().fwTest, "partAButton")->setEnabled(false);
        childOf<ImageButton>(screens().fwInstruction, "speaker1")->setEnabled(false);
        screens().fwTest->setItemCount(0);
        admin().fwNextItem = 9;
        click(childOf<ImageButton>(screens().afterFv, "yesButton"));
        settle();
        QCOMPARE(admin().state, Participant::AdministrationState::FwSecond);
        QCOMPARE(top(), screen(screens().fwInstruction));
        // FW counts its 3 examples as items, so 15 is the full number.
        QCOMPARE(screens().fwTest->itemCount(), 15);
        QCOMPARE(admin().fwNextItem, 1);
        QVERIFY(screens().fwTest->otherSubtestDone());
        QVERIFY(!screens().fvInstruction->isVisible());
        QVERIFY(!screens().fvTest->isVisible());

        // Interrupted on the instruction screen: it closes, the prompt with it,
        // and the entry screen is on top again.
        screens().fwInstruction->closeScreen();
        // Closing the instruction ends the prompt underneath as well, and settling lets both
        // endings run.
        settle();
        QCOMPARE(top(), screen(entry));
        QVERIFY(!ScreenStack::instance().isModal(screens().afterFv));
        QVERIFY(!screens().afterFv->isVisible());
        // The phase is readied when the prompt closes, also when the second subtest was not
        // finished.
        QVERIFY(childOf<ImageButton>(screens().fwTest, "partAButton")->isEnabled());
        QVERIFY(childOf<ImageButton>(screens().fwInstruction, "speaker1")->isEnabled());
    }

    // The counterpart of "Nee" after FV: here the answer writes the files once more and shows the
    // overlay before the completion screen.
    void noAfterPhonemeDeletionSavesAgainWithTheOverlay()
    {
        start();
        newAdministration(Subtest::FW);
        finishPhase(Subtest::FW);
        // The phase has just saved, so its files are removed. What is read further on must come
        // from the answer.
        removeResultFiles();
        // The phase's own save may already have sounded, so only the difference from this number
        // is checked.
        const int saveSounds = FakeMediaPlayer::played().filter(QStringLiteral("Save.wav")).size();
        click(childOf<ClickLabel>(screens().afterFw, "noCaption")); // "Nee"
        settle();
        QCOMPARE(admin().state, Participant::AdministrationState::FwDone);
        // The overlay comes before the completion screen, which is still hidden at this point.
        QCOMPARE(top(), screen(screens().savedOverlay));
        QCOMPARE(fields("_FW.wda").value(13), QStringLiteral("4"));
        QCOMPARE(fields("_FW.wda").last(), Participant::scoreText(admin().FWss));
        QVERIFY(admin().FWss > 0);
        // The FV file is written along with it and carries the same state, but has only the 14
        // particulars because FV was not taken.
        QCOMPARE(fields("_FV.vda").value(13), QStringLiteral("4"));
        QCOMPARE(fields("_FV.vda").size(), 14);
        // The completion screen follows once the overlay has had its second.
        QVERIFY(!finish->isVisible());
        QCOMPARE(top(), screen(screens().savedOverlay));
        // Started after the overlay is already up, so slightly less than its full second is left
        // to measure. The limit of 900 ms allows for that.
        QElapsedTimer overlay;
        overlay.start();
        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(finish), 5000);
        QVERIFY(overlay.elapsed() >= 900);
        // Exactly one more save sound, so the answer saved once and not twice.
        QCOMPARE(FakeMediaPlayer::played().filter(QStringLiteral("Save.wav")).size(), saveSounds + 1);
        QVERIFY(!screens().fwInstruction->isVisible());
        QVERIFY(!screens().fwTest->isVisible());
        QVERIFY(!menu->player()->isOpen());
        QVERIFY(!childOf<ImageButton>(finish, "mainMenuButton")->isEnabled());
    }

    void leavingTheProgramFromTheCompletionScreenEndsEveryShowing()
    {
        start();
        // The spy is connected before anything happens, so an end that came too early would be
        // counted as well.
        QSignalSpy ended(screens().backdrop, &Backdrop::programEnded);
        newAdministration(Subtest::FW);
        finishPhase(Subtest::FW);
        // Starting the second subtest from the prompt gives the deepest pile of open showings, all
        // of which have to end with the program.
        click(childOf<ImageButton>(screens().afterFw, "yesButton"));
        settle();
        screens().fvTest->setOtherSubtestDone(true);
        finishPhase(Subtest::FV);
        click(childOf<ImageButton>(finish, "reportButton"));
        settle();
        screens().reportPreview->closeScreen();
        settle();
        // Confirms the question that the exit button asks; it has to be queued first.
        fakes->prompts.answers.enqueue(Answer::Ok);
        click(childOf<ImageButton>(finish, "exitButton"));
        settle();
        // The other showings have ended and only the menu's is left.
        QCOMPARE(ScreenStack::instance().modalScreens(), QList<KspScreen *>{menu});
        // The program's end is announced later than the click, and exactly once.
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 5000);
    }

    void theReportWindowClosedAnyWayOpensTheWayBack()
    {
        start();
        newAdministration(Subtest::FV);
        screens().fvTest->setOtherSubtestDone(true); // as after "Ja" or a resumed second subtest
        // Set by hand to the state of a second subtest, so one finished phase is enough to reach
        // the completion screen.
        admin().state = Participant::AdministrationState::FvSecond;
        finishPhase(Subtest::FV);
        QCOMPARE(top(), screen(finish));
        click(childOf<ImageButton>(finish, "reportButton"));
        settle();
        // Both subtests count as taken, so opening the report already moves the state on, before
        // the window is closed.
        QCOMPARE(admin().state, Participant::AdministrationState::BothReported);
        // Ended with another result than cancel, by the program rather than the user.
        screens().reportPreview->setModalResult(ModalResult::Ok);
        settle();
        QCOMPARE(top(), screen(finish));
        // The way back must open whatever result the report window ended with; a check for cancel
        // alone would leave these buttons closed.
        QVERIFY(childOf<ImageButton>(finish, "mainMenuButton")->isEnabled());
        QVERIFY(childOf<ImageButton>(finish, "exitButton")->isVisible());
        // The report can be asked for again.
        QVERIFY(childOf<ImageButton>(finish, "reportButton")->isEnabled());
    }
};

// Provides main with an application object and runs the tests in the order of their declaration.
QTEST_MAIN(TestFlow)
#include "tst_flow.moc"
