#pragma once
// The prompt after phoneme deletion: administer phoneme exchange right away?
#include "app/FollowOnPrompt.h"

class AfterFwPrompt : public FollowOnPrompt
{
    Q_OBJECT
public:
    AfterFwPrompt();
};
