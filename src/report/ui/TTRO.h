#pragma once
// The saved-report viewer.
#include "shell/ui/KspScreen.h"

class TTRO : public KspScreen
{
    Q_OBJECT
public:
    TTRO();
};
