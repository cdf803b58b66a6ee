#pragma once
// The subtest choice: which subtest is administered first.
#include "participant/Subtest.h"
#include "shell/ButtonLooks.h"
#include "shell/ui/KspScreen.h"

#include <optional>

class ImageButton;
class Latency;

class SubtestChoiceScreen : public KspScreen
{
    Q_OBJECT
public:
    SubtestChoiceScreen();
    // None before the first choice.
    std::optional<Participant::Subtest> chosenSubtest() const { return m_chosenSubtest; }

    void onShow() override;
    void resetChoice();
    void chooseFv();
    void chooseFw();
    void goBack();
    void stepLatency();
    Latency *latency() const { return m_latency; }

signals:
    // A subtest button was pressed; its latency follows.
    void subtestPressed(Participant::Subtest subtest);
    // The latency has run: the particulars follow.
    void subtestChosen(Participant::Subtest subtest);
    // Back to the main menu.
    void left();

private:
    void choose(Participant::Subtest subtest, ImageButton *pressed, ButtonLook pressedLook);
    void act();
    Latency *m_latency;
    QLabel *m_question;
    ImageButton *m_fwButton, *m_fvButton, *m_exitButton;
    std::optional<Participant::Subtest> m_chosenSubtest;
};
