#pragma once
// The black full-screen backdrop the whole run takes place on. When it first
// becomes active the main menu follows; when that showing ends the program ends.
#include <QWidget>

class Backdrop : public QWidget
{
    Q_OBJECT
public:
    Backdrop();
    // Called once start-up is done; the first call says so through firstActivated().
    void onActivate();
    // The main menu's showing has ended.
    void endProgram() { emit programEnded(); }

signals:
    void firstActivated();
    void programEnded();

private:
    bool m_activated = false;
};
