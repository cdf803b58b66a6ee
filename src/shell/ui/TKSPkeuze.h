/*
 * Both subtest buttons lead to one private step that records the choice and starts a delay, after
 * which the entry screen opens.
 */
#pragma once
// The subtest choice: which subtest is administered first.
#include "participant/ResultLine.h"
#include "shell/ui/KspScreen.h"

class ImageButton;
class Latency;

class TKSPkeuze : public KspScreen
{
    Q_OBJECT
public:
    TKSPkeuze();
    int ChosenSubtest = 0; // 1 phoneme exchange, 2 phoneme deletion

    QLabel *Keuzetekst;
    ImageButton *ButtonFW, *ButtonFV, *ButtonExit;

    void FormShow() override;
    void InitChoice();
    void FVExecute();
    void FWExecute();
    void PrevPage();
    void LatencyStep();
    Latency *latency() const { return m_latency; }

private:
    // Disables both buttons, so a second click cannot change a pending choice.
    void choose(Participant::Subtest subtest, ImageButton *pressed, const QString &picture);
    void act();
    Latency *m_latency;
};
