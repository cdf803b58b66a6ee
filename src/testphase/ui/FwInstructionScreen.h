#pragma once
// The phoneme-deletion instruction screen.
#include "testphase/ui/InstructionScreen.h"

class FwInstructionScreen : public InstructionScreen
{
    Q_OBJECT
public:
    FwInstructionScreen();
};
