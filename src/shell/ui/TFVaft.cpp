#include "shell/ui/TFVaft.h"

#include "shell/ui/TAlphaShowHide.h"

TFVaft::TFVaft() : KspScreen(QStringLiteral("FVaft"))
{
    fade()->DeltaAlpha = 230;
    fade()->MaxAlpha = 255;
}
