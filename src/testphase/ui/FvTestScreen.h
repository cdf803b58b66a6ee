#pragma once
// The phoneme-exchange test phase: per item the leader plays the recording,
// the stopwatch starts once it has ended, the leader stops it when the child
// has answered and marks the answer Goed or Fout. Time and accuracy go into
// the administration's FV table.
#include "testphase/ui/TestScreen.h"

class FvTestScreen : public TestScreen
{
    Q_OBJECT
public:
    explicit FvTestScreen(Participant::AdministrationSession &session);

    void playItem();
    // False when the recording cannot be played: the item stays ready.
    bool playItemRecording(int n);
    void readyToPlay() override;

protected:
    void setCaptions() override;
    void readyPlayControls() override;
    void playByKey() override;
    void showPlaying() override;
    void showStopwatchRunning() override;
    void offerNextItem() override;
    void hidePlayControls() override;

private:
    ImageButton *m_itemButton;
    ClickLabel *m_itemCaption; // "Zeg item n"
};
