/*
 * Shows screens inside one host widget and gives input to the topmost visible one. Showing, hiding
 * or ending a screen only queues a settle, which runs later from the event loop: it first ends
 * finished modal showings from the top down, then activates whichever screen is on top. The order
 * list decides what lies on top, the modal list holds the continuations still to be run, and the
 * application-wide event filter keeps input from the screens underneath.
 */
#include "shell/ui/ScreenStack.h"

#include "shell/ui/ErrorGuard.h"
#include "shell/ui/KspScreen.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

ScreenStack &ScreenStack::instance()
{
    static ScreenStack stack;
    return stack;
}

void ScreenStack::setHost(QWidget *host)
{
    if (m_host)
        m_host->removeEventFilter(this);
    m_host = host;
    if (m_host)
        m_host->installEventFilter(this);
}

QWidget *ScreenStack::host()
{
    // With no host set, a black 800 by 600 window is made and shown on first use.
    if (!m_host) {
        auto *fallback = new QWidget;
        fallback->setObjectName(QStringLiteral("screenHost"));
        fallback->setAttribute(Qt::WA_DeleteOnClose, false);
        fallback->resize(800, 600);
        QPalette pal = fallback->palette();
        pal.setColor(QPalette::Window, Qt::black);
        fallback->setPalette(pal);
        fallback->setAutoFillBackground(true);
        setHost(fallback);
        fallback->show();
    }
    // Installed once and only when an application object exists; until then each call tries again.
    if (!m_filterInstalled && qApp) {
        qApp->installEventFilter(this);
        m_filterInstalled = true;
    }
    return m_host;
}

void ScreenStack::place(KspScreen *screen)
{
    QWidget *h = host();
    if (screen->parentWidget() != h && !screen->isWindow())
        screen->setParent(h);
    else if (screen->parentWidget() != h)
        screen->setParent(h, Qt::Widget);
    // Centres the screen: one of 640 by 480 in an 800 by 600 host goes to (80, 60).
    screen->move((h->width() - screen->width()) / 2, (h->height() - screen->height()) / 2);
    // Removing before appending keeps one entry per screen and brings a screen that is shown again
    // to the top.
    m_order.removeAll(screen);
    m_order.append(screen);
}

// Returns at once instead of waiting for the screen; the continuation gets the result from a later
// settle.
void ScreenStack::showModal(KspScreen *screen, std::function<void(ModalResult)> then)
{
    place(screen);
    m_modal.append({screen, std::move(then)});
    screen->stackBeginModal();
    screen->stackShow();
    scheduleSettle();
}

void ScreenStack::showModeless(KspScreen *screen)
{
    place(screen);
    screen->stackShow();
    scheduleSettle();
}

void ScreenStack::screenHidden(KspScreen *screen)
{
    // Forgetting the active screen lets it be activated again if it is back on top by the next
    // settle.
    if (m_active == screen)
        m_active = nullptr;
    scheduleSettle();
}

void ScreenStack::scheduleEnd()
{
    scheduleSettle();
}

void ScreenStack::scheduleSettle()
{
    // Several requests in one turn, such as a hide and an end, share a single settle.
    if (m_settleScheduled)
        return;
    m_settleScheduled = true;
    QMetaObject::invokeMethod(this, &ScreenStack::settle, Qt::QueuedConnection);
}

void ScreenStack::settle()
{
    // Cleared first, so that a request made by a callback during this settle queues another one.
    m_settleScheduled = false;
    endFinishedShowings();
    activateTop();
}

void ScreenStack::endFinishedShowings()
{
    while (!m_modal.isEmpty()) {
        Entry &last = m_modal.last();
        // An entry whose screen is gone is dropped without running its continuation.
        if (!last.screen) {
            m_modal.removeLast();
            continue;
        }
        const ModalResult result = last.screen->modalResult();
        // Stops at the topmost unfinished showing; a finished one beneath it waits until that one
        // ends.
        if (result == ModalResult::None)
            return;
        // Taken off the list before any callback runs, since a continuation may show another modal
        // screen and so change the list.
        Entry entry = m_modal.takeLast();
        KspScreen *screen = entry.screen;
        screen->stackEndModal();
        guarded([screen] { screen->onClose(); });
        if (screen->isVisible())
            screen->stackHide();
        if (m_active == screen)
            m_active = nullptr;
        // Runs last, with the screen already closed and hidden, and receives the result read
        // before onClose().
        if (entry.then)
            guarded([&] { entry.then(result); });
    }
}

KspScreen *ScreenStack::top() const
{
    // Hidden screens keep their place in the order, so they are skipped here rather than removed.
    for (qsizetype i = m_order.size() - 1; i >= 0; --i) {
        KspScreen *screen = m_order.at(i);
        if (screen && screen->isVisible())
            return screen;
    }
    return nullptr;
}

QList<KspScreen *> ScreenStack::modalScreens() const
{
    QList<KspScreen *> out;
    for (const Entry &entry : m_modal)
        if (entry.screen)
            out << entry.screen;
    return out;
}

bool ScreenStack::isModal(KspScreen *screen) const
{
    return modalScreens().contains(screen);
}

void ScreenStack::activateTop()
{
    KspScreen *t = top();
    if (t == m_active)
        return;
    // Recorded before the call, so a nested check does not activate the same screen twice.
    m_active = t;
    if (t)
        t->stackActivate();
}

// Drops pending showings without running their continuations; the host and the event filters stay.
void ScreenStack::reset()
{
    m_modal.clear();
    m_order.clear();
    m_active = nullptr;
}

static KspScreen *screenOf(QObject *object)
{
    for (QObject *o = object; o; o = o->parent()) {
        if (auto *screen = qobject_cast<KspScreen *>(o))
            return screen;
    }
    return nullptr;
}

// Mouse moves and paints are not listed, so they still reach covered screens.
static bool isInputEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::ShortcutOverride:
        return true;
    default:
        return false;
    }
}

bool ScreenStack::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && event->type() == QEvent::Resize) {
        // Keeps screens centred when the host changes size, hidden ones included.
        for (const auto &screen : m_order)
            if (screen)
                screen->move((m_host->width() - screen->width()) / 2,
                             (m_host->height() - screen->height()) / 2);
        return false;
    }
    if (!m_host || !isInputEvent(event->type()) || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (widget->window() != m_host->window())
        return false; // message boxes and dialogs are windows of their own
    KspScreen *t = top();
    // A widget outside any screen, such as the host itself, resolves to null and is blocked too
    // while a screen is showing.
    if (!t)
        return false;
    // Only the screen on top takes input, as a modal screen would.
    return screenOf(watched) != t;
}
