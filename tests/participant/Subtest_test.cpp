// What tells the two subtests apart, spelled as files and screens show it.
#include "participant/Administration.h"
#include "participant/Subtest.h"

#include <gtest/gtest.h>

using namespace Participant;

namespace
{

TEST(Subtest, CountsCodesFilesAndNames)
{
    struct Case {
        Subtest subtest;
        int items, examples, rows;
        const char *code, *extension, *suffix, *name, *camelName;
    };
    const Case cases[] = {
        {Subtest::FV, 12, 0, 12, "FV", "vda", "_FV.vda", "Foneemverwisseling", "FoneemVerwisseling"},
        {Subtest::FW, 12, 3, 15, "FW", "wda", "_FW.wda", "Foneemweglating", "FoneemWeglating"},
    };
    for (const Case &c : cases) {
        // The same expectations run for both subtests, so the trace puts FV or FW in a failure
        // message to tell which case broke.
        SCOPED_TRACE(c.code);
        EXPECT_EQ(itemCount(c.subtest), c.items);
        EXPECT_EQ(exampleRowCount(c.subtest), c.examples);
        // Score rows are the example rows plus the items: 0 + 12 = 12 for FV, 3 + 12 = 15 for FW.
        EXPECT_EQ(scoreRowCount(c.subtest), c.rows);
        EXPECT_EQ(subtestCode(c.subtest), QString::fromLatin1(c.code));
        EXPECT_EQ(subtestFromCode(QString::fromLatin1(c.code)), c.subtest);
        EXPECT_EQ(resultFileExtension(c.subtest), QString::fromLatin1(c.extension));
        EXPECT_EQ(resultFileSuffix(c.subtest), QString::fromLatin1(c.suffix));
        EXPECT_EQ(subtestName(c.subtest), QString::fromLatin1(c.name));
        EXPECT_EQ(subtestCamelName(c.subtest), QString::fromLatin1(c.camelName));
    }
    // Both tables have room for the longer one.
    EXPECT_EQ(TableRows, 15);
}

TEST(Subtest, ItemsFollowTheExamplesInTheScoreTable)
{
    // Items count from 1 and rows from 0, so the row is the item number less one, plus the example
    // rows: FW item 12 gives 11 + 3 = 14, the last of its 15 rows.
    EXPECT_EQ(itemRow(Subtest::FV, 1), 0);
    EXPECT_EQ(itemRow(Subtest::FV, 12), 11);
    EXPECT_EQ(itemRow(Subtest::FW, 1), 3);
    EXPECT_EQ(itemRow(Subtest::FW, 12), 14);
}

TEST(Subtest, OnlyTheExactCodeNamesASubtest)
{
    // Near misses in case, spacing and length must give an empty optional: the code is neither
    // trimmed nor case-folded before it is matched.
    for (const char *text : {"", "fv", "Fw", "FV ", " FW", "FX", "FVW", "F"})
        EXPECT_FALSE(subtestFromCode(QString::fromLatin1(text)).has_value()) << text;
}

TEST(Subtest, WrongSubtestMessagesNameTheTest)
{
    EXPECT_EQ(WrongFVMessage, QStringLiteral("Data foutief of niet van de Foneemverwisselingtest!"));
    EXPECT_EQ(WrongFWMessage, QStringLiteral("Data foutief of niet van de Foneemweglatingtest!"));
}

} // namespace
