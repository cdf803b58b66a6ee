#pragma once
// The phoneme-deletion instruction screen.
#include "shell/ui/KspScreen.h"

class ImageButton;

class TFWin : public KspScreen
{
    Q_OBJECT
public:
    TFWin();

    ImageButton *ButtonOT, *ButtonIO, *Int1;

    // 1: a new administration (start pictures); 0: continuing after an interrupt (resume pictures).
    int FreshStart = 1;
    // Prepares the screen for a new administration.
    void InitIntro();
};
