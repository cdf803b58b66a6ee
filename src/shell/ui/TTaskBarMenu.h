#pragma once
// The menu of the program's task-bar button. Only Windows lets a program
// replace that menu (by hooking the window's messages); elsewhere the
// component exists, once, and hooks nothing.
#include <QObject>

class QMenu;

class TTaskBarMenu : public QObject
{
    Q_OBJECT
public:
    explicit TTaskBarMenu(QWidget *owner);
    ~TTaskBarMenu() override;

    QMenu *menu() const { return m_menu; }
    static TTaskBarMenu *instance();

signals:
    void closeRequested();

private:
    void HookAppWindow();
    void UnhookAppWindow();

    QMenu *m_menu;
    void *m_filter = nullptr;
};
