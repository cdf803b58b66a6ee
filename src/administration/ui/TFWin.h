#pragma once
// The phoneme-deletion instruction screen.
#include "administration/ui/InstructionScreen.h"

class TFWin : public InstructionScreen
{
    Q_OBJECT
public:
    TFWin();
    // Its own player, not the main menu's.
    MediaPlayer *MP1() const { return player(); }

protected:
    void showTestPhase() override;
};
