/*
 * Keeps the single table of screen pointers, fills it by number and empties it again. Creation
 * runs upward from 3 to 18, in one go or in two steps; the splash and loader entries are not
 * filled here. Tearing down resets the screen stack first, then frees the screens, the backdrop,
 * the loader and the splash, and leaves the table null so that it can be filled anew.
 */
#include "shell/ui/Forms.h"

#include "administration/ui/TFVin.h"
#include "administration/ui/TFVtfase.h"
#include "administration/ui/TFWin.h"
#include "administration/ui/TFWtfase.h"
#include "participant/ui/TKSPinvoer.h"
#include "participant/ui/Tcorrect.h"
#include "report/ui/TPP.h"
#include "report/ui/TTRO.h"
#include "shell/ui/ScreenStack.h"
#include "shell/ui/TAboutBox.h"
#include "shell/ui/TBackblack.h"
#include "shell/ui/TFVaft.h"
#include "shell/ui/TFWaft.h"
#include "shell/ui/TKSPMAINForm.h"
#include "shell/ui/TKSPfinish.h"
#include "shell/ui/TKSPkeuze.h"
#include "shell/ui/TKSPsplash.h"
#include "shell/ui/Tmessage.h"

KspForms &forms()
{
    static KspForms instance;
    return instance;
}

// An entry is set once its constructor has returned, so during creation in order a constructor
// finds its own entry and the later ones still null. Numbers outside 3 to 18 do nothing.
void createScreen(int number)
{
    KspForms &f = forms();
    switch (number) {
    case 3:
        f.KSPMAINForm = new TKSPMAINForm;
        break;
    case 4:
        f.AboutBox = new TAboutBox;
        break;
    case 5:
        f.FWin = new TFWin;
        break;
    case 6:
        f.FWtfase = new TFWtfase;
        break;
    case 7:
        f.KSPinvoer = new TKSPinvoer;
        break;
    case 8:
        f.FWaft = new TFWaft;
        break;
    case 9:
        f.FVaft = new TFVaft;
        break;
    case 10:
        f.correct = new Tcorrect;
        break;
    case 11:
        f.FVtfase = new TFVtfase;
        break;
    case 12:
        f.FVin = new TFVin;
        break;
    case 13:
        f.KSPfinish = new TKSPfinish;
        break;
    case 14:
        f.PP = new TPP;
        break;
    case 15:
        f.TRO = new TTRO;
        break;
    case 16:
        f.message = new Tmessage;
        break;
    case 17:
        f.KSPkeuze = new TKSPkeuze;
        break;
    case 18:
        f.Backblack = new TBackblack;
        break;
    default:
        break;
    }
}

void createScreens3to10()
{
    for (int n = 3; n <= 10; ++n)
        createScreen(n);
}

void createScreens11to18()
{
    for (int n = 11; n <= 18; ++n)
        createScreen(n);
}

void createAllScreens()
{
    createScreens3to10();
    createScreens11to18();
}

void destroyAllScreens()
{
    KspForms &f = forms();
    ScreenStack::instance().reset();
    // Screens live on the backdrop: freeing it frees them; free the rest by hand.
    QList<QWidget *> all{f.KSPMAINForm, f.AboutBox, f.FWin,     f.FWtfase, f.KSPinvoer, f.FWaft,
                         f.FVaft,       f.correct,  f.FVtfase,  f.FVin,    f.KSPfinish, f.PP,
                         f.TRO,         f.message,  f.KSPkeuze};
    // These go before the backdrop: a deleted child leaves its parent's list, so the backdrop does
    // not free it again. Deleting null does nothing, so a partly filled table can be torn down
    // too.
    for (QWidget *w : all)
        delete w;
    delete f.Backblack;
    delete f.Loader;
    delete f.KSPsplash;
    ScreenStack::instance().setHost(nullptr);
    f = KspForms{};
}
