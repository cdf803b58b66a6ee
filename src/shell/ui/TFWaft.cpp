/*
 * Moves the administration on from the FW subtest, either into FV or to the finish screen. Yes
 * prepares the FV counters and shows FVin on top of this prompt; No saves the administration first
 * and leaves the rest to a continuation.
 */
#include "shell/ui/TFWaft.h"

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

TFWaft::TFWaft() : FollowOnPrompt(QStringLiteral("FWaft"), QStringLiteral("FONEEMVERWISSELING"), 271, 452) {}

void TFWaft::YesClick()
{
    KspForms &f = forms();
    Participant::Administration &admin = f.KSPinvoer->admin();
    f.KSPMAINForm->PlayClickSound();
    admin.Testfase = Testfase::afterFollowOn(Subtest::FW, true);
    // FV starts from item 1 of 12; set before FVin is shown.
    f.FVtfase->ItemCount = 12;
    admin.ItemNrFV = 1;
    f.FVtfase->OtherSubtestDone = true;
    if (MediaPlayer *mp1 = f.KSPMAINForm->MP1())
        mp1->close();
    setModalResult(mrCancel);
    // FWin gets a result as well as the prompt, so both showings can end once the screens above
    // them have gone.
    f.FWin->setModalResult(mrCancel);
    f.FWin->Hide();
    f.FWin->Close();
    f.FWtfase->Hide();
    f.FWtfase->Close();
    // The prompt is put away only when FVin's showing has ended; the two FV buttons are then
    // enabled again.
    f.FVin->ShowModal([this](ModalResult) {
        Hide();
        Close();
        forms().FVtfase->ButtonItem->setEnabled(true);
        forms().FVin->Int1->setEnabled(true);
    });
}

void TFWaft::NoClick()
{
    KspForms &f = forms();
    f.KSPMAINForm->PlayClickSound();
    // Must precede the save below, which writes this phase.
    f.KSPinvoer->admin().Testfase = Testfase::afterFollowOn(Subtest::FW, false);
    // Saved again with the final code; the completion screen follows once the
    // overlay has gone, as it did when the overlay was a nested modal showing.
    f.KSPinvoer->Opslaan1Click([] {
        // Runs after NoClick has returned, so the forms are fetched anew instead of captured.
        KspForms &f = forms();
        if (MediaPlayer *mp1 = f.KSPMAINForm->MP1())
            mp1->close();
        f.FWin->Hide();
        f.FWin->Close();
        f.FWtfase->Hide();
        f.KSPfinish->InitFinish();
        f.FWtfase->Close();
        f.KSPfinish->Hide();
        f.KSPfinish->ShowModal();
    });
}
