#pragma once
// The phoneme-exchange test phase.
#include "shell/ui/KspScreen.h"

class TFVtfase : public KspScreen
{
    Q_OBJECT
public:
    TFVtfase();
};
