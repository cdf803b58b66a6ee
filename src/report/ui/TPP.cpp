#include "report/ui/TPP.h"

#include "shell/ui/TAlphaShowHide.h"

TPP::TPP() : KspScreen(QStringLiteral("PP"))
{
    fade()->DeltaAlpha = 70;
    fade()->MaxAlpha = 255;
}
