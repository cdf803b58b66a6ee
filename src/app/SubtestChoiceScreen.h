#pragma once
// The subtest choice: which subtest is administered first.
#include "participant/ResultLine.h"
#include "shell/ui/KspScreen.h"

class ImageButton;
class Latency;

class SubtestChoiceScreen : public KspScreen
{
    Q_OBJECT
public:
    SubtestChoiceScreen();
    int chosenSubtest = 0; // 1 phoneme exchange, 2 phoneme deletion

    QLabel *question;
    ImageButton *fwButton, *fvButton, *exitButton;

    void onShow() override;
    void resetChoice();
    void chooseFv();
    void chooseFw();
    void goBack();
    void stepLatency();
    Latency *latency() const { return m_latency; }

private:
    void choose(Participant::Subtest subtest, ImageButton *pressed, const QString &picture);
    void act();
    Latency *m_latency;
};
