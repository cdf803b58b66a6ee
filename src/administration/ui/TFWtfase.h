#pragma once
// The phoneme-deletion test phase.
#include "shell/ui/KspScreen.h"

class ImageButton;

class TFWtfase : public KspScreen
{
    Q_OBJECT
public:
    TFWtfase();

    ImageButton *BtnA;

    // Set by the screens that prepare an administration (entry screen, follow-on
    // prompt, resume); the entry number itself lives in the administration (ItemNrFW).
    int ItemCount = 15;
    bool OtherSubtestDone = false;
    int ItemState = 0;
    // Prepares the phase for its next showing.
    void InitFase();
};
