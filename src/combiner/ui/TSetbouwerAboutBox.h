#pragma once
// Setbouwer's "Programma-informatie": product, version, rights, authors and publisher.
#include <QDialog>

class QPushButton;
class TAlphaShowHide;

class TSetbouwerAboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit TSetbouwerAboutBox(QWidget *owner = nullptr);
    // Shows the box modally over the program (without blocking the caller).
    void ShowModal();
    QPushButton *OKButton;
    TAlphaShowHide *fade() const { return m_fade; }

private:
    TAlphaShowHide *m_fade;
};
