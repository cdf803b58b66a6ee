#pragma once
// WAV files built byte by byte, for tests of how headers are read: each
// field as the file format lays it out, so a test can make one disagree.
#include <QByteArray>
#include <QFile>
#include <QtEndian>

namespace WavBytes
{

inline QByteArray le16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

inline QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

inline QByteArray fmtChunk(quint16 tag, quint16 channels, quint32 rate, quint32 byteRate, quint16 align,
                           quint16 bits)
{
    return "fmt " + le32(16) + le16(tag) + le16(channels) + le32(rate) + le32(byteRate) + le16(align) +
           le16(bits);
}

// A RIFF WAVE file of the given chunks, with its true size.
inline QByteArray riff(const QByteArray &chunks)
{
    return "RIFF" + le32(quint32(4 + chunks.size())) + "WAVE" + chunks;
}

// A data chunk that claims declared bytes and holds actualBytes.
inline QByteArray dataChunk(quint32 declared, int actualBytes)
{
    return "data" + le32(declared) + QByteArray(actualBytes, '\x01');
}

// Writes bytes as the file path; false when it could not.
inline bool write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

} // namespace WavBytes
