#pragma once
// The phoneme-deletion test phase: three examples and twelve items, fifteen
// entries, each played in two parts. The stopwatch starts once part b has
// ended; the leader stops it and marks the answer Goed or Fout. Time and
// accuracy go into the administration's FW table.
#include "testphase/ui/TestScreen.h"

class FwTestScreen : public TestScreen
{
    Q_OBJECT
public:
    explicit FwTestScreen(Participant::AdministrationSession &session);

    void playPartA();
    void playPartB();
    // False when the part cannot be played: the entry is ready from part a.
    bool playPart(int n, char part);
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

private:
    ImageButton *m_partAButton, *m_partBButton;
    ClickLabel *m_partACaption, *m_partBCaption;
    // Part a of the current entry was played; every stopped poll then offers part b.
    bool m_partAPlayed = false;
};
