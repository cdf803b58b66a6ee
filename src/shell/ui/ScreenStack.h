#pragma once
// Modal showing without nested event loops. A screen shown modally goes on
// top and its continuation runs once it has been given a modal result; a
// screen given a result while others are shown above it ends only after they
// have ended, as nested modal showings do. "Becomes active" means: comes to
// the top of this stack, so a screen fades in again when the one above it
// goes, whatever the window manager does.
#include "shell/ui/ModalResult.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class KspScreen;
class QWidget;

class ScreenStack : public QObject
{
    Q_OBJECT
public:
    static ScreenStack &instance();

    // The full-screen widget all screens are shown on (the black backdrop).
    void setHost(QWidget *host);
    QWidget *host();

    void showModal(KspScreen *screen, std::function<void(ModalResult)> then);
    void showModeless(KspScreen *screen);
    void screenHidden(KspScreen *screen);
    void scheduleEnd();

    // The screen the user sees and works on now.
    KspScreen *top() const;
    KspScreen *active() const { return m_active; }
    QList<KspScreen *> modalScreens() const;
    bool isModal(KspScreen *screen) const;

    // Runs pending ends and activations now (they also run from the event loop).
    void settle();
    // Forgets every screen (between tests).
    void reset();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry {
        QPointer<KspScreen> screen;
        std::function<void(ModalResult)> then;
    };
    void place(KspScreen *screen);
    void scheduleSettle();
    void endFinishedShowings();
    void activateTop();

    QPointer<QWidget> m_host;
    QList<Entry> m_modal;
    QList<QPointer<KspScreen>> m_order;
    QPointer<KspScreen> m_active;
    bool m_settleScheduled = false;
    bool m_filterInstalled = false;
};
