#include "scoring/Totals.h"
#include "shell/KspError.h"

#include <gtest/gtest.h>

using namespace Scoring;

namespace
{

ItemScoreTable uniform(int count, const char *time, const char *accuracy)
{
    return ItemScoreTable(count, ItemScoreRow{QString::fromLatin1(time), QString::fromLatin1(accuracy)});
}

ItemScoreTable withExamples(ItemScoreTable items, const char *exampleTime = "50",
                            const char *exampleAccuracy = "1")
{
    ItemScoreTable table = uniform(3, exampleTime, exampleAccuracy);
    table.insert(table.end(), items.begin(), items.end());
    return table;
}

struct TotalsCase {
    const char *what;
    ItemScoreTable items; // items 1-12 (and beyond), as in the FV table
    qint64 tt;
    qint64 ta;
    int answered; // items with both time and accuracy
};

TEST(Totals, ItemTables)
{
    ItemScoreTable oneEmpty = uniform(12, "20", "1");
    oneEmpty[5] = {QString(), QString()};
    ItemScoreTable emptyTimeOnly = uniform(12, "20", "1");
    emptyTimeOnly[11].time.clear();
    ItemScoreTable spareRowsFilled = uniform(15, "20", "1"); // rows 13-15 are no items
    ItemScoreTable mixed = uniform(12, "20", "0");
    mixed[0].time = QStringLiteral("25");
    mixed[3].accuracy = QStringLiteral("1");
    mixed[7].accuracy = QStringLiteral("1");

    const TotalsCase cases[] = {
        {"all twelve 2.3 s: 27.6 rounds up", uniform(12, "23", "1"), 28, 12, 12},
        {"sum 245 tenths: 24.5 rounds up", mixed, 25, 2, 12},
        {"sum 244 tenths: 24.4 rounds down", uniform(12, "20", "0"), 24, 0, 12},
        {"one empty item counts 99.9 s and 999 correct", oneEmpty, 22 + 100, 11 + 999, 11},
        {"empty time with an accuracy", emptyTimeOnly, 22 + 100, 12, 11},
        {"spare rows are not items", spareRowsFilled, 24, 12, 12},
        {"empty table: twelve missing items", ItemScoreTable(), 1199, 11988, 0},
        {"short table: missing rows are empty", uniform(11, "10", "1"), 11 + 100, 11 + 999, 11},
        {"zero times", uniform(12, "0", "0"), 0, 0, 12},
    };
    for (const TotalsCase &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FVtt(c.items), c.tt);
        EXPECT_EQ(FVta(c.items), c.ta);
        // The same items behind three examples make the FW totals.
        EXPECT_EQ(FWtt(withExamples(c.items)), c.tt);
        EXPECT_EQ(FWta(withExamples(c.items)), c.ta);
        EXPECT_EQ(FVanswered(c.items), c.answered);
        // Missing examples are no missing items.
        EXPECT_EQ(FWanswered(withExamples(c.items, "", "")), c.answered);
    }
}

TEST(Totals, ExamplesDoNotCount)
{
    // Examples that are slow, wrong or missing change nothing.
    const ItemScoreTable items = uniform(12, "23", "1");
    EXPECT_EQ(FWtt(withExamples(items, "999", "0")), 28);
    EXPECT_EQ(FWta(withExamples(items, "", "")), 12);
    // Read as FV rows, the examples would be items.
    EXPECT_EQ(FVtt(withExamples(items, "999", "0")), 320); // 3 * 99.9 s + 9 * 2.3 s
}

// A single missing item makes the totals reach the missing markers: the time
// total at least 999 only when the others are slow enough, the accuracy
// total always above 12.
TEST(Totals, MissingMarkers)
{
    ItemScoreTable slow = uniform(12, "817", "1"); // 11 * 81.7 s + 99.9 s = 998.6 s -> 999
    slow[0] = {QString(), QString()};
    EXPECT_EQ(FVtt(slow), 999);
    ItemScoreTable slower = uniform(12, "818", "1");
    slower[0] = {QString(), QString()};
    EXPECT_EQ(FVtt(slower), 1000);
    ItemScoreTable elevenEmpty = uniform(12, "", "");
    elevenEmpty[0] = {QStringLiteral("20"), QStringLiteral("1")};
    EXPECT_EQ(FVtt(elevenEmpty), 1101); // 2.0 s + 11 * 99.9 s = 1100.9 s
    EXPECT_EQ(FVta(elevenEmpty), 1 + 11 * 999);
}

TEST(Totals, NonNumericCellThrows)
{
    for (const char *bad : {"abc", "2,3", "2.3", " ", "1e3"}) {
        ItemScoreTable table = uniform(12, "20", "1");
        table[4].time = QString::fromLatin1(bad);
        EXPECT_THROW(FVtt(table), KspError) << bad;
        table = uniform(12, "20", "1");
        table[4].accuracy = QString::fromLatin1(bad);
        EXPECT_THROW(FVta(table), KspError) << bad;
    }
    // A bad cell among the FW examples is never read.
    ItemScoreTable fw = withExamples(uniform(12, "20", "1"), "x", "y");
    EXPECT_EQ(FWtt(fw), 24);
}

} // namespace
