// The length of a recording, read from its own WAV header: the floor below
// which the player never reports a recording ended. A damaged header must
// give no length rather than a wrong one.
#include "shell/RecordingLength.h"
#include "support/WavBytes.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

using namespace WavBytes;

// The fields agree with each other: one channel of 16 bits is a 2-byte frame, and 22050 of those
// make 44100 bytes a second. The damaged cases break one of these relations at a time.
const QByteArray MonoFmt = fmtChunk(1, 1, 22050, 44100, 2, 16);

struct Case {
    const char *name;
    QByteArray bytes;
    // No value means the header must be refused, which differs from a length of 0.
    std::optional<qint64> expectedMs;
};

} // namespace

TEST(RecordingLength, readsTheLengthOrRefusesADamagedHeader)
{
    const QByteArray oneSecond(44100, '\x02');
    // Lengths follow from data bytes over byte rate, rounded up: 44102 bytes are 22051 frames, or
    // 1000.05 ms, so 1001. With the placeholder size the bytes present count instead: 22050 of
    // 44100 a second is 500 ms. The five-byte LIST chunk needs its pad byte skipped, or the next
    // chunk would be read one byte off. The over-long case lasts 3700 seconds.
    const QList<Case> cases{
        {"one second of 16-bit mono", riff(MonoFmt + dataChunk(44100, 44100)), 1000},
        {"a part frame rounds up", riff(MonoFmt + dataChunk(44102, 44102)), 1001},
        {"stereo 44.1 kHz, half a second",
         riff(fmtChunk(1, 2, 44100, 176400, 4, 16) + dataChunk(88200, 88200)), 500},
        {"a LIST chunk of odd size before the data is skipped with its pad byte",
         riff(MonoFmt + "LIST" + le32(5) + "abcde" + '\0' + dataChunk(22050, 22050)), 500},
        {"data declared longer than the file: cut short, its end never heard",
         riff(MonoFmt + dataChunk(10'000'000, 22050)), std::nullopt},
        {"placeholder size of a recording never finished", riff(MonoFmt + dataChunk(0xFFFFFFFF, 22050)), 500},
        {"no data at all", riff(MonoFmt + dataChunk(0, 0)), std::nullopt},
        {"not a RIFF file", QByteArray("RIFX") + le32(100) + "WAVE" + MonoFmt + dataChunk(44100, 44100),
         std::nullopt},
        {"a RIFF file that is no WAVE", QByteArray("RIFF") + le32(100) + "AVI " + MonoFmt + dataChunk(4, 4),
         std::nullopt},
        {"data before its format", riff(dataChunk(44100, 44100) + MonoFmt), std::nullopt},
        {"no data chunk", riff(MonoFmt), std::nullopt},
        {"a format chunk cut short", riff("fmt " + le32(16) + le16(1) + le16(1)), std::nullopt},
        {"a sample rate of zero", riff(fmtChunk(1, 1, 0, 0, 2, 16) + dataChunk(44100, 44100)), std::nullopt},
        {"a byte rate that disagrees with the rate and frame",
         riff(fmtChunk(1, 1, 22050, 1, 2, 16) + dataChunk(44100, 44100)), std::nullopt},
        {"a frame size that disagrees with channels and bits",
         riff(fmtChunk(1, 1, 22050, 22050, 1, 16) + dataChunk(44100, 44100)), std::nullopt},
        {"a compressed format whose rate says nothing exact",
         riff(fmtChunk(2, 1, 22050, 11155, 512, 4) + dataChunk(44100, 44100)), std::nullopt},
        {"a chunk that claims to run past the end hides the data",
         riff(MonoFmt + "junk" + le32(0xFFFFFFF0) + dataChunk(44100, 44100)), std::nullopt},
        {"an hour is no recording of ours",
         riff(fmtChunk(1, 1, 1000, 1000, 1, 8) + dataChunk(3'700'000, 3'700'000)), std::nullopt},
        {"an empty file", QByteArray(), std::nullopt},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int n = 0;
    for (const Case &c : cases) {
        const QString path = dir.filePath(QStringLiteral("%1.wav").arg(n++));
        // Without this assertion a failed write would look like a refused header in the cases that
        // expect no value.
        ASSERT_TRUE(WavBytes::write(path, c.bytes));
        EXPECT_EQ(RecordingLength::ofFile(path), c.expectedMs) << c.name;
    }
    // A missing file gives no length and throws nothing, unlike Recording::read.
    EXPECT_EQ(RecordingLength::ofFile(dir.filePath(QStringLiteral("missing.wav"))), std::nullopt);
}

// 46 823 000 divided by 22 050 is 2123.49, which rounds up to 2124. Rounded down, the floor would
// lie just before the end of the sound.
TEST(RecordingLength, theProgramsOwnRecordingsHaveTheirLength)
{
    // 46 823 frames at 22 050 Hz.
    EXPECT_EQ(RecordingLength::ofFile(QStringLiteral(KSP_SOURCE_DIR "/assets/Audio/FW/FWv01b.wav")), 2124);
    EXPECT_EQ(RecordingLength::ofFile(QStringLiteral(KSP_SOURCE_DIR "/assets/Audio/start.wav")), 80);
}
