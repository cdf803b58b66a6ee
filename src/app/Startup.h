#pragma once
// The program's start-up: splash, loading screen, the screens created in
// their fixed order, and the backdrop that carries the whole run.
namespace Startup
{

// Installs the real clock, dialogs and sound player.
void installPlatformServices();
// Shows the splash and sets start-up going on the services installed; the
// event loop carries it on to the main menu.
void start();
// Runs start-up and then the program; returns the exit code.
int run();

} // namespace Startup
