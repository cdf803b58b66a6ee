/*
 * Ends a test session: the report must be opened and closed once before the way back to the main
 * menu is enabled. InitFinish sets that starting state on each showing, AfdrukkenClick opens the
 * report, and its closing callback enables the home button and shows the exit button. HMclick does
 * not leave by itself; it starts a delay whose action, act, closes the other screens and hands
 * control to the main menu. The test phase lives in the administration held by KSPinvoer, so it is
 * changed here before act releases that.
 */
#include "shell/ui/TKSPfinish.h"

#include "administration/ui/TFVin.h"
#include "administration/ui/TFVtfase.h"
#include "administration/ui/TFWin.h"
#include "administration/ui/TFWtfase.h"
#include "participant/Testfase.h"
#include "participant/ui/TKSPinvoer.h"
#include "report/ui/TPP.h"
#include "shell/Latency.h"
#include "shell/ui/ErrorGuard.h"
#include "shell/ui/Forms.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/ScreenStyle.h"
#include "shell/ui/TAlphaShowHide.h"
#include "shell/ui/TFVaft.h"
#include "shell/ui/TFWaft.h"
#include "shell/ui/TKSPMAINForm.h"
#include "shell/ui/TKSPkeuze.h"

TKSPfinish::TKSPfinish() : KspScreen(QStringLiteral("KSPfinish"))
{
    fade()->DeltaAlpha = 250;
    fade()->MaxAlpha = 255;
    fade()->setActive(true);
    guarded([this] { loadBackground(QStringLiteral("bgFinish.jpg")); });

    Label1 = ScreenStyle::caption(this, QStringLiteral("Label1"), QStringLiteral("TESTFASE COMPLEET"),
                                  {88, 141, 603, 44}, 37, Qt::white, Qt::AlignCenter);
    Label2 = ScreenStyle::caption(this, QStringLiteral("Label2"), QString(), {24, 219, 744, 23}, 21,
                                  ScreenStyle::Yellow, Qt::AlignCenter);
    Label4 = ScreenStyle::caption(this, QStringLiteral("Label4"),
                                  QStringLiteral("of keer terug naar het hoofdmenu."), {88, 248, 603, 33}, 21,
                                  ScreenStyle::Yellow, Qt::AlignCenter);

    auto button = [this](const QString &name, QRect geometry, void (TKSPfinish::*handler)()) {
        auto *b = new ImageButton(this, name, geometry);
        connect(b, &ImageButton::clicked, this,
                [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
        return b;
    };
    ButtonHM = button(QStringLiteral("ButtonHM"), {134, 429, 209, 130}, &TKSPfinish::HMclick);
    ButtonTR = button(QStringLiteral("ButtonTR"), {452, 429, 209, 130}, &TKSPfinish::AfdrukkenClick);
    ButtonExit = button(QStringLiteral("ButtonExit"), {744, 14, 40, 40}, &TKSPfinish::Exitclick);
    ButtonExit->setToolTip(QStringLiteral("Programma sluiten"));
    guarded([this] { ButtonExit->loadPicture(QStringLiteral("BtnExit.gif")); });

    m_latency = new Latency(this);
    m_latency->setAction([this] { guarded([this] { act(); }); });
}

void TKSPfinish::FormShow()
{
    fade()->setActive(true);
    InitFinish();
}

// Puts back what an earlier pass changed: AfdrukkenClick shows Label4, its callback shows the exit
// button, and HMclick turns the report button off.
void TKSPfinish::InitFinish()
{
    ButtonHM->setEnabled(false);
    ButtonHM->loadPicture(QStringLiteral("BtnHMoff.gif"));
    ButtonTR->setEnabled(true);
    ButtonTR->loadPicture(QStringLiteral("BtnTRoff.gif"));
    ButtonExit->hide();
    Label1->setText(QStringLiteral("TESTFASE COMPLEET"));
    Label2->setText(QStringLiteral("Klik op 'TESTRAPPORT' voor een resultatenoverzicht."));
    Label4->hide();
}

void TKSPfinish::ShowReportOpened()
{
    ButtonTR->loadPicture(QStringLiteral("BtnTRoff.gif"));
    Label1->setText(QStringLiteral("KLAAR!"));
    Label2->setText(QStringLiteral("Kies 'TESTRAPPORT' om een rapport te printen."));
    Label4->show();
}

void TKSPfinish::AfdrukkenClick()
{
    KspForms &f = forms();
    f.KSPMAINForm->PlayClickSound();
    f.FVtfase->Hide();
    f.FWtfase->Hide();
    Participant::Administration &admin = f.KSPinvoer->admin();
    // The phase moves on before the window opens, so it no longer depends on how the report is
    // closed.
    admin.Testfase = Testfase::afterReportOpened(admin.Testfase);
    // Home is locked again for each opening, so a second look at the report must also be closed
    // before leaving.
    ButtonHM->setEnabled(false);
    ButtonTR->loadPicture(QStringLiteral("BtnTRon.gif"));
    ShowReportOpened();
    // However the report closes, the way back to the main menu opens.
    f.PP->ShowModal([this](ModalResult) {
        ButtonHM->setEnabled(true);
        ButtonExit->show();
    });
}

// LatencyAction must be 1 before the delay runs out, since act returns at once on any other value.
// The report button goes off so that no report can be opened from here while the return is
// pending; InitFinish turns it on again.
void TKSPfinish::HMclick()
{
    LatencyAction = 1;
    forms().KSPMAINForm->PlayClickSound();
    ButtonTR->setEnabled(false);
    ButtonHM->loadPicture(QStringLiteral("BtnHMon.gif"));
    forms().PP->FormCreate();
    m_latency->call();
}

void TKSPfinish::LatencyStep()
{
    m_latency->call();
}

void TKSPfinish::act()
{
    if (LatencyAction != 1)
        return;
    KspForms &f = forms();
    // Each screen gets its cancel result before Close, so the result is already set when the
    // closing code runs.
    for (KspScreen *screen : {static_cast<KspScreen *>(f.FVtfase), static_cast<KspScreen *>(f.FWtfase),
                              static_cast<KspScreen *>(f.FVin), static_cast<KspScreen *>(f.FWin)}) {
        screen->setModalResult(mrCancel);
        screen->Close();
    }
    for (KspScreen *prompt : {static_cast<KspScreen *>(f.FVaft), static_cast<KspScreen *>(f.FWaft)}) {
        prompt->setModalResult(mrCancel);
        prompt->Hide();
        prompt->Close();
    }
    f.KSPinvoer->setModalResult(mrCancel);
    f.KSPinvoer->Close();
    // Released only after the subtest, prompt and entry screens above have been closed, and before
    // the main menu is initialised.
    f.KSPinvoer->releaseAdministration();
    f.KSPMAINForm->KSPMainInitialize();
    // Every showing of the administration now ends, innermost first, and the
    // main menu is on top again.
    setModalResult(mrCancel);
    InitFinish();
    Close();
}

// Unlike act, this only hides the other screens, setting no modal result and releasing nothing,
// and leaves the exit itself to the main form.
void TKSPfinish::Exitclick()
{
    KspForms &f = forms();
    for (KspScreen *screen : {static_cast<KspScreen *>(f.FVaft), static_cast<KspScreen *>(f.FWaft),
                              static_cast<KspScreen *>(f.FVin), static_cast<KspScreen *>(f.FWin),
                              static_cast<KspScreen *>(f.KSPinvoer), static_cast<KspScreen *>(f.KSPkeuze)})
        screen->Hide();
    f.KSPMAINForm->Exit1Click();
}
