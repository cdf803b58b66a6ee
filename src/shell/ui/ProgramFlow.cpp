/*
 * Keeps one borrowed pointer, so a flow must stay alive until it is replaced or removed.
 */
#include "shell/ui/ProgramFlow.h"

#include "shell/KspError.h"

namespace
{
ProgramFlow *installed = nullptr;
}

ProgramFlow &programFlow()
{
    if (!installed)
        throw KspError(QStringLiteral("Geen programmaverloop geïnstalleerd."));
    return *installed;
}

void setProgramFlow(ProgramFlow *flow)
{
    installed = flow;
}
