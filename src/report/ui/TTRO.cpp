#include "report/ui/TTRO.h"

#include "shell/ui/TAlphaShowHide.h"

TTRO::TTRO() : KspScreen(QStringLiteral("TRO"))
{
    fade()->DeltaAlpha = 70;
    fade()->MaxAlpha = 255;
}
