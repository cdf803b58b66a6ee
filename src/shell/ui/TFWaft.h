#pragma once
// The prompt after phoneme deletion: administer phoneme exchange right away?
#include "shell/ui/KspScreen.h"

class TFWaft : public KspScreen
{
    Q_OBJECT
public:
    TFWaft();
};
