#pragma once
// The phoneme-deletion test phase: three examples and twelve items, fifteen
// entries, each played in two parts. The stopwatch starts once part b has
// ended; the leader stops it and marks the answer Goed or Fout. Time and
// accuracy go into the entry screen's FW table.
#include "administration/ui/TestPhase.h"

#include <QStringList>

class TFWtfase : public TestPhase
{
    Q_OBJECT
public:
    TFWtfase();

    ImageButton *BtnA, *BtnB;
    ClickLabel *Label1; // part a
    ClickLabel *Label2; // part b
    ClickLabel *Label3; // "Fout"
    ClickLabel *Label4; // "Goed"
    QLabel *Label5;     // the running time
    TChronometre *Chrono2;

    // Part a of the current entry was played; every stopped poll then offers part b.
    bool PartAPlayed = false;
    QStringList Descriptions;

    void FormShow() override;
    void BtnAClick();
    void BtnBClick();
    void ZegDeel(int n, char part);
    void FWvoltooien();

    MediaPlayer *MP1() const { return player(); }

protected:
    void setCaptions() override;
    void readyPlayControls() override;
    void clearItem() override;
    void playByKey() override;
    void playerStopped() override;
    void showPlaying() override;
    void showStopwatchRunning() override;
    void offerNextItem() override;
    void hidePlayControls() override;
    InstructionScreen *instructionScreen() const override;
};
