#include "administration/ui/TFVin.h"

#include "shell/ui/TAlphaShowHide.h"

TFVin::TFVin() : KspScreen(QStringLiteral("FVin"))
{
    fade()->DeltaAlpha = 250;
    fade()->MaxAlpha = 255;
}

void TFVin::InitIntro() {}
