#pragma once
// The program-wide reference to each screen. Every screen exists once, from
// start-up until the program ends; screens reach each other through here.
class TKSPsplash;
class TLoader;
class TKSPMAINForm;
class TAboutBox;
class TFWin;
class TFWtfase;
class TKSPinvoer;
class TFWaft;
class TFVaft;
class Tcorrect;
class TFVtfase;
class TFVin;
class TKSPfinish;
class TPP;
class TTRO;
class Tmessage;
class TKSPkeuze;
class TBackblack;

struct KspForms {
    TKSPsplash *KSPsplash = nullptr;
    TLoader *Loader = nullptr;
    TKSPMAINForm *KSPMAINForm = nullptr;
    TAboutBox *AboutBox = nullptr;
    TFWin *FWin = nullptr;
    TFWtfase *FWtfase = nullptr;
    TKSPinvoer *KSPinvoer = nullptr;
    TFWaft *FWaft = nullptr;
    TFVaft *FVaft = nullptr;
    Tcorrect *correct = nullptr;
    TFVtfase *FVtfase = nullptr;
    TFVin *FVin = nullptr;
    TKSPfinish *KSPfinish = nullptr;
    TPP *PP = nullptr;
    TTRO *TRO = nullptr;
    Tmessage *message = nullptr;
    TKSPkeuze *KSPkeuze = nullptr;
    TBackblack *Backblack = nullptr;
};

KspForms &forms();

// Creates screen number 3..18 of the start-up order; later creation handlers
// rely on the earlier screens, so they are created in that order.
void createScreen(int number);
constexpr int FirstCreatedScreen = 3, LastCreatedScreen = 18;
// Start-up's two creation steps (screens 3 to 10, then 11 to 18), in the
// fixed order later creation handlers rely on.
void createScreens3to10();
void createScreens11to18();
// Creates screens 3 to 18 without splash, loader or pauses (tests, ksp-cli).
void createAllScreens();
// Frees every screen (the application owns them all).
void destroyAllScreens();
