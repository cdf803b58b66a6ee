#include "shell/ui/TKSPfinish.h"

#include "shell/ui/ImageButton.h"
#include "shell/ui/TAlphaShowHide.h"

TKSPfinish::TKSPfinish() : KspScreen(QStringLiteral("KSPfinish"))
{
    fade()->DeltaAlpha = 250;
    fade()->MaxAlpha = 255;
    ButtonHM = new ImageButton(this, QStringLiteral("ButtonHM"), {134, 429, 209, 130});
    ButtonExit = new ImageButton(this, QStringLiteral("ButtonExit"), {744, 14, 40, 40});
}
