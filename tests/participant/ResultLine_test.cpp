// Building and reading result lines as one table: what one save writes is
// what a resumption reads back.
#include "participant/Administration.h"
#include "participant/AdministrationState.h"
#include "participant/ResultLine.h"
#include "shell/KspError.h"
#include "support/Fakes.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace Participant;

// GoogleTest looks up PrintTo in the namespace of the printed type, so the overload has to sit
// where QString lives. The two macros open and close that namespace when Qt is built with one and
// expand to nothing otherwise.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << s.toStdString();
}
QT_END_NAMESPACE

namespace
{

// Scores are written with the default locale's decimal separator, so a test that expects "12,2"
// holds one of these for its scope. The destructor sets the C locale, not the locale that was
// active before, so the end of an inner guard would also end the effect of an outer one.
struct DutchLocale {
    DutchLocale() { QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands)); }
    ~DutchLocale() { QLocale::setDefault(QLocale::c()); }
};

// The values here and the prefix P below describe the same child and must change together: the
// date given to clear() comes out as "10;05;2011" and sex 1 as "jongen". clear() goes first
// because it resets what the later lines set.
Administration jan(int testfase)
{
    Administration a;
    a.clear(QDate(2011, 5, 10));
    a.particulars.code = QStringLiteral("Jan");
    a.particulars.sex = 1;
    a.particulars.birthDay = QStringLiteral("15");
    a.particulars.birthMonth = QStringLiteral("03");
    a.particulars.birthYear = QStringLiteral("2003");
    a.particulars.school = QStringLiteral("Zuid");
    a.particulars.group = QStringLiteral("5");
    a.particulars.testLeader = QStringLiteral("TL1");
    a.state = Participant::stateFromNumber(testfase);
    return a;
}

// Fills rows firstRow up to, but not including, firstRow + rows, so (3, 12) covers rows 3 to 14
// and a count of 0 leaves the table untouched. The rows must exist, as the index is not checked
// here.
void fill(Scoring::ItemScoreTable &table, int firstRow, int rows, const QString &time)
{
    for (int r = firstRow; r < firstRow + rows; ++r)
        table[r] = {time, QStringLiteral("1")};
}

} // namespace

// One row of the table: the input of a save, the two lines it must produce, and what reading those
// lines gives back where that differs from the input.
struct LineCase {
    const char *name;
    int testfase;
    int fvItems;       // FV items administered (itemNr - 1)
    int fwEntries;     // FW rows administered, examples included
    QString fwLaatste; // as the phase writes it
    QString fvLine;
    QString fwLine;
    // Differs from fwLaatste when the phase stopped in the examples: "vb2" goes into the line and
    // "2" comes out of it.
    QString fwLaatsteRead;
    // The last item read plus one, or 1 when the line has no last item.
    int fwItemNrRead;
};

class LineTable : public ::testing::TestWithParam<LineCase>
{
};

// Builds both lines from one administration, then reads them into a second one that shares nothing
// with the first except those lines.
TEST_P(LineTable, buildsAndReadsBack)
{
    DutchLocale dutch;
    FakeServices fakes;
    const LineCase &c = GetParam();
    Administration a = jan(c.testfase);
    a.ageMonths = 120; // group 4: FVtt 60 gives 12,2 and FWtt 30 gives 7,7
    // Twelve times of 50 add up to 600, which FVtt() rounds to 60. In the case with 15 FW rows the
    // three examples are left out, so twelve times 25 is 300 and FWtt() gives 30.
    fill(a.fvItemScores, 0, c.fvItems, QStringLiteral("50"));
    fill(a.fwItemScores, 0, c.fwEntries, QStringLiteral("25"));
    // The next item is one past the last row administered, also when there is none: 0 items give
    // next item 1 and an empty last item.
    a.fvNextItem = c.fvItems + 1;
    a.fwNextItem = c.fwEntries + 1;
    a.fvLastItem = c.fvItems ? QString::number(c.fvItems) : QString();
    a.fwLastItem = c.fwLaatste;
    a.appendFwLine();
    a.appendFvLine();
    EXPECT_EQ(a.fvResultLines.first(), c.fvLine);
    EXPECT_EQ(a.fwResultLines.first(), c.fwLine);

    Administration b;
    // A different date from the one in jan(): the test date in b can equal that of a only if it
    // was taken from the line.
    b.clear(QDate(2026, 1, 1));
    b.fvResultLines = a.fvResultLines;
    b.fwResultLines = a.fwResultLines;
    // Lines are numbered from 1. The reads are asserted because the comparisons below mean nothing
    // after a failed read.
    ASSERT_EQ(b.readFwLine(1), ReadResult::Read);
    ASSERT_EQ(b.readFvLine(1), ReadResult::Read);
    EXPECT_EQ(b.particulars, a.particulars);
    EXPECT_EQ(Participant::stateNumber(b.state), c.testfase);
    EXPECT_EQ(b.fwLastItem, c.fwLaatsteRead);
    EXPECT_EQ(b.fwNextItem, c.fwItemNrRead);
    EXPECT_EQ(b.fvNextItem, c.fvItems + 1);
    for (int r = 0; r < c.fwEntries; ++r)
        EXPECT_EQ(b.fwItemScores[r].time, QStringLiteral("25"));
    // When the entries fill the whole table there is no row after them to look at, and the index
    // would lie outside it.
    if (c.fwEntries < TableRows) {
        EXPECT_TRUE(b.fwItemScores[c.fwEntries].time.isEmpty());
    }
    // A line rebuilt from what was read is the line that was stored (the
    // score field of FV sits in row 13 and is not written back as a pair).
    b.ageMonths = 120;
    // The score depends on the age, so b needs the same 120 months as a to arrive at 12,2 again.
    b.makeFwLine();
    // The FW line is not compared with fwLine, since the two may rightly differ: a last item
    // stored as "vb2" is rebuilt as "2".
    EXPECT_EQ(b.makeFvLine(), c.fvLine);
}

// Twelve fields and a closing semicolon, so whatever is appended starts at field 13, the last
// item. P.arg("FV") + "12;3" therefore means last item 12 and Testfase 3, while + ";1" leaves the
// last item empty and sets Testfase 1.
static const QString P = QStringLiteral("Jan;%1;jongen;15;03;2003;10;05;2011;Zuid;5;TL1;");
// Every pair brings its own leading semicolon, so the result can be put straight after the
// Testfase: pairs(2, "25") is ";25;1;25;1", and pairs(0, ...) is empty and leaves the line ending
// at the Testfase.
static QString pairs(int n, const char *time)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QStringLiteral(";%1;1").arg(QLatin1String(time));
    return s;
}

// The name of a case becomes part of the test name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineTable,
    ::testing::Values(
        // New FV administration saved before any item: the line ends with Testfase.
        LineCase{"fresh", 1, 0, 0, {}, P.arg("FV") + ";1", P.arg("FW") + ";1", {}, 1},
        // FV complete, FW declined: twelve pairs and the score on FV only.
        LineCase{"fvComplete",
                 3,
                 12,
                 0,
                 {},
                 P.arg("FV") + "12;3" + pairs(12, "50") + ";12,2",
                 P.arg("FW") + ";3",
                 {},
                 1},
        // FW stopped after the second example.
        LineCase{"stoppedInExamples", 2, 0, 2, QStringLiteral("vb2"), P.arg("FV") + ";2",
                 P.arg("FW") + "vb2;2" + pairs(2, "25"), QStringLiteral("2"), 3},
        // Both complete and the report opened: both lines carry their score.
        LineCase{"both", 7, 12, 15, QStringLiteral("15"), P.arg("FV") + "12;7" + pairs(12, "50") + ";12,2",
                 P.arg("FW") + "15;7" + pairs(15, "25") + ";7,7", QStringLiteral("15"), 16}),
    [](const auto &info) { return std::string(info.param.name); });

// The "vb" prefix does not survive a resumption. "vb3" is read as table row 3, so the next item is
// 4, the first one after the three examples, and rebuilding the lines writes a plain "3".
TEST(ResultLine, rewrittenAfterResumptionKeepsExamplesAsNumbers)
{
    FakeServices fakes;
    Administration a = jan(5);
    a.fwResultLines = {P.arg("FW") + "vb3;5" + pairs(3, "20")};
    a.fvResultLines = {P.arg("FV") + "12;5" + pairs(12, "23") + ";6,7"};
    ASSERT_EQ(a.readFwLine(1), ReadResult::Read);
    EXPECT_EQ(a.fwLastItem, QStringLiteral("3"));
    EXPECT_EQ(a.fwNextItem, 4);
    a.rebuildLines();
    EXPECT_EQ(a.fwResultLines.first(), P.arg("FW") + "3;5" + pairs(3, "20"));
}

// Scores are rounded to one decimal, and whole numbers get no decimal part. 12.25 is exact in
// binary and so a true tie: it goes up to 12,3, where rounding to even would give 12,2.
TEST(ResultLine, scoreUsesTheLocaleSeparatorAndShortestForm)
{
    {
        DutchLocale dutch;
        EXPECT_EQ(scoreText(12.34L), QStringLiteral("12,3"));
        EXPECT_EQ(scoreText(12.25L), QStringLiteral("12,3"));
        EXPECT_EQ(scoreText(19), QStringLiteral("19"));
        EXPECT_EQ(scoreText(0), QStringLiteral("0"));
        EXPECT_EQ(scoreText(7.6849L), QStringLiteral("7,7"));
    }
    // The inner block has ended and the C locale is back, so the same function now writes a point.
    EXPECT_EQ(scoreText(9.4L), QStringLiteral("9.4"));
}

TEST(ResultLine, splittingRules)
{
    // Text without any separator is returned as the second field, behind an empty first one. Code
    // that indexes the fields can count on at least two here.
    EXPECT_EQ(splitFields(QStringLiteral("abc")), (QStringList{QString(), QStringLiteral("abc")}));
    EXPECT_EQ(splitFields(QStringLiteral("a;;b;")), (QStringList{"a", "", "b", ""}));
    QStringList many;
    for (int i = 0; i < 60; ++i)
        many << QString::number(i);
    // Of 60 fields the first MaxFields are kept. The last one is "49" alone, so the surplus is
    // dropped and not left joined to the final field.
    const QStringList f = splitFields(many.join(u';'));
    ASSERT_EQ(f.size(), MaxFields);
    EXPECT_EQ(f.last(), QStringLiteral("49"));
}

// The comparison is exact: lower-case "vrouw" and "meisje" give 0, an empty field gives -1 for not
// filled in, and other text gives 1, which includes "MEISJE" and "x".
TEST(ResultLine, sexField)
{
    EXPECT_EQ(sexFromField(QString()), -1);
    EXPECT_EQ(sexFromField(QStringLiteral("vrouw")), 0);
    EXPECT_EQ(sexFromField(QStringLiteral("meisje")), 0);
    EXPECT_EQ(sexFromField(QStringLiteral("MEISJE")), 1);
    EXPECT_EQ(sexFromField(QStringLiteral("jongen")), 1);
    EXPECT_EQ(sexFromField(QStringLiteral("x")), 1);
}

// The second field of a line names its subtest. On a mismatch the whole list is emptied, so the
// wrong file cannot be read again or saved under this administration, while the particulars keep
// their old values.
TEST(ReadLine, wrongSubtestShowsTheMessageAndClearsTheList)
{
    FakeServices fakes;
    Administration a = jan(1);
    a.fvResultLines = {P.arg("FW") + ";1"};
    EXPECT_EQ(a.readFvLine(1), ReadResult::WrongSubtest);
    EXPECT_TRUE(a.fvResultLines.isEmpty());
    ASSERT_EQ(fakes.prompts.messages(), QStringList{WrongFVMessage});
    EXPECT_EQ(a.particulars.code, QStringLiteral("Jan")); // the screen empties itself

    a.fwResultLines = {P.arg("FV") + ";1"};
    EXPECT_EQ(a.readFwLine(1), ReadResult::WrongSubtest);
    EXPECT_EQ(fakes.prompts.messages().last(), WrongFWMessage);
}

// Fields are taken over in order and nothing is rolled back. Here the state "x" throws when the
// code and last item are already replaced, while the state stays 2 and the sex stays at the -1 of
// clear(). A caller that catches the error is left with this mixture.
TEST(ReadLine, nonIntegerStateFailsAfterTheParticularsWereSet)
{
    FakeServices fakes;
    Administration a;
    a.clear(QDate(2026, 1, 1));
    a.state = Participant::stateFromNumber(2);
    a.fvResultLines = {QStringLiteral("Piet;FV;meisje;01;02;2004;05;03;2011;S;4;T;7;x")};
    EXPECT_THROW(a.readFvLine(1), KspError);
    EXPECT_EQ(a.particulars.code, QStringLiteral("Piet"));
    EXPECT_EQ(a.fvLastItem, QStringLiteral("7"));
    EXPECT_EQ(Participant::stateNumber(a.state), 2);
    EXPECT_EQ(a.particulars.sex, -1); // the sex comes after the state
}

TEST(ReadLine, missingOrEmptyLineDoesNothing)
{
    FakeServices fakes;
    Administration a = jan(1);
    a.fvResultLines = {QString()};
    EXPECT_EQ(a.readFvLine(1), ReadResult::Nothing);
    // The list holds one line, so 2 lies behind its end and 0 before its start. Both are answered
    // with Nothing, without an exception or a message.
    EXPECT_EQ(a.readFvLine(2), ReadResult::Nothing);
    EXPECT_EQ(a.readFvLine(0), ReadResult::Nothing);
    EXPECT_TRUE(fakes.prompts.asked.isEmpty());
}

TEST(ReadLine, nonNumericLastItemStartsAtTheFirstItem)
{
    FakeServices fakes;
    Administration a = jan(1);
    // A value left from earlier work, to show that reading overwrites it even when the last item
    // holds no number.
    a.fvNextItem = 9;
    a.fvResultLines = {P.arg("FV") + "abc;1"};
    ASSERT_EQ(a.readFvLine(1), ReadResult::Read);
    EXPECT_EQ(a.fvNextItem, 1);
}

TEST(findCode, lastLineOfTheCodeExactCase)
{
    Administration a;
    a.fwResultLines = {QStringLiteral("Jan;FW;;"), QStringLiteral("Piet;FW"), QStringLiteral("Jan;FW;x"),
                       QStringLiteral("jan;FW")};
    EXPECT_EQ(a.findCode(QStringLiteral("Jan")), 3);
    EXPECT_EQ(a.findCode(QStringLiteral("jan")), 4);
    EXPECT_EQ(a.findCode(QStringLiteral("Kees")), 0);
    EXPECT_EQ(a.findCode(QString()), 0);
}

// Total times are divided by ten and rounded by adding 5 first: 12 * 23 = 276, and (276 + 5) / 10
// = 28. An emptied row counts 999 in both the time and the score total, giving 125 and 1010 here.
TEST(Totals, emptyItemsCount999)
{
    Administration a;
    fill(a.fvItemScores, 0, 12, QStringLiteral("23"));
    EXPECT_EQ(a.FVtt(), 28);
    EXPECT_EQ(a.FVta(), 12);
    a.fvItemScores[4] = {};
    EXPECT_EQ(a.FVtt(), (11 * 23 + 999 + 5) / 10);
    EXPECT_EQ(a.FVta(), 11 + 999);
    // The FW examples are not counted.
    fill(a.fwItemScores, 3, 12, QStringLiteral("20"));
    // Rows 0 to 2 are still empty and would add 999 apiece if they were counted. The twelve items
    // give 240, hence 24.
    EXPECT_EQ(a.FWtt(), 24);
    EXPECT_EQ(a.FWta(), 12);
}

TEST(AdministrationState, scoreLinesAndTransitions)
{
    using Participant::Subtest;
    for (int t = 0; t <= 8; ++t) {
        EXPECT_EQ(Participant::lineCarriesScore(Subtest::FV, Participant::stateFromNumber(t)),
                  t == 3 || t == 5 || t == 7)
            << t;
        EXPECT_EQ(Participant::lineCarriesScore(Subtest::FW, Participant::stateFromNumber(t)),
                  t == 4 || t == 6 || t == 7)
            << t;
    }
    // Finishing the first subtest moves 1 to 3 for FV and 2 to 4 for FW. In states 5 and 6, where
    // the other subtest was done before, finishing changes nothing.
    EXPECT_EQ(
        Participant::stateNumber(Participant::stateAfterFinish(Subtest::FV, Participant::stateFromNumber(1))),
        3);
    EXPECT_EQ(
        Participant::stateNumber(Participant::stateAfterFinish(Subtest::FW, Participant::stateFromNumber(2))),
        4);
    EXPECT_EQ(
        Participant::stateNumber(Participant::stateAfterFinish(Subtest::FW, Participant::stateFromNumber(5))),
        5);
    EXPECT_EQ(
        Participant::stateNumber(Participant::stateAfterFinish(Subtest::FV, Participant::stateFromNumber(6))),
        6);
    EXPECT_EQ(Participant::stateNumber(Participant::stateAfterFollowOn(Subtest::FV, true)), 5);
    EXPECT_EQ(Participant::stateNumber(Participant::stateAfterFollowOn(Subtest::FW, false)), 4);
    // Opening the report turns 6 into 7, the state in which both lines carry a score. With one
    // subtest done, as in 3, the state stays as it is.
    EXPECT_EQ(Participant::stateNumber(Participant::stateAfterReportOpened(Participant::stateFromNumber(6))),
              7);
    EXPECT_EQ(Participant::stateNumber(Participant::stateAfterReportOpened(Participant::stateFromNumber(3))),
              3);
}

// States 3 and 5 both resume at FW and end in 5; states 4 and 6 both resume at FV and end in 6. A
// resumption can thus be interrupted and repeated without the state moving on.
TEST(AdministrationState, resumeStep)
{
    using Participant::Subtest;
    struct Row {
        int code;
        Subtest screen;
        bool other;
        int next;
    };
    for (const Row &r :
         {Row{1, Subtest::FV, false, 1}, Row{2, Subtest::FW, false, 2}, Row{3, Subtest::FW, true, 5},
          Row{4, Subtest::FV, true, 6}, Row{5, Subtest::FW, true, 5}, Row{6, Subtest::FV, true, 6}}) {
        const auto step = Participant::resumeStep(Participant::stateFromNumber(r.code));
        // Asserted because the result may be empty and is dereferenced in the lines that follow.
        ASSERT_TRUE(step) << r.code;
        EXPECT_EQ(step->instruction, r.screen) << r.code;
        EXPECT_EQ(step->otherSubtestDone, r.other) << r.code;
        EXPECT_EQ(Participant::stateNumber(step->newState), r.next) << r.code;
    }
    // State 7 has nothing left to administer, and the other numbers lie outside the range, so no
    // step is returned.
    for (int code : {0, 7, -1, 8})
        EXPECT_FALSE(Participant::resumeStep(Participant::stateFromNumber(code))) << code;
}

TEST(ReadLine, aDamagedLastItemNeverMakesTheRebuiltLineGrowWithoutBound)
{
    // Read back and saved again, a last item of 100000 wrote 100000 empty
    // pairs; one near the largest integer overflowed and hung the save.
    FakeServices fakes;
    for (const char *last : {"100000", "2147483647", "15"}) {
        Administration a = jan(1);
        a.fvResultLines = {P.arg("FV") + QString::fromLatin1(last) + ";1;23;1"};
        ASSERT_EQ(a.readFvLine(1), ReadResult::Read) << last;
        const QStringList fields = a.makeFvLine().split(u';');
        // The bound is the 14 fields up to and including the Testfase, two fields for each table
        // row and one for a score.
        EXPECT_LE(fields.size(), 14 + 2 * TableRows + 1) << last;
        EXPECT_EQ(fields.value(14), QStringLiteral("23")) << last;
    }
}
