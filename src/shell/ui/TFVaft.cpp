/*
 * Moves the administration on from the FV subtest, either into FW or to the finish screen. Both
 * answers record the new phase in the administration shared through KSPinvoer, close the click
 * player and take the FV screens away before the next screen is shown.
 */
#include "shell/ui/TFVaft.h"

#include "administration/ui/TFVin.h"
#include "administration/ui/TFVtfase.h"
#include "administration/ui/TFWin.h"
#include "administration/ui/TFWtfase.h"
#include "participant/Testfase.h"
#include "participant/ui/TKSPinvoer.h"
#include "shell/MediaPlayer.h"
#include "shell/ui/Forms.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/TKSPMAINForm.h"
#include "shell/ui/TKSPfinish.h"

using Participant::Subtest;

TFVaft::TFVaft() : FollowOnPrompt(QStringLiteral("FVaft"), QStringLiteral("FONEEMWEGLATING"), 274, 456) {}

void TFVaft::YesClick()
{
    KspForms &f = forms();
    Participant::Administration &admin = f.KSPinvoer->admin();
    admin.Testfase = Testfase::afterFollowOn(Subtest::FV, true);
    f.KSPMAINForm->PlayClickSound();
    // FW starts from its first item, and its counters must be set before FWin is shown below.
    f.FWtfase->ItemCount = 15;
    admin.ItemNrFW = 1;
    f.FWtfase->OtherSubtestDone = true;
    if (MediaPlayer *mp1 = f.KSPMAINForm->MP1())
        mp1->close();
    // The prompt stays underneath for the whole second subtest; its showing
    // ends with the screens above it.
    setModalResult(mrCancel);
    f.FVin->Hide();
    f.FVin->Close();
    f.FVtfase->Hide();
    f.FVtfase->Close();
    // Runs when FWin's showing has ended: only then does the prompt go away, and the two FW
    // buttons are enabled for a next administration.
    f.FWin->ShowModal([this](ModalResult) {
        Hide();
        Close();
        forms().FWtfase->BtnA->setEnabled(true);
        forms().FWin->Int1->setEnabled(true);
    });
}

void TFVaft::NoClick()
{
    KspForms &f = forms();
    f.KSPMAINForm->PlayClickSound();
    // The test phase saved this state just before asking.
    f.KSPinvoer->admin().Testfase = Testfase::afterFollowOn(Subtest::FV, false);
    if (MediaPlayer *mp1 = f.KSPMAINForm->MP1())
        mp1->close();
    f.FVin->Hide();
    f.FVin->Close();
    f.FVtfase->Hide();
    // The finish screen is prepared before it is shown, and hidden first in case it is still up.
    f.KSPfinish->InitFinish();
    f.FVtfase->Close();
    f.KSPfinish->Hide();
    f.KSPfinish->ShowModal();
}
