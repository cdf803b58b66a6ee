/*
 * Converts raw little-endian PCM between sample rates, channel counts and sample types. For each
 * output frame, convert finds the matching position in the input and blends the two neighbouring
 * frames linearly. Samples pass through float with full scale at 1, so readSample and writeSample
 * each deal with one format alone.
 */
#include "shell/PcmConversion.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <vector>

namespace PcmConversion
{

int Format::bytesPerSample() const
{
    switch (sampleType) {
    case SampleType::UInt8:
        return 1;
    case SampleType::Int16:
        return 2;
    case SampleType::Int32:
    case SampleType::Float:
        return 4;
    }
    return 0;
}

namespace
{

float readSample(const uchar *p, SampleType type)
{
    switch (type) {
    case SampleType::UInt8:
        return (float(*p) - 128.0f) / 128.0f;
    case SampleType::Int16:
        return float(qFromLittleEndian<qint16>(p)) / 32768.0f;
    case SampleType::Int32:
        return float(double(qFromLittleEndian<qint32>(p)) / 2147483648.0);
    case SampleType::Float:
        return qFromLittleEndian<float>(p);
    }
    return 0.0f;
}

void writeSample(uchar *p, SampleType type, float value)
{
    // Float input may exceed full scale; unclamped, it would not fit the integer types below.
    const double v = std::clamp(double(value), -1.0, 1.0);
    switch (type) {
    // Silence sits at 128: -1 gives 1, 0 gives 128 and 1 gives 255.
    case SampleType::UInt8:
        *p = uchar(std::lround(v * 127.0 + 128.0));
        break;
    case SampleType::Int16:
        qToLittleEndian<qint16>(qint16(std::lround(v * 32767.0)), p);
        break;
    case SampleType::Int32:
        qToLittleEndian<qint32>(qint32(std::llround(v * 2147483647.0)), p);
        break;
    case SampleType::Float:
        qToLittleEndian<float>(float(v), p);
        break;
    }
}

} // namespace

QByteArray convert(const QByteArray &samples, const Format &from, const Format &to)
{
    if (from == to)
        return samples;
    if (from.sampleRate <= 0 || to.sampleRate <= 0 || from.channels <= 0 || to.channels <= 0)
        return {};
    // Integer division leaves out an incomplete frame at the end.
    const qint64 inFrames = samples.size() / from.bytesPerFrame();
    if (inFrames == 0)
        return {};
    const auto *in = reinterpret_cast<const uchar *>(samples.constData());
    const auto inSample = [&](qint64 frame, int channel) {
        // Output channels beyond the input's repeat its last one, so mono fills both sides of
        // stereo; surplus input channels are dropped.
        const int c = std::min(channel, from.channels - 1);
        return readSample(in + frame * from.bytesPerFrame() + c * from.bytesPerSample(), from.sampleType);
    };
    const qint64 outFrames = inFrames * to.sampleRate / from.sampleRate;
    QByteArray out(outFrames * to.bytesPerFrame(), Qt::Uninitialized);
    auto *o = reinterpret_cast<uchar *>(out.data());
    // From 22050 to 44100 Hz the step is 0.5: output frame 3 lies at 1.5, halfway between input
    // frames 1 and 2.
    const double step = double(from.sampleRate) / to.sampleRate;
    for (qint64 f = 0; f < outFrames; ++f) {
        const double at = f * step;
        const qint64 i = std::min<qint64>(qint64(at), inFrames - 1);
        // Past the last input frame there is nothing to blend with, so that frame is held.
        const qint64 next = std::min<qint64>(i + 1, inFrames - 1);
        const float frac = float(at - double(i));
        for (int c = 0; c < to.channels; ++c) {
            const float value = inSample(i, c) + (inSample(next, c) - inSample(i, c)) * frac;
            writeSample(o + f * to.bytesPerFrame() + c * to.bytesPerSample(), to.sampleType, value);
        }
    }
    return out;
}

} // namespace PcmConversion
