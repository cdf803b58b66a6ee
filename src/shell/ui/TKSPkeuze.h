#pragma once
// The subtest choice: which subtest is administered first.
#include "shell/ui/KspScreen.h"

class TKSPkeuze : public KspScreen
{
    Q_OBJECT
public:
    TKSPkeuze();
    int ChosenSubtest = 0;
};
