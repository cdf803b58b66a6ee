#pragma once
// Total time and number correct of a subtest, from its item score table.
// A missing item counts 999 in each sum, so a total of 999 or more (time) or
// above 12 (accuracy) marks an incomplete subtest for the scores.
#include <QString>
#include <QtGlobal>
#include <vector>

namespace Scoring
{

struct ItemScoreRow {
    QString time;     // whole tenths of a second ("23" is 2.3 s); empty when not administered
    QString accuracy; // "1" correct, "0" wrong; empty when not administered
};

// Rows in table order. FV: items 1-12 in the first twelve rows. FW: the
// examples vb1-vb3 in the first three rows, then items 1-12. Rows the table
// does not have count as empty.
using ItemScoreTable = std::vector<ItemScoreRow>;

// Value of an empty cell in the sums.
constexpr qint64 MissingItem = 999;

// Total time in whole seconds (tenths summed, then divided by 10, a fraction
// of .5 or more rounded up). A cell that is neither empty nor a whole number
// throws KspError.
qint64 FVtt(const ItemScoreTable &fvItemScores);
qint64 FWtt(const ItemScoreTable &fwItemScores); // items 1-12 only, not the examples

// Number of items correct (sum of the accuracy cells).
qint64 FVta(const ItemScoreTable &fvItemScores);
qint64 FWta(const ItemScoreTable &fwItemScores); // items 1-12 only, not the examples

// Items of a subtest.
constexpr int ItemsPerSubtest = 12;

// Items 1-12 whose time and accuracy are both filled in: fewer than
// ItemsPerSubtest means the sums above hold MissingItem.
int FVanswered(const ItemScoreTable &fvItemScores);
int FWanswered(const ItemScoreTable &fwItemScores); // not the examples

} // namespace Scoring
