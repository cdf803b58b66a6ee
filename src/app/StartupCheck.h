#pragma once
// A check run of the real program for scripts and package tests
// (KSP_SMOKE_TEST=1): start-up runs as always, but no dialog waits for an
// answer - every message box is written to the error output and counted -
// and once the main menu is on top the program leaves by its quick exit.
// The exit status is 0 only when the main menu was reached and left without
// a single message box on the way.
namespace StartupCheck
{

// Whether this run is a check run.
bool requested();
// Replaces the dialogs and starts watching for the main menu; call after
// the platform services are installed.
void begin();
// The exit status of the check run, given the event loop's own.
int result(int exitCode);

} // namespace StartupCheck
