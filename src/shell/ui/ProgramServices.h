#pragma once
// What every screen uses of the program around it: the data folder the main
// menu has read, and the click sound on the main menu's player. The top layer
// implements it and installs it before any screen is made, so a screen needs
// no other screen for them. Which screen follows which is not asked here:
// screens say what happened through their signals.
#include <QString>

class ProgramServices
{
public:
    virtual ~ProgramServices() = default;

    // The data folder with its separator; empty when datapath is not configured.
    virtual QString dataFolder() const = 0;
    // The click every button press makes, on the main menu's player.
    virtual void playClickSound() = 0;
    // Closes the main menu's player, as a screen does before it plays
    // recordings of its own or leaves.
    virtual void closeClickPlayer() = 0;
};

// The installed services; throws KspError when none are installed.
ProgramServices &programServices();
// Installs services (nullptr removes them); the caller keeps ownership.
void setProgramServices(ProgramServices *services);
