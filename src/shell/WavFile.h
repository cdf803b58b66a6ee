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

// Why a file is no recording a player can take whole.
enum class Fault {
    NotWav,        // no RIFF WAVE file, or a header that contradicts itself
    UnknownFormat, // a sound format other than plain PCM or float samples
    NoSound,       // a data chunk of nothing
    CutShort,      // the data chunk claims more than the file holds
};

// The layout, or what is wrong with the file. A header left at the
// placeholder size of a recording never finished (0xFFFFFFFF) counts what
// the file holds; any other claim beyond the end is a file cut short, whose
// end the child would never hear.
struct Reading {
    std::optional<Layout> layout;
    std::optional<Fault> fault; // set exactly when layout is not
};
Reading read(QIODevice &file);

} // namespace WavFile
