#pragma once
// The phoneme-deletion instruction screen.
#include "administration/ui/InstructionScreen.h"

class FwInstructionScreen : public InstructionScreen
{
    Q_OBJECT
public:
    FwInstructionScreen();
};
