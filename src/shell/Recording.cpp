#include "shell/Recording.h"

#include "shell/KspError.h"
#include "shell/ProgramFiles.h"
#include "shell/WavFile.h"

#include <QFile>
#include <optional>

namespace
{

// Recordings are seconds long: a header that claims more than this is
// damaged, and reading it whole would only cost memory.
constexpr qint64 LargestRecordingBytes = 64 * 1024 * 1024;

std::optional<PcmConversion::SampleType> sampleTypeOf(const WavFile::Layout &layout)
{
    using PcmConversion::SampleType;
    if (layout.sampleType == WavFile::SampleType::Float)
        return layout.bitsPerSample == 32 ? std::optional(SampleType::Float) : std::nullopt;
    switch (layout.bitsPerSample) {
    case 8:
        return SampleType::UInt8;
    case 16:
        return SampleType::Int16;
    case 32:
        return SampleType::Int32;
    default:
        return std::nullopt;
    }
}

} // namespace

Recording Recording::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw KspError(ProgramFiles::cannotOpenMessage(path));
    Recording out;
    const std::optional<WavFile::Layout> layout = WavFile::readLayout(file);
    const std::optional<PcmConversion::SampleType> sampleType = layout ? sampleTypeOf(*layout) : std::nullopt;
    if (!sampleType || layout->dataBytes == 0 || layout->dataBytes > LargestRecordingBytes)
        return out;
    if (!file.seek(layout->dataOffset))
        throw KspError(ProgramFiles::cannotOpenMessage(path));
    out.samples = file.read(layout->dataBytes);
    if (out.samples.size() != layout->dataBytes)
        throw KspError(ProgramFiles::cannotOpenMessage(path));
    out.format = {int(layout->sampleRate), layout->channels, *sampleType};
    out.lengthMs = layout->lengthMs();
    return out;
}

qint64 Recording::soundBytesIn(const PcmConversion::Format &to) const
{
    if (samples.isEmpty() || format.sampleRate <= 0)
        return 0;
    if (to == format)
        return samples.size();
    // As PcmConversion::convert counts its frames.
    const qint64 frames = samples.size() / format.bytesPerFrame();
    return frames * to.sampleRate / format.sampleRate * to.bytesPerFrame();
}

QByteArray Recording::samplesIn(const PcmConversion::Format &to, qint64 silenceMs) const
{
    QByteArray out = PcmConversion::convert(samples, format, to);
    const qint64 silentFrames = qint64(to.sampleRate) * silenceMs / 1000;
    const char silence = to.sampleType == PcmConversion::SampleType::UInt8 ? char(0x80) : char(0);
    out.append(QByteArray(silentFrames * to.bytesPerFrame(), silence));
    return out;
}
