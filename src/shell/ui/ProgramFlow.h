#pragma once
// What a screen asks of the program around it: the main menu's click sound,
// the data folder the main menu has read, and the way back to the main menu.
// The top layer implements it and installs it before any screen is made, so a
// screen never includes the main menu or the screens that lead to it.
#include <QString>

class ProgramFlow
{
public:
    virtual ~ProgramFlow() = default;

    // The data folder with its separator; empty when datapath is not configured.
    virtual QString dataFolder() const = 0;
    // The click every button press makes, on the main menu's player.
    virtual void playClickSound() = 0;
    // Closes the main menu's player, as a screen does before it plays
    // recordings of its own or leaves.
    virtual void closeClickPlayer() = 0;
    // Readies the main menu again (its buttons, the folders read afresh) for
    // the test leader who comes back to it.
    virtual void returnToMainMenu() = 0;
};

// The installed flow; throws KspError when none is installed.
ProgramFlow &programFlow();
// Installs flow (nullptr removes it); the caller keeps ownership.
void setProgramFlow(ProgramFlow *flow);
