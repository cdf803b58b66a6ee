#pragma once
// The inside of the EMF player, shared by the files that play each family of
// records: the checked record reader, the device context and its objects,
// the bounds of one page's work, and the playback that walks the records.
// Only EmfPlayer uses it.
#include "report/EmfConstants.h"
#include "report/ReportFont.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QTransform>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace EmfPlayback
{

using namespace Emf;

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

inline QColor colorFromRef(quint32 ref)
{
    return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}

inline bool finite(const QTransform &t)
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
// Largest size, in logical units, that glyphs are taken from a font at;
// larger text is scaled up from it.
constexpr qreal kMaxDrawEm = 4096;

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

QRect regionRect(const QRectF &device);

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
                 Budget &budget);

// Region data (RGNDATA): a header of 32 bytes and nCount rectangles.
std::optional<QList<QRectF>> readRegionRects(const Rec &r, quint64 offset, quint64 length, Budget &budget);
std::optional<QPainterPath> readRegion(const Rec &r, quint64 offset, quint64 length, Budget &budget);

// The shape of a banded region: how many bands and the most rectangles in one.
struct RegionShape {
    qint64 bands = 0;
    qint64 widest = 0;
};
RegionShape shapeOf(const QRegion &region);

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

} // namespace EmfPlayback
