#pragma once
// The phoneme-exchange instruction screen.
#include "shell/ui/KspScreen.h"

class TFVin : public KspScreen
{
    Q_OBJECT
public:
    TFVin();
};
