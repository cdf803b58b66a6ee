#pragma once
#include "shell/ui/KspScreen.h"

class QPushButton;

// "Programma-informatie": product, version, rights, authors and publisher.
class AboutBox : public KspScreen
{
    Q_OBJECT
public:
    AboutBox();
    // The OK button: the box closes with "ok".
    void accept();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPushButton *m_okButton;
};
