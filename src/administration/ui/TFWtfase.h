#pragma once
// The phoneme-deletion test phase.
#include "shell/ui/KspScreen.h"

class TFWtfase : public KspScreen
{
    Q_OBJECT
public:
    TFWtfase();
};
