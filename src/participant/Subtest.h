#pragma once
// The two subtests and all that tells them apart: how many items and score
// rows they have, their codes, names and result files. Code elsewhere asks
// here instead of spelling out a subtest's numbers or names, so that the
// result files, the SPSS syntax, Setbouwer and the report cannot drift apart.
#include <QString>
#include <QStringView>

#include <algorithm>
#include <optional>

namespace Participant
{

// The two subtests: phoneme exchange (FV, "foneemverwisseling") and phoneme
// deletion (FW, "foneemweglating").
enum class Subtest { FV, FW };

// The items that count in the totals and scores: twelve in both subtests.
constexpr int itemCount(Subtest)
{
    return 12;
}

// The examples a score table holds before the items: FW's vb1-vb3. The worked
// examples of FV are only spoken on its instruction screen and never scored.
constexpr int exampleRowCount(Subtest subtest)
{
    return subtest == Subtest::FW ? 3 : 0;
}

// The rows of the subtest's item score table, examples first: 12 for FV, 15
// for FW. The last-item field of a completed subtest holds this number.
constexpr int scoreRowCount(Subtest subtest)
{
    return exampleRowCount(subtest) + itemCount(subtest);
}

// The row (from 0) of item k (1..itemCount) in the subtest's score table.
constexpr int itemRow(Subtest subtest, int k)
{
    return exampleRowCount(subtest) + k - 1;
}

// Rows of every item score table: both subtests' tables have the same size,
// so either one's rows fit.
constexpr int TableRows = std::max(scoreRowCount(Subtest::FV), scoreRowCount(Subtest::FW));

// "FV" or "FW": field 1 of a result line, the prefix of the SPSS variables,
// and what ksp-cli's --subtest takes.
inline QString subtestCode(Subtest subtest)
{
    return subtest == Subtest::FV ? QStringLiteral("FV") : QStringLiteral("FW");
}

// The subtest whose code this is exactly (the case counts); empty for anything else.
inline std::optional<Subtest> subtestFromCode(QStringView code)
{
    if (code == u"FV")
        return Subtest::FV;
    if (code == u"FW")
        return Subtest::FW;
    return std::nullopt;
}

// The extension of the subtest's result files, without the dot: "vda" or "wda".
inline QString resultFileExtension(Subtest subtest)
{
    return subtest == Subtest::FV ? QStringLiteral("vda") : QStringLiteral("wda");
}

// What follows the administration name in its result file's name: "_FV.vda", "_FW.wda".
inline QString resultFileSuffix(Subtest subtest)
{
    return u'_' + subtestCode(subtest) + u'.' + resultFileExtension(subtest);
}

// The name as the test screens' titles, the messages and the proposed file
// names write it: "Foneemverwisseling", "Foneemweglating".
inline QString subtestName(Subtest subtest)
{
    return subtest == Subtest::FV ? QStringLiteral("Foneemverwisseling") : QStringLiteral("Foneemweglating");
}

// The name with its second word capitalised, as Setbouwer's choice, the SPSS
// labels, the report and the correction screen write it: "FoneemVerwisseling",
// "FoneemWeglating".
inline QString subtestCamelName(Subtest subtest)
{
    return subtest == Subtest::FV ? QStringLiteral("FoneemVerwisseling") : QStringLiteral("FoneemWeglating");
}

} // namespace Participant
