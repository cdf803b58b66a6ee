#pragma once
// The prompt after phoneme exchange: administer phoneme deletion right away?
#include "app/FollowOnPrompt.h"

class AfterFvPrompt : public FollowOnPrompt
{
    Q_OBJECT
public:
    AfterFvPrompt();
};
