#pragma once
// The prompt after phoneme exchange: administer phoneme deletion right away?
#include "shell/ui/KspScreen.h"

class TFVaft : public KspScreen
{
    Q_OBJECT
public:
    TFVaft();
};
