#pragma once
// The report preview of a new administration.
#include "shell/ui/KspScreen.h"

class TPP : public KspScreen
{
    Q_OBJECT
public:
    TPP();
    void FormCreate() {}
};
