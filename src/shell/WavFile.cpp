/*
 * Walks the chunks of a RIFF WAVE file from its start and turns the format and data chunks into a
 * layout, without reading the samples. The format fields are unpacked when met; once the data
 * chunk is reached they are checked for a supported sample type and then for agreement with each
 * other. The result carries either a layout or a fault. The device must be open and seekable, and
 * its position is moved.
 */
#include "shell/WavFile.h"

#include <QtEndian>

namespace WavFile
{

namespace
{

struct FormatChunk {
    quint16 tag = 0;
    quint16 channels = 0;
    quint32 sampleRate = 0;
    quint32 byteRate = 0;
    quint16 blockAlign = 0;
    quint16 bitsPerSample = 0;
    // WAVE_FORMAT_EXTENSIBLE names the real format in its sub-format GUID,
    // whose first two bytes are the plain format tag.
    quint16 subFormat = 0;
};

constexpr quint16 PcmTag = 1;
constexpr quint16 FloatTag = 3;
constexpr quint16 ExtensibleTag = 0xFFFE;
// Enough for the chunks a recording tool writes before the sound data.
constexpr int MaxChunks = 64;

std::optional<FormatChunk> readFormat(const QByteArray &chunk)
{
    if (chunk.size() < 16)
        return std::nullopt;
    const auto *d = reinterpret_cast<const uchar *>(chunk.constData());
    FormatChunk f;
    f.tag = qFromLittleEndian<quint16>(d);
    f.channels = qFromLittleEndian<quint16>(d + 2);
    f.sampleRate = qFromLittleEndian<quint32>(d + 4);
    f.byteRate = qFromLittleEndian<quint32>(d + 8);
    f.blockAlign = qFromLittleEndian<quint16>(d + 12);
    f.bitsPerSample = qFromLittleEndian<quint16>(d + 14);
    f.subFormat = f.tag;
    if (f.tag == ExtensibleTag) {
        // The sub-format starts at byte 24 and two bytes of it are read, hence 26.
        if (chunk.size() < 26)
            return std::nullopt;
        f.subFormat = qFromLittleEndian<quint16>(d + 24);
    }
    return f;
}

constexpr quint32 UnfinishedSize = 0xFFFFFFFF;

Reading faulty(Fault fault)
{
    return {std::nullopt, fault};
}

// None when the fields contradict each other, because then neither the
// length nor the samples they give can be trusted.
std::optional<Layout> layoutOf(const FormatChunk &f)
{
    // Zero channels or zero bits would give frames of no bytes, and both the frame size and the
    // sample rate are divisors later on.
    if (f.channels == 0 || f.channels > 32 || f.sampleRate < 1000 || f.sampleRate > 768000)
        return std::nullopt;
    if (f.bitsPerSample == 0 || f.bitsPerSample > 64 || f.bitsPerSample % 8 != 0)
        return std::nullopt;
    // Stereo at 16 bits and 44100 Hz gives 2 * 2 = 4 bytes a frame, so blockAlign must be 4 and
    // byteRate 176400.
    const quint64 frameBytes = quint64(f.channels) * (f.bitsPerSample / 8);
    if (f.blockAlign != frameBytes || f.byteRate != frameBytes * f.sampleRate)
        return std::nullopt;
    Layout layout;
    layout.sampleType = f.subFormat == FloatTag ? SampleType::Float : SampleType::Integer;
    layout.channels = f.channels;
    layout.sampleRate = f.sampleRate;
    layout.bitsPerSample = f.bitsPerSample;
    layout.frameBytes = f.blockAlign;
    return layout;
}

} // namespace

Reading read(QIODevice &file)
{
    const qint64 fileSize = file.size();
    if (!file.seek(0))
        return faulty(Fault::NotWav);
    const QByteArray riff = file.read(12);
    if (riff.size() != 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE")
        return faulty(Fault::NotWav);

    std::optional<FormatChunk> format;
    qint64 pos = 12;
    for (int chunk = 0; chunk < MaxChunks && pos + 8 <= fileSize; ++chunk) {
        if (!file.seek(pos))
            return faulty(Fault::NotWav);
        const QByteArray header = file.read(8);
        if (header.size() != 8)
            return faulty(Fault::NotWav);
        const QByteArray id = header.left(4);
        const quint32 size = qFromLittleEndian<quint32>(header.constData() + 4);
        const qint64 body = pos + 8;
        if (id == "fmt ") {
            // At most 26 of these bytes are used; the next position follows from the claimed size,
            // not from what was read here.
            format = readFormat(file.read(qMin<qint64>(size, 64)));
            if (!format)
                return faulty(Fault::NotWav);
        } else if (id == "data") {
            // The sound comes after its format; a data chunk without one is damaged.
            if (!format)
                return faulty(Fault::NotWav);
            // Asked before layoutOf, so that a compressed format with, say, 0 bits per sample is
            // reported as unknown and not as a contradiction.
            if (format->subFormat != PcmTag && format->subFormat != FloatTag)
                return faulty(Fault::UnknownFormat);
            std::optional<Layout> layout = layoutOf(*format);
            if (!layout)
                return faulty(Fault::NotWav);
            const qint64 held = fileSize - body;
            if (size != UnfinishedSize && qint64(size) > held)
                return faulty(Fault::CutShort);
            // With the placeholder size the smaller value is what the file holds, for a file under
            // 4 GB.
            const qint64 bytes = qMin<qint64>(size, held);
            layout->dataOffset = body;
            // A trailing part of a frame is dropped: 1003 bytes at 4 a frame leave 1000.
            layout->dataBytes = bytes - bytes % layout->frameBytes;
            if (layout->dataBytes == 0)
                return faulty(Fault::NoSound);
            return {layout, std::nullopt};
        }
        // Chunks are padded to an even size.
        pos = body + qint64(size) + (size & 1);
    }
    // No data chunk turned up before the end of the file or within the first 64 chunks.
    return faulty(Fault::NotWav);
}

} // namespace WavFile
