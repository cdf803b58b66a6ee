#pragma once
// The program's flow: which screen follows which. It makes every screen once,
// in a fixed order, owns the administration in hand and the correction of a
// stored report, hands them to the screens that need them, and connects the
// screens' signals. Every screen change, and every change of the
// administration state that happens between screens, is decided in
// ScreenFlow.cpp; the screens themselves only say what the test leader did.
class SplashScreen;
class LoadingScreen;
class MainMenuScreen;
class AboutBox;
class FwInstructionScreen;
class FwTestScreen;
class ParticipantEntryScreen;
class AfterFwPrompt;
class AfterFvPrompt;
class CorrectionScreen;
class FvTestScreen;
class FvInstructionScreen;
class CompletionScreen;
class ReportPreviewScreen;
class StoredReportViewer;
class SavedOverlay;
class SubtestChoiceScreen;
class Backdrop;

namespace Participant
{
class AdministrationSession;
} // namespace Participant

// The program-wide reference to each screen. Every screen exists once, from
// its creation at start-up until the program ends.
struct ScreenRegistry {
    SplashScreen *splash = nullptr;
    LoadingScreen *loading = nullptr;
    MainMenuScreen *mainMenu = nullptr;
    AboutBox *about = nullptr;
    FwInstructionScreen *fwInstruction = nullptr;
    FwTestScreen *fwTest = nullptr;
    ParticipantEntryScreen *entry = nullptr;
    AfterFwPrompt *afterFw = nullptr;
    AfterFvPrompt *afterFv = nullptr;
    CorrectionScreen *correction = nullptr;
    FvTestScreen *fvTest = nullptr;
    FvInstructionScreen *fvInstruction = nullptr;
    CompletionScreen *completion = nullptr;
    ReportPreviewScreen *reportPreview = nullptr;
    StoredReportViewer *reportViewer = nullptr;
    SavedOverlay *savedOverlay = nullptr;
    SubtestChoiceScreen *subtestChoice = nullptr;
    Backdrop *backdrop = nullptr;
};

ScreenRegistry &screens();
// The administration in hand: made with the first screen, gone with the last.
Participant::AdministrationSession &currentAdministration();

// Creates screen number 3..18 of the start-up order and connects it with the
// screens made before it, which later creation steps rely on.
void createScreen(int number);
constexpr int FirstCreatedScreen = 3, LastCreatedScreen = 18;
// Creates screens 3 to 18 without splash, loader or pauses (tests, ksp-cli).
void createAllScreens();
// Frees every screen (the program owns them all) and lets go of the administration.
void destroyAllScreens();
