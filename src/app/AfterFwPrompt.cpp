/*
 * Configures the shared follow-on prompt to offer subtest FV, in capitals.
 */
#include "app/AfterFwPrompt.h"

#include "participant/Subtest.h"

AfterFwPrompt::AfterFwPrompt()
    : FollowOnPrompt(QStringLiteral("afterFwPrompt"),
                     Participant::subtestName(Participant::Subtest::FV).toUpper(), 271, 452)
{
}
