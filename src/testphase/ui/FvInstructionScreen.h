#pragma once
// The phoneme-exchange instruction screen.
#include "testphase/ui/InstructionScreen.h"

class FvInstructionScreen : public InstructionScreen
{
    Q_OBJECT
public:
    FvInstructionScreen();
};
