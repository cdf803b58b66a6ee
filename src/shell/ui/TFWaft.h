#pragma once
// The prompt after phoneme deletion: administer phoneme exchange right away?
#include "shell/ui/FollowOnPrompt.h"

class TFWaft : public FollowOnPrompt
{
    Q_OBJECT
public:
    TFWaft();
    void YesClick() override;
    void NoClick() override;
};
