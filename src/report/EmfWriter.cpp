/*
 * Turns drawing calls in 0.01 mm into the records of an enhanced metafile. The setters only store
 * what the caller wants; the drawing methods first call the sync functions they need, which
 * compare that wish with DcState, the model of what the player will hold at that point, and record
 * just the differences. Records are built by Record and appended to one body, while object
 * handles, the drawn bounds and the record count are kept alongside. finish() closes open clips,
 * adds the end record, puts the header in front now that its totals are known, and starts an empty
 * page.
 */
#include "report/EmfWriter.h"

#include "report/EmfConstants.h"
#include "report/ReportFont.h"
#include "shell/KspVersion.h"

#include <QPainter>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

using namespace Emf;

// The reference device.
//
// A metafile records against a reference device: the header gives its size in
// pixels and in millimetres, and a player maps device pixels to paper through
// that ratio. We record against a screen-like device of 96 pixels per inch
// that is exactly as large as the page: the viewport extent is then the page in
// device pixels and the window extent the page in 0.01 mm, which is the shape a
// Windows metafile canvas on a standard screen gives (so Windows, LibreOffice
// and Inkscape all read our pages as they read existing .krp pages), and
// rclBounds stays in sensible pixel numbers. The page is the same on every
// machine because nothing here depends on the real screen. szlMicrometers
// carries the page size exactly where whole millimetres would round (Letter).
namespace
{

constexpr int kReferenceDpi = 96;

// One inch is 2540 units, so an A4 width of 21000 gives 793.7 and becomes 794, and a height of
// 29700 gives 1122.5 and becomes 1123. The minimum of 1 keeps a tiny page from getting a zero
// viewport extent.
int pagePixels(int hundredthsMm)
{
    return std::max(1, int(std::lround(hundredthsMm * double(kReferenceDpi) / 2540.0)));
}

// Packs a colour as 0x00BBGGRR, red in the lowest byte, which is the order metafile records use
// and the reverse of QRgb. Orange (255, 128, 0) becomes 0x000080FF. Alpha is dropped.
quint32 colorRef(const QColor &color)
{
    const QRgb rgb = color.rgb();
    return quint32(qRed(rgb)) | (quint32(qGreen(rgb)) << 8) | (quint32(qBlue(rgb)) << 16);
}

// One record under construction: a little-endian byte buffer that begins with the type and a size
// field, which stays zero until finish() fills it in. The writers return the record itself so that
// fields can be chained in file order; nothing checks that order, so it has to follow the layout
// of the record type.
class Record
{
public:
    explicit Record(quint32 type) { u32(type).u32(0); }
    Record &u32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        m_data.append(b, 4);
        return *this;
    }
    Record &i32(qint32 v) { return u32(quint32(v)); }
    Record &i16(qint16 v)
    {
        char b[2];
        qToLittleEndian(v, b);
        m_data.append(b, 2);
        return *this;
    }
    Record &f32(float v)
    {
        quint32 bits;
        std::memcpy(&bits, &v, 4);
        return u32(bits);
    }
    Record &u8(quint8 v)
    {
        m_data.append(char(v));
        return *this;
    }
    Record &bytes(const QByteArray &b)
    {
        m_data.append(b);
        return *this;
    }
    Record &rect(const QRect &r) // RECTL, right and bottom as given
    {
        return i32(r.left()).i32(r.top()).i32(r.right()).i32(r.bottom());
    }
    Record &utf16(const QString &text, int fixedChars = -1)
    {
        const int n = fixedChars < 0 ? int(text.size()) : fixedChars;
        for (int i = 0; i < n; ++i) {
            const quint16 c = i < text.size() ? text.at(i).unicode() : 0;
            char b[2];
            qToLittleEndian(c, b);
            m_data.append(b, 2);
        }
        return *this;
    }
    Record &zeros(int n)
    {
        m_data.append(QByteArray(n, '\0'));
        return *this;
    }
    Record &pad4()
    {
        while (m_data.size() % 4)
            m_data.append('\0');
        return *this;
    }
    int size() const { return int(m_data.size()); }
    // Pads first and measures after, because the size in bytes 4 to 7 has to include the padding
    // and a record's length must be a multiple of four. A record of 30 bytes is stored as 32.
    QByteArray finish()
    {
        pad4();
        qToLittleEndian(quint32(m_data.size()), m_data.data() + 4);
        return m_data;
    }

private:
    QByteArray m_data;
};

// Inclusive-right RECTL from an exclusive-right rectangle.
QRect rectl(int l, int t, int r, int b)
{
    // The corner constructor makes right() and bottom() return exactly r and b, which is what
    // Record::rect writes. A QRect made from a size would give left + width - 1 instead.
    return QRect(QPoint(l, t), QPoint(r, b));
}

struct PenKey {
    EmfWriter::PenStyle style = EmfWriter::PenStyle::Solid;
    int width = 0;
    quint32 color = 0;
    bool operator==(const PenKey &) const = default;
};

struct BrushKey {
    bool null = false;
    quint32 color = 0x00FFFFFF;
    bool operator==(const BrushKey &) const = default;
};

// What the recorded device context holds at this point of the stream.
struct DcState {
    // Stock objects are known to the player and take no place in the handle table. Their handles
    // are never put into created, so purge() leaves them alone.
    quint32 pen = STOCK_OBJECT | BLACK_PEN;
    PenKey penKey{};
    quint32 brush = STOCK_OBJECT | WHITE_BRUSH;
    BrushKey brushKey{};
    quint32 font = STOCK_OBJECT | SYSTEM_FONT;
    // Empty until the first font is recorded. The stock system font matches no EmfFont, so even
    // the default font has to be created before the first text.
    std::optional<EmfFont> fontKey;
    quint32 textColor = 0;
    quint32 bkColor = 0x00FFFFFF;
    quint32 bkMode = OPAQUE;
    quint32 textAlign = TA_TOP | TA_LEFT;
    QPoint position{0, 0};
};

} // namespace

int EmfFont::emHeight() const
{
    return std::max(1, int(std::lround(pointSize * 2540.0 / 72.0)));
}

struct EmfWriter::Private {
    QSize page;
    QSize devicePixels;
    QSize deviceMm;

    QByteArray body;
    int recordCount = 0;
    QList<bool> handleUsed{true}; // index 0 is reserved
    int maxHandles = 1;
    QSet<quint32> created;

    DcState dc;
    QList<DcState> saved;

    // What the caller asked for; recorded lazily before the next drawing.
    EmfFont font;
    PenKey pen;
    bool penNull = false;
    BrushKey brush;
    quint32 textColor = 0;
    quint32 bkColor = 0x00FFFFFF;
    quint32 bkMode = OPAQUE;
    QPoint position{0, 0};

    std::optional<QRect> bounds; // logical, exclusive right/bottom

    void add(Record &r)
    {
        body.append(r.finish());
        ++recordCount;
    }

    void emitSimple(quint32 type, std::initializer_list<qint32> values)
    {
        Record r(type);
        for (qint32 v : values)
            r.i32(v);
        add(r);
    }

    // Hands out the lowest free index so that the table stays small. With handles 1 and 2 in use a
    // third object gets 3 and maxHandles becomes 4, as index 0 counts too; once purge() frees 1,
    // the next object gets 1 again.
    quint32 allocHandle()
    {
        for (int i = 1; i < handleUsed.size(); ++i) {
            if (!handleUsed[i]) {
                handleUsed[i] = true;
                return quint32(i);
            }
        }
        handleUsed.append(true);
        maxHandles = std::max(maxHandles, int(handleUsed.size()));
        return quint32(handleUsed.size() - 1);
    }

    // The states in saved count too: a pen chosen before pushClip may have been replaced inside
    // the clip, yet RESTOREDC selects it again, so its handle has to outlive the clip.
    bool isLive(quint32 h) const
    {
        const auto uses = [h](const DcState &s) { return s.pen == h || s.brush == h || s.font == h; };
        if (uses(dc))
            return true;
        return std::any_of(saved.begin(), saved.end(), uses);
    }

    // Objects are deleted once nothing can select them again: neither the
    // current state nor a state that a RESTOREDC will bring back.
    void purge()
    {
        const QSet<quint32> candidates = created;
        for (quint32 h : candidates) {
            if (isLive(h))
                continue;
            emitSimple(EMR_DELETEOBJECT, {qint32(h)});
            created.remove(h);
            handleUsed[int(h)] = false;
        }
    }

    void select(quint32 h) { emitSimple(EMR_SELECTOBJECT, {qint32(h)}); }

    // Creates and selects a pen only when the wanted one differs from the recorded one. The order
    // at the end matters: the new pen is selected and entered in dc before purge() runs, since the
    // old handle only then stops being live and a selected object must not be deleted.
    void syncPen()
    {
        PenKey want = pen;
        if (penNull)
            want = PenKey{EmfWriter::PenStyle::Null, 0, 0};
        if (dc.penKey == want)
            return;
        quint32 handle;
        if (want.style == EmfWriter::PenStyle::Null) {
            handle = STOCK_OBJECT | NULL_PEN;
        } else if (want == PenKey{}) {
            handle = STOCK_OBJECT | BLACK_PEN;
        } else {
            handle = allocHandle();
            quint32 style = PS_SOLID;
            if (want.style == EmfWriter::PenStyle::Dash)
                style = PS_DASH;
            else if (want.style == EmfWriter::PenStyle::Dot)
                style = PS_DOT;
            Record r(EMR_CREATEPEN);
            r.u32(handle).u32(style).i32(want.width).i32(0).u32(want.color);
            add(r);
            created.insert(handle);
        }
        select(handle);
        dc.pen = handle;
        dc.penKey = want;
        purge();
    }

    void syncBrush()
    {
        if (dc.brushKey == brush)
            return;
        quint32 handle;
        if (brush.null) {
            handle = STOCK_OBJECT | NULL_BRUSH;
        } else if (brush == BrushKey{}) {
            handle = STOCK_OBJECT | WHITE_BRUSH;
        } else {
            handle = allocHandle();
            Record r(EMR_CREATEBRUSHINDIRECT);
            r.u32(handle).u32(BS_SOLID).u32(brush.color).u32(0);
            add(r);
            created.insert(handle);
        }
        select(handle);
        dc.brush = handle;
        dc.brushKey = brush;
        purge();
    }

    void syncFont()
    {
        if (dc.fontKey && *dc.fontKey == font)
            return;
        const quint32 handle = allocHandle();
        Record r(EMR_EXTCREATEFONTINDIRECTW);
        r.u32(handle);
        // LogFont
        r.i32(-font.emHeight()).i32(0).i32(0).i32(0);
        r.i32(font.bold ? 700 : 400);
        r.u8(font.italic ? 1 : 0).u8(font.underline ? 1 : 0).u8(0); // italic, underline, strike-out
        r.u8(1);                                                    // DEFAULT_CHARSET
        r.u8(0).u8(0).u8(0).u8(0); // out precision, clip precision, quality, pitch and family
        // At most 31 characters go into the field of 32, which leaves a zero at the end to
        // terminate the name.
        r.utf16(font.face.left(31), 32);
        // LogFontPanose tail: full name, style, version, style size, match,
        // reserved, vendor id, culture, panose (10 bytes) and 2 bytes padding.
        r.utf16(QString(), 64).utf16(QString(), 32);
        r.zeros(6 * 4 + 10 + 2);
        Q_ASSERT(r.size() == EXTCREATEFONT_SIZE);
        add(r);
        created.insert(handle);
        select(handle);
        dc.font = handle;
        dc.fontKey = font;
        purge();
    }

    void syncTextState(quint32 align)
    {
        syncFont();
        if (dc.textColor != textColor) {
            emitSimple(EMR_SETTEXTCOLOR, {qint32(textColor)});
            dc.textColor = textColor;
        }
        if (dc.bkMode != bkMode) {
            emitSimple(EMR_SETBKMODE, {qint32(bkMode)});
            dc.bkMode = bkMode;
        }
        // A change of background colour is held back while the mode is transparent, as nothing
        // would show it. It is recorded once text is drawn in opaque mode, or through
        // syncOpaqueBackground() for a filled rectangle.
        if (bkMode == OPAQUE && dc.bkColor != bkColor) {
            emitSimple(EMR_SETBKCOLOR, {qint32(bkColor)});
            dc.bkColor = bkColor;
        }
        if (dc.textAlign != align) {
            emitSimple(EMR_SETTEXTALIGN, {qint32(align)});
            dc.textAlign = align;
        }
    }

    void syncOpaqueBackground()
    {
        if (dc.bkColor != bkColor) {
            emitSimple(EMR_SETBKCOLOR, {qint32(bkColor)});
            dc.bkColor = bkColor;
        }
    }

    void syncPosition()
    {
        if (dc.position != position) {
            emitSimple(EMR_MOVETOEX, {position.x(), position.y()});
            dc.position = position;
        }
    }

    // Grows the bounds of the page's drawing. Only a rectangle with neither width nor height is
    // ignored; a flat one, such as the cell of an empty text, still counts.
    void include(const QRect &logical)
    {
        const QRect r = logical.normalized();
        if (r.isEmpty() && r.width() == 0 && r.height() == 0)
            return;
        bounds = bounds ? bounds->united(r) : r;
    }

    // How far a stroke may reach outside its geometry: half the pen width rounded up, plus one
    // unit to spare. A width of 35 gives 18 + 1 = 19, and a hairline of 0 gives 1.
    int penMargin() const { return penNull ? 0 : (pen.width + 1) / 2 + 1; }

    // Device-pixel rectangle (inclusive) of a logical rectangle.
    QRect toDevice(const QRect &logical) const
    {
        // Rounds outward, so that a pixel touched only in part is included. On A4 the span from
        // 1000 to 2000 maps to 37.8 and 75.6, which gives pixels 37 to 75. The max keeps an area
        // without width at one pixel instead of letting right fall below left.
        const double sx = double(devicePixels.width()) / page.width();
        const double sy = double(devicePixels.height()) / page.height();
        const int l = int(std::floor(logical.left() * sx));
        const int t = int(std::floor(logical.top() * sy));
        const int r = std::max(l, int(std::ceil((logical.left() + logical.width()) * sx)) - 1);
        const int b = std::max(t, int(std::ceil((logical.top() + logical.height()) * sy)) - 1);
        return rectl(l, t, r, b);
    }

    ReportFont metrics() const { return ReportFont(font.face, font.emHeight(), font.bold, font.italic); }

    // Advances rounded so that their running sum stays on the exact positions:
    // the total width is the rounded exact width, whatever the string length.
    QList<qint32> dxArray(const QString &text) const
    {
        const QList<qreal> advances = metrics().advances(text);
        QList<qint32> dx;
        dx.reserve(advances.size());
        // Three advances of 1.4 have running sums 1.4, 2.8 and 4.2, rounded to 1, 3 and 4, so the
        // stored steps are 1, 2 and 1. Rounding each advance by itself would give 1, 1, 1 and lose
        // a unit.
        qreal exact = 0;
        qint64 placed = 0;
        for (qreal a : advances) {
            exact += a;
            const qint64 next = std::llround(exact);
            dx.append(qint32(next - placed));
            placed = next;
        }
        return dx;
    }

    void textRecord(const QPoint &ref, const QString &text, quint32 options, const QRect &rect,
                    const QList<qint32> &dx, const QRect &deviceBounds)
    {
        const int n = int(text.size());
        const int offString = EXTTEXTOUT_FIXED_SIZE;
        // The space for the string is rounded up to four bytes: three characters take 6 bytes and
        // are padded to 8. This has to agree with the pad4() below, or the player would read the
        // advances from the wrong place.
        const int offDx = offString + ((n * 2 + 3) / 4) * 4;
        Record r(EMR_EXTTEXTOUTW);
        r.rect(deviceBounds);
        r.u32(GM_COMPATIBLE).f32(1.0f).f32(1.0f); // one logical unit is 0.01 mm
        r.i32(ref.x()).i32(ref.y()).u32(quint32(n)).u32(offString).u32(options);
        r.rect(rect);
        r.u32(quint32(offDx));
        r.utf16(text).pad4();
        for (qint32 v : dx)
            r.i32(v);
        add(r);
    }

    static bool fitsIn16(const QPolygon &points)
    {
        return std::all_of(points.begin(), points.end(), [](const QPoint &p) {
            return p.x() >= -32768 && p.x() <= 32767 && p.y() >= -32768 && p.y() <= 32767;
        });
    }

    // One record has one coordinate size, so a single point outside 16 bits puts the whole shape
    // in the 32-bit form. A4 fits with its height of 29700; A3, 42000 high, can exceed 32767.
    void polyRecord(quint32 type16, quint32 type32, const QPolygon &points)
    {
        const QRect box = points.boundingRect();
        const int m = penMargin();
        // boundingRect() includes its last point, so points from 100 to 300 have a width of 201.
        // One is taken off to get the exclusive rectangle that include() and toDevice() expect.
        const QRect logical(box.left(), box.top(), box.width() - 1, box.height() - 1);
        include(logical.adjusted(-m, -m, m, m));
        const bool small = fitsIn16(points);
        Record r(small ? type16 : type32);
        r.rect(toDevice(logical)).u32(quint32(points.size()));
        for (const QPoint &p : points) {
            if (small)
                r.i16(qint16(p.x())).i16(qint16(p.y()));
            else
                r.i32(p.x()).i32(p.y());
        }
        add(r);
    }

    void init(const QSize &pageSize)
    {
        // A page of at least one unit in each direction keeps the divisions in toDevice() defined.
        page = QSize(std::max(1, pageSize.width()), std::max(1, pageSize.height()));
        devicePixels = QSize(pagePixels(page.width()), pagePixels(page.height()));
        deviceMm = QSize(std::max(1, int(std::lround(page.width() / 100.0))),
                         std::max(1, int(std::lround(page.height() / 100.0))));
        // MM_ANISOTROPIC rather than MM_HIMETRIC: the latter has y pointing up
        // and some readers draw it blank.
        emitSimple(EMR_SETMAPMODE, {MM_ANISOTROPIC});
        emitSimple(EMR_SETWINDOWEXTEX, {page.width(), page.height()});
        emitSimple(EMR_SETVIEWPORTEXTEX, {devicePixels.width(), devicePixels.height()});
    }
};

EmfWriter::EmfWriter(const QSize &pageSize) : d(std::make_unique<Private>())
{
    d->init(pageSize);
}

EmfWriter::~EmfWriter() = default;

QSize EmfWriter::pageSize() const
{
    return d->page;
}
QSize EmfWriter::referenceDevicePixels() const
{
    return d->devicePixels;
}
QSize EmfWriter::referenceDeviceMillimeters() const
{
    return d->deviceMm;
}

void EmfWriter::setFont(const EmfFont &font)
{
    d->font = font;
    if (d->font.pointSize <= 0)
        d->font.pointSize = 1;
}

void EmfWriter::setFont(const QString &face, qreal pointSize, bool bold, bool italic, bool underline)
{
    setFont(EmfFont{face, pointSize, bold, italic, underline});
}

EmfFont EmfWriter::font() const
{
    return d->font;
}
void EmfWriter::setTextColor(const QColor &color)
{
    d->textColor = colorRef(color);
}
QColor EmfWriter::textColor() const
{
    return QColor(d->textColor & 0xFF, (d->textColor >> 8) & 0xFF, (d->textColor >> 16) & 0xFF);
}
void EmfWriter::setBackgroundMode(BackgroundMode mode)
{
    d->bkMode = mode == BackgroundMode::Opaque ? OPAQUE : TRANSPARENT;
}
void EmfWriter::setBackgroundColor(const QColor &color)
{
    d->bkColor = colorRef(color);
}

void EmfWriter::setPen(const QColor &color, int width, PenStyle style)
{
    d->penNull = style == PenStyle::Null;
    d->pen = PenKey{style, std::max(0, width), colorRef(color)};
}

void EmfWriter::setNoPen()
{
    d->penNull = true;
}
void EmfWriter::setBrush(const QColor &color)
{
    d->brush = BrushKey{false, colorRef(color)};
}
void EmfWriter::setNoBrush()
{
    d->brush = BrushKey{true, 0};
}

int EmfWriter::textWidth(const QString &text) const
{
    int width = 0;
    for (qint32 v : d->dxArray(text))
        width += v;
    return width;
}

int EmfWriter::ascent() const
{
    return int(std::lround(d->metrics().ascent()));
}
int EmfWriter::descent() const
{
    return int(std::lround(d->metrics().descent()));
}
int EmfWriter::textHeight() const
{
    return ascent() + descent();
}

void EmfWriter::textOut(const QPoint &p, const QString &text, HAlign h, VAlign v)
{
    quint32 align = 0;
    align |= h == HAlign::Center ? TA_CENTER : h == HAlign::Right ? TA_RIGHT : TA_LEFT;
    align |= v == VAlign::Baseline ? TA_BASELINE : v == VAlign::Bottom ? TA_BOTTOM : TA_TOP;
    d->syncTextState(align);

    const QList<qint32> dx = d->dxArray(text);
    int width = 0;
    for (qint32 a : dx)
        width += a;
    const int asc = ascent(), desc = descent();
    // The record keeps p itself as reference point and leaves the alignment to the player; left
    // and top serve only for the rectangle and the bounds. For a right-aligned text 800 wide at x
    // = 5000 the cell starts at 4200.
    const int left = h == HAlign::Center ? p.x() - width / 2 : h == HAlign::Right ? p.x() - width : p.x();
    const int top = v == VAlign::Baseline ? p.y() - asc : v == VAlign::Bottom ? p.y() - asc - desc : p.y();
    const QRect box(left, top, width, asc + desc);
    d->include(box);
    // The text's own cell as rectangle: no clipping or filling is asked, but
    // readers that want a rectangle get a meaningful one.
    d->textRecord(p, text, 0,
                  rectl(box.left(), box.top(), box.left() + box.width(), box.top() + box.height()), dx,
                  d->toDevice(box));
}

void EmfWriter::textRect(const QRect &clip, const QPoint &p, const QString &text, bool opaque)
{
    d->syncTextState(TA_TOP | TA_LEFT);
    // The fill of ETO_OPAQUE uses the background colour whatever the background mode is, while
    // syncTextState() records that colour only in opaque mode.
    if (opaque)
        d->syncOpaqueBackground();
    const QList<qint32> dx = d->dxArray(text);
    int width = 0;
    for (qint32 a : dx)
        width += a;
    const QRect box(p.x(), p.y(), width, textHeight());
    // Only the visible part counts towards the bounds: the whole clip when it is filled, otherwise
    // the overlap of text and clip. Without overlap the record gets the clip as its device bounds
    // instead of an empty rectangle.
    const QRect drawn = opaque ? clip : (box & clip);
    d->include(drawn);
    const QRect r = rectl(clip.left(), clip.top(), clip.left() + clip.width(), clip.top() + clip.height());
    d->textRecord(p, text, quint32(ETO_CLIPPED) | (opaque ? quint32(ETO_OPAQUE) : 0u), r, dx,
                  d->toDevice(drawn.isEmpty() ? clip : drawn));
}

void EmfWriter::moveTo(const QPoint &p)
{
    d->position = p;
}

void EmfWriter::lineTo(const QPoint &p)
{
    d->syncPen();
    d->syncPosition();
    d->emitSimple(EMR_LINETO, {p.x(), p.y()});
    const int m = d->penMargin();
    // d->position is still the start of the line here and may be moved only after the bounds are
    // taken. dc.position follows because LINETO moves the player's position as well, so connected
    // lines need no MOVETOEX in between.
    d->include(QRect(d->position, p).normalized().adjusted(-m, -m, m, m));
    d->position = p;
    d->dc.position = p;
}

void EmfWriter::line(const QPoint &from, const QPoint &to)
{
    moveTo(from);
    lineTo(to);
}

QPoint EmfWriter::currentPosition() const
{
    return d->position;
}

void EmfWriter::rectangle(const QRect &r)
{
    d->syncPen();
    d->syncBrush();
    const int l = r.left(), t = r.top(), rr = r.left() + r.width(), b = r.top() + r.height();
    d->emitSimple(EMR_RECTANGLE, {l, t, rr, b});
    const int m = d->penMargin();
    d->include(QRect(l, t, r.width(), r.height()).adjusted(-m, -m, m, m));
}

void EmfWriter::fillRect(const QRect &r, const QColor &color)
{
    const PenKey pen = d->pen;
    const bool penNull = d->penNull;
    const BrushKey brush = d->brush;
    setNoPen();
    setBrush(color);
    rectangle(r);
    // Restores the caller's wishes without recording anything. The player keeps the null pen and
    // this brush, so a series of fills in one colour creates its brush only once.
    d->pen = pen;
    d->penNull = penNull;
    d->brush = brush;
}

void EmfWriter::polygon(const QPolygon &points)
{
    if (points.size() < 2)
        return;
    d->syncPen();
    d->syncBrush();
    d->polyRecord(EMR_POLYGON16, EMR_POLYGON, points);
}

void EmfWriter::polyline(const QPolygon &points)
{
    if (points.size() < 2)
        return;
    d->syncPen();
    d->polyRecord(EMR_POLYLINE16, EMR_POLYLINE, points);
}

void EmfWriter::drawImage(const QRect &target, const QImage &image)
{
    if (image.isNull() || target.isEmpty())
        return;
    // 24-bit DIBs have no alpha: compose onto the paper's white once here, so
    // every reader shows the same picture.
    QImage rgb(image.size(), QImage::Format_RGB888);
    rgb.fill(Qt::white);
    {
        QPainter p(&rgb);
        p.drawImage(0, 0, image);
    }
    const int w = rgb.width(), h = rgb.height();
    // Each row of a DIB is a multiple of four bytes: 5 pixels need 15 bytes and take 16. The extra
    // bytes stay zero from the initial fill.
    const int stride = ((w * 3 + 3) / 4) * 4;
    QByteArray bits(qsizetype(stride) * h, '\0');
    for (int y = 0; y < h; ++y) {
        const uchar *src = rgb.constScanLine(h - 1 - y); // bottom-up
        char *dst = bits.data() + qsizetype(y) * stride;
        for (int x = 0; x < w; ++x) {
            dst[x * 3 + 0] = char(src[x * 3 + 2]);
            dst[x * 3 + 1] = char(src[x * 3 + 1]);
            dst[x * 3 + 2] = char(src[x * 3 + 0]);
        }
    }
    d->include(target);
    Record r(EMR_STRETCHDIBITS);
    r.rect(d->toDevice(target));
    r.i32(target.left()).i32(target.top()).i32(0).i32(0).i32(w).i32(h);
    r.u32(STRETCHDIBITS_FIXED_SIZE).u32(BITMAPINFOHEADER_SIZE);
    r.u32(STRETCHDIBITS_FIXED_SIZE + BITMAPINFOHEADER_SIZE).u32(quint32(bits.size()));
    r.u32(DIB_RGB_COLORS).u32(SRCCOPY).i32(target.width()).i32(target.height());
    // BITMAPINFOHEADER
    r.u32(BITMAPINFOHEADER_SIZE).i32(w).i32(h).i16(1).i16(24).u32(BI_RGB).u32(quint32(bits.size()));
    r.i32(3780).i32(3780).u32(0).u32(0); // 96 dpi in pixels per metre; no colour table
    r.bytes(bits);
    d->add(r);
}

// SAVEDC and the copy of dc belong together: both capture the state before the clip, so after
// RESTOREDC the model again equals what the player holds. Each call adds one entry to saved, which
// allows clips to be nested.
void EmfWriter::pushClip(const QRect &r)
{
    d->emitSimple(EMR_SAVEDC, {});
    d->saved.append(d->dc);
    d->emitSimple(EMR_INTERSECTCLIPRECT, {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
}

// A call without an open clip does nothing. Going back to the saved dc may undo a pen or font
// chosen inside the clip, but the caller's wishes are not touched, so the next drawing sees the
// difference and records it again. purge() drops the objects that only the ended clip was using.
void EmfWriter::popClip()
{
    if (d->saved.isEmpty())
        return;
    d->emitSimple(EMR_RESTOREDC, {-1});
    d->dc = d->saved.takeLast();
    d->purge();
}

QByteArray EmfWriter::finish()
{
    while (!d->saved.isEmpty())
        popClip();

    Record eof(EMR_EOF);
    eof.u32(0).u32(16).u32(20); // no palette entries; offPalEntries; nSizeLast
    d->add(eof);

    const QString description = QStringLiteral("KSP-afnameprogramma " KSP_VERSION) + QChar(0) +
                                QStringLiteral("KSP-testrapport") + QChar(0) + QChar(0);
    const QRect bounds = d->bounds ? d->toDevice(*d->bounds) : QRect(QPoint(0, 0), QPoint(-1, -1));
    Record header(EMR_HEADER);
    header.rect(bounds);
    header.rect(rectl(0, 0, d->page.width() - 1, d->page.height() - 1));
    header.u32(ENHMETA_SIGNATURE).u32(EMF_VERSION);
    const int headerSize = HEADER_SIZE + ((int(description.size()) * 2 + 3) / 4) * 4;
    header.u32(quint32(headerSize + d->body.size())); // nBytes
    header.u32(quint32(d->recordCount + 1));          // nRecords, the header included
    header.i16(qint16(d->maxHandles)).i16(0);
    header.u32(quint32(description.size())).u32(HEADER_SIZE);
    header.u32(0); // nPalEntries
    header.i32(d->devicePixels.width()).i32(d->devicePixels.height());
    header.i32(d->deviceMm.width()).i32(d->deviceMm.height());
    header.u32(0).u32(0).u32(0); // no pixel format, no OpenGL
    // 0.01 mm times ten is micrometres: a Letter width of 21590 gives 215900, where the millimetre
    // field holds 216.
    header.i32(d->page.width() * 10).i32(d->page.height() * 10);
    Q_ASSERT(header.size() == HEADER_SIZE);
    header.utf16(description);
    QByteArray out = header.finish();
    Q_ASSERT(out.size() == headerSize);
    out.append(d->body);

    // The new Private takes over only the page size. Font, pen, brush, colours and position are
    // back at their defaults, so a caller that records another page has to set them again.
    const QSize page = d->page;
    d = std::make_unique<Private>();
    d->init(page);
    return out;
}
