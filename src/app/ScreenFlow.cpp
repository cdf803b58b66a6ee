/*
 * Creates the program's screens and decides what follows what by connecting their signals. One
 * ScreenFlow object, reached through flow(), holds the screen pointers, the administration session
 * and the correction data, and create() makes one numbered part at a time. An administration runs
 * from the main menu through subtest choice, entry, instruction and test phase to a save, then to
 * the follow-on prompt or the completion screen, and back to the menu. Signals named for a press
 * mostly prepare screens, while those named for a request show the next one. destroyAllScreens()
 * takes everything down again, the screens before the data they use.
 */
#include "app/ScreenFlow.h"

#include "app/AboutBox.h"
#include "app/AfterFvPrompt.h"
#include "app/AfterFwPrompt.h"
#include "app/Backdrop.h"
#include "app/CompletionScreen.h"
#include "app/LoadingScreen.h"
#include "app/MainMenuScreen.h"
#include "app/SplashScreen.h"
#include "app/SubtestChoiceScreen.h"
#include "participant/AdministrationSession.h"
#include "participant/AdministrationState.h"
#include "participant/Correction.h"
#include "participant/ui/CorrectionScreen.h"
#include "participant/ui/ParticipantEntryScreen.h"
#include "report/ui/ReportPreviewScreen.h"
#include "report/ui/StoredReportViewer.h"
#include "shell/MediaPlayer.h"
#include "shell/ui/ProgramServices.h"
#include "shell/ui/SavedOverlay.h"
#include "shell/ui/ScreenStack.h"
#include "testphase/ui/FvInstructionScreen.h"
#include "testphase/ui/FvTestScreen.h"
#include "testphase/ui/FwInstructionScreen.h"
#include "testphase/ui/FwTestScreen.h"

#include <QList>
#include <memory>

using Participant::AdministrationState;
using Participant::Subtest;

namespace
{

// The screens as one program: what they share (the main menu's click and
// folders), the data they work on, and what follows what.
class ScreenFlow : public ProgramServices
{
public:
    // Plain pointers, filled by create() and freed by destroyAllScreens(). The connected lambdas
    // read them when a signal arrives, so the menu, made as number 3, can refer to the entry
    // screen, made as number 7.
    ScreenRegistry screens;
    // Passed by reference to the entry, test and preview screens, so it has to exist before them
    // and outlive them.
    std::unique_ptr<Participant::AdministrationSession> session;
    std::unique_ptr<Participant::Correction> correction;
    // The subtest chosen first in the subtest choice; it stays for a resumption.
    Subtest chosenSubtest = Subtest::FV;

    // ProgramServices: the main menu behind every screen.
    QString dataFolder() const override { return screens.mainMenu->dataFolder(); }
    // Needs the main menu to exist, as dataFolder() does; closeClickPlayer() below can also be
    // called without a menu or a player.
    void playClickSound() override { screens.mainMenu->playClickSound(); }
    void closeClickPlayer() override
    {
        if (screens.mainMenu && screens.mainMenu->player())
            screens.mainMenu->player()->close();
    }

    Participant::Administration &administration() { return session->administration(); }

    void create(int number);

private:
    void connectMainMenu();
    void connectSubtestChoice();
    void connectEntry();
    void connectInstruction(InstructionScreen *instruction, Subtest subtest);
    void connectTestPhase(TestScreen *phase, Subtest subtest);
    void connectFollowOnPrompt(FollowOnPrompt *prompt, Subtest finished);
    void connectCompletion();
    void connectReports();

    // --- The road of one administration ---------------------------------

    // An empty administration: both subtests' screens as for a first showing.
    void resetSubtestScreens()
    {
        // The entry screen is created before the FV screens (7 against 11 and 12), so a cleared
        // signal raised in between would meet null pointers here; hence the check on each.
        ScreenRegistry &f = screens;
        if (f.fvInstruction)
            f.fvInstruction->resetInstruction();
        if (f.fwInstruction)
            f.fwInstruction->resetInstruction();
        if (f.fvTest) {
            f.fvTest->resetTestScreen();
            f.fvTest->clearItemState();
        }
        if (f.fwTest) {
            f.fwTest->resetTestScreen();
            f.fwTest->clearItemState();
        }
    }

    // START: both subtests start at their first item, neither given yet.
    void prepareSubtestScreens()
    {
        ScreenRegistry &f = screens;
        // Both subtests are readied whichever was chosen, because the other may follow in the same
        // administration. The item count of each comes from its number of score rows, and
        // startSecondSubtest() later turns the other-subtest flag to true for the one given
        // second.
        f.subtestChoice->hideScreen();
        f.fwTest->setOtherSubtestDone(false);
        f.fwTest->readyToPlay();
        f.fwTest->setItemCount(Participant::scoreRowCount(Subtest::FW));
        f.fwInstruction->enableFirstStep();
        f.fvTest->setOtherSubtestDone(false);
        f.fvTest->readyToPlay();
        f.fvTest->setItemCount(Participant::scoreRowCount(Subtest::FV));
        f.fvInstruction->enableFirstStep();
    }

    void startFirstSubtest()
    {
        ScreenRegistry &f = screens;
        // startPressed has already run prepareSubtestScreens() when this is reached; the item
        // state is cleared once more right before the first showing.
        f.fvTest->clearItemState();
        f.fwTest->clearItemState();
        // Only the instruction screen is shown here. The test screen comes when the instruction
        // screen emits testPhaseRequested.
        if (chosenSubtest == Subtest::FV)
            f.fvInstruction->showModal();
        else
            f.fwInstruction->showModal();
    }

    // Continuing an interrupted administration: both instruction and test
    // screens offer to continue where it stood.
    void prepareToContinue()
    {
        // Unlike prepareSubtestScreens(), this sets no item counts and no other-subtest flag;
        // continueSubtest() supplies the flag for the subtest that is taken up again.
        ScreenRegistry &f = screens;
        f.subtestChoice->hideScreen();
        f.fvInstruction->readyToContinue();
        f.fwInstruction->readyToContinue();
        f.fwTest->readyToPlay();
        f.fwTest->clearItemState();
        f.fvTest->readyToPlay();
        f.fvTest->clearItemState();
    }

    // The subtest comes from the entry screen's signal, not from chosenSubtest. The flag must
    // reach the test screen before the instruction screen is shown, since that screen leads on to
    // the test phase.
    void continueSubtest(Subtest subtest, bool otherSubtestDone)
    {
        ScreenRegistry &f = screens;
        if (subtest == Subtest::FV) {
            f.fvTest->setOtherSubtestDone(otherSubtestDone);
            f.fvInstruction->showModal();
        } else {
            f.fwTest->setOtherSubtestDone(otherSubtestDone);
            f.fwInstruction->showModal();
        }
    }

    // A finished subtest is saved; once its confirmation has gone, the
    // completion screen follows when both were given, else the prompt
    // offering the other one.
    void subtestFinished(Subtest subtest, bool bothDone)
    {
        ScreenRegistry &f = screens;
        // The entry screen's showing ends once the screens above it have
        // ended; after phoneme deletion it stays for the follow-on subtest.
        if (subtest == Subtest::FV)
            f.entry->closeScreen();
        // The next screen is chosen inside the callback, so it does not appear before the
        // confirmation has ended. The arguments are captured by value because the callback may run
        // after this method has returned. With bothDone false, FV leads to afterFv and FW to
        // afterFw.
        session->save([this, subtest, bothDone] {
            ScreenRegistry &f = screens;
            if (bothDone)
                f.completion->showModal();
            else if (subtest == Subtest::FV)
                f.afterFv->showModal();
            else
                f.afterFw->showModal();
        });
    }

    // "Ja" on the prompt after a first subtest: the other one follows, the
    // prompt staying underneath for its whole administration.
    void startSecondSubtest(Subtest finished)
    {
        ScreenRegistry &f = screens;
        Participant::Administration &admin = administration();
        // The state moves on first, derived from the finished subtest and the answer yes; the two
        // branches below then mirror each other for the two orders of subtests.
        admin.state = Participant::stateAfterFollowOn(finished, true);
        closeClickPlayer();
        if (finished == Subtest::FV) {
            // The second subtest is set to start at item 1 with its own item count and is told
            // that the other one is done, all before its instruction screen is shown.
            f.fwTest->setItemCount(Participant::scoreRowCount(Subtest::FW));
            admin.fwNextItem = 1;
            f.fwTest->setOtherSubtestDone(true);
            // The prompt gets its result now but is hidden and closed only in the callback below,
            // when the showing of the second instruction screen ends.
            f.afterFv->setModalResult(ModalResult::Cancel);
            // The instruction and test screens of the finished subtest are hidden and closed
            // before the second instruction screen is put up.
            f.fvInstruction->hideScreen();
            f.fvInstruction->closeScreen();
            f.fvTest->hideScreen();
            f.fvTest->closeScreen();
            // The callback runs when the second subtest's instruction showing ends. Besides
            // closing the prompt it readies the test screen and the first instruction step, so
            // that they can be used again.
            f.fwInstruction->showModal([this](ModalResult) {
                ScreenRegistry &f = screens;
                f.afterFv->hideScreen();
                f.afterFv->closeScreen();
                f.fwTest->readyToPlay();
                f.fwInstruction->enableFirstStep();
            });
        } else {
            // The same steps with the roles swapped: FW is finished and FV follows, starting at
            // item 1.
            f.fvTest->setItemCount(Participant::scoreRowCount(Subtest::FV));
            admin.fvNextItem = 1;
            f.fvTest->setOtherSubtestDone(true);
            f.afterFw->setModalResult(ModalResult::Cancel);
            f.fwInstruction->setModalResult(ModalResult::Cancel);
            f.fwInstruction->hideScreen();
            f.fwInstruction->closeScreen();
            f.fwTest->hideScreen();
            f.fwTest->closeScreen();
            // Counterpart of the callback above: it closes the FW prompt and readies the FV
            // screens.
            f.fvInstruction->showModal([this](ModalResult) {
                ScreenRegistry &f = screens;
                f.afterFw->hideScreen();
                f.afterFw->closeScreen();
                f.fvTest->readyToPlay();
                f.fvInstruction->enableFirstStep();
            });
        }
    }

    // "Nee": one subtest only; the completion screen follows.
    void endWithOneSubtest(Subtest finished)
    {
        // The test phase saved this state just before asking.
        administration().state = Participant::stateAfterFollowOn(finished, false);
        // After FV the completion screen comes straight away. After FW the state set above has to
        // be in place before save() is called, since the save is meant to carry it.
        if (finished == Subtest::FV) {
            showCompletion(finished);
            return;
        }
        // Saved again with the final code; the completion screen follows once
        // the confirmation has gone.
        session->save([this, finished] { showCompletion(finished); });
    }

    // Reached directly or from the save callback, always with the one subtest that was given. Only
    // that subtest's instruction and test screens are put away here.
    void showCompletion(Subtest finished)
    {
        ScreenRegistry &f = screens;
        // The casts give both branches of the conditional one type; the two screen classes share
        // only their base.
        InstructionScreen *instruction = finished == Subtest::FV
                                             ? static_cast<InstructionScreen *>(f.fvInstruction)
                                             : static_cast<InstructionScreen *>(f.fwInstruction);
        TestScreen *phase = finished == Subtest::FV ? static_cast<TestScreen *>(f.fvTest)
                                                    : static_cast<TestScreen *>(f.fwTest);
        closeClickPlayer();
        instruction->hideScreen();
        instruction->closeScreen();
        phase->hideScreen();
        // Reset before the screen is shown, so nothing from an earlier administration is left on
        // it.
        f.completion->resetCompletion();
        phase->closeScreen();
        f.completion->hideScreen();
        f.completion->showModal();
    }

    void openReport()
    {
        ScreenRegistry &f = screens;
        f.fvTest->hideScreen();
        f.fwTest->hideScreen();
        Participant::Administration &admin = administration();
        // The new state is computed from the present one, so what it becomes depends on how the
        // administration ended.
        admin.state = Participant::stateAfterReportOpened(admin.state);
        // However the report closes, the way back to the main menu opens.
        f.reportPreview->showModal([this](ModalResult) { screens.completion->offerWayBack(); });
    }

    // HOOFDMENU on the completion screen: every showing of the administration
    // ends, innermost first, and the main menu is on top again.
    void endAdministration()
    {
        ScreenRegistry &f = screens;
        // Test screens come first and the instruction screens after them, as the one was shown
        // from the other. Each gets its result before it is closed, whether or not it took part in
        // this administration.
        for (KspScreen *screen :
             {static_cast<KspScreen *>(f.fvTest), static_cast<KspScreen *>(f.fwTest),
              static_cast<KspScreen *>(f.fvInstruction), static_cast<KspScreen *>(f.fwInstruction)}) {
            screen->setModalResult(ModalResult::Cancel);
            screen->closeScreen();
        }
        // The prompts can still lie underneath, because startSecondSubtest() leaves them there for
        // the whole second subtest.
        for (KspScreen *prompt : {static_cast<KspScreen *>(f.afterFv), static_cast<KspScreen *>(f.afterFw)}) {
            prompt->setModalResult(ModalResult::Cancel);
            prompt->hideScreen();
            prompt->closeScreen();
        }
        // The entry screen lies below the instruction, test and prompt screens, so it ends after
        // them.
        f.entry->setModalResult(ModalResult::Cancel);
        f.entry->closeScreen();
        // The session is released only after these screens have been closed; the menu is then
        // reset for the next choice.
        session->release();
        f.mainMenu->reset();
    }

    // The program closes from wherever the leader is: every nested showing
    // ends, innermost first; the main menu ends after its goodbye.
    void endAllShowings()
    {
        // Works in three passes: the nine administration screens are hidden, the two report
        // screens are closed, and then the results are set. The main menu is left out because
        // quitWithGoodbye() ends it.
        ScreenRegistry &f = screens;
        const QList<KspScreen *> administration{f.afterFv,       f.afterFw,       f.fvInstruction,
                                                f.fwInstruction, f.fwTest,        f.fvTest,
                                                f.entry,         f.subtestChoice, f.completion};
        for (KspScreen *screen : administration)
            screen->hideScreen();
        f.reportPreview->closeScreen();
        f.reportViewer->closeScreen();
        for (KspScreen *screen :
             {static_cast<KspScreen *>(f.completion), static_cast<KspScreen *>(f.afterFv),
              static_cast<KspScreen *>(f.afterFw), static_cast<KspScreen *>(f.fvInstruction),
              static_cast<KspScreen *>(f.fwInstruction), static_cast<KspScreen *>(f.fvTest),
              static_cast<KspScreen *>(f.fwTest), static_cast<KspScreen *>(f.entry)})
            screen->setModalResult(ModalResult::Cancel);
        // The subtest choice comes last, as the other administration screens are shown above it,
        // and it gets Abort where the others get Cancel.
        f.subtestChoice->setModalResult(ModalResult::Abort);
    }
};

ScreenFlow &flow()
{
    // Built on the first call, not at program start. That is early enough, because the widgets are
    // made in create(), and a QWidget needs the QApplication to exist.
    static ScreenFlow instance;
    return instance;
}

void ScreenFlow::connectMainMenu()
{
    // The menu is both sender and context object in these connections, so they disappear when it
    // is deleted. The same pattern is used for the other screens below.
    MainMenuScreen *menu = screens.mainMenu;
    // Runs at the press, before the latency: the resume file is cleared and the entry screen
    // prepared, so both are done when newAdministrationRequested shows the subtest choice.
    QObject::connect(menu, &MainMenuScreen::newAdministrationPressed, menu, [this] {
        screens.entry->setResumeFile(QString());
        screens.entry->prepareNewAdministration();
    });
    QObject::connect(menu, &MainMenuScreen::newAdministrationRequested, menu,
                     [this] { screens.subtestChoice->showModal(); });
    // Prepares the entry screen before a file has been chosen. If the leader cancels the file
    // dialog, no resumeRequested follows and the menu resets itself.
    QObject::connect(menu, &MainMenuScreen::resumePressed, menu, [this] {
        screens.subtestChoice->hideScreen();
        screens.entry->prepareNewAdministration();
    });
    // The file has to be set before the entry screen is shown.
    QObject::connect(menu, &MainMenuScreen::resumeRequested, menu, [this](const QString &resumeFile) {
        screens.entry->setResumeFile(resumeFile);
        screens.entry->showModal();
    });
    QObject::connect(menu, &MainMenuScreen::storedReportRequested, menu, [this] {
        screens.reportViewer->showModal([this](ModalResult) { screens.mainMenu->storedReportClosed(); });
    });
    QObject::connect(menu, &MainMenuScreen::aboutRequested, menu, [this] { screens.about->showModal(); });
    QObject::connect(menu, &MainMenuScreen::quitConfirmed, menu, [this] { endAllShowings(); });
}

void ScreenFlow::connectSubtestChoice()
{
    SubtestChoiceScreen *choice = screens.subtestChoice;
    // The press fixes both chosenSubtest and the administration's state. The later subtestChosen
    // signal therefore ignores its argument and only shows the entry screen.
    QObject::connect(choice, &SubtestChoiceScreen::subtestPressed, choice, [this](Subtest subtest) {
        chosenSubtest = subtest;
        administration().state = Participant::stateAfterChoice(subtest);
    });
    QObject::connect(choice, &SubtestChoiceScreen::subtestChosen, choice,
                     [this](Subtest) { screens.entry->showModal(); });
    QObject::connect(choice, &SubtestChoiceScreen::left, choice, [this] { screens.mainMenu->reset(); });
}

void ScreenFlow::connectEntry()
{
    ParticipantEntryScreen *entry = screens.entry;
    QObject::connect(entry, &ParticipantEntryScreen::cleared, entry, [this] { resetSubtestScreens(); });
    // startPressed prepares and startRequested shows; continuePressed and continueRequested divide
    // the work the same way for an interrupted administration.
    QObject::connect(entry, &ParticipantEntryScreen::startPressed, entry,
                     [this] { prepareSubtestScreens(); });
    QObject::connect(entry, &ParticipantEntryScreen::startRequested, entry, [this] { startFirstSubtest(); });
    QObject::connect(entry, &ParticipantEntryScreen::continuePressed, entry, [this] { prepareToContinue(); });
    QObject::connect(
        entry, &ParticipantEntryScreen::continueRequested, entry,
        [this](Subtest subtest, bool otherSubtestDone) { continueSubtest(subtest, otherSubtestDone); });
    // Leaving the entry screen also ends the subtest choice, which may lie beneath it, so the
    // leader is back at the main menu.
    QObject::connect(entry, &ParticipantEntryScreen::left, entry, [this] {
        screens.mainMenu->reset();
        screens.subtestChoice->closeScreen();
        screens.subtestChoice->hideScreen();
    });
}

// Called once for each subtest. The subtest is captured by value, so each instruction screen leads
// to its own test screen.
void ScreenFlow::connectInstruction(InstructionScreen *instruction, Subtest subtest)
{
    // An interruption here makes the entry screen offer to continue and readies the menu.
    QObject::connect(instruction, &InstructionScreen::interrupted, instruction, [this] {
        screens.entry->offerToContinue(true);
        screens.mainMenu->reset();
    });
    QObject::connect(instruction, &InstructionScreen::testPhaseRequested, instruction, [this, subtest] {
        if (subtest == Subtest::FV)
            screens.fvTest->showModal();
        else
            screens.fwTest->showModal();
    });
    // The phoneme-exchange phase shows its interrupt button ready again; the
    // phoneme-deletion phase readies its own as it leaves.
    if (subtest == Subtest::FV)
        QObject::connect(instruction, &InstructionScreen::continuePressed, instruction,
                         [this] { screens.fvTest->readyInterruptButton(); });
}

void ScreenFlow::connectTestPhase(TestScreen *phase, Subtest subtest)
{
    // The click for a score is asked from the entry screen here, not through ScreenFlow's own
    // playClickSound().
    QObject::connect(phase, &TestScreen::scoreClicked, phase, [this] { screens.entry->playClickSound(); });
    QObject::connect(phase, &TestScreen::interrupted, phase, [this, subtest] {
        // Only the phoneme-deletion instruction screen shows its interrupt
        // button ready again.
        if (subtest == Subtest::FV)
            screens.fvInstruction->offerToContinue(false);
        else
            screens.fwInstruction->offerToContinue(true);
        screens.entry->offerToContinue(false);
    });
    // Whether both subtests are done is reported by the test screen and decides, in
    // subtestFinished(), between the completion screen and a prompt.
    QObject::connect(phase, &TestScreen::finished, phase,
                     [this, subtest](bool bothDone) { subtestFinished(subtest, bothDone); });
}

void ScreenFlow::connectFollowOnPrompt(FollowOnPrompt *prompt, Subtest finished)
{
    // finished is the subtest just given, not the one on offer: the prompt after FV passes FV, and
    // a yes then starts FW.
    QObject::connect(prompt, &FollowOnPrompt::answered, prompt, [this, finished](bool another) {
        if (another)
            startSecondSubtest(finished);
        else
            endWithOneSubtest(finished);
    });
}

void ScreenFlow::connectCompletion()
{
    CompletionScreen *completion = screens.completion;
    QObject::connect(completion, &CompletionScreen::reportRequested, completion, [this] { openReport(); });
    // The press readies the report preview window; the administration itself ends only at
    // mainMenuRequested.
    QObject::connect(completion, &CompletionScreen::mainMenuPressed, completion,
                     [this] { screens.reportPreview->prepareWindow(); });
    QObject::connect(completion, &CompletionScreen::mainMenuRequested, completion,
                     [this] { endAdministration(); });
    // The six screens are hidden before the question is asked. The completion screen is not among
    // them, because the leader can still refuse to quit.
    QObject::connect(completion, &CompletionScreen::quitPressed, completion, [this] {
        ScreenRegistry &f = screens;
        for (KspScreen *screen :
             {static_cast<KspScreen *>(f.afterFv), static_cast<KspScreen *>(f.afterFw),
              static_cast<KspScreen *>(f.fvInstruction), static_cast<KspScreen *>(f.fwInstruction),
              static_cast<KspScreen *>(f.entry), static_cast<KspScreen *>(f.subtestChoice)})
            screen->hideScreen();
        f.mainMenu->askAndQuit();
    });
}

void ScreenFlow::connectReports()
{
    // Uses the correction, preview and viewer screens, numbers 10, 14 and 15, so it is called when
    // the last of them has been made.
    ReportPreviewScreen *preview = screens.reportPreview;
    QObject::connect(preview, &ReportPreviewScreen::closing, preview,
                     [this] { screens.completion->offerWayBack(); });

    StoredReportViewer *viewer = screens.reportViewer;
    QObject::connect(viewer, &StoredReportViewer::correctionRequested, viewer,
                     [this](const QString &reportName) {
                         // The report name must be set before the correction screen is shown. When
                         // that showing ends, however it ends, the button is reset and the viewer
                         // is told.
                         CorrectionScreen *correctionScreen = screens.correction;
                         correctionScreen->setReportName(reportName);
                         correctionScreen->showModal([this](ModalResult) {
                             screens.correction->resetCorrectionButton();
                             screens.reportViewer->correctionClosed();
                         });
                     });
    QObject::connect(viewer, &StoredReportViewer::left, viewer, [this] { screens.mainMenu->reset(); });
    // Confirming and closing are separate: confirmed updates the viewer, while the callback above
    // also runs when the correction was given up.
    QObject::connect(screens.correction, &CorrectionScreen::confirmed, viewer,
                     [this] { screens.reportViewer->showCorrection(); });
}

// The numbers have to be taken in ascending order. Number 3 makes the session and the correction
// data that later screens receive by reference, and some connections need screens with lower
// numbers.
void ScreenFlow::create(int number)
{
    ScreenRegistry &f = screens;
    switch (number) {
    case 3:
        setProgramServices(this);
        // The session gets a function instead of a folder: the main menu does not exist yet at
        // this line, and its data folder is read again at each reset.
        session = std::make_unique<Participant::AdministrationSession>([this] { return dataFolder(); });
        correction = std::make_unique<Participant::Correction>();
        f.mainMenu = new MainMenuScreen;
        connectMainMenu();
        break;
    case 4:
        f.about = new AboutBox;
        break;
    case 5:
        f.fwInstruction = new FwInstructionScreen;
        connectInstruction(f.fwInstruction, Subtest::FW);
        break;
    case 6:
        f.fwTest = new FwTestScreen(*session);
        connectTestPhase(f.fwTest, Subtest::FW);
        break;
    case 7:
        f.entry = new ParticipantEntryScreen(*session);
        connectEntry();
        break;
    case 8:
        f.afterFw = new AfterFwPrompt;
        connectFollowOnPrompt(f.afterFw, Subtest::FW);
        break;
    case 9:
        f.afterFv = new AfterFvPrompt;
        connectFollowOnPrompt(f.afterFv, Subtest::FV);
        break;
    // Makes the screen without connecting it; connectReports() does that once the viewer exists.
    // The same holds for the preview, number 14.
    case 10:
        f.correction = new CorrectionScreen(*correction);
        break;
    case 11:
        f.fvTest = new FvTestScreen(*session);
        connectTestPhase(f.fvTest, Subtest::FV);
        break;
    case 12:
        f.fvInstruction = new FvInstructionScreen;
        connectInstruction(f.fvInstruction, Subtest::FV);
        break;
    case 13:
        f.completion = new CompletionScreen;
        connectCompletion();
        break;
    case 14:
        f.reportPreview = new ReportPreviewScreen(*session);
        break;
    case 15:
        f.reportViewer = new StoredReportViewer(*correction);
        connectReports();
        break;
    case 16:
        f.savedOverlay = new SavedOverlay;
        QObject::connect(f.savedOverlay, &SavedOverlay::closing, f.savedOverlay,
                         [this] { screens.entry->playSaveSound(); });
        // "DATA OPGESLAGEN" over whatever screen saved, once the data are on disk.
        session->setConfirmation([this](std::function<void()> done) {
            // done is what save() was waiting for. It runs when the overlay's showing ends, so the
            // next screen comes after the confirmation and not on top of it.
            screens.savedOverlay->showModal([done](ModalResult) { done(); });
        });
        break;
    case 17:
        f.subtestChoice = new SubtestChoiceScreen;
        connectSubtestChoice();
        break;
    case 18:
        f.backdrop = new Backdrop;
        // The whole run happens inside the main menu's showing.
        QObject::connect(f.backdrop, &Backdrop::firstActivated, f.backdrop, [this] {
            // When the main menu's showing ends, after the farewell, this callback hides the menu
            // and ends the program.
            screens.mainMenu->showModal([this](ModalResult) {
                screens.mainMenu->hideScreen();
                screens.backdrop->endProgram();
            });
        });
        break;
    // A number without a screen is ignored.
    default:
        break;
    }
}

} // namespace

// Gives the live registry, not a copy. A pointer in it is null until create() has made that
// screen, and again after destroyAllScreens().
ScreenRegistry &screens()
{
    return flow().screens;
}

// Valid only between createScreen(3) and destroyAllScreens(); outside that span there is no
// session to refer to.
Participant::AdministrationSession &currentAdministration()
{
    return *flow().session;
}

void createScreen(int number)
{
    flow().create(number);
}

void createAllScreens()
{
    // Counts upwards because create() depends on that order.
    for (int n = FirstCreatedScreen; n <= LastCreatedScreen; ++n)
        createScreen(n);
}

void destroyAllScreens()
{
    ScreenRegistry &f = screens();
    // The stack is reset while the screens still exist, before any of them is deleted.
    ScreenStack::instance().reset();
    // Screens live on the backdrop: freeing it frees them; free the rest by hand.
    QList<QWidget *> all{f.mainMenu,   f.about,         f.fwInstruction, f.fwTest,       f.entry,
                         f.afterFv,    f.afterFw,       f.correction,    f.fvTest,       f.fvInstruction,
                         f.completion, f.reportPreview, f.reportViewer,  f.savedOverlay, f.subtestChoice};
    // Deleting a null pointer does nothing, so this also works when only some screens were made. A
    // deleted child leaves its parent's list, so freeing the backdrop afterwards does not free it
    // twice.
    for (QWidget *w : all)
        delete w;
    delete f.backdrop;
    delete f.loading;
    delete f.splash;
    ScreenStack::instance().setHost(nullptr);
    // Sets the pointers to null, so the registry no longer refers to freed screens and create()
    // can fill it again.
    f = ScreenRegistry{};
    // The screens that used them are gone; the lock goes with the session.
    flow().session.reset();
    // Released after the screens because the correction screen and the stored-report viewer were
    // given references to it.
    flow().correction.reset();
}
