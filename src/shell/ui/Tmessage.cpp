#include "shell/ui/Tmessage.h"

#include "participant/ui/TKSPinvoer.h"
#include "shell/Latency.h"
#include "shell/Paths.h"
#include "shell/ui/ErrorGuard.h"
#include "shell/ui/Forms.h"
#include "shell/ui/ScreenPictures.h"
#include "shell/ui/TAlphaShowHide.h"

Tmessage::Tmessage() : KspScreen(QStringLiteral("message"))
{
    // Only the box is seen; the rest of the overlay lets the screen below show through.
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    Background()->hide();
    fade()->DeltaAlpha = 190;
    fade()->MaxAlpha = 200;
    fade()->setActive(true);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Image1"));
    m_picture->setGeometry(230, 140, 340, 160);
    m_picture->setScaledContents(true);
    m_latency = new Latency(this, DisplayMs);
    m_latency->setAction([this] { act(); });
}

void Tmessage::paintEvent(QPaintEvent *) {}

void Tmessage::FormShow()
{
    // Armed first: a missing picture is reported, but the overlay (modal,
    // over everything) must still close after its second.
    m_latency->call();
    if (m_picture->pixmap().isNull())
        m_picture->setPixmap(
            ScreenPictures::load(Folders::Graphics, QStringLiteral("datasaved.png")).pixmap());
}

void Tmessage::act()
{
    guarded([] { forms().KSPinvoer->PlaySaveSound(); });
    setModalResult(mrCancel);
}
