#include "app/TaskBarMenu.h"

#include "shell/KspError.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QCursor>
#include <QMenu>

static TaskBarMenu *s_instance = nullptr;

#ifdef Q_OS_WIN
#include <windows.h>
namespace {
// 0x313 is sent when the user right-clicks the task-bar button; we answer by
// posting WM_USER + 1 to ourselves and popping our menu up there.
class AppWindowProc : public QAbstractNativeEventFilter
{
public:
    explicit AppWindowProc(TaskBarMenu *owner) : m_owner(owner) {}
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "windows_generic_MSG")
            return false;
        auto *msg = static_cast<MSG *>(message);
        if (msg->message == 0x313) {
            PostMessage(msg->hwnd, WM_USER + 1, 0, 0);
            return true;
        }
        if (msg->message == WM_USER + 1) {
            m_owner->menu()->popup(QCursor::pos());
            return true;
        }
        return false;
    }

private:
    TaskBarMenu *m_owner;
};
} // namespace
#endif

TaskBarMenu::TaskBarMenu(QWidget *owner) : QObject(owner)
{
    if (s_instance)
        throw KspError(QStringLiteral("Only one instance of this component can be used per application!"));
    m_menu = new QMenu(owner);
    m_menu->setObjectName(QStringLiteral("TaskBarMenu1"));
    m_menu->addAction(QStringLiteral("&Vorig formaat"))->setEnabled(false);
    m_menu->addAction(QStringLiteral("&Minimaliseren"))->setEnabled(false);
    QAction *close = m_menu->addAction(QStringLiteral("&Sluiten\tAlt+F4"));
    connect(close, &QAction::triggered, this, &TaskBarMenu::closeRequested);
    s_instance = this;
    HookAppWindow();
}

TaskBarMenu::~TaskBarMenu()
{
    if (s_instance == this)
        s_instance = nullptr;
    UnhookAppWindow();
}

TaskBarMenu *TaskBarMenu::instance() { return s_instance; }

void TaskBarMenu::HookAppWindow()
{
#ifdef Q_OS_WIN
    auto *filter = new AppWindowProc(this);
    QCoreApplication::instance()->installNativeEventFilter(filter);
    m_filter = filter;
#endif
}

void TaskBarMenu::UnhookAppWindow()
{
#ifdef Q_OS_WIN
    if (m_filter) {
        auto *filter = static_cast<AppWindowProc *>(m_filter);
        QCoreApplication::instance()->removeNativeEventFilter(filter);
        delete filter;
        m_filter = nullptr;
    }
#endif
}
