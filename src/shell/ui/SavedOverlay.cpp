#include "shell/ui/SavedOverlay.h"

#include "shell/Latency.h"
#include "shell/Paths.h"
#include "shell/ui/ErrorGuard.h"
#include "shell/ui/FadeEffect.h"
#include "shell/ui/ScreenPictures.h"

SavedOverlay::SavedOverlay() : KspScreen(QStringLiteral("savedOverlay"))
{
    // Only the box is seen; the rest of the overlay lets the screen below show through.
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    background()->hide();
    fade()->alphaStep = 190;
    fade()->maxAlpha = 200;
    fade()->setActive(true);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("picture"));
    m_picture->setGeometry(230, 140, 340, 160);
    m_picture->setScaledContents(true);
    m_latency = new Latency(this, DisplayMs);
    m_latency->setAction([this] { act(); });
}

void SavedOverlay::paintEvent(QPaintEvent *) {}

void SavedOverlay::onShow()
{
    // Armed first: a missing picture is reported, but the overlay (modal,
    // over everything) must still close after its second.
    m_latency->call();
    if (m_picture->pixmap().isNull())
        m_picture->setPixmap(
            ScreenPictures::load(Folders::Graphics, QStringLiteral("datasaved.png")).pixmap());
}

void SavedOverlay::act()
{
    guarded([this] { emit closing(); });
    setModalResult(ModalResult::Cancel);
}
