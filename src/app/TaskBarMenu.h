#pragma once
// The menu of the program's task-bar button. Only Windows lets a program
// replace that menu (by hooking the window's messages); elsewhere the
// component exists, once, and hooks nothing.
#include <QObject>

class QMenu;

class TaskBarMenu : public QObject
{
    Q_OBJECT
public:
    explicit TaskBarMenu(QWidget *owner);
    ~TaskBarMenu() override;

    QMenu *menu() const { return m_menu; }
    static TaskBarMenu *instance();

signals:
    void closeRequested();

private:
    void HookAppWindow();
    void UnhookAppWindow();

    QMenu *m_menu;
    void *m_filter = nullptr;
};
