#pragma once
// Setbouwer's "Programma-informatie": product, version, rights, authors and publisher.
#include <QDialog>

class QPushButton;
class FadeEffect;

class SetbouwerAboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit SetbouwerAboutBox(QWidget *owner = nullptr);
    // Shows the box modally over the program (without blocking the caller).
    void showModal();
    FadeEffect *fade() const { return m_fade; }

private:
    QPushButton *m_okButton;
    FadeEffect *m_fade;
};
