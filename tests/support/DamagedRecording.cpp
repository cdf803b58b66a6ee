/*
 * Makes recordings that are broken in one chosen way. damaged checks that its input has the plain
 * header, copies it and patches the copy at fixed offsets through the little-endian helpers; kinds
 * pairs each damage with the fault it must lead to.
 */
#include "support/DamagedRecording.h"

#include <QtEndian>

namespace DamagedRecording
{

namespace
{
constexpr int HeaderBytes = 44;

quint32 u32At(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}
void putU16(QByteArray &b, int at, quint16 v)
{
    qToLittleEndian(v, b.data() + at);
}
void putU32(QByteArray &b, int at, quint32 v)
{
    qToLittleEndian(v, b.data() + at);
}
} // namespace

QList<Kind> kinds()
{
    return {
        {"spoiled header", Damage::SpoiledHeader, RecordingFault::NotWav},
        {"no data", Damage::NoData, RecordingFault::NoSound},
        {"data shorter than the header says", Damage::CutShort, RecordingFault::CutShort},
        {"24-bit samples", Damage::UnknownFormat, RecordingFault::UnknownFormat},
    };
}

QByteArray damaged(const QByteArray &wav, Damage damage)
{
    // The size test comes first, so the reads at fixed offsets stay inside the array. The length
    // at 40 must match the bytes after the header exactly, so a file with a chunk after its sound
    // is refused too.
    if (wav.size() <= HeaderBytes || !wav.startsWith("RIFF") || wav.mid(12, 4) != "fmt " ||
        wav.mid(36, 4) != "data" || u32At(wav, 40) != quint32(wav.size() - HeaderBytes))
        return {};
    QByteArray out = wav;
    switch (damage) {
    case Damage::SpoiledHeader:
        out.replace(0, 4, QByteArray(4, '\0'));
        break;
    case Damage::NoData:
        out.truncate(HeaderBytes);
        // The size field at 4 does not count the first 8 bytes: 44 - 8 = 36.
        putU32(out, 4, HeaderBytes - 8);
        putU32(out, 40, 0);
        break;
    case Damage::CutShort:
        // A file of 1044 bytes becomes 544, while its header still promises 1000 bytes of sound.
        out.truncate(HeaderBytes + (wav.size() - HeaderBytes) / 2);
        break;
    case Damage::UnknownFormat: {
        // A header that agrees with itself, for samples we do not play.
        const quint16 channels = qFromLittleEndian<quint16>(wav.constData() + 22);
        const quint32 rate = u32At(wav, 24);
        const quint16 frame = quint16(3 * channels);
        // Rounds down to whole frames: 1000 bytes of stereo sound have frames of 3 * 2 = 6 bytes,
        // so 1000 / 6 * 6 = 996 bytes stay and the file is 1040 long.
        const quint32 data = quint32(wav.size() - HeaderBytes) / frame * frame;
        out.truncate(HeaderBytes + int(data));
        putU32(out, 4, quint32(out.size() - 8));
        putU32(out, 28, rate * frame);
        putU16(out, 32, frame);
        putU16(out, 34, 24);
        putU32(out, 40, data);
        break;
    }
    }
    return out;
}

} // namespace DamagedRecording
