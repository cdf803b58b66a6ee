#include "administration/ui/TFVtfase.h"

#include "shell/ui/ImageButton.h"
#include "shell/ui/TAlphaShowHide.h"

TFVtfase::TFVtfase() : KspScreen(QStringLiteral("FVtfase"))
{
    fade()->DeltaAlpha = 250;
    fade()->MaxAlpha = 255;
    ButtonItem = new ImageButton(this, QStringLiteral("ButtonItem"), {275, 134, 40, 40});
}

void TFVtfase::InitFase() {}
