// Samples handed to an output that takes only its own format: the same sound
// at the new rate, in every channel, in the new sample type.
#include "shell/PcmConversion.h"

#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using PcmConversion::Format;
using PcmConversion::SampleType;

namespace
{

QByteArray int16Samples(const std::vector<qint16> &values)
{
    QByteArray out(int(values.size() * 2), Qt::Uninitialized);
    for (size_t i = 0; i < values.size(); ++i)
        qToLittleEndian<qint16>(values[i], out.data() + 2 * i);
    return out;
}

std::vector<float> floats(const QByteArray &bytes)
{
    std::vector<float> out(bytes.size() / 4);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = qFromLittleEndian<float>(bytes.constData() + 4 * i);
    return out;
}

} // namespace

TEST(PcmConversion, monoInt16AtHalfTheRateBecomesStereoFloatWithEveryValueKept)
{
    const Format from{22050, 1, SampleType::Int16};
    const Format to{44100, 2, SampleType::Float};
    const std::vector<float> out = floats(PcmConversion::convert(int16Samples({0, 16384, -32768}), from, to));
    // Six frames of two channels: each input frame, then the point halfway
    // to the next; the last is held.
    ASSERT_EQ(out.size(), 12u);
    const std::vector<float> expected{0.0f, 0.25f, 0.5f, -0.25f, -1.0f, -1.0f};
    for (size_t frame = 0; frame < expected.size(); ++frame) {
        EXPECT_FLOAT_EQ(out[2 * frame], expected[frame]) << frame;
        EXPECT_FLOAT_EQ(out[2 * frame + 1], expected[frame]) << frame; // both channels alike
    }
}

TEST(PcmConversion, aToneKeepsItsLengthAndPitchAtACommonOutputRate)
{
    // One second of 440 Hz at 22 050 Hz to 48 000 Hz: as many seconds, and
    // as many zero crossings, after as before.
    std::vector<qint16> tone(22050);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = qint16(std::lround(10000 * std::sin(2 * M_PI * 440 * double(i) / 22050)));
    const QByteArray out = PcmConversion::convert(int16Samples(tone), {22050, 1, SampleType::Int16},
                                                  {48000, 1, SampleType::Int16});
    ASSERT_EQ(out.size(), 48000 * 2);
    int crossings = 0;
    for (int i = 1; i < 48000; ++i) {
        const qint16 a = qFromLittleEndian<qint16>(out.constData() + 2 * (i - 1));
        const qint16 b = qFromLittleEndian<qint16>(out.constData() + 2 * i);
        crossings += (a < 0) != (b < 0);
    }
    EXPECT_NEAR(crossings, 880, 2);
}

TEST(PcmConversion, theSameFormatIsLeftAloneAndNoFormatGivesNothing)
{
    const QByteArray samples = int16Samples({1, 2, 3});
    const Format format{22050, 1, SampleType::Int16};
    EXPECT_EQ(PcmConversion::convert(samples, format, format), samples);
    EXPECT_TRUE(PcmConversion::convert(samples, format, {0, 2, SampleType::Float}).isEmpty());
    EXPECT_TRUE(PcmConversion::convert(QByteArray(1, 'x'), format, {44100, 2, SampleType::Float}).isEmpty());
}
