#pragma once
// Helpers for the report tests: hand-built metafiles (as other programs write
// them, or deliberately broken), a record walker and pixel probes.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QtEndian>

#include <initializer_list>

namespace emftest
{

inline void put32(QByteArray &b, quint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}

inline void put16(QByteArray &b, quint16 v)
{
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}

inline quint32 get32(const QByteArray &b, qsizetype offset)
{
    return qFromLittleEndian<quint32>(b.constData() + offset);
}
inline quint16 get16(const QByteArray &b, qsizetype offset)
{
    return qFromLittleEndian<quint16>(b.constData() + offset);
}
inline qint32 geti32(const QByteArray &b, qsizetype offset)
{
    return qint32(get32(b, offset));
}

// One record: type, size (filled in), then the payload, padded to 4 bytes.
inline QByteArray record(quint32 type, const QByteArray &payload)
{
    QByteArray r;
    put32(r, type);
    put32(r, 0);
    r.append(payload);
    while (r.size() % 4)
        r.append('\0');
    qToLittleEndian(quint32(r.size()), r.data() + 4);
    return r;
}

inline QByteArray record(quint32 type, std::initializer_list<qint32> values)
{
    QByteArray payload;
    for (qint32 v : values)
        put32(payload, quint32(v));
    return record(type, payload);
}

inline QByteArray utf16(const QString &text)
{
    QByteArray b;
    for (QChar c : text)
        put16(b, c.unicode());
    return b;
}

// A metafile as a Windows drawing canvas writes it: the classic 88-byte header
// (no micrometre field) followed by the given records and EMR_EOF.
struct Header {
    QRect bounds;       // device pixels, inclusive
    QRect frame;        // 0.01 mm, inclusive
    QSize devicePixels; // reference device
    QSize deviceMm;
    quint16 handles = 1;
};

inline QByteArray metafile(const Header &h, const QList<QByteArray> &records, bool withEof = true)
{
    QByteArray body;
    for (const QByteArray &r : records)
        body.append(r);
    if (withEof)
        body.append(record(14, {0, 16, 20}));
    QByteArray header;
    put32(header, 1);
    put32(header, 88);
    for (int v : {h.bounds.left(), h.bounds.top(), h.bounds.right(), h.bounds.bottom(), h.frame.left(),
                  h.frame.top(), h.frame.right(), h.frame.bottom()})
        put32(header, quint32(v));
    put32(header, 0x464D4520);
    put32(header, 0x00010000);
    put32(header, quint32(88 + body.size()));
    put32(header, quint32(records.size() + 1 + (withEof ? 1 : 0)));
    put16(header, h.handles);
    put16(header, 0);
    put32(header, 0); // nDescription
    put32(header, 0); // offDescription
    put32(header, 0); // nPalEntries
    put32(header, quint32(h.devicePixels.width()));
    put32(header, quint32(h.devicePixels.height()));
    put32(header, quint32(h.deviceMm.width()));
    put32(header, quint32(h.deviceMm.height()));
    Q_ASSERT(header.size() == 88);
    return header + body;
}

struct RecordInfo {
    quint32 type;
    quint32 offset;
    quint32 size;
};

// Walks a well-formed metafile; stops at the first impossible size.
inline QList<RecordInfo> records(const QByteArray &emf)
{
    QList<RecordInfo> list;
    qsizetype offset = 0;
    while (offset + 8 <= emf.size()) {
        const quint32 type = get32(emf, offset), size = get32(emf, offset + 4);
        if (size < 8 || size % 4 || offset + size > emf.size())
            break;
        list.append({type, quint32(offset), size});
        offset += size;
        if (type == 14)
            break;
    }
    return list;
}

inline bool isDark(QRgb c)
{
    return qGray(c) < 100;
}

// Number of pixels in r (clipped to the image) for which pred holds.
template <typename Pred> int countPixels(const QImage &image, const QRect &r, Pred pred)
{
    int n = 0;
    const QRect area = r & image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (pred(image.pixel(x, y)))
                ++n;
    return n;
}

inline int darkPixels(const QImage &image, const QRect &r)
{
    return countPixels(image, r, isDark);
}

inline bool near(QRgb a, QColor b, int tolerance = 40)
{
    return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance &&
           std::abs(qBlue(a) - b.blue()) <= tolerance;
}

} // namespace emftest
