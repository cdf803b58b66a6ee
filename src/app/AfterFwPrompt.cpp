#include "app/AfterFwPrompt.h"

AfterFwPrompt::AfterFwPrompt()
    : FollowOnPrompt(QStringLiteral("afterFwPrompt"), QStringLiteral("FONEEMVERWISSELING"), 271, 452)
{
}
