#include "shell/ui/KspScreen.h"

#include "shell/Paths.h"
#include "shell/ui/ErrorGuard.h"
#include "shell/ui/ScreenPictures.h"
#include "shell/ui/ScreenStack.h"
#include "shell/ui/TAlphaShowHide.h"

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
    m_background->setObjectName(QStringLiteral("Background"));
    m_background->setGeometry(0, 0, size.width(), size.height());
    m_background->setScaledContents(true);
    m_fade = new TAlphaShowHide(this);
    QWidget::hide();
}

void KspScreen::ShowModal(std::function<void(ModalResult)> then)
{
    ScreenStack::instance().showModal(this, std::move(then));
}

void KspScreen::Show()
{
    ScreenStack::instance().showModeless(this);
}

void KspScreen::Hide()
{
    if (!isVisible())
        return;
    stackHide();
    ScreenStack::instance().screenHidden(this);
}

void KspScreen::Close()
{
    if (m_showingModal) {
        setModalResult(mrCancel);
        return;
    }
    FormClose();
    Hide();
}

void KspScreen::setModalResult(ModalResult result)
{
    m_modalResult = result;
    if (m_showingModal && result != mrNone)
        ScreenStack::instance().scheduleEnd();
}

void KspScreen::loadBackground(const QString &name)
{
    m_background->setPicture(ScreenPictures::load(Folders::Graphics, name));
}

void KspScreen::stackShow()
{
    if (m_fade->Active())
        m_fade->HookCreate();
    QWidget::show();
    raise();
    guarded([this] { FormShow(); });
}

void KspScreen::stackActivate()
{
    if (m_fade->Active())
        m_fade->HookActivate();
    setFocus(Qt::OtherFocusReason);
    guarded([this] { FormActivate(); });
}

void KspScreen::stackHide()
{
    guarded([this] { FormHide(); });
    if (m_fade->Active() && isVisible())
        m_fade->HookHide();
    QWidget::hide();
}
