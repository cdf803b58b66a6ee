#pragma once
// The speaker of the tests' own sound server (tools/sound-server.sh), taken
// away and brought back mid-recording, as a test leader's headphones are.
// The server's helper does it when asked through files, so that a Windows
// test program under Wine can ask as well.
#include <QString>

namespace SoundControl
{

// Whether such a server runs for this test (KSP_TEST_SOUND_CONTROL is set).
bool available();
// Each returns once the helper has done it, false when it has not within 5 s.
bool unplug();
bool plug();

} // namespace SoundControl
