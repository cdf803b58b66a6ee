#include "administration/ui/TFWtfase.h"

#include "shell/ui/ImageButton.h"
#include "shell/ui/TAlphaShowHide.h"

TFWtfase::TFWtfase() : KspScreen(QStringLiteral("FWtfase"))
{
    fade()->DeltaAlpha = 250;
    fade()->MaxAlpha = 255;
    BtnA = new ImageButton(this, QStringLiteral("BtnA"), {269, 116, 40, 40});
}

void TFWtfase::InitFase() {}
