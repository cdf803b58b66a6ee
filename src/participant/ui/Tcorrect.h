#pragma once
// The test data correction screen.
#include "shell/ui/KspScreen.h"

class Tcorrect : public KspScreen
{
    Q_OBJECT
public:
    Tcorrect();
};
