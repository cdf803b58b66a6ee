#include "shell/RecordingLength.h"

#include <QFile>
#include <QtEndian>

namespace RecordingLength
{

namespace
{

struct Format {
    quint16 tag = 0;
    quint16 channels = 0;
    quint32 sampleRate = 0;
    quint32 byteRate = 0;
    quint16 blockAlign = 0;
    quint16 bitsPerSample = 0;
};

constexpr quint16 PcmTag = 1;
constexpr quint16 FloatTag = 3;
constexpr quint16 ExtensibleTag = 0xFFFE;
// Enough for the chunks a recording tool writes before the sound data.
constexpr int MaxChunks = 64;

std::optional<Format> readFormat(const QByteArray &chunk)
{
    if (chunk.size() < 16)
        return std::nullopt;
    const auto *d = reinterpret_cast<const uchar *>(chunk.constData());
    Format f;
    f.tag = qFromLittleEndian<quint16>(d);
    f.channels = qFromLittleEndian<quint16>(d + 2);
    f.sampleRate = qFromLittleEndian<quint32>(d + 4);
    f.byteRate = qFromLittleEndian<quint32>(d + 8);
    f.blockAlign = qFromLittleEndian<quint16>(d + 12);
    f.bitsPerSample = qFromLittleEndian<quint16>(d + 14);
    return f;
}

// The bytes per second of sound; none when the fields contradict each other,
// because then the length they give cannot be trusted either way.
std::optional<quint64> bytesPerSecond(const Format &f)
{
    if (f.tag != PcmTag && f.tag != FloatTag && f.tag != ExtensibleTag)
        return std::nullopt;
    if (f.channels == 0 || f.channels > 32 || f.sampleRate < 1000 || f.sampleRate > 768000)
        return std::nullopt;
    if (f.bitsPerSample == 0 || f.bitsPerSample > 64 || f.bitsPerSample % 8 != 0)
        return std::nullopt;
    const quint64 frameBytes = quint64(f.channels) * (f.bitsPerSample / 8);
    if (f.blockAlign != frameBytes || f.byteRate != frameBytes * f.sampleRate)
        return std::nullopt;
    return f.byteRate;
}

} // namespace

std::optional<qint64> ofFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 fileSize = file.size();
    const QByteArray riff = file.read(12);
    if (riff.size() != 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE")
        return std::nullopt;

    std::optional<Format> format;
    qint64 pos = 12;
    for (int chunk = 0; chunk < MaxChunks && pos + 8 <= fileSize; ++chunk) {
        if (!file.seek(pos))
            return std::nullopt;
        const QByteArray header = file.read(8);
        if (header.size() != 8)
            return std::nullopt;
        const QByteArray id = header.left(4);
        const quint32 size = qFromLittleEndian<quint32>(header.constData() + 4);
        const qint64 body = pos + 8;
        if (id == "fmt ") {
            format = readFormat(file.read(qMin<qint64>(size, 64)));
            if (!format)
                return std::nullopt;
        } else if (id == "data") {
            // The sound comes after its format; a data chunk without one is damaged.
            if (!format)
                return std::nullopt;
            const std::optional<quint64> rate = bytesPerSecond(*format);
            if (!rate)
                return std::nullopt;
            // A header left at its placeholder size, or a file cut short,
            // plays only what is there.
            const quint64 bytes = quint64(qMin<qint64>(size, fileSize - body));
            const quint64 frames = bytes / format->blockAlign;
            const quint64 ms = (frames * 1000 + format->sampleRate - 1) / format->sampleRate;
            if (ms > quint64(LongestMs))
                return std::nullopt;
            return qint64(ms);
        }
        // Chunks are padded to an even size.
        pos = body + qint64(size) + (size & 1);
    }
    return std::nullopt;
}

} // namespace RecordingLength
