/*
 * Turns the bitmaps embedded in metafile records into QImages and paints them. Each record method
 * checks the record's size, reads its fixed fields and passes the header and pixel ranges to
 * decodeDib, which returns a null image for input it cannot use. stretchDiBits and bitBlt then go
 * through drawBitmap, while setDiBitsToDevice paints by itself because it works in device units.
 * Decoded images are always 32-bit RGB, and the Budget shared by the records is asked before
 * pixels are allocated.
 */
#include "report/EmfPlayback.h"

#include <QBuffer>
#include <QImageReader>

// Device-independent bitmaps: decoding and the bit-block records.

namespace EmfPlayback
{

// Offsets count from the start of the record. The two range checks come first, since the raw
// pointer reads further down rely on them; palette and masks are also held within cbBmi.
QImage decodeDib(const Rec &r, quint64 offBmi, quint64 cbBmi, quint64 offBits, quint64 cbBits, quint32 usage,
                 Budget &budget)
{
    if (cbBmi < 12 || !r.has(offBmi, cbBmi) || !r.has(offBits, cbBits))
        return {};
    const quint32 headerSize = r.u32(offBmi);
    if (headerSize < 12 || headerSize > cbBmi)
        return {};

    qint64 width, height;
    int bpp;
    quint32 compression = BI_RGB;
    quint32 clrUsed = 0;
    int paletteEntrySize = 4;
    // The old core header has 16-bit sizes and three-byte palette entries. The newer headers use
    // 32-bit sizes, four-byte entries and a compression field.
    if (headerSize == 12) { // BITMAPCOREHEADER
        width = r.u16(offBmi + 4);
        height = r.i16(offBmi + 6);
        bpp = r.u16(offBmi + 10);
        paletteEntrySize = 3;
    } else {
        if (headerSize < 40)
            return {};
        width = r.i32(offBmi + 4);
        height = r.i32(offBmi + 8);
        bpp = r.u16(offBmi + 14);
        compression = r.u32(offBmi + 16);
        clrUsed = r.u32(offBmi + 32);
    }
    if (compression == BI_JPEG || compression == BI_PNG) {
        // A few compressed bytes can claim a huge picture: ask its size first.
        QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(r.p + offBits),
                                                   qsizetype(std::min<quint64>(cbBits, INT_MAX)));
        // The buffer reads the record's bytes without a copy, so the record must stay alive until
        // read() has finished.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        // The limit is in megabytes at four bytes per pixel, and the + 1 makes up for the fraction
        // lost in the division. In Qt it is a static setting that holds for every QImageReader in
        // the process.
        reader.setAllocationLimit(int(kPixelLimit * 4 / (1024 * 1024)) + 1);
        const QSize size = reader.size();
        if (!size.isValid() || !budget.pixels(size.width(), size.height()))
            return {};
        const QImage image = reader.read();
        return image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32);
    }
    // A positive height means the rows are stored bottom first, a negative one top first. The sign
    // is kept here because the rest of the decoding needs a positive height.
    const bool bottomUp = height > 0;
    height = std::abs(height);
    if (width <= 0 || height <= 0)
        return {};
    // Run-length compressed bitmaps end here, as the pixel loop reads rows of fixed length.
    if (compression != BI_RGB && !(compression == BI_BITFIELDS && (bpp == 16 || bpp == 32)))
        return {};
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return {};

    quint64 tableOffset = offBmi + headerSize;
    quint32 masks[3] = {0, 0, 0};
    if (compression == BI_BITFIELDS) {
        // Headers of 52 bytes or more hold the colour masks inside themselves at offset 40; after
        // a 40-byte header they follow directly behind it.
        const quint64 maskOffset = headerSize >= 52 ? offBmi + 40 : tableOffset;
        if (!r.has(maskOffset, 12) || maskOffset + 12 > offBmi + cbBmi)
            return {};
        for (int i = 0; i < 3; ++i)
            masks[i] = r.u32(maskOffset + 4 * i);
        if (headerSize < 52)
            tableOffset += 12;
    } else if (bpp == 16) {
        // Without explicit masks, 16-bit pixels hold five bits per channel, with red highest.
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    } else if (bpp == 32) {
        masks[0] = 0x00FF0000;
        masks[1] = 0x0000FF00;
        masks[2] = 0x000000FF;
    }

    QList<QRgb> palette;
    if (bpp <= 8) {
        const quint32 maxColours = 1u << bpp;
        quint32 count = clrUsed ? std::min(clrUsed, maxColours) : maxColours;
        const quint64 tableEnd = offBmi + cbBmi;
        for (quint32 i = 0; i < count; ++i) {
            if (usage == DIB_PAL_COLORS) {
                // Indexes into a palette we do not keep: a grey ramp keeps the picture readable.
                const int grey = maxColours > 1 ? int(i * 255 / (maxColours - 1)) : 0;
                palette.append(qRgb(grey, grey, grey));
                continue;
            }
            const quint64 o = tableOffset + quint64(i) * paletteEntrySize;
            // A table that is cut short ends the loop instead of failing the picture; the missing
            // entries are filled in below.
            if (o + 3 > tableEnd)
                break;
            palette.append(qRgb(r.u8(o + 2), r.u8(o + 1), r.u8(o)));
        }
        // Padding to the full size lets the pixel loop index without a check: a 4-bit pixel can
        // reach 15, and the palette then has 16 entries.
        while (palette.size() < qsizetype(maxColours))
            palette.append(qRgb(0, 0, 0));
    }

    // Rows are padded to four bytes: 10 pixels of 24 bits take 30 bytes, and (240 + 31) / 32 * 4
    // gives 32. Comparing stride times height with cbBits keeps every row read inside the record,
    // and the product of two 32-bit sizes fits in 64 bits here.
    const quint64 stride = ((quint64(width) * bpp + 31) / 32) * 4;
    if (stride * quint64(height) > cbBits)
        return {};
    if (!budget.pixels(width, height))
        return {};

    // Shifts the masked bits down and stretches them to 0..255. With mask 0x03E0 the shift is 5
    // and the maximum 31, so a stored 16 gives 16 * 255 / 31 = 131. An empty mask gives 0.
    const auto channel = [](quint32 value, quint32 mask) -> int {
        if (!mask)
            return 0;
        int shift = 0;
        while (!((mask >> shift) & 1))
            ++shift;
        const quint32 bits = mask >> shift;
        const quint32 v = (value & mask) >> shift;
        return bits ? int(v * 255 / bits) : 0;
    };

    QImage image(int(width), int(height), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    for (qint64 y = 0; y < height; ++y) {
        // The output runs top first: in a bottom-up bitmap of height 3, y = 0 reads stored row 2.
        const uchar *row = r.p + offBits + quint64(bottomUp ? height - 1 - y : y) * stride;
        QRgb *out = reinterpret_cast<QRgb *>(image.scanLine(int(y)));
        for (qint64 x = 0; x < width; ++x) {
            switch (bpp) {
            case 1:
                // The leftmost pixel is the highest bit: x = 10 reads byte 1, bit 5. In the 4-bit
                // case the even x likewise takes the high half of the byte.
                out[x] = palette[(row[x / 8] >> (7 - x % 8)) & 1];
                break;
            case 4:
                out[x] = palette[(row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF];
                break;
            case 8:
                out[x] = palette[row[x]];
                break;
            case 16: {
                const quint32 v = qFromLittleEndian<quint16>(row + x * 2);
                out[x] = qRgb(channel(v, masks[0]), channel(v, masks[1]), channel(v, masks[2]));
                break;
            }
            case 24:
                out[x] = qRgb(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
                break;
            case 32: {
                const quint32 v = qFromLittleEndian<quint32>(row + x * 4);
                out[x] = qRgb(channel(v, masks[0]), channel(v, masks[1]), channel(v, masks[2]));
                break;
            }
            }
        }
    }
    return image;
}

// Draws nothing while a path is being recorded. The source rectangle is in image pixels and dest
// in logical units, where a negative size is allowed.
void Playback::drawBitmap(const QImage &image, QRectF source, const QRectF &dest, bool flipSourceY)
{
    if (image.isNull() || m_inPath)
        return;
    // With an image height of 100, a source top of 10 and a height of 20, the new top is 70.
    if (flipSourceY) // a bottom-up DIB counts its source rows from the bottom
        source.moveTop(image.height() - source.top() - source.height());
    source = source.intersected(QRectF(image.rect()));
    if (source.isEmpty() || dest.width() == 0 || dest.height() == 0)
        return;
    if (!useLogical())
        return;
    // Negative destination sizes mirror the picture.
    QTransform mirror;
    // For dest x = 200 and width -50, local 0..50 maps to 200..150. The true argument adds this to
    // the transform already set rather than replacing it.
    mirror.translate(dest.x(), dest.y());
    mirror.scale(dest.width() < 0 ? -1 : 1, dest.height() < 0 ? -1 : 1);
    m_painter.setTransform(mirror, true);
    const QRectF onPage(0, 0, std::abs(dest.width()), std::abs(dest.height()));
    if (paints(onPage))
        m_painter.drawImage(onPage, image, source);
}

void Playback::stretchDiBits(const Rec &r)
{
    if (r.size < STRETCHDIBITS_FIXED_SIZE)
        return;
    const QRectF dest(r.i32(24), r.i32(28), r.i32(72), r.i32(76));
    const QRectF source(r.i32(32), r.i32(36), r.i32(40), r.i32(44));
    const quint32 rop = r.u32(68);
    const QImage image = decodeDib(r, r.u32(48), r.u32(52), r.u32(56), r.u32(60), r.u32(64), m_budget);
    // BLACKNESS and WHITENESS do not depend on the source, so they can still be painted without a
    // picture.
    if (image.isNull()) {
        if (rop == BLACKNESS || rop == WHITENESS)
            fillLogicalRect(dest.normalized(), rop == BLACKNESS ? Qt::black : Qt::white);
        return;
    }
    const quint64 offBmi = r.u32(48);
    // The header can be read again without a range check because decodeDib returned an image. The
    // rows are already in top-first order; this flag concerns only how the source rectangle
    // counts.
    const bool bottomUp = r.u32(offBmi) == 12 || r.i32(offBmi + 8) > 0;
    drawBitmap(image, source, dest, bottomUp);
}

void Playback::setDiBitsToDevice(const Rec &r)
{
    if (r.size < 76)
        return;
    // Drawn one DIB pixel per reference-device pixel from the mapped origin.
    const QPointF at = toDevice(QPointF(r.i32(24), r.i32(28)));
    const QRectF source(r.i32(32), r.i32(36), r.i32(40), r.i32(44));
    const QImage image = decodeDib(r, r.u32(48), r.u32(52), r.u32(56), r.u32(60), r.u32(64), m_budget);
    if (image.isNull() || m_inPath || !finite(m_deviceToTarget))
        return;
    QRectF src = source;
    src.moveTop(image.height() - source.top() - source.height());
    src = src.intersected(QRectF(image.rect()));
    if (src.isEmpty())
        return;
    // The position was already mapped to device units, so the logical transform must not be
    // applied a second time.
    m_painter.setTransform(m_deviceToTarget);
    if (paints(QRectF(at, src.size())))
        m_painter.drawImage(QRectF(at, src.size()), image, src);
}

void Playback::bitBlt(const Rec &r, bool stretch)
{
    // The stretching record has two more fields, the source width and height at 100 and 104.
    // Without them the source takes the size of the destination.
    if (r.size < (stretch ? 108u : 100u))
        return;
    const QRectF dest(r.i32(24), r.i32(28), r.i32(32), r.i32(36));
    const quint32 rop = r.u32(40);
    const quint32 cbBmi = r.u32(88);
    if (cbBmi == 0) {
        // No source bitmap: a pattern operation with the current brush.
        const QRectF area = dest.normalized();
        if (rop == BLACKNESS)
            fillLogicalRect(area, Qt::black);
        else if (rop == WHITENESS)
            fillLogicalRect(area, Qt::white);
        else if (rop == PATCOPY || rop == 0x005A0049 /* PATINVERT */)
            fillLogicalRect(area, brush());
        return;
    }
    const QImage image = decodeDib(r, r.u32(84), cbBmi, r.u32(92), r.u32(96), r.u32(80), m_budget);
    const QRectF source(r.i32(44), r.i32(48), stretch ? r.i32(100) : dest.width(),
                        stretch ? r.i32(104) : dest.height());
    drawBitmap(image, source.normalized(), dest, false);
}

} // namespace EmfPlayback
