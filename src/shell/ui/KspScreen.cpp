/*
 * Links a screen's public calls to the screen stack and runs its hooks in step with its fade.
 * Showing goes through the stack, which calls back stackShow and stackActivate; hiding starts here
 * and tells the stack afterwards. The show, activate and hide hooks run guarded, so an error in
 * one is reported and the step still completes.
 */
#include "shell/ui/KspScreen.h"

#include "shell/Paths.h"
#include "shell/ui/ErrorGuard.h"
#include "shell/ui/FadeEffect.h"
#include "shell/ui/PictureLabel.h"
#include "shell/ui/ScreenPictures.h"
#include "shell/ui/ScreenStack.h"

KspScreen::KspScreen(const QString &name, QWidget *parent, QSize size) : QWidget(parent)
{
    setObjectName(name);
    setFixedSize(size);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    setFocusPolicy(Qt::StrongFocus);
    m_background = new PictureLabel(this);
    m_background->setObjectName(QStringLiteral("background"));
    m_background->setGeometry(0, 0, size.width(), size.height());
    m_background->setScaledContents(true);
    m_fade = new FadeEffect(this);
    // Hidden explicitly, because Qt would otherwise show a child along with its parent.
    QWidget::hide();
}

void KspScreen::showModal(std::function<void(ModalResult)> then)
{
    ScreenStack::instance().showModal(this, std::move(then));
}

void KspScreen::showScreen()
{
    ScreenStack::instance().showModeless(this);
}

void KspScreen::hideScreen()
{
    if (!isVisible())
        return;
    stackHide();
    ScreenStack::instance().screenHidden(this);
}

void KspScreen::closeScreen()
{
    // A modal screen is not hidden here and onClose() is not called; the result asks the stack to
    // end the showing.
    if (m_showingModal) {
        setModalResult(ModalResult::Cancel);
        return;
    }
    onClose();
    hideScreen();
}

void KspScreen::setModalResult(ModalResult result)
{
    m_modalResult = result;
    // None is stored but ends nothing.
    if (m_showingModal && result != ModalResult::None)
        ScreenStack::instance().scheduleEnd();
}

void KspScreen::loadBackground(const QString &name)
{
    m_background->setPicture(ScreenPictures::load(Folders::Graphics, name));
}

void KspScreen::stackShow()
{
    // Made transparent before it is shown, so the full picture does not flash up ahead of the
    // fade.
    if (m_fade->isActive())
        m_fade->prepareFade();
    QWidget::show();
    raise();
    guarded([this] { onShow(); });
}

void KspScreen::stackActivate()
{
    if (m_fade->isActive())
        m_fade->fadeIn();
    setFocus(Qt::OtherFocusReason);
    guarded([this] { onActivate(); });
}

void KspScreen::stackHide()
{
    // The hook runs while the screen is still visible, before the fade.
    guarded([this] { onHide(); });
    if (m_fade->isActive() && isVisible())
        m_fade->fadeOut();
    QWidget::hide();
}
