#pragma once
// The phoneme-exchange instruction screen.
#include "shell/ui/KspScreen.h"

class ImageButton;

class TFVin : public KspScreen
{
    Q_OBJECT
public:
    TFVin();

    ImageButton *ButtonOT, *ButtonIO, *Int1;

    // 1: a new administration (start pictures); 0: continuing after an interrupt (resume pictures).
    int FreshStart = 1;
    // Prepares the screen for a new administration.
    void InitIntro();
};
