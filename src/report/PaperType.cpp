/*
 * Translates between the paper type codes of a page file, their names and sizes, and Qt page
 * sizes. One constant table, indexed by the code itself, serves the three lookups, so the order of
 * its rows is part of the file format: moving or inserting a row would change what a stored code
 * means. Nothing here changes at run time, so the lookups can be called in any order.
 */
#include "report/PaperType.h"

#include <QPageSize>

#include <cmath>
#include <cstdlib>

namespace PaperType
{

namespace
{

struct Paper {
    const char *name;
    int width; // 0.01 mm, portrait
    int height;
};

constexpr int inch(double inches)
{
    // Adding 0.5 before the cut to int rounds to the nearest unit: 3.875 in is 9842.5, which
    // becomes 9843.
    return int(inches * 2540 + 0.5);
}
constexpr int mm(double millimetres)
{
    return int(millimetres * 100 + 0.5);
}

// Transverse and "small" entries have the sizes of the papers they are fed
// differently from; the first of equal sizes is the one a page size maps to.
constexpr Paper kPapers[Count] = {
    {"Letter", inch(8.5), inch(11)},
    {"Letter small", inch(8.5), inch(11)},
    {"Tabloid", inch(11), inch(17)},
    {"Ledger", inch(17), inch(11)},
    {"Legal", inch(8.5), inch(14)},
    {"Statement", inch(5.5), inch(8.5)},
    {"Executive", inch(7.25), inch(10.5)},
    {"A3", mm(297), mm(420)},
    {"A4", mm(210), mm(297)},
    {"A4 small", mm(210), mm(297)},
    {"A5", mm(148), mm(210)},
    {"B4", mm(257), mm(364)},
    {"B5", mm(182), mm(257)},
    {"Folio", inch(8.5), inch(13)},
    {"Quarto", mm(215), mm(275)},
    {"10 \u00d7 14 in", inch(10), inch(14)},
    {"11 \u00d7 17 in", inch(11), inch(17)},
    {"Note", inch(8.5), inch(11)},
    {"envelope #9", inch(3.875), inch(8.875)},
    {"envelope #10", inch(4.125), inch(9.5)},
    {"envelope #11", inch(4.5), inch(10.375)},
    {"envelope #12", inch(4.75), inch(11)},
    {"envelope #14", inch(5), inch(11.5)},
    {"C sheet", inch(17), inch(22)},
    {"D sheet", inch(22), inch(34)},
    {"E sheet", inch(34), inch(44)},
    {"envelope DL", mm(110), mm(220)},
    {"envelope C5", mm(162), mm(229)},
    {"envelope C3", mm(324), mm(458)},
    {"envelope C4", mm(229), mm(324)},
    {"envelope C6", mm(114), mm(162)},
    {"envelope C65", mm(114), mm(229)},
    {"envelope B4", mm(250), mm(353)},
    {"envelope B5", mm(176), mm(250)},
    {"envelope B6", mm(176), mm(125)},
    {"envelope Italy", mm(110), mm(230)},
    {"envelope Monarch", inch(3.875), inch(7.5)},
    {"envelope 6\u00be", inch(3.625), inch(6.5)},
    {"US standard fanfold", inch(14.875), inch(11)},
    {"German standard fanfold", inch(8.5), inch(12)},
    {"German legal fanfold", inch(8.5), inch(13)},
    {"B4 (ISO)", mm(250), mm(353)},
    {"Japanese postcard", mm(100), mm(148)},
    {"9 \u00d7 11 in", inch(9), inch(11)},
    {"10 \u00d7 11 in", inch(10), inch(11)},
    {"15 \u00d7 11 in", inch(15), inch(11)},
    {"envelope invite", mm(220), mm(220)},
    {"Letter extra", inch(9.5), inch(12)},
    {"Legal extra", inch(9.5), inch(15)},
    {"Tabloid extra", inch(11.69), inch(18)},
    {"A4 extra", inch(9.27), inch(12.69)},
    {"Letter transverse", inch(8.5), inch(11)},
    {"A4 transverse", mm(210), mm(297)},
    {"Letter extra transverse", inch(9.5), inch(12)},
    {"SuperA/A4", mm(227), mm(356)},
    {"SuperB/A3", mm(305), mm(487)},
    {"Letter plus", inch(8.5), inch(12.69)},
    {"A4 plus", mm(210), mm(330)},
    {"A5 transverse", mm(148), mm(210)},
    {"B5 transverse", mm(182), mm(257)},
    {"A3 extra", mm(322), mm(445)},
    {"A5 extra", mm(174), mm(235)},
    {"B5 extra", mm(201), mm(276)},
    {"A2", mm(420), mm(594)},
    {"A3 transverse", mm(297), mm(420)},
    {"A3 extra transverse", mm(322), mm(445)},
    {"custom size", 0, 0},
};

} // namespace

QString name(int code)
{
    // The code may come straight from a file, so it is checked before it indexes the table.
    if (code < 0 || code >= Count)
        return {};
    return QString::fromUtf8(kPapers[code].name);
}

QSize size(int code)
{
    // Custom has a row of 0 x 0, and QSize(0, 0) counts as valid in Qt; returning a default QSize
    // instead lets callers test isValid().
    if (code < 0 || code >= Count || code == Custom)
        return {};
    return QSize(kPapers[code].width, kPapers[code].height);
}

// Width is compared with width and height with height, without turning the paper: 210 x 297 mm
// gives A4, but 297 x 210 mm matches no row and gives Custom.
int fromPageSize(const QPageSize &pageSize)
{
    if (!pageSize.isValid())
        return Custom;
    // ISO B4 is listed twice, first as an envelope: a page size means the paper.
    if (pageSize.id() == QPageSize::B4)
        return 41;
    const QSizeF mmSize = pageSize.size(QPageSize::Millimeter);
    const int w = int(std::lround(mmSize.width() * 100));
    const int h = int(std::lround(mmSize.height() * 100));
    // The lowest matching code wins. A page of 215.9 x 279.4 mm becomes 21590 x 27940 and returns
    // 0 (Letter), although rows 1, 17 and 51 have the same size.
    for (int code = 0; code < Count; ++code) {
        if (code == Custom)
            continue;
        const Paper &p = kPapers[code];
        // The tolerance is 50 units of 0.01 mm on both sides, which absorbs sizes rounded to whole
        // millimetres or points.
        if ((std::abs(p.width - w) <= 50 && std::abs(p.height - h) <= 50))
            return code;
    }
    return Custom;
}

} // namespace PaperType
