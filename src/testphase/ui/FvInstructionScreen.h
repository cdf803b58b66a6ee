#pragma once
// The phoneme-exchange instruction screen.
#include "testphase/ui/InstructionScreen.h"

class FvInstructionScreen : public InstructionScreen
{
    Q_OBJECT
public:
    FvInstructionScreen();

protected:
    // The test screen's interrupt button shows its ready picture again.
    void prepareTestScreen() override;
};
