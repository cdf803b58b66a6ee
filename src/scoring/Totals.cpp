/*
 * Adds up one column of twelve item rows for either subtest, and counts the rows that are filled
 * in. The public functions only choose the first row and the column; sumOfItems does the adding
 * through cellValue, and totalSeconds converts the time sum from tenths to seconds.
 */
#include "scoring/Totals.h"

#include "shell/KspError.h"

namespace Scoring
{

namespace
{

constexpr int ItemCount = ItemsPerSubtest;
constexpr int FVFirstItemRow = 0;
constexpr int FWFirstItemRow = 3; // after the three examples

qint64 cellValue(const QString &text)
{
    // Tested before parsing, because toInt fails on empty text and would throw; a cell holding
    // only spaces does throw.
    if (text.isEmpty())
        return MissingItem;
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw KspError(QStringLiteral("'%1' is geen geldige gehele waarde").arg(text));
    return value;
}

qint64 sumOfItems(const ItemScoreTable &table, int firstRow, QString ItemScoreRow::*cell)
{
    qint64 sum = 0;
    // A row beyond the end of the table adds 999, just like an empty cell.
    for (int row = firstRow; row < firstRow + ItemCount; ++row)
        sum += row < int(table.size()) ? cellValue(table[row].*cell) : MissingItem;
    return sum;
}

qint64 totalSeconds(const ItemScoreTable &table, int firstRow)
{
    const qint64 tenths = sumOfItems(table, firstRow, &ItemScoreRow::time);
    // Whole part plus one for a fraction of .5 or more; the fraction keeps the
    // sum's sign, so a negative sum is only truncated, as in existing result files.
    return tenths / 10 + (tenths % 10 >= 5 ? 1 : 0);
}

int answered(const ItemScoreTable &table, int firstRow)
{
    int count = 0;
    // Cells are not parsed here, so unreadable text counts as filled in and does not throw.
    for (int row = firstRow; row < firstRow + ItemCount && row < int(table.size()); ++row)
        count += !table[row].time.isEmpty() && !table[row].accuracy.isEmpty();
    return count;
}

} // namespace

qint64 FVtt(const ItemScoreTable &fvItemScores)
{
    return totalSeconds(fvItemScores, FVFirstItemRow);
}

qint64 FWtt(const ItemScoreTable &fwItemScores)
{
    return totalSeconds(fwItemScores, FWFirstItemRow);
}

qint64 FVta(const ItemScoreTable &fvItemScores)
{
    return sumOfItems(fvItemScores, FVFirstItemRow, &ItemScoreRow::accuracy);
}

qint64 FWta(const ItemScoreTable &fwItemScores)
{
    return sumOfItems(fwItemScores, FWFirstItemRow, &ItemScoreRow::accuracy);
}

int FVanswered(const ItemScoreTable &fvItemScores)
{
    return answered(fvItemScores, FVFirstItemRow);
}

int FWanswered(const ItemScoreTable &fwItemScores)
{
    return answered(fwItemScores, FWFirstItemRow);
}

} // namespace Scoring
