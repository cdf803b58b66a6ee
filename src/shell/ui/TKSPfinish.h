#pragma once
// The completion screen: on to the report, or back to the main menu.
#include "shell/ui/KspScreen.h"

class ImageButton;

class TKSPfinish : public KspScreen
{
    Q_OBJECT
public:
    TKSPfinish();

    // The report window enables the home button and shows the close button
    // once the report has been stored.
    ImageButton *ButtonHM;
    ImageButton *ButtonExit;
};
