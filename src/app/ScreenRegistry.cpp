/*
 * Builds the screens in numbered steps, stores each in one shared registry and wires it to those
 * made earlier. Two adapter objects pass requests from lower-level code to other screens, looking
 * the target up in the registry at the moment of the call. The finish and closing handlers look up
 * just as late, so an early screen can lead to one built later. Adapter methods without a null
 * check need the creation steps of the screens they touch to be over. Teardown deletes every
 * screen and empties the registry.
 */
#include "app/ScreenRegistry.h"

#include "testphase/ui/FvInstructionScreen.h"
#include "testphase/ui/FvTestScreen.h"
#include "testphase/ui/FwInstructionScreen.h"
#include "testphase/ui/FwTestScreen.h"
#include "app/AboutBox.h"
#include "app/AfterFvPrompt.h"
#include "app/AfterFwPrompt.h"
#include "app/Backdrop.h"
#include "app/CompletionScreen.h"
#include "app/LoadingScreen.h"
#include "app/MainMenuScreen.h"
#include "app/SplashScreen.h"
#include "app/SubtestChoiceScreen.h"
#include "participant/ui/CorrectionScreen.h"
#include "participant/ui/EntryFlow.h"
#include "participant/ui/ParticipantEntryScreen.h"
#include "report/ui/ReportPreviewScreen.h"
#include "report/ui/StoredReportViewer.h"
#include "shell/MediaPlayer.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/ProgramFlow.h"
#include "shell/ui/SavedOverlay.h"
#include "shell/ui/ScreenStack.h"

namespace
{

using Participant::Subtest;

// The program as the screens below see it: the main menu behind them all.
class MainMenuFlow : public ProgramFlow
{
public:
    QString dataFolder() const override { return screens().mainMenu->dataFolder(); }
    void playClickSound() override { screens().mainMenu->playClickSound(); }
    void closeClickPlayer() override
    {
        // The menu's slot stays null until its constructor has returned, although this flow is
        // installed before that, and the menu may have no player.
        if (screens().mainMenu && screens().mainMenu->player())
            screens().mainMenu->player()->close();
    }
    void returnToMainMenu() override { screens().mainMenu->reset(); }
};

// The screens around the entry screen: the subtest choice before it, the
// instruction and test screens after it.
class SubtestFlow : public EntryFlow
{
public:
    Subtest chosenSubtest() const override
    {
        // Only the value 1 selects FV; every other value, including no choice at all, gives FW.
        return screens().subtestChoice->chosenSubtest() == 1 ? Subtest::FV : Subtest::FW;
    }
    bool resumeRequested() const override { return screens().mainMenu->resumeRequested(); }
    void hideSubtestChoice() override { screens().subtestChoice->hideScreen(); }
    void closeSubtestChoice() override
    {
        screens().subtestChoice->closeScreen();
        screens().subtestChoice->hideScreen();
    }

    void resetSubtestScreens() override
    {
        // The entry screen is made before the phoneme-exchange screens.
        ScreenRegistry &f = screens();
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

    void prepareSubtestScreens() override
    {
        // Unlike the reset above, this checks no pointer, so it may run only after step 12 has
        // made the last of these four screens.
        ScreenRegistry &f = screens();
        f.fwTest->setOtherSubtestDone(false);
        f.fwTest->readyToPlay();
        f.fwTest->setItemCount(15);
        f.fwInstruction->enableFirstStep();
        f.fvTest->setOtherSubtestDone(false);
        f.fvTest->readyToPlay();
        f.fvTest->setItemCount(12);
        f.fvInstruction->enableFirstStep();
    }

    void startSubtest(Subtest first) override
    {
        // Item state is cleared on both test screens, whichever subtest goes first, so the second
        // one also starts without leftovers.
        ScreenRegistry &f = screens();
        f.fvTest->clearItemState();
        f.fwTest->clearItemState();
        if (first == Subtest::FV)
            f.fvInstruction->showModal();
        else
            f.fwInstruction->showModal();
    }

    void prepareToContinue() override
    {
        // Readies both subtests because which one continues is only given to continueSubtest. That
        // method clears no item state itself, so this call has to come before it.
        ScreenRegistry &f = screens();
        f.fvInstruction->readyToContinue();
        f.fwInstruction->readyToContinue();
        f.fwTest->readyToPlay();
        f.fwTest->clearItemState();
        f.fvTest->readyToPlay();
        f.fvTest->clearItemState();
    }

    void continueSubtest(Subtest subtest, bool otherSubtestDone) override
    {
        ScreenRegistry &f = screens();
        if (subtest == Subtest::FV) {
            // Only the subtest being continued learns whether the other is done; the other test
            // screen keeps its earlier mark.
            f.fvTest->setOtherSubtestDone(otherSubtestDone);
            f.fvInstruction->showModal();
        } else {
            f.fwTest->setOtherSubtestDone(otherSubtestDone);
            f.fwInstruction->showModal();
        }
    }
};

// The screens get plain pointers to these two objects, so they have static lifetime and outlast
// every screen.
MainMenuFlow mainMenuFlow;
SubtestFlow subtestFlow;

// What finishing a subtest shows: the completion screen once both were
// given, otherwise the prompt that offers the other one.
void connectFinish(FvTestScreen *fvTest, FwTestScreen *fwTest)
{
    // A null argument is skipped, because the two test screens are made in different steps, 6 and
    // 11, and each is connected in its own step. The handlers capture nothing: completion does not
    // exist until step 13, so it is looked up when a subtest finishes.
    if (fvTest)
        fvTest->setOnFinished([](bool bothDone) {
            if (bothDone)
                screens().completion->showModal();
            else
                screens().afterFv->showModal();
        });
    if (fwTest)
        fwTest->setOnFinished([](bool bothDone) {
            if (bothDone)
                screens().completion->showModal();
            else
                screens().afterFw->showModal();
        });
}

} // namespace

ScreenRegistry &screens()
{
    // Made on the first call with every pointer null; later calls return the same object, so a
    // change through the reference is seen everywhere.
    static ScreenRegistry instance;
    return instance;
}

void createScreen(int number)
{
    // Run each number once and in ascending order: a repeat would overwrite the pointer to a live
    // screen, and a skipped step would hand null to later ones. Numbers outside 3 to 18 do
    // nothing.
    ScreenRegistry &f = screens();
    switch (number) {
    case 3:
        setProgramFlow(&mainMenuFlow);
        f.mainMenu = new MainMenuScreen;
        break;
    case 4:
        f.about = new AboutBox;
        break;
    case 5:
        f.fwInstruction = new FwInstructionScreen;
        break;
    case 6:
        f.fwTest = new FwTestScreen;
        // Test and instruction screen refer to each other, so the links are set once both exist.
        f.fwTest->setInstructionScreen(f.fwInstruction);
        f.fwInstruction->setTestScreen(f.fwTest);
        connectFinish(nullptr, f.fwTest);
        break;
    case 7:
        f.entry = new ParticipantEntryScreen;
        f.entry->setFlow(&subtestFlow);
        // The entry screen comes after both FW screens, so their link to it is made here and not
        // in their own steps.
        f.fwInstruction->setEntryScreen(f.entry);
        f.fwTest->setEntryScreen(f.entry);
        break;
    case 8:
        f.afterFw = new AfterFwPrompt;
        break;
    case 9:
        f.afterFv = new AfterFvPrompt;
        break;
    case 10:
        f.correction = new CorrectionScreen;
        break;
    case 11:
        f.fvTest = new FvTestScreen;
        f.fvTest->setEntryScreen(f.entry);
        connectFinish(f.fvTest, nullptr);
        break;
    case 12:
        f.fvInstruction = new FvInstructionScreen;
        f.fvInstruction->setEntryScreen(f.entry);
        f.fvInstruction->setTestScreen(f.fvTest);
        // For FV the test screen is made first, the reverse of FW, so this step completes the
        // links in both directions.
        f.fvTest->setInstructionScreen(f.fvInstruction);
        break;
    case 13:
        f.completion = new CompletionScreen;
        break;
    case 14:
        f.reportPreview = new ReportPreviewScreen;
        f.reportPreview->setEntryScreen(f.entry);
        f.reportPreview->setOnClosing([] { screens().completion->offerWayBack(); });
        break;
    case 15:
        f.reportViewer = new StoredReportViewer;
        f.reportViewer->setCorrectionScreen(f.correction);
        break;
    case 16:
        f.savedOverlay = new SavedOverlay;
        f.savedOverlay->setOnClosing([] { screens().entry->playSaveSound(); });
        f.entry->setSavedOverlay(f.savedOverlay);
        break;
    case 17:
        f.subtestChoice = new SubtestChoiceScreen;
        break;
    case 18:
        f.backdrop = new Backdrop;
        break;
    default:
        break;
    }
}

void createEarlyScreens()
{
    for (int n = 3; n <= 10; ++n)
        createScreen(n);
}

void createLateScreens()
{
    for (int n = 11; n <= 18; ++n)
        createScreen(n);
}

void createAllScreens()
{
    createEarlyScreens();
    createLateScreens();
}

void destroyAllScreens()
{
    ScreenRegistry &f = screens();
    ScreenStack::instance().reset();
    // Screens live on the backdrop: freeing it frees them; free the rest by hand.
    QList<QWidget *> all{f.mainMenu,   f.about,         f.fwInstruction, f.fwTest,       f.entry,
                         f.afterFw,    f.afterFv,       f.correction,    f.fvTest,       f.fvInstruction,
                         f.completion, f.reportPreview, f.reportViewer,  f.savedOverlay, f.subtestChoice};
    // A deleted child widget removes itself from its parent, so freeing the screens before the
    // backdrop causes no double delete. Slots that are still null are harmless to delete.
    for (QWidget *w : all)
        delete w;
    delete f.backdrop;
    delete f.loading;
    delete f.splash;
    ScreenStack::instance().setHost(nullptr);
    // Back to all null, so no dangling pointer stays in the registry and the screens can be
    // created anew.
    f = ScreenRegistry{};
}
