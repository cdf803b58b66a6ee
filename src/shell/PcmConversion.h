#pragma once
// Sound samples turned into another rate, channel count or sample type: for
// an output that takes only its own format and finds no converter of its
// own (Windows' shared mode without its resampler).
#include <QByteArray>

namespace PcmConversion
{

enum class SampleType { UInt8, Int16, Int32, Float };

struct Format {
    int sampleRate = 0;
    int channels = 0;
    SampleType sampleType = SampleType::Int16;

    int bytesPerSample() const;
    int bytesPerFrame() const { return bytesPerSample() * channels; }
    bool operator==(const Format &) const = default;
};

// Interleaved samples of one format in the other. A rate is changed by
// linear interpolation, which for speech recorded well below the new rate's
// limit sounds as recorded; channels are copied from the nearest one.
QByteArray convert(const QByteArray &samples, const Format &from, const Format &to);

} // namespace PcmConversion
