/*
 * Keeps one borrowed pointer for all lookups; installing again replaces it without deleting the
 * former services.
 */
#include "shell/ui/ProgramServices.h"

#include "shell/KspError.h"

namespace
{
ProgramServices *installed = nullptr;
}

ProgramServices &programServices()
{
    if (!installed)
        throw KspError(QStringLiteral("Geen programmaverloop geïnstalleerd."));
    return *installed;
}

void setProgramServices(ProgramServices *services)
{
    installed = services;
}
