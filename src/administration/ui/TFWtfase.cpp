#include "administration/ui/TFWtfase.h"

#include "shell/ui/TAlphaShowHide.h"

TFWtfase::TFWtfase() : KspScreen(QStringLiteral("FWtfase"))
{
    fade()->DeltaAlpha = 250;
    fade()->MaxAlpha = 255;
}

void TFWtfase::InitFase() {}
