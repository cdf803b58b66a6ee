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
    // 1 phoneme exchange, 2 phoneme deletion; 0 before the first choice.
    int chosenSubtest() const { return m_chosenSubtest; }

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
    QLabel *m_question;
    ImageButton *m_fwButton, *m_fvButton, *m_exitButton;
    int m_chosenSubtest = 0;
};
