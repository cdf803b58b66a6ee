#include "report/EmfPlayer.h"

#include "report/EmfConstants.h"
#include "report/ReportFont.h"
#include "shell/TextFile.h"

#include <QBuffer>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

using namespace Emf;

namespace
{

// A record's bytes. Every read is checked against the record, so a damaged
// offset or count yields zeros instead of a read outside the data; handlers
// still check what they need with has() to skip records that do not fit.
struct Rec {
    const uchar *p = nullptr;
    quint32 size = 0;
    quint32 type = 0;

    bool has(quint64 offset, quint64 length) const { return offset <= size && length <= size - offset; }
    quint32 u32(quint64 o) const { return has(o, 4) ? qFromLittleEndian<quint32>(p + o) : 0; }
    qint32 i32(quint64 o) const { return qint32(u32(o)); }
    quint16 u16(quint64 o) const { return has(o, 2) ? qFromLittleEndian<quint16>(p + o) : 0; }
    qint16 i16(quint64 o) const { return qint16(u16(o)); }
    quint8 u8(quint64 o) const { return has(o, 1) ? p[o] : 0; }
    float f32(quint64 o) const
    {
        const quint32 bits = u32(o);
        float f;
        std::memcpy(&f, &bits, 4);
        return std::isfinite(f) ? f : 0.0f;
    }
    QPointF pointL(quint64 o) const { return QPointF(i32(o), i32(o + 4)); }
    QPointF pointS(quint64 o) const { return QPointF(i16(o), i16(o + 2)); }
    // RECTL as left, top, right, bottom
    QRectF rectL(quint64 o) const
    {
        const qreal l = i32(o), t = i32(o + 4), r = i32(o + 8), b = i32(o + 12);
        return QRectF(QPointF(l, t), QPointF(r, b));
    }
};

QColor colorFromRef(quint32 ref)
{
    return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}

bool finite(const QTransform &t)
{
    const qreal v[] = {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33()};
    return std::all_of(std::begin(v), std::end(v),
                       [](qreal x) { return std::isfinite(x) && std::abs(x) < 1e12; });
}

struct PenData {
    quint32 style = PS_SOLID;
    qreal width = 0; // logical units; 0 = one pixel of the output device
    bool cosmetic = true;
    QColor color = Qt::black;
    QList<qreal> dashes;
};

struct BrushData {
    quint32 style = BS_SOLID;
    QColor color = Qt::white;
    quint32 hatch = 0;
    QImage pattern;
};

struct FontData {
    qint32 height = 0;
    qint32 escapement = 0;
    qint32 weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QString face = QStringLiteral("Arial");
};

struct GdiObject {
    enum Kind { Pen, Brush, Font, Other } kind = Other;
    PenData pen;
    BrushData brush;
    FontData font;
};

struct Dc {
    quint32 mapMode = MM_TEXT;
    QPointF windowOrg{0, 0};
    QPointF windowExt{1, 1};
    QPointF viewportOrg{0, 0};
    QPointF viewportExt{1, 1};
    QTransform world;

    PenData pen;
    BrushData brush;
    FontData font;
    QColor textColor = Qt::black;
    QColor bkColor = Qt::white;
    quint32 bkMode = OPAQUE;
    quint32 textAlign = 0;
    quint32 polyFillMode = ALTERNATE;
    bool clockwiseArcs = false;

    QPointF position{0, 0}; // logical

    // The clip is a set of rectangles, intersected with any clip paths.
    // Rectangle sets (clip rectangles, region data) combine in linear time;
    // general path operations grow far faster with the number of edges, so
    // paths are kept as they came and intersected by the painter itself, and
    // only the rare union, XOR or difference with a path combines paths.
    bool hasClip = false;
    QRegion clipRegion;            // reference-device pixels times kRegionScale
    QList<QPainterPath> clipPaths; // reference-device pixels
};

constexpr int kMaxSavedStates = 4096;
constexpr int kMaxHandles = 0x10000;

// What one page may cost, so that a damaged or crafted page can neither hang
// the viewer (which plays the page on every repaint) nor take the memory.
// A report page uses a few thousand steps, two small pictures and a handful of
// clip rectangles; these bounds are far above that and far below trouble.
constexpr qint64 kWorkLimit = 2'000'000;      // records, points, characters, clip work, painted area
constexpr qint64 kPageAreaCost = 4'000;       // painting the whole page once (a raster preview fills it)
constexpr qint64 kPixelLimit = 16'000'000;    // decoded picture pixels, all pictures of the page
constexpr qint64 kMaxRegionRects = 20'000;    // rectangles in one clip region
constexpr qint64 kMaxRegionOpBound = 200'000; // rectangles a region operation might produce
constexpr int kMaxPathOpElements = 256;       // each operand of a union, XOR or difference of clip paths

// Clip regions keep 1/64 of a reference-device pixel; coordinates are kept
// within +-1e7 pixels so that every rectangle fits QRegion's integers.
constexpr int kRegionScale = 64;
constexpr qreal kRegionReach = 1e7;

QRect regionRect(const QRectF &device)
{
    const auto at = [](qreal v) {
        return int(std::lround(std::clamp<qreal>(v, -kRegionReach, kRegionReach) * kRegionScale));
    };
    const QRectF n = device.normalized();
    const int l = at(n.left()), t = at(n.top()), r = at(n.right()), b = at(n.bottom());
    return r > l && b > t ? QRect(QPoint(l, t), QPoint(r - 1, b - 1)) : QRect();
}

// The work a page has done so far, checked against the bounds above. The
// first bound crossed ends the playback and names itself.
class Budget
{
public:
    bool exceeded() const { return !m_reason.isEmpty(); }
    const QString &reason() const { return m_reason; }

    bool work(qint64 units)
    {
        m_work += std::max<qint64>(0, units);
        if (m_work > kWorkLimit)
            fail(QStringLiteral("meer dan %1 tekenstappen").arg(kWorkLimit));
        return !exceeded();
    }
    // Asks for width x height pixels of a picture; false (and the page ends) beyond the bound.
    bool pixels(qint64 width, qint64 height)
    {
        if (width <= 0 || height <= 0)
            return false;
        if (width > kPixelLimit || height > kPixelLimit || m_pixels + width * height > kPixelLimit) {
            fail(QStringLiteral("afbeeldingen met samen meer dan %1 beeldpunten").arg(kPixelLimit));
            return false;
        }
        m_pixels += width * height;
        return true;
    }
    void fail(const QString &reason)
    {
        if (m_reason.isEmpty())
            m_reason = reason;
    }

private:
    qint64 m_work = 0;
    qint64 m_pixels = 0;
    QString m_reason;
};

// DIBs: 1, 4 and 8 bits with a colour table, 16 (555 or bit fields), 24 BGR
// and 32 BGRX, bottom-up when the height is positive; JPEG and PNG payloads.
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
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        reader.setAllocationLimit(int(kPixelLimit * 4 / (1024 * 1024)) + 1);
        const QSize size = reader.size();
        if (!size.isValid() || !budget.pixels(size.width(), size.height()))
            return {};
        const QImage image = reader.read();
        return image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32);
    }
    const bool bottomUp = height > 0;
    height = std::abs(height);
    if (width <= 0 || height <= 0)
        return {};
    if (compression != BI_RGB && !(compression == BI_BITFIELDS && (bpp == 16 || bpp == 32)))
        return {};
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return {};

    quint64 tableOffset = offBmi + headerSize;
    quint32 masks[3] = {0, 0, 0};
    if (compression == BI_BITFIELDS) {
        const quint64 maskOffset = headerSize >= 52 ? offBmi + 40 : tableOffset;
        if (!r.has(maskOffset, 12) || maskOffset + 12 > offBmi + cbBmi)
            return {};
        for (int i = 0; i < 3; ++i)
            masks[i] = r.u32(maskOffset + 4 * i);
        if (headerSize < 52)
            tableOffset += 12;
    } else if (bpp == 16) {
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
            if (o + 3 > tableEnd)
                break;
            palette.append(qRgb(r.u8(o + 2), r.u8(o + 1), r.u8(o)));
        }
        while (palette.size() < qsizetype(maxColours))
            palette.append(qRgb(0, 0, 0));
    }

    const quint64 stride = ((quint64(width) * bpp + 31) / 32) * 4;
    if (stride * quint64(height) > cbBits)
        return {};
    if (!budget.pixels(width, height))
        return {};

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
        const uchar *row = r.p + offBits + quint64(bottomUp ? height - 1 - y : y) * stride;
        QRgb *out = reinterpret_cast<QRgb *>(image.scanLine(int(y)));
        for (qint64 x = 0; x < width; ++x) {
            switch (bpp) {
            case 1:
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

// Region data (RGNDATA): a header of 32 bytes and nCount rectangles.
std::optional<QList<QRectF>> readRegionRects(const Rec &r, quint64 offset, quint64 length, Budget &budget)
{
    if (length < 32 || !r.has(offset, length))
        return std::nullopt;
    const quint32 headerSize = r.u32(offset);
    const quint32 count = r.u32(offset + 8);
    const quint64 first = offset + std::max<quint32>(32, headerSize);
    if (headerSize > length || quint64(count) * 16 > length || first + quint64(count) * 16 > offset + length)
        return std::nullopt;
    if (!budget.work(count))
        return std::nullopt;
    if (count > kMaxRegionRects) {
        budget.fail(QStringLiteral("een gebied van meer dan %1 rechthoeken").arg(kMaxRegionRects));
        return std::nullopt;
    }
    QList<QRectF> rects;
    rects.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        const QRectF rect = r.rectL(first + quint64(i) * 16);
        if (rect.width() > 0 && rect.height() > 0)
            rects.append(rect);
    }
    return rects;
}

std::optional<QPainterPath> readRegion(const Rec &r, quint64 offset, quint64 length, Budget &budget)
{
    const auto rects = readRegionRects(r, offset, length, budget);
    if (!rects)
        return std::nullopt;
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const QRectF &rect : *rects)
        path.addRect(rect);
    return path;
}

// The shape of a banded region: how many bands and the most rectangles in one.
struct RegionShape {
    qint64 bands = 0;
    qint64 widest = 0;
};

RegionShape shapeOf(const QRegion &region)
{
    RegionShape shape;
    int top = 0;
    qint64 inBand = 0;
    for (const QRect &rect : region) {
        if (shape.bands == 0 || rect.top() != top) {
            ++shape.bands;
            top = rect.top();
            inBand = 0;
        }
        shape.widest = std::max(shape.widest, ++inBand);
    }
    return shape;
}

class Playback
{
public:
    Playback(QPainter &painter, const QTransform &deviceToTarget, qreal deviceUnitsPerMm, quint32 handles,
             const QRectF &targetArea)
        : m_targetArea(targetArea), m_painter(painter), m_deviceToTarget(deviceToTarget),
          m_devicePerMm(deviceUnitsPerMm)
    {
        m_objects.resize(std::clamp<quint32>(handles, 1, 1024));
    }

    void begin()
    {
        m_painter.save();
        m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // Logos must not come out of the PDF writer as JPEG with artefacts.
        m_painter.setRenderHint(QPainter::LosslessImageRendering, true);
        m_painter.save(); // the level that the clip lives in, see applyClip
    }

    void end()
    {
        m_painter.restore();
        m_painter.restore();
    }

    // Returns false at EMR_EOF.
    bool play(const Rec &r);

    Budget &budget() { return m_budget; }
    // What drawing costs under the current clip, besides the record itself.
    qint64 clipCost() const
    {
        if (!m_dc.hasClip)
            return 0;
        qint64 cost = m_dc.clipRegion.rectCount();
        for (const QPainterPath &path : m_dc.clipPaths)
            cost += path.elementCount();
        return cost;
    }

private:
    Budget m_budget;
    QRectF m_targetArea; // the page on the paint device

    // Counts the share of the page that painting local (in the painter's
    // current coordinates) covers: raster painting costs its area, so a page
    // of thousands of full-page fills would freeze a zoomed preview.
    bool paints(const QRectF &local)
    {
        const qreal pageArea = m_targetArea.width() * m_targetArea.height();
        if (!(pageArea > 0))
            return m_budget.work(0);
        const QRectF covered = m_painter.transform().mapRect(local.normalized()).intersected(m_targetArea);
        const qreal share = std::clamp<qreal>(covered.width() * covered.height() / pageArea, 0, 1);
        return m_budget.work(qint64(share * kPageAreaCost));
    }
    QPainter &m_painter;
    QTransform m_deviceToTarget;
    qreal m_devicePerMm; // reference-device pixels per millimetre
    Dc m_dc;
    QList<Dc> m_saved;
    std::vector<std::optional<GdiObject>> m_objects;
    QHash<QString, std::shared_ptr<ReportFont>> m_fonts;

    bool m_inPath = false;
    QPainterPath m_path; // device pixels
    bool m_pathFigureOpen = false;

    // --- transforms
    QTransform pageTransform() const;
    QTransform logicalToDevice() const { return m_dc.world * pageTransform(); }
    QPointF toDevice(const QPointF &p) const { return logicalToDevice().map(p); }
    bool useLogical()
    {
        const QTransform t = logicalToDevice() * m_deviceToTarget;
        if (!finite(t) || !t.isInvertible())
            return false;
        m_painter.setTransform(t);
        return true;
    }
    qreal logicalScale() const
    {
        const QTransform t = logicalToDevice();
        return std::sqrt(std::abs(t.m11() * t.m22() - t.m12() * t.m21()));
    }

    // --- pens, brushes
    QPen makePen(qreal widthScale = 1.0) const;
    QBrush makeBrush(const BrushData &b) const;
    QBrush brush() const { return makeBrush(m_dc.brush); }
    Qt::FillRule fillRule() const { return m_dc.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill; }

    // --- objects
    std::optional<GdiObject> *slot(quint32 index, bool grow);
    void createObject(quint32 index, GdiObject object);
    void selectObject(quint32 index);
    static GdiObject stockObject(quint32 n);

    // --- drawing
    void drawShape(QPainterPath logical, bool fill, bool stroke);
    void lineToLogical(const QPointF &p);
    void addToPathFromPosition(const QPainterPath &logicalContinuation);
    void fillLogicalRect(const QRectF &logical, const QBrush &brush);
    void drawPolyRecord(const Rec &r, bool sixteen, bool closed, bool fill, bool continues, bool bezier);
    void drawPolyPolyRecord(const Rec &r, bool sixteen, bool closed);
    void drawPolyDraw(const Rec &r, bool sixteen);
    void drawArc(const Rec &r);
    void drawAngleArc(const Rec &r);
    void drawText(const Rec &r, quint64 emrText, bool wide, bool rectAlwaysPresent = false);
    void drawBitmap(const QImage &image, QRectF source, const QRectF &destLogical, bool flipSourceY);
    void stretchDiBits(const Rec &r);
    void setDiBitsToDevice(const Rec &r);
    void bitBlt(const Rec &r, bool stretch);
    std::shared_ptr<ReportFont> fontFor(const FontData &font, qreal em);

    // --- clip
    void clearClip();
    void setClip(const QRegion &region, const QList<QPainterPath> &paths);
    void combineClip(const QRegion &device, quint32 mode);
    void combineClip(const QPainterPath &device, quint32 mode);
    std::optional<QRegion> regionOp(const QRegion &a, const QRegion &b, quint32 mode);
    std::optional<QRegion> regionOfRects(const QList<QRect> &rects, qsizetype from, qsizetype to);
    std::optional<QPainterPath> pathOp(const QPainterPath &a, const QPainterPath &b, quint32 mode);
    std::optional<QPainterPath> clipAsOnePath();
    void applyClip();
    static QRegion everything()
    {
        const int reach = int(kRegionReach) * kRegionScale;
        return QRegion(QRect(QPoint(-reach, -reach), QPoint(reach - 1, reach - 1)));
    }
    QPainterPath deviceRect(const QRectF &logical) const
    {
        QPainterPath p;
        p.addPolygon(logicalToDevice().map(QPolygonF(logical)));
        p.closeSubpath();
        return p;
    }
};

QTransform Playback::pageTransform() const
{
    const Dc &dc = m_dc;
    qreal sx = 1, sy = 1;
    switch (dc.mapMode) {
    case MM_TEXT:
        break;
    case MM_LOMETRIC:
        sx = m_devicePerMm * 0.1;
        sy = -sx;
        break;
    case MM_HIMETRIC:
        sx = m_devicePerMm * 0.01;
        sy = -sx;
        break;
    case MM_LOENGLISH:
        sx = m_devicePerMm * 0.254;
        sy = -sx;
        break;
    case MM_HIENGLISH:
        sx = m_devicePerMm * 0.0254;
        sy = -sx;
        break;
    case MM_TWIPS:
        sx = m_devicePerMm * 25.4 / 1440.0;
        sy = -sx;
        break;
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC:
        sx = dc.viewportExt.x() / dc.windowExt.x();
        sy = dc.viewportExt.y() / dc.windowExt.y();
        if (dc.mapMode == MM_ISOTROPIC) {
            const qreal s = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(s, sx);
            sy = std::copysign(s, sy);
        }
        break;
    default:
        break;
    }
    return QTransform(sx, 0, 0, sy, dc.viewportOrg.x() - dc.windowOrg.x() * sx,
                      dc.viewportOrg.y() - dc.windowOrg.y() * sy);
}

QPen Playback::makePen(qreal widthScale) const
{
    const PenData &p = m_dc.pen;
    const quint32 style = p.style & PS_STYLE_MASK;
    if (style == PS_NULL)
        return QPen(Qt::NoPen);
    QPen pen(p.color);
    if (p.cosmetic || p.width <= 0) {
        pen.setWidthF(0);
        pen.setCosmetic(true);
    } else {
        pen.setWidthF(p.width * widthScale);
    }
    switch (style) {
    case PS_DASH:
        pen.setStyle(Qt::DashLine);
        break;
    case PS_DOT:
    case PS_ALTERNATE:
        pen.setStyle(Qt::DotLine);
        break;
    case PS_DASHDOT:
        pen.setStyle(Qt::DashDotLine);
        break;
    case PS_DASHDOTDOT:
        pen.setStyle(Qt::DashDotDotLine);
        break;
    case PS_USERSTYLE:
        if (p.dashes.size() >= 2 && p.dashes.size() % 2 == 0)
            pen.setDashPattern(p.dashes);
        break;
    default:
        pen.setStyle(Qt::SolidLine);
        break;
    }
    switch (p.style & PS_ENDCAP_MASK) {
    case PS_ENDCAP_SQUARE:
        pen.setCapStyle(Qt::SquareCap);
        break;
    case PS_ENDCAP_FLAT:
        pen.setCapStyle(Qt::FlatCap);
        break;
    default:
        pen.setCapStyle(Qt::RoundCap);
        break;
    }
    switch (p.style & PS_JOIN_MASK) {
    case PS_JOIN_BEVEL:
        pen.setJoinStyle(Qt::BevelJoin);
        break;
    case PS_JOIN_MITER:
        pen.setJoinStyle(Qt::MiterJoin);
        pen.setMiterLimit(10);
        break;
    default:
        pen.setJoinStyle(Qt::RoundJoin);
        break;
    }
    return pen;
}

QBrush Playback::makeBrush(const BrushData &b) const
{
    switch (b.style) {
    case BS_NULL:
        return QBrush(Qt::NoBrush);
    case BS_HATCHED: {
        static const Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                 Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        return QBrush(b.color, b.hatch < 6 ? hatches[b.hatch] : Qt::SolidPattern);
    }
    case BS_PATTERN:
    case BS_DIBPATTERN:
    case 6: // BS_DIBPATTERNPT
        if (!b.pattern.isNull())
            return QBrush(b.pattern);
        return QBrush(b.color);
    default:
        return QBrush(b.color);
    }
}

std::optional<GdiObject> *Playback::slot(quint32 index, bool grow)
{
    if (index == 0 || index >= quint32(kMaxHandles))
        return nullptr;
    if (index >= m_objects.size()) {
        if (!grow)
            return nullptr;
        m_objects.resize(index + 1);
    }
    return &m_objects[index];
}

void Playback::createObject(quint32 index, GdiObject object)
{
    if (auto *s = slot(index, true))
        *s = std::move(object);
}

GdiObject Playback::stockObject(quint32 n)
{
    GdiObject o;
    switch (n) {
    case WHITE_BRUSH:
    case LTGRAY_BRUSH:
    case GRAY_BRUSH:
    case DKGRAY_BRUSH:
    case BLACK_BRUSH:
    case DC_BRUSH: {
        static const int greys[] = {255, 192, 128, 64, 0};
        o.kind = GdiObject::Brush;
        const int g = n == DC_BRUSH ? 255 : greys[n];
        o.brush.color = QColor(g, g, g);
        break;
    }
    case NULL_BRUSH:
        o.kind = GdiObject::Brush;
        o.brush.style = BS_NULL;
        break;
    case WHITE_PEN:
    case BLACK_PEN:
    case DC_PEN:
        o.kind = GdiObject::Pen;
        o.pen.color = n == WHITE_PEN ? Qt::white : Qt::black;
        break;
    case NULL_PEN:
        o.kind = GdiObject::Pen;
        o.pen.style = PS_NULL;
        break;
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT:
        o.kind = GdiObject::Font;
        o.font.face = QStringLiteral("Courier New");
        break;
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case DEFAULT_GUI_FONT:
        o.kind = GdiObject::Font;
        o.font.face = QStringLiteral("Arial");
        break;
    default:
        break;
    }
    return o;
}

void Playback::selectObject(quint32 index)
{
    GdiObject object;
    if (index & STOCK_OBJECT) {
        object = stockObject(index & ~STOCK_OBJECT);
    } else {
        auto *s = slot(index, false);
        if (!s || !*s)
            return; // a select of a missing handle is ignored
        object = **s;
    }
    switch (object.kind) {
    case GdiObject::Pen:
        m_dc.pen = object.pen;
        break;
    case GdiObject::Brush:
        m_dc.brush = object.brush;
        break;
    case GdiObject::Font:
        m_dc.font = object.font;
        break;
    case GdiObject::Other:
        break;
    }
}

void Playback::drawShape(QPainterPath logical, bool fill, bool stroke)
{
    logical.setFillRule(fillRule());
    if (m_inPath) {
        m_path.addPath(logicalToDevice().map(logical));
        m_pathFigureOpen = false;
        return;
    }
    if (!useLogical())
        return;
    m_painter.setPen(stroke ? makePen() : QPen(Qt::NoPen));
    m_painter.setBrush(fill ? brush() : QBrush(Qt::NoBrush));
    if (paints(logical.boundingRect()))
        m_painter.drawPath(logical);
}

void Playback::addToPathFromPosition(const QPainterPath &logicalContinuation)
{
    // A continuation starts at the current position: in a path bracket it
    // extends the open figure, otherwise it is stroked on its own.
    if (m_inPath) {
        const QPainterPath device = logicalToDevice().map(logicalContinuation);
        if (!m_pathFigureOpen || m_path.elementCount() == 0) {
            m_path.moveTo(toDevice(m_dc.position));
            m_pathFigureOpen = true;
        }
        m_path.connectPath(device);
        return;
    }
    if (!useLogical())
        return;
    m_painter.setPen(makePen());
    m_painter.setBrush(Qt::NoBrush);
    if (paints(logicalContinuation.boundingRect()))
        m_painter.drawPath(logicalContinuation);
}

void Playback::lineToLogical(const QPointF &p)
{
    QPainterPath segment(m_dc.position);
    segment.lineTo(p);
    addToPathFromPosition(segment);
    m_dc.position = p;
}

void Playback::fillLogicalRect(const QRectF &logical, const QBrush &b)
{
    if (!useLogical())
        return;
    if (paints(logical))
        m_painter.fillRect(logical, b);
}

void Playback::drawPolyRecord(const Rec &r, bool sixteen, bool closed, bool fill, bool continues, bool bezier)
{
    // Bounds (16), count, points
    const quint32 count = r.u32(24);
    const quint64 pointSize = sixteen ? 4 : 8;
    if (!r.has(28, quint64(count) * pointSize) || count == 0 || !m_budget.work(count))
        return;
    QPolygonF points;
    points.reserve(count);
    for (quint32 i = 0; i < count; ++i)
        points.append(sixteen ? r.pointS(28 + i * pointSize) : r.pointL(28 + i * pointSize));

    if (continues) { // POLYLINETO, POLYBEZIERTO: from the current position
        QPainterPath path(m_dc.position);
        if (bezier) {
            quint32 i = 0;
            for (; i + 3 <= count; i += 3)
                path.cubicTo(points[i], points[i + 1], points[i + 2]);
            if (i > 0)
                m_dc.position = points[i - 1];
        } else {
            for (const QPointF &p : points)
                path.lineTo(p);
            m_dc.position = points.last();
        }
        addToPathFromPosition(path);
        return;
    }

    QPainterPath path;
    if (bezier) {
        path.moveTo(points[0]);
        for (quint32 i = 1; i + 3 <= count; i += 3)
            path.cubicTo(points[i], points[i + 1], points[i + 2]);
    } else {
        path.addPolygon(points);
        if (closed)
            path.closeSubpath();
    }
    drawShape(path, fill, true);
}

void Playback::drawPolyPolyRecord(const Rec &r, bool sixteen, bool closed)
{
    // Bounds (16), number of polys, total count, counts[], points[]
    const quint32 polys = r.u32(24);
    const quint32 total = r.u32(28);
    const quint64 pointSize = sixteen ? 4 : 8;
    const quint64 pointsAt = 32 + quint64(polys) * 4;
    if (!r.has(32, quint64(polys) * 4) || !r.has(pointsAt, quint64(total) * pointSize) ||
        !m_budget.work(qint64(polys) + total))
        return;
    QPainterPath path;
    quint64 used = 0;
    for (quint32 k = 0; k < polys; ++k) {
        const quint32 n = r.u32(32 + quint64(k) * 4);
        if (used + n > total)
            break;
        QPolygonF poly;
        poly.reserve(n);
        for (quint32 i = 0; i < n; ++i) {
            const quint64 o = pointsAt + (used + i) * pointSize;
            poly.append(sixteen ? r.pointS(o) : r.pointL(o));
        }
        used += n;
        if (poly.size() < 2)
            continue;
        path.addPolygon(poly);
        if (closed)
            path.closeSubpath();
    }
    drawShape(path, closed, true);
}

void Playback::drawPolyDraw(const Rec &r, bool sixteen)
{
    // Bounds (16), count, points[count], types[count] (bytes)
    const quint32 count = r.u32(24);
    const quint64 pointSize = sixteen ? 4 : 8;
    const quint64 typesAt = 28 + quint64(count) * pointSize;
    if (count == 0 || !r.has(28, quint64(count) * pointSize) || !r.has(typesAt, count) ||
        !m_budget.work(count))
        return;
    QPainterPath path(m_dc.position);
    for (quint32 i = 0; i < count; ++i) {
        const QPointF p = sixteen ? r.pointS(28 + i * pointSize) : r.pointL(28 + i * pointSize);
        const quint8 type = r.u8(typesAt + i);
        switch (type & 0x06) {
        case 0x06: // PT_MOVETO
            path.moveTo(p);
            break;
        case 0x02: // PT_LINETO
            path.lineTo(p);
            break;
        case 0x04: // PT_BEZIERTO, in threes
            if (i + 2 < count) {
                const QPointF c2 =
                    sixteen ? r.pointS(28 + (i + 1) * pointSize) : r.pointL(28 + (i + 1) * pointSize);
                const QPointF e =
                    sixteen ? r.pointS(28 + (i + 2) * pointSize) : r.pointL(28 + (i + 2) * pointSize);
                path.cubicTo(p, c2, e);
                i += 2;
            }
            break;
        default:
            break;
        }
        if (type & 0x01) // PT_CLOSEFIGURE
            path.closeSubpath();
        m_dc.position = path.currentPosition();
    }
    drawShape(path, false, true);
}

namespace
{

// Qt measures arc angles counter-clockwise with y pointing up on the screen.
qreal arcAngle(const QRectF &box, const QPointF &p)
{
    const QPointF c = box.center();
    const qreal rx = box.width() / 2, ry = box.height() / 2;
    if (rx == 0 || ry == 0)
        return 0;
    return std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx) * 180.0 / M_PI;
}

} // namespace

void Playback::drawArc(const Rec &r)
{
    if (!r.has(8, 32))
        return;
    const QRectF box = r.rectL(8).normalized();
    const QPointF start = r.pointL(24), endPoint = r.pointL(32);
    const qreal a0 = arcAngle(box, start);
    qreal sweep = arcAngle(box, endPoint) - a0;
    if (m_dc.clockwiseArcs) {
        while (sweep >= 0)
            sweep -= 360;
    } else {
        while (sweep <= 0)
            sweep += 360;
    }
    QPainterPath path;
    switch (r.type) {
    case EMR_ARC:
        path.arcMoveTo(box, a0);
        path.arcTo(box, a0, sweep);
        drawShape(path, false, true);
        break;
    case EMR_ARCTO: {
        QPainterPath cont(m_dc.position);
        cont.arcTo(box, a0, sweep);
        m_dc.position = cont.currentPosition();
        addToPathFromPosition(cont);
        break;
    }
    case EMR_CHORD:
        path.arcMoveTo(box, a0);
        path.arcTo(box, a0, sweep);
        path.closeSubpath();
        drawShape(path, true, true);
        break;
    case EMR_PIE:
        path.moveTo(box.center());
        path.arcTo(box, a0, sweep);
        path.closeSubpath();
        drawShape(path, true, true);
        break;
    default:
        break;
    }
}

void Playback::drawAngleArc(const Rec &r)
{
    // Center, radius, start angle, sweep angle (degrees, counter-clockwise)
    if (!r.has(8, 20))
        return;
    const QPointF c = r.pointL(8);
    const qreal radius = r.u32(16);
    const qreal start = r.f32(20), sweep = r.f32(24);
    if (radius > 1e7)
        return;
    const QRectF box(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius);
    QPainterPath cont(m_dc.position);
    cont.arcTo(box, start, std::clamp<qreal>(sweep, -3600, 3600));
    m_dc.position = cont.currentPosition();
    addToPathFromPosition(cont);
}

std::shared_ptr<ReportFont> Playback::fontFor(const FontData &font, qreal em)
{
    const QString key = font.face + u'|' + QString::number(font.weight >= 600) + u'|' +
                        QString::number(font.italic) + u'|' + QString::number(em, 'g', 10);
    auto it = m_fonts.find(key);
    if (it == m_fonts.end()) {
        if (m_fonts.size() > 256)
            m_fonts.clear();
        it =
            m_fonts.insert(key, std::make_shared<ReportFont>(font.face, em, font.weight >= 600, font.italic));
    }
    return *it;
}

void Playback::drawText(const Rec &r, quint64 t, bool wide, bool rectAlwaysPresent)
{
    // EmrText: reference, nChars, offString, options, [rectangle], offDx.
    // Text inside a path bracket would only add outlines to the path; pages
    // do not use that, so it is left out rather than painted.
    if (!r.has(t, 20) || m_inPath)
        return;
    QPointF reference = r.pointL(t);
    const quint32 nChars = r.u32(t + 8);
    const quint32 offString = r.u32(t + 12);
    const quint32 options = r.u32(t + 16);
    std::optional<QRectF> rect;
    quint64 dxField = t + 20;
    if (rectAlwaysPresent || !(options & ETO_NO_RECT)) {
        if (!r.has(t + 20, 20))
            return;
        rect = r.rectL(t + 20);
        dxField = t + 36;
    }
    const quint32 offDx = r.u32(dxField);

    QString text;
    QList<quint32> glyphIds;
    const bool glyphIndex = options & ETO_GLYPH_INDEX;
    if (nChars > 0) {
        const quint64 bytes = quint64(nChars) * (wide ? 2 : 1);
        if (!r.has(offString, bytes) || !m_budget.work(nChars))
            return;
        if (wide) {
            text.resize(nChars);
            for (quint32 i = 0; i < nChars; ++i)
                text[i] = QChar(r.u16(offString + quint64(i) * 2));
        } else {
            text = TextFile::decode1252(
                QByteArray(reinterpret_cast<const char *>(r.p + offString), qsizetype(nChars)));
        }
        if (glyphIndex) {
            for (QChar c : std::as_const(text))
                glyphIds.append(c.unicode());
        }
    }

    const bool updateCp = m_dc.textAlign & TA_UPDATECP;
    if (updateCp)
        reference = m_dc.position;

    const QTransform logical = logicalToDevice();
    if (!finite(logical * m_deviceToTarget))
        return;

    // ETO_OPAQUE fills the rectangle even without text (a common way to fill).
    if ((options & ETO_OPAQUE) && rect && rect->width() > 0 && rect->height() > 0)
        fillLogicalRect(*rect, m_dc.bkColor);
    if (text.isEmpty())
        return;

    // Font size in logical units: negative heights are the character (em)
    // height, positive ones the cell height.
    qreal em;
    const FontData &fd = m_dc.font;
    if (fd.height < 0) {
        em = -qreal(fd.height);
    } else if (fd.height > 0) {
        em = fontFor(fd, fd.height)->emForCellHeight(fd.height);
    } else {
        const qreal scale = logicalScale();
        em = scale > 0 ? (12.0 / 72.0 * 25.4 * m_devicePerMm) / scale : 0;
    }
    if (!(em > 0) || !std::isfinite(em))
        return;
    const std::shared_ptr<ReportFont> font = fontFor(fd, em);
    if (!font->isValid())
        return;

    // Text runs along the logical x axis but stays upright on the device even
    // when the mapping mode has y pointing up.
    const QPointF origin = logical.map(reference);
    QPointF ex = logical.map(reference + QPointF(1, 0)) - origin;
    QPointF ey = logical.map(reference + QPointF(0, 1)) - origin;
    if (ex.x() * ey.y() - ex.y() * ey.x() < 0)
        ey = -ey;
    QTransform local(ex.x(), ex.y(), ey.x(), ey.y(), origin.x(), origin.y());
    if (fd.escapement != 0)
        local = QTransform().rotate(-(fd.escapement % 3600) / 10.0) * local;
    const QTransform toTarget = local * m_deviceToTarget;
    if (!finite(toTarget) || !toTarget.isInvertible())
        return;
    const qreal targetEm = std::hypot(toTarget.m21(), toTarget.m22()) * em;
    if (targetEm > 20000) // a damaged height, not a real font
        return;

    // Advances: the stored Dx array when it is there, else the font's own.
    const qsizetype n = text.size();
    QList<qreal> advances;
    const bool pdy = options & ETO_PDY;
    const quint64 dxStride = pdy ? 8 : 4;
    if (offDx != 0 && r.has(offDx, quint64(n) * dxStride)) {
        advances.reserve(n);
        for (qsizetype i = 0; i < n; ++i)
            advances.append(r.i32(offDx + quint64(i) * dxStride));
    } else {
        advances = glyphIndex ? font->glyphAdvances(glyphIds) : font->advances(text);
    }
    qreal total = 0;
    for (qreal a : std::as_const(advances))
        total += a;

    qreal x0 = 0;
    if ((m_dc.textAlign & TA_CENTER) == TA_CENTER)
        x0 = -total / 2;
    else if (m_dc.textAlign & TA_RIGHT)
        x0 = -total;
    qreal baseline = font->ascent();
    if ((m_dc.textAlign & TA_BASELINE) == TA_BASELINE)
        baseline = 0;
    else if (m_dc.textAlign & TA_BOTTOM)
        baseline = -font->descent();

    m_painter.save();
    bool visible = true;
    if ((options & ETO_CLIPPED) && rect) {
        if (rect->width() <= 0 || rect->height() <= 0) {
            visible = false;
        } else {
            m_painter.setTransform(logical * m_deviceToTarget);
            m_painter.setClipRect(*rect, Qt::IntersectClip);
        }
    }
    if (visible) {
        m_painter.setTransform(toTarget);
        visible = paints(QRectF(std::min(x0, x0 + total), baseline - font->ascent(), std::abs(total),
                                font->ascent() + font->descent()));
    }
    if (visible) {
        if (m_dc.bkMode == OPAQUE)
            m_painter.fillRect(QRectF(std::min(x0, x0 + total), baseline - font->ascent(), std::abs(total),
                                      font->ascent() + font->descent()),
                               m_dc.bkColor);

        const QList<quint32> glyphs = glyphIndex ? glyphIds : font->glyphs(text);
        const quint32 glyphCount = font->glyphCount();
        QList<quint32> runGlyphs;
        QList<QPointF> positions;
        qreal x = x0;
        for (qsizetype i = 0; i < n; ++i) {
            const QChar c = text.at(i);
            const bool skip = !glyphIndex && (c.isLowSurrogate() || c.unicode() < 0x20);
            const QPointF at(x, baseline);
            // Damaged advances can throw glyphs far off the page, beyond what
            // the text engine's fixed-point coordinates hold.
            const QPointF onTarget = toTarget.map(at);
            const bool placeable =
                std::abs(x) < 1e6 && std::abs(onTarget.x()) < 1e6 && std::abs(onTarget.y()) < 1e6;
            if (!skip && placeable && i < glyphs.size()) {
                runGlyphs.append(glyphs[i] < glyphCount ? glyphs[i] : 0);
                positions.append(at);
            }
            x += i < advances.size() ? advances[i] : 0;
        }
        if (!runGlyphs.isEmpty()) {
            const QRawFont raw = font->rawFont();
            // The font engine renders glyph bitmaps for small text and fails
            // (taking Qt down with it) on extreme stretch, as a damaged
            // viewport can give; such text, and text too small to read, is
            // filled as outlines instead.
            // Stretch is measured by the singular values of the linear part,
            // so that a shear counts as well as unequal axes.
            const qreal a = toTarget.m11(), b = toTarget.m12(), c = toTarget.m21(), d = toTarget.m22();
            const qreal squares = a * a + b * b + c * c + d * d;
            const qreal det = std::abs(a * d - b * c);
            const qreal root = std::sqrt(std::max<qreal>(0, squares * squares - 4 * det * det));
            const qreal largest = std::sqrt((squares + root) / 2);
            const qreal smallest = largest > 0 ? det / largest : 0;
            const bool ordinary = smallest * em >= 1 && largest <= 4 * smallest;
            if (ordinary) {
                QGlyphRun run;
                run.setRawFont(raw);
                run.setGlyphIndexes(runGlyphs);
                run.setPositions(positions);
                run.setUnderline(fd.underline);
                run.setStrikeOut(fd.strikeOut);
                m_painter.setPen(m_dc.textColor);
                m_painter.drawGlyphRun(QPointF(0, 0), run);
            } else {
                QPainterPath outlines;
                for (qsizetype i = 0; i < runGlyphs.size(); ++i)
                    outlines.addPath(raw.pathForGlyph(runGlyphs[i]).translated(positions[i]));
                const qreal thickness = std::max<qreal>(raw.lineThickness(), em / 20);
                if (fd.underline)
                    outlines.addRect(QRectF(x0, baseline + raw.underlinePosition(), total, thickness));
                if (fd.strikeOut)
                    outlines.addRect(QRectF(x0, baseline - font->ascent() / 3, total, thickness));
                m_painter.fillPath(outlines, m_dc.textColor);
            }
        }
    }
    m_painter.restore();

    if (updateCp) {
        if ((m_dc.textAlign & TA_CENTER) == TA_CENTER)
            m_dc.position = reference;
        else if (m_dc.textAlign & TA_RIGHT)
            m_dc.position = reference - QPointF(total, 0);
        else
            m_dc.position = reference + QPointF(total, 0);
    }
}

void Playback::drawBitmap(const QImage &image, QRectF source, const QRectF &dest, bool flipSourceY)
{
    if (image.isNull() || m_inPath)
        return;
    if (flipSourceY) // a bottom-up DIB counts its source rows from the bottom
        source.moveTop(image.height() - source.top() - source.height());
    source = source.intersected(QRectF(image.rect()));
    if (source.isEmpty() || dest.width() == 0 || dest.height() == 0)
        return;
    if (!useLogical())
        return;
    // Negative destination sizes mirror the picture.
    QTransform mirror;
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
    if (image.isNull()) {
        if (rop == BLACKNESS || rop == WHITENESS)
            fillLogicalRect(dest.normalized(), rop == BLACKNESS ? Qt::black : Qt::white);
        return;
    }
    const quint64 offBmi = r.u32(48);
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
    m_painter.setTransform(m_deviceToTarget);
    if (paints(QRectF(at, src.size())))
        m_painter.drawImage(QRectF(at, src.size()), image, src);
}

void Playback::bitBlt(const Rec &r, bool stretch)
{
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

void Playback::clearClip()
{
    m_dc.hasClip = false;
    m_dc.clipRegion = QRegion();
    m_dc.clipPaths.clear();
    applyClip();
}

void Playback::setClip(const QRegion &region, const QList<QPainterPath> &paths)
{
    m_dc.hasClip = true;
    m_dc.clipRegion = region;
    m_dc.clipPaths = paths;
    applyClip();
}

std::optional<QRegion> Playback::regionOp(const QRegion &a, const QRegion &b, quint32 mode)
{
    // The result's bands lie between the edges of both operands' bands, and
    // each of its bands holds at most the rectangles of both: that bounds the
    // result before any work is done, so a crafted pair cannot explode.
    const RegionShape sa = shapeOf(a), sb = shapeOf(b);
    const qint64 bound = 2 * (sa.bands + sb.bands) * (sa.widest + sb.widest + 1);
    if (!m_budget.work(a.rectCount() + b.rectCount() + bound))
        return std::nullopt;
    if (bound > kMaxRegionOpBound) {
        m_budget.fail(QStringLiteral("een knipgebied van meer dan %1 rechthoeken").arg(kMaxRegionRects));
        return std::nullopt;
    }
    QRegion result;
    switch (mode) {
    case RGN_AND:
        result = a.intersected(b);
        break;
    case RGN_OR:
        result = a.united(b);
        break;
    case RGN_XOR:
        result = a.xored(b);
        break;
    case RGN_DIFF:
        result = a.subtracted(b);
        break;
    default:
        result = b;
        break;
    }
    if (result.rectCount() > kMaxRegionRects) {
        m_budget.fail(QStringLiteral("een knipgebied van meer dan %1 rechthoeken").arg(kMaxRegionRects));
        return std::nullopt;
    }
    return result;
}

std::optional<QRegion> Playback::regionOfRects(const QList<QRect> &rects, qsizetype from, qsizetype to)
{
    // Rectangles in any order and overlap, united pairwise like a merge sort.
    if (to - from == 0)
        return QRegion();
    if (to - from == 1)
        return QRegion(rects.at(from));
    const qsizetype middle = from + (to - from) / 2;
    const auto left = regionOfRects(rects, from, middle);
    if (!left)
        return std::nullopt;
    const auto right = regionOfRects(rects, middle, to);
    if (!right)
        return std::nullopt;
    return regionOp(*left, *right, RGN_OR);
}

std::optional<QPainterPath> Playback::pathOp(const QPainterPath &a, const QPainterPath &b, quint32 mode)
{
    // Crossing edges make path operations grow with about the cube of the
    // edges; report pages never ask for them, so they are kept small.
    const qint64 n = qint64(a.elementCount()) + b.elementCount();
    if (!m_budget.work(n * n * n / 16))
        return std::nullopt;
    if (a.elementCount() > kMaxPathOpElements || b.elementCount() > kMaxPathOpElements) {
        m_budget.fail(QStringLiteral("een knippad van meer dan %1 punten").arg(kMaxPathOpElements));
        return std::nullopt;
    }
    switch (mode) {
    case RGN_AND:
        return a.intersected(b);
    case RGN_OR:
        return a.united(b);
    case RGN_XOR:
        return a.subtracted(b).united(b.subtracted(a));
    case RGN_DIFF:
        return a.subtracted(b);
    default:
        return b;
    }
}

std::optional<QPainterPath> Playback::clipAsOnePath()
{
    QPainterPath current;
    if (!m_dc.hasClip) {
        current.addRect(QRectF(-kRegionReach, -kRegionReach, 2 * kRegionReach, 2 * kRegionReach));
        return current;
    }
    QPainterPath region;
    region.addRegion(m_dc.clipRegion);
    current = QTransform::fromScale(1.0 / kRegionScale, 1.0 / kRegionScale).map(region);
    for (const QPainterPath &path : std::as_const(m_dc.clipPaths)) {
        const auto both = pathOp(current, path, RGN_AND);
        if (!both)
            return std::nullopt;
        current = *both;
    }
    return current;
}

void Playback::combineClip(const QRegion &device, quint32 mode)
{
    if (mode == RGN_OR && !m_dc.hasClip)
        return; // adding to "everything" changes nothing
    if (mode == RGN_COPY) {
        setClip(device, {});
        return;
    }
    if (mode != RGN_AND && mode != RGN_OR && mode != RGN_XOR && mode != RGN_DIFF)
        return;
    if (m_dc.hasClip && !m_dc.clipPaths.isEmpty() && mode != RGN_AND) {
        QPainterPath path;
        path.addRegion(device);
        combineClip(QTransform::fromScale(1.0 / kRegionScale, 1.0 / kRegionScale).map(path), mode);
        return;
    }
    if (const auto result = regionOp(m_dc.hasClip ? m_dc.clipRegion : everything(), device, mode))
        setClip(*result, m_dc.clipPaths);
}

void Playback::combineClip(const QPainterPath &device, quint32 mode)
{
    if (!m_budget.work(device.elementCount()))
        return;
    switch (mode) {
    case RGN_COPY:
        setClip(everything(), {device});
        return;
    case RGN_AND:
        // The painter intersects path after path itself: no path operation.
        setClip(m_dc.hasClip ? m_dc.clipRegion : everything(), m_dc.clipPaths + QList<QPainterPath>{device});
        return;
    case RGN_OR:
        if (!m_dc.hasClip)
            return;
        break;
    case RGN_XOR:
    case RGN_DIFF:
        break;
    default:
        return;
    }
    const auto current = clipAsOnePath();
    if (!current)
        return;
    if (const auto result = pathOp(*current, device, mode))
        setClip(everything(), {*result});
}

void Playback::applyClip()
{
    // The clip lives in its own save level: going back to the caller's state
    // and intersecting again lets a clip grow as well as shrink.
    m_painter.restore();
    m_painter.save();
    if (!m_dc.hasClip || !finite(m_deviceToTarget) || !m_budget.work(clipCost()))
        return;
    if (m_dc.clipRegion != everything()) {
        m_painter.setTransform(QTransform::fromScale(1.0 / kRegionScale, 1.0 / kRegionScale) *
                               m_deviceToTarget);
        m_painter.setClipRegion(m_dc.clipRegion, Qt::IntersectClip);
    }
    m_painter.setTransform(m_deviceToTarget);
    for (const QPainterPath &path : std::as_const(m_dc.clipPaths))
        m_painter.setClipPath(path, Qt::IntersectClip);
}

bool Playback::play(const Rec &r)
{
    switch (r.type) {
    case EMR_EOF:
        return false;
    case EMR_HEADER:
        break;

    // --- objects
    case EMR_CREATEPEN: {
        if (r.size < 28)
            break;
        GdiObject o;
        o.kind = GdiObject::Pen;
        o.pen.style = r.u32(12);
        o.pen.width = r.i32(16);
        o.pen.cosmetic = o.pen.width <= 0;
        o.pen.color = colorFromRef(r.u32(24));
        createObject(r.u32(8), o);
        break;
    }
    case EMR_EXTCREATEPEN: {
        if (r.size < 52)
            break;
        GdiObject o;
        o.kind = GdiObject::Pen;
        o.pen.style = r.u32(28);
        o.pen.width = r.u32(32);
        o.pen.cosmetic = !(o.pen.style & PS_GEOMETRIC);
        const quint32 brushStyle = r.u32(36);
        o.pen.color = colorFromRef(r.u32(40));
        if (brushStyle == BS_NULL)
            o.pen.style = (o.pen.style & ~PS_STYLE_MASK) | PS_NULL;
        const quint32 entries = r.u32(48);
        if ((o.pen.style & PS_STYLE_MASK) == PS_USERSTYLE && entries <= 32 &&
            r.has(52, quint64(entries) * 4)) {
            const qreal w = std::max<qreal>(1, o.pen.cosmetic ? 1 : o.pen.width);
            for (quint32 i = 0; i < entries; ++i)
                o.pen.dashes.append(std::max<qreal>(0.01, r.u32(52 + i * 4) / w));
        }
        createObject(r.u32(8), o);
        break;
    }
    case EMR_CREATEBRUSHINDIRECT: {
        if (r.size < 24)
            break;
        GdiObject o;
        o.kind = GdiObject::Brush;
        o.brush.style = r.u32(12);
        o.brush.color = colorFromRef(r.u32(16));
        o.brush.hatch = r.u32(20);
        createObject(r.u32(8), o);
        break;
    }
    case EMR_CREATEMONOBRUSH:
    case EMR_CREATEDIBPATTERNBRUSHPT: {
        if (r.size < 32)
            break;
        GdiObject o;
        o.kind = GdiObject::Brush;
        o.brush.style = BS_DIBPATTERN;
        o.brush.color = Qt::black;
        o.brush.pattern = decodeDib(r, r.u32(16), r.u32(20), r.u32(24), r.u32(28), r.u32(12), m_budget);
        createObject(r.u32(8), o);
        break;
    }
    case EMR_EXTCREATEFONTINDIRECTW: {
        // LogFont is 92 bytes; the longer forms only add to it.
        if (r.size < 12 + 28)
            break;
        GdiObject o;
        o.kind = GdiObject::Font;
        o.font.height = r.i32(12);
        o.font.escapement = r.i32(20);
        o.font.weight = r.i32(28);
        o.font.italic = r.u8(32);
        o.font.underline = r.u8(33);
        o.font.strikeOut = r.u8(34);
        QString face;
        for (quint64 i = 0; i < 32 && r.has(40 + i * 2, 2); ++i) {
            const quint16 c = r.u16(40 + i * 2);
            if (!c)
                break;
            face.append(QChar(c));
        }
        if (!face.trimmed().isEmpty())
            o.font.face = face;
        if (o.font.height == std::numeric_limits<qint32>::min())
            o.font.height = 0;
        createObject(r.u32(8), o);
        break;
    }
    case EMR_CREATEPALETTE:
    case EMR_CREATECOLORSPACE:
    case EMR_CREATECOLORSPACEW:
        if (r.size >= 12)
            createObject(r.u32(8), GdiObject{});
        break;
    case EMR_SELECTOBJECT:
        if (r.size >= 12)
            selectObject(r.u32(8));
        break;
    case EMR_DELETEOBJECT:
        if (r.size >= 12) {
            if (auto *s = slot(r.u32(8), false))
                s->reset();
        }
        break;

    // --- state
    case EMR_SETMAPMODE:
        if (r.size >= 12) {
            const quint32 mode = r.u32(8);
            if (mode >= MM_TEXT && mode <= MM_ANISOTROPIC)
                m_dc.mapMode = mode;
        }
        break;
    case EMR_SETWINDOWEXTEX:
    case EMR_SETVIEWPORTEXTEX: {
        // A zero extent would divide by zero; Windows refuses it as well.
        const qint32 cx = r.i32(8), cy = r.i32(12);
        if (r.size < 16 || cx == 0 || cy == 0)
            break;
        (r.type == EMR_SETWINDOWEXTEX ? m_dc.windowExt : m_dc.viewportExt) = QPointF(cx, cy);
        break;
    }
    case EMR_SETWINDOWORGEX:
        if (r.size >= 16)
            m_dc.windowOrg = r.pointL(8);
        break;
    case EMR_SETVIEWPORTORGEX:
        if (r.size >= 16)
            m_dc.viewportOrg = r.pointL(8);
        break;
    case EMR_SCALEVIEWPORTEXTEX:
    case EMR_SCALEWINDOWEXTEX: {
        if (r.size < 24)
            break;
        const qint32 xNum = r.i32(8), xDen = r.i32(12), yNum = r.i32(16), yDen = r.i32(20);
        if (!xNum || !xDen || !yNum || !yDen)
            break;
        QPointF &ext = r.type == EMR_SCALEWINDOWEXTEX ? m_dc.windowExt : m_dc.viewportExt;
        ext = QPointF(ext.x() * xNum / xDen, ext.y() * yNum / yDen);
        if (ext.x() == 0 || ext.y() == 0)
            ext = QPointF(1, 1);
        break;
    }
    case EMR_SETWORLDTRANSFORM:
    case EMR_MODIFYWORLDTRANSFORM: {
        if (r.size < 32)
            break;
        const QTransform x(r.f32(8), r.f32(12), r.f32(16), r.f32(20), r.f32(24), r.f32(28));
        const quint32 mode = r.type == EMR_SETWORLDTRANSFORM ? 4 : r.u32(32);
        if (mode == 1) { // MWT_IDENTITY
            m_dc.world = QTransform();
            break;
        }
        // Windows refuses a singular transform; so do we, or nothing after it would show.
        if (!finite(x) || !x.isInvertible())
            break;
        switch (mode) {
        case 2: // MWT_LEFTMULTIPLY
            m_dc.world = x * m_dc.world;
            break;
        case 3: // MWT_RIGHTMULTIPLY
            m_dc.world = m_dc.world * x;
            break;
        case 4: // MWT_SET
            m_dc.world = x;
            break;
        default:
            break;
        }
        break;
    }
    case EMR_SETBKMODE:
        if (r.size >= 12)
            m_dc.bkMode = r.u32(8) == TRANSPARENT ? TRANSPARENT : OPAQUE;
        break;
    case EMR_SETTEXTCOLOR:
        if (r.size >= 12)
            m_dc.textColor = colorFromRef(r.u32(8));
        break;
    case EMR_SETBKCOLOR:
        if (r.size >= 12)
            m_dc.bkColor = colorFromRef(r.u32(8));
        break;
    case EMR_SETTEXTALIGN:
        if (r.size >= 12)
            m_dc.textAlign = r.u32(8);
        break;
    case EMR_SETPOLYFILLMODE:
        if (r.size >= 12)
            m_dc.polyFillMode = r.u32(8);
        break;
    case EMR_SETARCDIRECTION:
        if (r.size >= 12)
            m_dc.clockwiseArcs = r.u32(8) == 2; // AD_CLOCKWISE
        break;
    case EMR_MOVETOEX:
        if (r.size >= 16) {
            m_dc.position = r.pointL(8);
            if (m_inPath) {
                m_path.moveTo(toDevice(m_dc.position));
                m_pathFigureOpen = true;
            }
        }
        break;
    case EMR_SAVEDC:
        if (m_saved.size() < kMaxSavedStates)
            m_saved.append(m_dc);
        break;
    case EMR_RESTOREDC: {
        if (r.size < 12)
            break;
        const qint32 n = r.i32(8);
        qsizetype keep = -1;
        if (n < 0 && qint64(-qint64(n)) <= m_saved.size())
            keep = m_saved.size() + n;
        else if (n > 0 && n <= m_saved.size())
            keep = n - 1;
        if (keep < 0)
            break;
        m_dc = m_saved[keep];
        m_saved.resize(keep);
        applyClip();
        break;
    }

    // --- clipping
    case EMR_INTERSECTCLIPRECT:
    case EMR_EXCLUDECLIPRECT:
        if (r.size >= 24) {
            const QRectF rect = r.rectL(8);
            const quint32 mode = r.type == EMR_INTERSECTCLIPRECT ? RGN_AND : RGN_DIFF;
            const QTransform toDeviceNow = logicalToDevice();
            if (!(rect.width() > 0 && rect.height() > 0))
                combineClip(QRegion(), mode);
            else if (toDeviceNow.type() <= QTransform::TxScale)
                combineClip(QRegion(regionRect(toDeviceNow.mapRect(rect))), mode);
            else // turned or sheared: no longer a rectangle on the device
                combineClip(deviceRect(rect), mode);
        }
        break;
    case EMR_OFFSETCLIPRGN:
        if (r.size >= 16 && m_dc.hasClip) {
            const QPointF offset = toDevice(r.pointL(8)) - toDevice(QPointF(0, 0));
            if (std::abs(offset.x()) < kRegionReach && std::abs(offset.y()) < kRegionReach) {
                const QRegion moved = m_dc.clipRegion.translated(int(std::lround(offset.x() * kRegionScale)),
                                                                 int(std::lround(offset.y() * kRegionScale)));
                QList<QPainterPath> paths;
                for (const QPainterPath &path : std::as_const(m_dc.clipPaths))
                    paths.append(path.translated(offset));
                if (const auto kept = regionOp(everything(), moved, RGN_AND))
                    setClip(*kept, paths);
            }
        }
        break;
    case EMR_EXTSELECTCLIPRGN: {
        if (r.size < 16)
            break;
        const quint32 cb = r.u32(8), mode = r.u32(12);
        if (mode == RGN_COPY && cb == 0) {
            clearClip();
            break;
        }
        if (const auto rects = readRegionRects(r, 16, cb, m_budget)) {
            QList<QRect> scaled;
            scaled.reserve(rects->size());
            for (const QRectF &rect : *rects)
                if (const QRect at = regionRect(rect); !at.isEmpty())
                    scaled.append(at);
            if (const auto region = regionOfRects(scaled, 0, scaled.size()))
                combineClip(*region, mode);
        }
        break;
    }
    case EMR_SELECTCLIPPATH:
        if (r.size >= 12) {
            combineClip(m_path, r.u32(8));
            m_path = QPainterPath();
            m_inPath = false;
        }
        break;

    // --- paths
    case EMR_BEGINPATH:
        m_inPath = true;
        m_path = QPainterPath();
        m_path.setFillRule(fillRule());
        m_pathFigureOpen = false;
        break;
    case EMR_ENDPATH:
        m_inPath = false;
        break;
    case EMR_CLOSEFIGURE:
        m_path.closeSubpath();
        m_pathFigureOpen = false;
        break;
    case EMR_ABORTPATH:
        m_inPath = false;
        m_path = QPainterPath();
        break;
    case EMR_FLATTENPATH:
    case EMR_WIDENPATH:
        break;
    case EMR_FILLPATH:
    case EMR_STROKEPATH:
    case EMR_STROKEANDFILLPATH:
        if (!m_inPath && finite(m_deviceToTarget)) {
            m_path.setFillRule(fillRule());
            m_painter.setTransform(m_deviceToTarget);
            m_painter.setPen(r.type == EMR_FILLPATH ? QPen(Qt::NoPen) : makePen(logicalScale()));
            m_painter.setBrush(r.type == EMR_STROKEPATH ? QBrush(Qt::NoBrush) : brush());
            if (paints(m_path.boundingRect()))
                m_painter.drawPath(m_path);
        }
        m_path = QPainterPath();
        break;

    // --- drawing
    case EMR_SETPIXELV:
        if (r.size >= 20 && finite(m_deviceToTarget)) {
            m_painter.setTransform(m_deviceToTarget);
            m_painter.fillRect(QRectF(toDevice(r.pointL(8)), QSizeF(1, 1)), colorFromRef(r.u32(16)));
        }
        break;
    case EMR_LINETO:
        if (r.size >= 16)
            lineToLogical(r.pointL(8));
        break;
    case EMR_RECTANGLE:
    case EMR_ELLIPSE:
    case EMR_ROUNDRECT:
        if (r.size >= 24) {
            const QRectF box = r.rectL(8).normalized();
            QPainterPath path;
            if (r.type == EMR_RECTANGLE)
                path.addRect(box);
            else if (r.type == EMR_ELLIPSE)
                path.addEllipse(box);
            else
                path.addRoundedRect(box, std::abs(r.i32(24)) / 2.0, std::abs(r.i32(28)) / 2.0);
            drawShape(path, true, true);
        }
        break;
    case EMR_ARC:
    case EMR_ARCTO:
    case EMR_CHORD:
    case EMR_PIE:
        drawArc(r);
        break;
    case EMR_ANGLEARC:
        drawAngleArc(r);
        break;
    case EMR_POLYGON:
    case EMR_POLYGON16:
        drawPolyRecord(r, r.type == EMR_POLYGON16, true, true, false, false);
        break;
    case EMR_POLYLINE:
    case EMR_POLYLINE16:
        drawPolyRecord(r, r.type == EMR_POLYLINE16, false, false, false, false);
        break;
    case EMR_POLYBEZIER:
    case EMR_POLYBEZIER16:
        drawPolyRecord(r, r.type == EMR_POLYBEZIER16, false, false, false, true);
        break;
    case EMR_POLYLINETO:
    case EMR_POLYLINETO16:
        drawPolyRecord(r, r.type == EMR_POLYLINETO16, false, false, true, false);
        break;
    case EMR_POLYBEZIERTO:
    case EMR_POLYBEZIERTO16:
        drawPolyRecord(r, r.type == EMR_POLYBEZIERTO16, false, false, true, true);
        break;
    case EMR_POLYPOLYGON:
    case EMR_POLYPOLYGON16:
        drawPolyPolyRecord(r, r.type == EMR_POLYPOLYGON16, true);
        break;
    case EMR_POLYPOLYLINE:
    case EMR_POLYPOLYLINE16:
        drawPolyPolyRecord(r, r.type == EMR_POLYPOLYLINE16, false);
        break;
    case EMR_POLYDRAW:
    case EMR_POLYDRAW16:
        drawPolyDraw(r, r.type == EMR_POLYDRAW16);
        break;
    case EMR_FILLRGN:
        if (r.size >= 32) {
            const quint32 cb = r.u32(24);
            std::optional<GdiObject> *s = (r.u32(28) & STOCK_OBJECT) ? nullptr : slot(r.u32(28), false);
            BrushData b = m_dc.brush;
            if (r.u32(28) & STOCK_OBJECT)
                b = stockObject(r.u32(28) & ~STOCK_OBJECT).brush;
            else if (s && *s && (*s)->kind == GdiObject::Brush)
                b = (*s)->brush;
            if (const auto region = readRegion(r, 32, cb, m_budget); region && useLogical())
                if (paints(region->boundingRect()))
                    m_painter.fillPath(*region, makeBrush(b));
        }
        break;
    case EMR_PAINTRGN:
        if (r.size >= 28) {
            if (const auto region = readRegion(r, 28, r.u32(24), m_budget); region && useLogical())
                if (paints(region->boundingRect()))
                    m_painter.fillPath(*region, brush());
        }
        break;
    case EMR_EXTTEXTOUTA:
    case EMR_EXTTEXTOUTW:
        // Bounds (16), graphics mode, x scale, y scale, EmrText
        drawText(r, 36, r.type == EMR_EXTTEXTOUTW);
        break;
    case EMR_POLYTEXTOUTA:
    case EMR_POLYTEXTOUTW: {
        const quint32 count = r.u32(36);
        if (!r.has(40, quint64(count) * 40))
            break;
        for (quint32 i = 0; i < count; ++i)
            drawText(r, 40 + quint64(i) * 40, r.type == EMR_POLYTEXTOUTW, true);
        break;
    }
    case EMR_STRETCHDIBITS:
        stretchDiBits(r);
        break;
    case EMR_SETDIBITSTODEVICE:
        setDiBitsToDevice(r);
        break;
    case EMR_BITBLT:
        bitBlt(r, false);
        break;
    case EMR_STRETCHBLT:
        bitBlt(r, true);
        break;

    // Recognised and deliberately not drawn: raster modes and palettes have
    // no meaning on a vector painter, comments carry EMF+ blocks whose GDI
    // twins follow, and the rest never occurs on a report page.
    case EMR_COMMENT:
    case EMR_SETROP2:
    case EMR_SETSTRETCHBLTMODE:
    case EMR_SETMITERLIMIT:
    case EMR_SETBRUSHORGEX:
    case EMR_SETICMMODE:
    case EMR_SETMAPPERFLAGS:
    case EMR_SETLAYOUT:
    case EMR_SETMETARGN:
    case EMR_SETCOLORADJUSTMENT:
    case EMR_SELECTPALETTE:
    case EMR_SETPALETTEENTRIES:
    case EMR_RESIZEPALETTE:
    case EMR_REALIZEPALETTE:
    case EMR_SETCOLORSPACE:
    case EMR_DELETECOLORSPACE:
    case EMR_EXTFLOODFILL:
    case EMR_FRAMERGN:
    case EMR_INVERTRGN:
    case EMR_MASKBLT:
    case EMR_PLGBLT:
    default:
        break;
    }
    return true;
}

} // namespace

EmfPlayer::EmfPlayer(const QByteArray &emf) : m_data(emf)
{
    Rec r{reinterpret_cast<const uchar *>(m_data.constData()),
          quint32(std::min<qsizetype>(m_data.size(), INT_MAX)), 0};
    if (r.size < 88 || r.u32(0) != EMR_HEADER || r.u32(40) != ENHMETA_SIGNATURE)
        return;
    const quint32 headerSize = r.u32(4);
    if (headerSize < 88 || headerSize > r.size || headerSize % 4)
        return;
    m_headerSize = headerSize;
    r.size = headerSize;
    const auto inclusive = [&r](quint64 o) {
        return QRect(QPoint(r.i32(o), r.i32(o + 4)), QPoint(r.i32(o + 8), r.i32(o + 12)));
    };
    m_bounds = inclusive(8);
    m_frame = inclusive(24);
    m_bytes = r.u32(48);
    m_records = r.u32(52);
    m_handles = r.u16(56);
    m_devicePixels = QSize(r.i32(72), r.i32(76));
    m_deviceMm = QSize(r.i32(80), r.i32(84));
    // szlMicrometers exists when the header is long enough and neither the
    // description nor the pixel format starts inside it.
    const quint32 offDescription = r.u32(64), nDescription = r.u32(60);
    const quint32 offPixelFormat = headerSize >= 100 ? r.u32(92) : 0;
    const bool descriptionClear = nDescription == 0 || offDescription == 0 || offDescription >= 108;
    const bool pixelFormatClear = offPixelFormat == 0 || offPixelFormat >= 108;
    if (headerSize >= 108 && descriptionClear && pixelFormatClear)
        m_deviceMicrometers = QSize(r.i32(100), r.i32(104));
    m_valid = true;
}

QRectF EmfPlayer::paperRect() const
{
    if (!m_valid)
        return {};
    const qint64 fw = qint64(m_frame.right()) - m_frame.left() + 1;
    const qint64 fh = qint64(m_frame.bottom()) - m_frame.top() + 1;
    if (fw > 1 && fh > 1)
        return QRectF(m_frame.left(), m_frame.top(), qreal(fw), qreal(fh));
    // No usable frame: the bounds, in device pixels, taken to paper.
    const qint64 bw = qint64(m_bounds.right()) - m_bounds.left() + 1;
    const qint64 bh = qint64(m_bounds.bottom()) - m_bounds.top() + 1;
    if (bw <= 1 || bh <= 1 || m_devicePixels.width() <= 0 || m_devicePixels.height() <= 0 ||
        m_deviceMm.width() <= 0 || m_deviceMm.height() <= 0)
        return {};
    const qreal sx = m_deviceMm.width() * 100.0 / m_devicePixels.width();
    const qreal sy = m_deviceMm.height() * 100.0 / m_devicePixels.height();
    return QRectF(m_bounds.left() * sx, m_bounds.top() * sy, bw * sx, bh * sy);
}

bool EmfPlayer::play(QPainter &painter, const QRectF &target, QString *error) const
{
    if (error)
        error->clear();
    if (!m_valid || !painter.isActive() || !target.isValid())
        return false;
    const QRectF paper = paperRect();
    if (paper.isEmpty())
        return false;

    // Reference-device pixels to 0.01 mm. Never assume 96 pixels per inch:
    // the header says what the device was. szlMicrometers is finer than whole
    // millimetres and is used when it agrees with them.
    qreal perPixelX = 2540.0 / 96.0, perPixelY = 2540.0 / 96.0;
    if (m_devicePixels.width() > 0 && m_devicePixels.height() > 0 && m_deviceMm.width() > 0 &&
        m_deviceMm.height() > 0) {
        perPixelX = m_deviceMm.width() * 100.0 / m_devicePixels.width();
        perPixelY = m_deviceMm.height() * 100.0 / m_devicePixels.height();
        if (m_deviceMicrometers.width() > 0 && m_deviceMicrometers.height() > 0) {
            const qreal mx = m_deviceMicrometers.width() / 10.0 / m_devicePixels.width();
            const qreal my = m_deviceMicrometers.height() / 10.0 / m_devicePixels.height();
            if (std::abs(mx / perPixelX - 1) < 0.02 && std::abs(my / perPixelY - 1) < 0.02) {
                perPixelX = mx;
                perPixelY = my;
            }
        }
    }
    QTransform deviceToTarget =
        QTransform::fromScale(perPixelX, perPixelY) * QTransform::fromTranslate(-paper.left(), -paper.top()) *
        QTransform::fromScale(target.width() / paper.width(), target.height() / paper.height()) *
        QTransform::fromTranslate(target.left(), target.top()) * painter.transform();
    if (!finite(deviceToTarget))
        return false;

    const qreal devicePerMm = 100.0 / perPixelX;
    Playback playback(painter, deviceToTarget, devicePerMm, m_handles, painter.transform().mapRect(target));
    playback.begin();

    const uchar *base = reinterpret_cast<const uchar *>(m_data.constData());
    quint64 end = quint64(m_data.size());
    if (m_bytes >= m_headerSize && m_bytes < end)
        end = m_bytes;
    quint64 offset = 0;
    while (offset + 8 <= end) {
        const quint32 type = qFromLittleEndian<quint32>(base + offset);
        const quint32 size = qFromLittleEndian<quint32>(base + offset + 4);
        if (size < 8 || size % 4 || size > end - offset)
            break;
        const Rec record{base + offset, size, type};
        if (!playback.budget().work(1 + playback.clipCost()) || !playback.play(record) ||
            playback.budget().exceeded())
            break;
        offset += size;
    }
    playback.end();
    if (playback.budget().exceeded()) {
        if (error)
            *error = playback.budget().reason();
        return false;
    }
    return true;
}

QString EmfPlayer::budgetError() const
{
    // The bounds do not depend on the target, so the smallest one will do.
    QImage probe(1, 1, QImage::Format_RGB32);
    QPainter painter(&probe);
    const QRectF paper = paperRect();
    QString error;
    if (!paper.isEmpty())
        play(painter, QRectF(0, 0, 1, paper.height() / paper.width()), &error);
    return error;
}
