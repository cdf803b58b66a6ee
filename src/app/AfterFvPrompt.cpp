#include "app/AfterFvPrompt.h"

AfterFvPrompt::AfterFvPrompt()
    : FollowOnPrompt(QStringLiteral("afterFvPrompt"), QStringLiteral("FONEEMWEGLATING"), 274, 456)
{
}
