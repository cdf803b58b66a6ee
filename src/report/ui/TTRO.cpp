#include "report/ui/TTRO.h"

#include "shell/ui/ImageButton.h"
#include "shell/ui/TAlphaShowHide.h"

TTRO::TTRO() : KspScreen(QStringLiteral("TRO"))
{
    fade()->DeltaAlpha = 70;
    fade()->MaxAlpha = 255;
    CORRbtn = new ImageButton(this, QStringLiteral("CORRbtn"), {305, 10, 137, 52});
}
