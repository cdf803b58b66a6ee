#pragma once
// The program-wide reference to each screen. Every screen exists once, from
// start-up until the program ends. The registry makes them in their fixed
// order, tells each the screens it works with, and stands in for the program
// (ProgramFlow) and for the screens around the entry screen (EntryFlow), so
// that no screen below this layer includes one above it.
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

// Creates screen number 3..18 of the start-up order; later creation handlers
// rely on the earlier screens, so they are created in that order.
void createScreen(int number);
constexpr int FirstCreatedScreen = 3, LastCreatedScreen = 18;
// Start-up's two creation steps (screens 3 to 10, then 11 to 18), in the
// fixed order later creation handlers rely on.
void createEarlyScreens();
void createLateScreens();
// Creates screens 3 to 18 without splash, loader or pauses (tests, ksp-cli).
void createAllScreens();
// Frees every screen (the application owns them all).
void destroyAllScreens();
