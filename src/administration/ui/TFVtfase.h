#pragma once
// The phoneme-exchange test phase: per item the leader plays the recording,
// the stopwatch starts once it has ended, the leader stops it when the child
// has answered and marks the answer Goed or Fout. Time and accuracy go into
// the entry screen's FV table.
#include "administration/ui/TestPhase.h"

#include <QStringList>

class TFVtfase : public TestPhase
{
    Q_OBJECT
public:
    TFVtfase();

    ImageButton *ButtonItem;
    ClickLabel *Label1; // "Zeg item n"
    ClickLabel *Label2; // "Goed"
    ClickLabel *Label3; // "Fout"
    QLabel *Label4;     // the running time
    TChronometre *Chrono1;

    QStringList Stimuli;

    void FormShow() override;
    void ItemClick();
    void ZegTekst(int n);
    void FVvoltooien();

    MediaPlayer *MP2() const { return player(); }

protected:
    void setCaptions() override;
    void readyPlayControls() override;
    void playByKey() override;
    void showPlaying() override;
    void showStopwatchRunning() override;
    void offerNextItem() override;
    void hidePlayControls() override;
    InstructionScreen *instructionScreen() const override;
};
