/*
 * Configures the shared follow-on prompt to offer subtest FW, in capitals.
 */
#include "app/AfterFvPrompt.h"

#include "participant/Subtest.h"

AfterFvPrompt::AfterFvPrompt()
    : FollowOnPrompt(QStringLiteral("afterFvPrompt"),
                     Participant::subtestName(Participant::Subtest::FW).toUpper(), 274, 456)
{
}
