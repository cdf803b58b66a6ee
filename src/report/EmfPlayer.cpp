/*
 * Reads the header of an enhanced metafile once, then plays its records onto a painter as often as
 * asked. The constructor sets the valid flag only after its header checks, and paperRect and play
 * depend on it. Playing builds one transform from reference-device pixels to the paint device and
 * hands each record to a fresh Playback, so no drawing state carries over between calls. A dry run
 * on a tiny image uses the same path to find out whether a page stays within its work bounds.
 */
#include "report/EmfPlayer.h"

#include "report/EmfPlayback.h"

#include <QPainter>

#include <algorithm>
#include <climits>

using namespace EmfPlayback;

EmfPlayer::EmfPlayer(const QByteArray &emf) : m_data(emf)
{
    // Rec holds a 32-bit size, so larger data are capped before the checked reads.
    Rec r{reinterpret_cast<const uchar *>(m_data.constData()),
          quint32(std::min<qsizetype>(m_data.size(), INT_MAX)), 0};
    if (r.size < 88 || r.u32(0) != EMR_HEADER || r.u32(40) != ENHMETA_SIGNATURE)
        return;
    const quint32 headerSize = r.u32(4);
    if (headerSize < 88 || headerSize > r.size || headerSize % 4)
        return;
    m_headerSize = headerSize;
    // From here on reads beyond the header yield zero instead of bytes of the next record.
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
    // This field exists only in headers of 100 bytes or more.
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
    // The edges are inclusive and may be far apart, so the sum is done in 64 bits. An all-zero
    // frame gives 1 by 1 and counts as unusable.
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
    // Hundredths of a millimetre per pixel: 320 mm over 1280 pixels gives 25.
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
            // Micrometres divided by 10 are hundredths of a millimetre: 320000 over 1280 pixels
            // gives 25 again. A difference of 2% or more on either axis keeps the millimetre
            // values for both.
            const qreal mx = m_deviceMicrometers.width() / 10.0 / m_devicePixels.width();
            const qreal my = m_deviceMicrometers.height() / 10.0 / m_devicePixels.height();
            if (std::abs(mx / perPixelX - 1) < 0.02 && std::abs(my / perPixelY - 1) < 0.02) {
                perPixelX = mx;
                perPixelY = my;
            }
        }
    }
    // Applied left to right: pixels to paper units, paper corner to zero, paper size to target
    // size, then to the target's place. The painter's own transform comes last because Playback
    // replaces the painter's transform instead of adding to it.
    QTransform deviceToTarget =
        QTransform::fromScale(perPixelX, perPixelY) * QTransform::fromTranslate(-paper.left(), -paper.top()) *
        QTransform::fromScale(target.width() / paper.width(), target.height() / paper.height()) *
        QTransform::fromTranslate(target.left(), target.top()) * painter.transform();
    // Must come before begin(), as this return does not restore the painter.
    if (!finite(deviceToTarget))
        return false;

    // The horizontal scale serves both axes: 25 per pixel means 4 pixels per millimetre.
    const qreal devicePerMm = 100.0 / perPixelX;
    Playback playback(painter, deviceToTarget, devicePerMm, m_handles, painter.transform().mapRect(target));
    playback.begin();

    const uchar *base = reinterpret_cast<const uchar *>(m_data.constData());
    quint64 end = quint64(m_data.size());
    // The header's byte count may shorten the walk, never lengthen it.
    if (m_bytes >= m_headerSize && m_bytes < end)
        end = m_bytes;
    quint64 offset = 0;
    while (offset + 8 <= end) {
        const quint32 type = qFromLittleEndian<quint32>(base + offset);
        const quint32 size = qFromLittleEndian<quint32>(base + offset + 4);
        // At least 8 bytes guarantees progress, and the last test keeps offset from passing end,
        // so the subtraction cannot wrap.
        if (size < 8 || size % 4 || size > end - offset)
            break;
        const Rec record{base + offset, size, type};
        // The clip's cost is charged before each record, so many records under a complex clip
        // reach the bound sooner. The last test catches a bound crossed while the record was
        // drawn.
        if (!playback.budget().work(1 + playback.clipCost()) || !playback.play(record) ||
            playback.budget().exceeded())
            break;
        offset += size;
    }
    // Every exit from the loop is a break, so the two saves in begin() are always undone here.
    playback.end();
    if (playback.budget().exceeded()) {
        if (error)
            *error = playback.budget().reason();
        // Only a crossed bound counts as failure; a walk cut short by an impossible size still
        // returns true.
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
    // One unit wide with the paper's proportions. A picture without a paper rectangle is not
    // played and also gives an empty string.
    if (!paper.isEmpty())
        play(painter, QRectF(0, 0, 1, paper.height() / paper.width()), &error);
    return error;
}
