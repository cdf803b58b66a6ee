// A recording is judged once, by the same reading, whether a player opens it
// or the program checks its folder at start: what the check lets through
// plays whole, and what it refuses is refused by the player too, for the
// same reason.
#include "shell/Recording.h"
#include "support/DamagedRecording.h"
#include "support/WavBytes.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

using namespace WavBytes;

// Mono samples of bits each, in the format tag given.
QByteArray wav(quint16 tag, quint16 bits, quint32 rate, quint32 declaredData, int actualData)
{
    // Mono, so a frame is one sample: 16 bits give 2 bytes, and at 22050 Hz a byte rate of 44100.
    const quint16 frame = quint16(bits / 8);
    // The size in the header and the bytes present are set apart, so a file can claim 4410 bytes
    // and hold 4409.
    return riff(fmtChunk(tag, 1, rate, rate * frame, frame, bits) + dataChunk(declaredData, actualData));
}

QByteArray programRecording()
{
    QFile f(QStringLiteral(KSP_SOURCE_DIR "/assets/Audio/FV/FVi01.wav"));
    // A file that cannot be opened gives an empty array, which the first test asserts against
    // before building cases on it.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Case {
    std::string name;
    QByteArray bytes;
    // No value means the recording must be accepted.
    std::optional<RecordingFault> fault;
};

} // namespace

TEST(Recording, theCheckAtStartAndThePlayerJudgeEveryFileAlike)
{
    const QByteArray own = programRecording();
    ASSERT_FALSE(own.isEmpty());
    // A size larger than the bytes present counts as cut short, except 0xFFFFFFFF, which stands
    // for "until the end of the file". The last case lasts 700 seconds: 700 000 bytes at 1000 per
    // second.
    std::vector<Case> cases{
        {"a recording of the program", own, std::nullopt},
        {"8-bit", wav(1, 8, 8000, 800, 800), std::nullopt},
        {"32-bit float", wav(3, 32, 22050, 400, 400), std::nullopt},
        {"the placeholder size of a recording never finished", wav(1, 16, 22050, 0xFFFFFFFF, 4410),
         std::nullopt},
        {"A-law", wav(6, 8, 8000, 800, 800), RecordingFault::UnknownFormat},
        {"64-bit float", wav(3, 64, 8000, 800, 800), RecordingFault::UnknownFormat},
        {"one byte short of what the header says", wav(1, 16, 22050, 4410, 4409), RecordingFault::CutShort},
        {"no RIFF at all", QByteArray("just some text\r\n"), RecordingFault::NotWav},
        {"an empty file", QByteArray(""), RecordingFault::NotWav},
        {"longer than any recording of ours", wav(1, 8, 1000, 700'000, 700'000), RecordingFault::TooLong},
    };
    for (const DamagedRecording::Kind &kind : DamagedRecording::kinds()) {
        const QByteArray bytes = DamagedRecording::damaged(own, kind.damage);
        // An empty result would be refused as no WAV and would no longer test the damage its name
        // promises.
        ASSERT_FALSE(bytes.isEmpty()) << kind.name;
        cases.push_back({kind.name, bytes, kind.fault});
    }

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int n = 0;
    for (const Case &c : cases) {
        const QString path = dir.filePath(QStringLiteral("%1.wav").arg(n++));
        ASSERT_TRUE(WavBytes::write(path, c.bytes));
        EXPECT_EQ(Recording::check(path), c.fault) << c.name;
        // Both outcomes are checked: returning is wrong when a fault is expected, and throwing is
        // wrong when none is. The ASSERT in the handler also guards the *c.fault after it.
        try {
            const Recording r = Recording::read(path);
            EXPECT_FALSE(c.fault) << c.name << ": played";
            EXPECT_FALSE(r.samples.isEmpty()) << c.name;
            EXPECT_GT(r.lengthMs, 0) << c.name;
        } catch (const RecordingUnplayable &e) {
            ASSERT_TRUE(c.fault) << c.name << ": refused as " << e.message().toStdString();
            EXPECT_EQ(e.fault(), *c.fault) << c.name;
            EXPECT_EQ(e.path(), path);
            // The leader is told which file, in the program's own words.
            EXPECT_TRUE(e.unheardMessage().contains(QStringLiteral("%1.wav").arg(n - 1))) << c.name;
        }
    }
    // A path without a file has its own fault, apart from the empty file above, which is NotWav.
    EXPECT_EQ(Recording::check(dir.filePath(QStringLiteral("missing.wav"))), RecordingFault::Missing);
    EXPECT_THROW(Recording::read(dir.filePath(QStringLiteral("missing.wav"))), RecordingUnplayable);
}

TEST(Recording, aPlayableRecordingIsReadWhole)
{
    const QByteArray own = programRecording();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("FVi01.wav"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(own);
    // Closed before reading, so that no bytes are left in the buffer and the file is not taken for
    // a shorter one.
    f.close();
    const Recording r = Recording::read(path);
    // This recording's header takes 44 bytes: 12 for RIFF and WAVE, 24 for the format chunk, 8 for
    // the data chunk's name and size.
    EXPECT_EQ(r.samples, own.mid(44));
    EXPECT_EQ(r.format, (PcmConversion::Format{22050, 1, PcmConversion::SampleType::Int16}));
    // Two bytes make a frame, and adding the rate less one rounds up: 22051 frames give 1001 ms,
    // not 1000.
    EXPECT_EQ(r.lengthMs, (qint64(own.size() - 44) / 2 * 1000 + 22049) / 22050);
}
