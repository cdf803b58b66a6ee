#pragma once
// The platform's own dialogs (file, print, the buttons of message boxes)
// speak Dutch like the rest of the program, whatever the system's language.
// Only texts change: numbers and dates keep following the system's regional
// settings, as the programs' files require.
namespace PlatformLanguage
{

// Loads Qt's Dutch translations into the running application; false when
// they are not installed (the dialogs then keep Qt's English texts).
bool installDutch();

} // namespace PlatformLanguage
