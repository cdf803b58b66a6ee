#pragma once
// The prompt after phoneme exchange: administer phoneme deletion right away?
#include "shell/ui/FollowOnPrompt.h"

class TFVaft : public FollowOnPrompt
{
    Q_OBJECT
public:
    TFVaft();
    void YesClick() override;
    void NoClick() override;
};
