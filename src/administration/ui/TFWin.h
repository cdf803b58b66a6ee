#pragma once
// The phoneme-deletion instruction screen.
#include "shell/ui/KspScreen.h"

class TFWin : public KspScreen
{
    Q_OBJECT
public:
    TFWin();
};
