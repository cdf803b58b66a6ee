#include "administration/ui/TFWin.h"

#include "shell/ui/ImageButton.h"
#include "shell/ui/TAlphaShowHide.h"

TFWin::TFWin() : KspScreen(QStringLiteral("FWin"))
{
    fade()->DeltaAlpha = 250;
    fade()->MaxAlpha = 255;
    ButtonOT = new ImageButton(this, QStringLiteral("ButtonOT"), {134, 429, 209, 130});
    ButtonIO = new ImageButton(this, QStringLiteral("ButtonIO"), {452, 429, 209, 130});
    Int1 = new ImageButton(this, QStringLiteral("Int1"), {200, 120, 40, 40});
}

void TFWin::InitIntro() {}
