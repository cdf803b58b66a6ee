#pragma once
// The phoneme-exchange test phase.
#include "shell/ui/KspScreen.h"

class ImageButton;

class TFVtfase : public KspScreen
{
    Q_OBJECT
public:
    TFVtfase();

    ImageButton *ButtonItem;

    // Set by the screens that prepare an administration (entry screen, follow-on
    // prompt, resume); the item number itself lives in the administration (ItemNrFV).
    int ItemCount = 12;
    bool OtherSubtestDone = false;
    int ItemState = 0;
    // Prepares the phase for its next showing.
    void InitFase();
};
