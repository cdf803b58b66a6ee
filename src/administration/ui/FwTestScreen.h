#pragma once
// The phoneme-deletion test phase: three examples and twelve items, fifteen
// entries, each played in two parts. The stopwatch starts once part b has
// ended; the leader stops it and marks the answer Goed or Fout. Time and
// accuracy go into the entry screen's FW table.
#include "administration/ui/TestScreen.h"

#include <QStringList>

class FwTestScreen : public TestScreen
{
    Q_OBJECT
public:
    FwTestScreen();

    ImageButton *partAButton, *partBButton;
    ClickLabel *Label1; // part a
    ClickLabel *Label2; // part b
    ClickLabel *Label3; // "Fout"
    ClickLabel *Label4; // "Goed"
    QLabel *Label5;     // the running time

    // Part a of the current entry was played; every stopped poll then offers part b.
    bool partAPlayed = false;
    QStringList descriptions;

    void onShow() override;
    void playPartA();
    void playPartB();
    void playPart(int n, char part);
    void readyToPlay() override;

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
};
