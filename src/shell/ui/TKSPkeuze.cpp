#include "shell/ui/TKSPkeuze.h"

#include "shell/ui/TAlphaShowHide.h"

TKSPkeuze::TKSPkeuze() : KspScreen(QStringLiteral("KSPkeuze"))
{
    fade()->DeltaAlpha = 180;
    fade()->MaxAlpha = 255;
}
