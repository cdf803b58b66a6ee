/*
 * Picks an installed family for a face name, opens it as a raw font and measures text with it
 * independently of screen and hinting. The constructor does the font work: it resolves the family,
 * reads the cell metrics in font units and scales them to the em size. The raw font is then kept
 * at a pixel size equal to its units per em, and the advance methods rely on that when they scale
 * by em size over units per em. Two process-wide caches, for families and for metrics, share one
 * mutex.
 */
#include "report/ReportFont.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPointF>

namespace
{

// Free faces with the same metrics as the Windows faces a page names, so the
// widths in a page written on Windows still fit when it is drawn here.
const QHash<QString, QStringList> &substitutes()
{
    // The keys are lower case because resolveFamily lower-cases the face before the lookup;
    // candidates are tried from left to right.
    static const QHash<QString, QStringList> map{
        {QStringLiteral("calibri"), {QStringLiteral("Carlito")}},
        {QStringLiteral("cambria"), {QStringLiteral("Caladea")}},
        {QStringLiteral("arial"), {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")}},
        {QStringLiteral("helvetica"), {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")}},
        {QStringLiteral("arial narrow"), {QStringLiteral("Liberation Sans Narrow")}},
        {QStringLiteral("times new roman"), {QStringLiteral("Liberation Serif"), QStringLiteral("Tinos")}},
        {QStringLiteral("courier new"), {QStringLiteral("Liberation Mono"), QStringLiteral("Cousine")}},
        {QStringLiteral("ms sans serif"), {QStringLiteral("Liberation Sans")}},
        {QStringLiteral("tahoma"), {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")}},
    };
    return map;
}

// Font tables are big-endian: bytes 08 00 read as 2048. An offset past the end reads as 0, so a
// missing table looks like a zero value and the caller's fallback applies.
quint16 be16(const QByteArray &table, int offset)
{
    if (offset < 0 || offset + 2 > table.size())
        return 0;
    return quint16((quint8(table[offset]) << 8) | quint8(table[offset + 1]));
}

// Values in font units, not yet scaled, so one cache entry serves a face at any em size.
struct FaceMetrics {
    quint32 glyphCount = 0;
    qreal unitsPerEm = 0;
    qreal winAscent = 0;
    qreal winDescent = 0;
    qreal averageCharWidth = 0;
};

// The mutex is not recursive. The constructor may lock it because resolveFamily, called from its
// initializer list, has released it by then; calling resolveFamily while holding it would
// deadlock.
QMutex &cacheMutex()
{
    static QMutex mutex;
    return mutex;
}

} // namespace

// When neither the face nor a substitute is installed, the face itself is returned and Qt chooses
// a fallback. That answer is cached too, so a font installed later in the run is not noticed for a
// face already asked for.
QString ReportFont::resolveFamily(const QString &face)
{
    static QHash<QString, QString> cache;
    QMutexLocker lock(&cacheMutex());
    const auto cached = cache.constFind(face);
    if (cached != cache.constEnd())
        return *cached;

    const QStringList installed = QFontDatabase::families();
    QString result = face;
    const auto contains = [&](const QString &family) {
        return installed.contains(family, Qt::CaseInsensitive);
    };
    if (!contains(face)) {
        for (const QString &candidate : substitutes().value(face.trimmed().toLower())) {
            if (contains(candidate)) {
                result = candidate;
                break;
            }
        }
    }
    cache.insert(face, result);
    return result;
}

ReportFont::ReportFont(const QString &face, qreal emSize, bool bold, bool italic)
    : m_family(resolveFamily(face)), m_emSize(emSize)
{
    QFont font(m_family);
    font.setBold(bold);
    font.setItalic(italic);
    // A provisional size; the raw font is set to its units per em below.
    font.setPixelSize(64);
    font.setHintingPreference(QFont::PreferNoHinting);
    // Without font merging, characters the face lacks are not taken from another font, whose glyph
    // indexes would mean nothing in this one.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
    m_raw = QRawFont::fromFont(font);
    // An invalid font keeps the member defaults: ascent, descent and glyph count stay 0, and the
    // measuring methods return zeros.
    if (!m_raw.isValid())
        return;

    // The OS/2 table is read once per face: it is plain data and safe to keep
    // for the life of the process, unlike the raw font itself.
    static QHash<QString, FaceMetrics> metricsCache;
    // QRawFont::familyName() reads the engine's first family, which Windows'
    // font engines leave empty; the font's own information names it anywhere.
    const QString key = QFontInfo(font).family() + u'|' + m_raw.styleName() + u'|' +
                        QString::number(m_raw.weight()) + u'|' + QString::number(int(m_raw.style()));
    FaceMetrics metrics;
    {
        QMutexLocker lock(&cacheMutex());
        const auto it = metricsCache.constFind(key);
        if (it != metricsCache.constEnd()) {
            metrics = *it;
        } else {
            metrics.unitsPerEm = m_raw.unitsPerEm();
            if (metrics.unitsPerEm <= 0)
                metrics.unitsPerEm = 2048;
            // The glyph count is the 16-bit number at offset 4 of the maxp table.
            metrics.glyphCount = be16(m_raw.fontTable("maxp"), 4);
            const QByteArray os2 = m_raw.fontTable("OS/2");
            // The Windows ascent and descent lie at offsets 74 and 76, so the table needs at least
            // 78 bytes. A table with both values zero is treated as absent.
            if (os2.size() >= 78 && be16(os2, 74) + be16(os2, 76) > 0) {
                metrics.winAscent = be16(os2, 74);
                metrics.winDescent = be16(os2, 76);
                // The average width is a signed field, hence the cast; a negative value is
                // replaced by half an em further down.
                metrics.averageCharWidth = qint16(be16(os2, 2));
            } else {
                // At a pixel size equal to the units per em, the engine's metrics come out in font
                // units, like those of the table.
                QRawFont probe = m_raw;
                probe.setPixelSize(metrics.unitsPerEm);
                metrics.winAscent = probe.ascent();
                metrics.winDescent = probe.descent();
                metrics.averageCharWidth = probe.averageCharWidth();
            }
            metricsCache.insert(key, metrics);
        }
    }
    m_unitsPerEm = metrics.unitsPerEm;
    // An unreadable count becomes the largest 16-bit value, so that valid glyph indexes are not
    // ruled out.
    m_glyphCount = metrics.glyphCount ? metrics.glyphCount : 0xFFFF;
    m_raw.setPixelSize(m_unitsPerEm);
    // With an em size of 400, 2048 units per em and a Windows ascent of 1950, the ascent is about
    // 380.9.
    const qreal scale = m_emSize / m_unitsPerEm;
    m_ascent = metrics.winAscent * scale;
    m_descent = metrics.winDescent * scale;
    m_averageCharWidth = (metrics.averageCharWidth > 0 ? metrics.averageCharWidth : m_unitsPerEm / 2) * scale;
}

// Cell height grows linearly with em size, so the ratio of this font holds for any size: ascent
// 380 and descent 100 at em 400 give 1.2, and a cell of 600 needs em 500. Without usable metrics
// the ratio is 1.
qreal ReportFont::emForCellHeight(qreal cellHeight) const
{
    const qreal cellPerEm =
        (m_emSize > 0 && m_ascent + m_descent > 0) ? (m_ascent + m_descent) / m_emSize : 1.0;
    return cellHeight / cellPerEm;
}

QList<quint32> ReportFont::glyphs(const QString &text) const
{
    QList<quint32> result(text.size(), 0);
    if (!m_raw.isValid())
        return result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Both halves of a pair go to the font together and yield one glyph; a lone surrogate is
        // looked up by itself.
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        quint32 glyph = 0;
        int count = 1;
        if (m_raw.glyphIndexesForChars(text.constData() + i, pair ? 2 : 1, &glyph, &count) && count >= 1)
            result[i] = glyph;
        // Skipping the low surrogate leaves its entry at 0, which keeps the result aligned with
        // the text's UTF-16 units.
        if (pair)
            ++i;
    }
    return result;
}

QList<qreal> ReportFont::glyphAdvances(const QList<quint32> &glyphList) const
{
    QList<qreal> result(glyphList.size(), 0.0);
    if (!m_raw.isValid() || glyphList.isEmpty())
        return result;
    const QList<QPointF> design = m_raw.advancesForGlyphIndexes(
        glyphList, QRawFont::LayoutFlags(QRawFont::SeparateAdvances | QRawFont::UseDesignMetrics));
    // The raw font reports font units here: an advance of 1024 at 2048 units per em and em size
    // 400 becomes 200.
    const qreal scale = m_emSize / m_unitsPerEm;
    for (qsizetype i = 0; i < result.size() && i < design.size(); ++i)
        result[i] = design[i].x() * scale;
    return result;
}

QList<qreal> ReportFont::advances(const QString &text) const
{
    const QList<quint32> glyphList = glyphs(text);
    QList<qreal> result = glyphAdvances(glyphList);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The low surrogate carries glyph 0, which can have a width of its own in the font;
        // without this reset a pair would be counted too wide.
        if (text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate())
            result[i] = 0;
    }
    return result;
}

QRawFont ReportFont::rawFont(qreal pixelSize) const
{
    // The size is changed on a copy, because m_raw must stay at its units per em for
    // glyphAdvances.
    QRawFont raw = m_raw;
    const qreal size = pixelSize > 0 ? pixelSize : m_emSize;
    if (raw.isValid() && size > 0)
        raw.setPixelSize(size);
    return raw;
}
