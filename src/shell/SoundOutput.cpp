#include "shell/SoundOutput.h"

#include "shell/Prompts.h"
#include "shell/Services.h"

namespace SoundOutput
{

bool present()
{
    // Asked afresh each time: headphones are plugged in and out while the
    // program runs.
    return !services().soundOutputPresent || services().soundOutputPresent();
}

void warnIfMissing()
{
    if (!present())
        prompts().message(MissingMessage, MessageKind::Warning);
}

} // namespace SoundOutput
