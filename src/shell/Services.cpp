/*
 * Holds the one set of services the whole program shares. The functions look it up on each call,
 * so a seam installed later counts from then on. Without a clock the system's is used; without
 * prompts or a player factory a KspError is thrown.
 */
#include "shell/Services.h"

#include "shell/Clock.h"
#include "shell/KspError.h"

Services &services()
{
    static Services instance;
    return instance;
}

Clock &kspClock()
{
    static SystemClock systemClock;
    return services().clock ? *services().clock : systemClock;
}

Prompts &prompts()
{
    if (!services().prompts)
        throw KspError(QStringLiteral("Geen dialoogvensters beschikbaar."));
    return *services().prompts;
}

std::unique_ptr<MediaPlayer> makePlayer()
{
    if (!services().makePlayer)
        throw KspError(QStringLiteral("Geen geluidsweergave beschikbaar."));
    return services().makePlayer();
}
