#pragma once
// The layout of a plain WAV recording: its sound format and where its sound
// data lies. Read from the header alone, so that the length of a recording
// and the bytes a player sends to the speaker come from one reading.
#include <QIODevice>

#include <optional>

namespace WavFile
{

enum class SampleType { Integer, Float };

struct Layout {
    SampleType sampleType = SampleType::Integer;
    quint16 channels = 0;
    quint32 sampleRate = 0;
    quint16 bitsPerSample = 0;
    // The bytes of one frame: a sample of every channel.
    quint16 frameBytes = 0;
    qint64 dataOffset = 0;
    // Whole frames only, and only what the file holds.
    qint64 dataBytes = 0;

    qint64 frames() const { return dataBytes / frameBytes; }
    // The playing time, rounded up.
    qint64 lengthMs() const { return (frames() * 1000 + sampleRate - 1) / sampleRate; }
};

// None when the device holds no plain WAV file whose header agrees with
// itself. A data chunk that claims more than the file holds counts only what
// the file holds: a header left at its placeholder size, or a file cut short.
std::optional<Layout> readLayout(QIODevice &file);

} // namespace WavFile
