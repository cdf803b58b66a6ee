#include "administration/ui/TFVtfase.h"

#include "shell/ui/TAlphaShowHide.h"

TFVtfase::TFVtfase() : KspScreen(QStringLiteral("FVtfase"))
{
    fade()->DeltaAlpha = 250;
    fade()->MaxAlpha = 255;
}

void TFVtfase::InitFase() {}
