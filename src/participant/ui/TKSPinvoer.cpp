#include "participant/ui/TKSPinvoer.h"

#include "shell/ui/TAlphaShowHide.h"

TKSPinvoer::TKSPinvoer() : KspScreen(QStringLiteral("KSPinvoer"))
{
    fade()->DeltaAlpha = 180;
    fade()->MaxAlpha = 255;
}
