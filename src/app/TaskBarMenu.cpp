#include "app/TaskBarMenu.h"

#include "shell/KspError.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QCursor>
#include <QMenu>

#include <algorithm>

static TaskBarMenu *s_instance = nullptr;

#ifdef Q_OS_WIN
#include <QGuiApplication>
#include <QWindow>
#include <windows.h>
namespace
{
// 0x313 reaches a window when the user right-clicks its task-bar button
// (Windows would show the window menu). We answer by posting ourselves a
// message and popping our menu up when it arrives, after the click is done.
// That message is registered for us rather than WM_USER + 1: every message of
// the thread passes this filter, and WM_USER + 1 means something else to
// Qt's own windows and to the system's controls.
constexpr UINT kTaskBarButtonMenu = 0x313;

UINT popupMessage()
{
    static const UINT id = RegisterWindowMessageW(L"Klankspoor.TaskBarMenu");
    return id;
}

bool isOurTopLevelWindow(HWND hwnd)
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.cbegin(), windows.cend(),
                       [hwnd](QWindow *w) { return w->handle() && HWND(w->winId()) == hwnd; });
}

class AppWindowProc : public QAbstractNativeEventFilter
{
public:
    explicit AppWindowProc(TaskBarMenu *owner) : m_owner(owner) {}
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *result) override
    {
        if (type != "windows_generic_MSG")
            return false;
        auto *msg = static_cast<MSG *>(message);
        if (msg->message != kTaskBarButtonMenu && msg->message != popupMessage())
            return false;
        if (!isOurTopLevelWindow(msg->hwnd))
            return false;
        if (msg->message == kTaskBarButtonMenu)
            PostMessageW(msg->hwnd, popupMessage(), 0, 0);
        else
            m_owner->menu()->popup(QCursor::pos());
        if (result)
            *result = 0;
        return true;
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
    m_menu->setObjectName(QStringLiteral("taskBarMenu"));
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

TaskBarMenu *TaskBarMenu::instance()
{
    return s_instance;
}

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
