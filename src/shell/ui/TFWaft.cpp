#include "shell/ui/TFWaft.h"

#include "shell/ui/TAlphaShowHide.h"

TFWaft::TFWaft() : KspScreen(QStringLiteral("FWaft"))
{
    fade()->DeltaAlpha = 230;
    fade()->MaxAlpha = 255;
}
