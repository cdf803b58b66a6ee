#pragma once
// How long a WAV recording lasts, read from the file itself: the sound data's
// size and the byte rate its format chunk gives.
#include <QString>

#include <optional>

namespace RecordingLength
{

// Recordings are seconds long; a header that claims more is taken as damaged.
inline constexpr qint64 LongestMs = 10 * 60 * 1000;

// The playing time in milliseconds, rounded up; none when the file cannot be
// read or is no recording a player can take whole (WavFile::read).
std::optional<qint64> ofFile(const QString &path);

} // namespace RecordingLength
