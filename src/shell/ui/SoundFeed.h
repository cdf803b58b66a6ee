#pragma once
// How the players feed a recording to the sound output, alike on every
// system.
#include <QtGlobal>

namespace SoundFeed
{

// Silence after the recording, played before the output is stopped: an
// output stopped the moment its buffer runs empty would drop the recording's
// last part still on its way to the speaker.
inline constexpr qint64 TrailingSilenceMs = 250;
// The output's buffer: small, so that what has been handed to it is little
// ahead of what has been heard.
inline constexpr qint64 BufferMs = 200;
// How often the output is topped up from the recording.
inline constexpr int FeedMs = 20;
// An output that has taken nothing of the recording for this long while
// there is more to play has stopped without saying so. Long enough for an
// output that wakes slowly (a sound server's idle sink has taken two seconds).
inline constexpr qint64 StalledMs = 3000;

} // namespace SoundFeed
