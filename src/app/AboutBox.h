#pragma once
#include "shell/ui/KspScreen.h"

class QPushButton;

// "Programma-informatie": product, version, rights, authors and publisher.
class AboutBox : public KspScreen
{
    Q_OBJECT
public:
    AboutBox();
    QPushButton *OKButton;
    void OKButtonClick();

protected:
    void paintEvent(QPaintEvent *event) override;
};
