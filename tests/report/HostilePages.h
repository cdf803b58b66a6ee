#pragma once
// Pages built to cost a player as much as possible: clip regions of many
// rectangles combined with XOR, pictures that claim many pixels. The tests use
// them to show the player's bounds; the fuzzing seeds start from them too.
#include "EmfTestTools.h"

#include <QBuffer>
#include <QImage>

namespace emftest
{

// 100 000 x 100 000 reference pixels on 100 x 100 mm.
inline const Header kFinePage{QRect(0, 0, 99999, 99999), QRect(QPoint(0, 0), QPoint(9999, 9999)),
                              QSize(100000, 100000), QSize(100, 100), 2};

// EMR_EXTSELECTCLIPRGN with the given rectangles (device pixels) and mode
// (RGN_AND 1, RGN_OR 2, RGN_XOR 3, RGN_DIFF 4, RGN_COPY 5).
inline QByteArray clipRegionRecord(const QList<QRect> &rects, quint32 mode)
{
    QByteArray region;
    put32(region, 32); // dwSize
    put32(region, 1);  // RDH_RECTANGLES
    put32(region, quint32(rects.size()));
    put32(region, quint32(rects.size() * 16));
    for (int v : {0, 0, 0, 0})
        put32(region, quint32(v));
    for (const QRect &r : rects)
        for (int v : {r.left(), r.top(), r.right() + 1, r.bottom() + 1})
            put32(region, quint32(v));
    QByteArray body;
    put32(body, quint32(region.size()));
    put32(body, mode);
    return record(75, body + region);
}

// count small rectangles, each in a band of its own.
inline QList<QRect> bandedRects(int count, int pitch = 10)
{
    QList<QRect> rects;
    for (int i = 0; i < count; ++i)
        rects.append(QRect((i * 37) % 90000, i * pitch, 5 + i % 7, pitch / 2));
    return rects;
}

// A black brush, no pen, and a fill of the whole page.
inline QList<QByteArray> fillPage(int size = 100000)
{
    return {record(39, {1, 0, 0x000000, 0}), record(37, {1}), record(37, {qint32(0x80000008)}),
            record(43, {0, 0, size, size})};
}

// The page that hung the viewer: repeats x the same XOR of count rectangles, then a fill.
inline QByteArray xorRegionPage(int count, int repeats)
{
    QList<QByteArray> recs;
    const QByteArray xorRecord = clipRegionRecord(bandedRects(count), 3);
    for (int i = 0; i < repeats; ++i)
        recs.append(xorRecord);
    recs.append(fillPage());
    return metafile(kFinePage, recs);
}

// EMR_STRETCHDIBITS of a width x height picture of bpp bits, its bits all present.
inline QByteArray bigDibRecord(qint32 width, qint32 height, quint16 bpp)
{
    const quint32 colours = bpp <= 8 ? (1u << bpp) : 0;
    const quint32 offBmi = 80, cbBmi = 40 + 4 * colours, offBits = offBmi + cbBmi;
    const quint32 cbBits = quint32(((qint64(width) * bpp + 31) / 32) * 4 * height);
    QByteArray b;
    for (qint32 v : {0, 0, 0, 0, 0, 0, 0, 0, width, height, qint32(offBmi), qint32(cbBmi), qint32(offBits),
                     qint32(cbBits), 0, 0x00CC0020, 1000, 1000})
        put32(b, quint32(v));
    for (qint32 v : {40, width, height})
        put32(b, quint32(v));
    put16(b, 1);
    put16(b, bpp);
    for (qint32 v : {0, 0, 0, 0, qint32(colours), 0})
        put32(b, quint32(v));
    for (quint32 i = 0; i < colours; ++i)
        put32(b, i ? 0x00FFFFFF : 0);
    return record(81, b + QByteArray(qsizetype(cbBits), '\x55'));
}

// EMR_STRETCHDIBITS whose payload is a PNG of width x height (small on disk,
// huge when decoded).
inline QByteArray pngDibRecord(int width, int height)
{
    QImage image(width, height, QImage::Format_Mono);
    image.fill(1);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const quint32 offBmi = 80, cbBmi = 40, offBits = 120;
    QByteArray b;
    for (qint32 v : {0, 0, 0, 0, 0, 0, 0, 0, width, height, qint32(offBmi), qint32(cbBmi), qint32(offBits),
                     qint32(png.size()), 0, 0x00CC0020, 1000, 1000})
        put32(b, quint32(v));
    for (qint32 v : {40, width, height})
        put32(b, quint32(v));
    put16(b, 1);
    put16(b, 0);
    for (qint32 v : {5 /* BI_PNG */, qint32(png.size()), 0, 0, 0, 0})
        put32(b, quint32(v));
    return record(81, b + png);
}

} // namespace emftest
