#include "shell/ui/TKSPfinish.h"

#include "shell/ui/TAlphaShowHide.h"

TKSPfinish::TKSPfinish() : KspScreen(QStringLiteral("KSPfinish"))
{
    fade()->DeltaAlpha = 250;
    fade()->MaxAlpha = 255;
}
