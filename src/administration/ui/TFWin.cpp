#include "administration/ui/TFWin.h"

#include "shell/ui/TAlphaShowHide.h"

TFWin::TFWin() : KspScreen(QStringLiteral("FWin"))
{
    fade()->DeltaAlpha = 250;
    fade()->MaxAlpha = 255;
}

void TFWin::InitIntro() {}
