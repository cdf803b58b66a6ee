#include "participant/ui/Tcorrect.h"

#include "shell/ui/TAlphaShowHide.h"

Tcorrect::Tcorrect() : KspScreen(QStringLiteral("correct"))
{
    fade()->DeltaAlpha = 250;
    fade()->MaxAlpha = 255;
}
