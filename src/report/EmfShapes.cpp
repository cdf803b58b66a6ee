/*
 * Turns the line, polygon, curve and arc records into painter paths in logical units. Figures that
 * stand alone go to drawShape(), those that carry on from the current position to
 * addToPathFromPosition(). Both then choose by m_inPath: inside a path bracket the figure is
 * mapped to the device and added to m_path, outside it is painted at once. The handlers for points
 * first check the stated counts against the record and the work budget, and the continuing ones
 * also move m_dc.position.
 */
#include "report/EmfPlayback.h"

// Lines, polygons, Beziers, rectangles, ellipses, arcs and paths.

namespace EmfPlayback
{

// Taken by value because the fill rule is set on it. Inside a bracket the fill and stroke flags
// have no effect, as the record that later uses the path decides on both.
void Playback::drawShape(QPainterPath logical, bool fill, bool stroke)
{
    logical.setFillRule(fillRule());
    if (m_inPath) {
        // Mapped now, because the transform may change before the path is used.
        m_path.addPath(logicalToDevice().map(logical));
        // The shape is complete in itself, so a following LINETO must start a new figure instead
        // of extending this one.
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
        // connectPath() joins with a line and keeps the figure in one piece; addPath() would start
        // a new subpath and break joins and filling.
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
    // Moved only after the call, which reads the old position if it has to start a figure.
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
    // A count of zero is refused because points[0] and points.last() are used below. The budget
    // comes last, so only records that really hold their points are charged.
    if (!r.has(28, quint64(count) * pointSize) || count == 0 || !m_budget.work(count))
        return;
    QPolygonF points;
    points.reserve(count);
    for (quint32 i = 0; i < count; ++i)
        points.append(sixteen ? r.pointS(28 + i * pointSize) : r.pointL(28 + i * pointSize));

    if (continues) { // POLYLINETO, POLYBEZIERTO: from the current position
        QPainterPath path(m_dc.position);
        if (bezier) {
            // Each curve takes three points. With seven, two curves are drawn, the seventh point
            // is ignored and the position becomes points[5]; with fewer than three, the position
            // stays.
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
        // Here the first point is the start, so four points give one curve and seven give two.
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
    // Both arrays are checked in 64 bits: first the counts, then the points that follow them.
    if (!r.has(32, quint64(polys) * 4) || !r.has(pointsAt, quint64(total) * pointSize) ||
        !m_budget.work(qint64(polys) + total))
        return;
    QPainterPath path;
    quint64 used = 0;
    for (quint32 k = 0; k < polys; ++k) {
        const quint32 n = r.u32(32 + quint64(k) * 4);
        // With a total of 10 and counts of 4 and 8, the first polygon is kept and the second ends
        // the loop, since 12 is more than 10.
        if (used + n > total)
            break;
        QPolygonF poly;
        poly.reserve(n);
        for (quint32 i = 0; i < n; ++i) {
            const quint64 o = pointsAt + (used + i) * pointSize;
            poly.append(sixteen ? r.pointS(o) : r.pointL(o));
        }
        // Advanced before the size test, so that a skipped single point still uses up its place
        // and the next polygon starts at the right one.
        used += n;
        if (poly.size() < 2)
            continue;
        path.addPolygon(poly);
        if (closed)
            path.closeSubpath();
    }
    // closed serves as the fill flag too: polygons are filled, polylines only stroked.
    drawShape(path, closed, true);
}

void Playback::drawPolyDraw(const Rec &r, bool sixteen)
{
    // Bounds (16), count, points[count], types[count] (bytes)
    const quint32 count = r.u32(24);
    const quint64 pointSize = sixteen ? 4 : 8;
    // The type bytes follow the points: five 16-bit points take 20 bytes, so the types start at
    // 48.
    const quint64 typesAt = 28 + quint64(count) * pointSize;
    if (count == 0 || !r.has(28, quint64(count) * pointSize) || !r.has(typesAt, count) ||
        !m_budget.work(count))
        return;
    QPainterPath path(m_dc.position);
    for (quint32 i = 0; i < count; ++i) {
        const QPointF p = sixteen ? r.pointS(28 + i * pointSize) : r.pointL(28 + i * pointSize);
        const quint8 type = r.u8(typesAt + i);
        // The mask drops the close bit. PT_MOVETO has both remaining bits set, so the value must
        // be compared whole and not bit by bit.
        switch (type & 0x06) {
        case 0x06: // PT_MOVETO
            path.moveTo(p);
            break;
        case 0x02: // PT_LINETO
            path.lineTo(p);
            break;
        case 0x04: // PT_BEZIERTO, in threes
            // A curve with fewer than two further points left is not drawn.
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
    // A flat box would divide by zero. Both ends then get angle 0, which drawArc() turns into a
    // full turn.
    if (rx == 0 || ry == 0)
        return 0;
    // Dividing by the radii gives the angle on the unit circle, which is what Qt expects. In a 200
    // by 100 box centred on 0, the point (100, -50) gives atan2(1, 1) = 45 degrees, not the 26.6
    // seen on the screen.
    return std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx) * 180.0 / M_PI;
}

} // namespace

void Playback::drawArc(const Rec &r)
{
    if (!r.has(8, 32))
        return;
    const QRectF box = r.rectL(8).normalized();
    const QPointF start = r.pointL(24), endPoint = r.pointL(32);
    // The two points need not lie on the ellipse; only their direction from the centre counts.
    const qreal a0 = arcAngle(box, start);
    qreal sweep = arcAngle(box, endPoint) - a0;
    // The sign of the sweep sets the direction. From 170 to -170 degrees the difference is -340:
    // clockwise it stays, counter-clockwise it becomes 20. Equal angles give a full ellipse.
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
        // arcTo() first draws a line from the current position to the start of the arc.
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
        // Starting at the centre makes arcTo() draw one radius, and closing the figure draws the
        // other.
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
    // A larger radius is ignored, and the current position does not move.
    if (radius > 1e7)
        return;
    const QRectF box(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius);
    QPainterPath cont(m_dc.position);
    // The sweep is limited to ten turns either way.
    cont.arcTo(box, start, std::clamp<qreal>(sweep, -3600, 3600));
    m_dc.position = cont.currentPosition();
    addToPathFromPosition(cont);
}

} // namespace EmfPlayback
