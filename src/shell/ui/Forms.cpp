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

void createScreens3to10()
{
    KspForms &f = forms();
    f.KSPMAINForm = new TKSPMAINForm;
    f.AboutBox = new TAboutBox;
    f.FWin = new TFWin;
    f.FWtfase = new TFWtfase;
    f.KSPinvoer = new TKSPinvoer;
    f.FWaft = new TFWaft;
    f.FVaft = new TFVaft;
    f.correct = new Tcorrect;
}

void createScreens11to18()
{
    KspForms &f = forms();
    f.FVtfase = new TFVtfase;
    f.FVin = new TFVin;
    f.KSPfinish = new TKSPfinish;
    f.PP = new TPP;
    f.TRO = new TTRO;
    f.message = new Tmessage;
    f.KSPkeuze = new TKSPkeuze;
    f.Backblack = new TBackblack;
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
    for (QWidget *w : all)
        delete w;
    delete f.Backblack;
    delete f.Loader;
    delete f.KSPsplash;
    ScreenStack::instance().setHost(nullptr);
    f = KspForms{};
}
