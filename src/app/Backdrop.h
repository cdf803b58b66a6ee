#pragma once
// The black full-screen backdrop the whole run takes place on. When it first
// becomes active it shows the main menu; when that showing ends the program ends.
#include <QWidget>

class Backdrop : public QWidget
{
    Q_OBJECT
public:
    Backdrop();
    // Called once start-up is done; shows the main menu modally.
    void onActivate();

signals:
    void programEnded();

private:
    bool m_activated = false;
};
