#pragma once
// The phoneme-exchange instruction screen.
#include "administration/ui/InstructionScreen.h"

class TFVin : public InstructionScreen
{
    Q_OBJECT
public:
    TFVin();
    MediaPlayer *MP2() const { return player(); }

protected:
    void showTestPhase() override;
    // The phase's interrupt button shows its ready picture again.
    void prepareTestPhase() override;
};
