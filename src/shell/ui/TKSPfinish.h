#pragma once
// The completion screen: on to the report, or back to the main menu.
#include "shell/ui/KspScreen.h"

class TKSPfinish : public KspScreen
{
    Q_OBJECT
public:
    TKSPfinish();
};
