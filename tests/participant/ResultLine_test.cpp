// Building and reading result lines as one table: what one save writes is
// what a resumption reads back.
#include "participant/Administration.h"
#include "participant/ResultLine.h"
#include "participant/Testfase.h"
#include "shell/KspError.h"
#include "support/Fakes.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace Participant;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << s.toStdString();
}
QT_END_NAMESPACE

namespace
{

struct DutchLocale {
    DutchLocale() { QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands)); }
    ~DutchLocale() { QLocale::setDefault(QLocale::c()); }
};

Administration jan(int testfase)
{
    Administration a;
    a.clear(QDate(2011, 5, 10));
    a.p.Ecode = QStringLiteral("Jan");
    a.p.sekse = 1;
    a.p.Egebdag = QStringLiteral("15");
    a.p.Egebmnd = QStringLiteral("03");
    a.p.Egebjaar = QStringLiteral("2003");
    a.p.Eschool = QStringLiteral("Zuid");
    a.p.Egroep = QStringLiteral("5");
    a.p.Etl = QStringLiteral("TL1");
    a.Testfase = testfase;
    return a;
}

void fill(Scoring::ItemScoreTable &table, int firstRow, int rows, const QString &time)
{
    for (int r = firstRow; r < firstRow + rows; ++r)
        table[r] = {time, QStringLiteral("1")};
}

} // namespace

struct LineCase {
    const char *name;
    int testfase;
    int fvItems;       // FV items administered (ItemNr - 1)
    int fwEntries;     // FW rows administered, examples included
    QString fwLaatste; // as the phase writes it
    QString fvLine;
    QString fwLine;
    QString fwLaatsteRead;
    int fwItemNrRead;
};

class LineTable : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(LineTable, buildsAndReadsBack)
{
    DutchLocale dutch;
    FakeServices fakes;
    const LineCase &c = GetParam();
    Administration a = jan(c.testfase);
    a.Leeftijd = 120; // group 4: FVtt 60 gives 12,2 and FWtt 30 gives 7,7
    fill(a.SGRscoreFV, 0, c.fvItems, QStringLiteral("50"));
    fill(a.SGRscoreFW, 0, c.fwEntries, QStringLiteral("25"));
    a.ItemNrFV = c.fvItems + 1;
    a.ItemNrFW = c.fwEntries + 1;
    a.ELaatsteFV = c.fvItems ? QString::number(c.fvItems) : QString();
    a.ElaatsteFW = c.fwLaatste;
    a.VoegRegelToeFW();
    a.VoegRegelToeFV();
    EXPECT_EQ(a.MdataFV.first(), c.fvLine);
    EXPECT_EQ(a.MdataFW.first(), c.fwLine);

    Administration b;
    b.clear(QDate(2026, 1, 1));
    b.MdataFV = a.MdataFV;
    b.MdataFW = a.MdataFW;
    ASSERT_EQ(b.LeesRegelFW(1), ReadResult::Read);
    ASSERT_EQ(b.LeesRegelFV(1), ReadResult::Read);
    EXPECT_EQ(b.p, a.p);
    EXPECT_EQ(b.Testfase, c.testfase);
    EXPECT_EQ(b.ElaatsteFW, c.fwLaatsteRead);
    EXPECT_EQ(b.ItemNrFW, c.fwItemNrRead);
    EXPECT_EQ(b.ItemNrFV, c.fvItems + 1);
    for (int r = 0; r < c.fwEntries; ++r)
        EXPECT_EQ(b.SGRscoreFW[r].time, QStringLiteral("25"));
    if (c.fwEntries < TableRows) {
        EXPECT_TRUE(b.SGRscoreFW[c.fwEntries].time.isEmpty());
    }
    // A line rebuilt from what was read is the line that was stored (the
    // score field of FV sits in row 13 and is not written back as a pair).
    b.Leeftijd = 120;
    b.MaakRegelFW();
    EXPECT_EQ(b.MaakRegelFV(), c.fvLine);
}

static const QString P = QStringLiteral("Jan;%1;jongen;15;03;2003;10;05;2011;Zuid;5;TL1;");
static QString pairs(int n, const char *time)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QStringLiteral(";%1;1").arg(QLatin1String(time));
    return s;
}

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

TEST(ResultLine, rewrittenAfterResumptionKeepsExamplesAsNumbers)
{
    FakeServices fakes;
    Administration a = jan(5);
    a.MdataFW = {P.arg("FW") + "vb3;5" + pairs(3, "20")};
    a.MdataFV = {P.arg("FV") + "12;5" + pairs(12, "23") + ";6,7"};
    ASSERT_EQ(a.LeesRegelFW(1), ReadResult::Read);
    EXPECT_EQ(a.ElaatsteFW, QStringLiteral("3"));
    EXPECT_EQ(a.ItemNrFW, 4);
    a.rebuildLines();
    EXPECT_EQ(a.MdataFW.first(), P.arg("FW") + "3;5" + pairs(3, "20"));
}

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
    EXPECT_EQ(scoreText(9.4L), QStringLiteral("9.4"));
}

TEST(ResultLine, splittingRules)
{
    EXPECT_EQ(splitFields(QStringLiteral("abc")), (QStringList{QString(), QStringLiteral("abc")}));
    EXPECT_EQ(splitFields(QStringLiteral("a;;b;")), (QStringList{"a", "", "b", ""}));
    QStringList many;
    for (int i = 0; i < 60; ++i)
        many << QString::number(i);
    const QStringList f = splitFields(many.join(u';'));
    ASSERT_EQ(f.size(), MaxFields);
    EXPECT_EQ(f.last(), QStringLiteral("49"));
}

TEST(ResultLine, sexField)
{
    EXPECT_EQ(sekseFromField(QString()), -1);
    EXPECT_EQ(sekseFromField(QStringLiteral("vrouw")), 0);
    EXPECT_EQ(sekseFromField(QStringLiteral("meisje")), 0);
    EXPECT_EQ(sekseFromField(QStringLiteral("MEISJE")), 1);
    EXPECT_EQ(sekseFromField(QStringLiteral("jongen")), 1);
    EXPECT_EQ(sekseFromField(QStringLiteral("x")), 1);
}

TEST(ReadLine, wrongSubtestShowsTheMessageAndClearsTheList)
{
    FakeServices fakes;
    Administration a = jan(1);
    a.MdataFV = {P.arg("FW") + ";1"};
    EXPECT_EQ(a.LeesRegelFV(1), ReadResult::WrongSubtest);
    EXPECT_TRUE(a.MdataFV.isEmpty());
    ASSERT_EQ(fakes.prompts.messages(), QStringList{WrongFVMessage});
    EXPECT_EQ(a.p.Ecode, QStringLiteral("Jan")); // the screen empties itself

    a.MdataFW = {P.arg("FV") + ";1"};
    EXPECT_EQ(a.LeesRegelFW(1), ReadResult::WrongSubtest);
    EXPECT_EQ(fakes.prompts.messages().last(), WrongFWMessage);
}

TEST(ReadLine, nonIntegerStateFailsAfterTheParticularsWereSet)
{
    FakeServices fakes;
    Administration a;
    a.clear(QDate(2026, 1, 1));
    a.Testfase = 2;
    a.MdataFV = {QStringLiteral("Piet;FV;meisje;01;02;2004;05;03;2011;S;4;T;7;x")};
    EXPECT_THROW(a.LeesRegelFV(1), KspError);
    EXPECT_EQ(a.p.Ecode, QStringLiteral("Piet"));
    EXPECT_EQ(a.ELaatsteFV, QStringLiteral("7"));
    EXPECT_EQ(a.Testfase, 2);
    EXPECT_EQ(a.p.sekse, -1); // the sex comes after the state
}

TEST(ReadLine, missingOrEmptyLineDoesNothing)
{
    FakeServices fakes;
    Administration a = jan(1);
    a.MdataFV = {QString()};
    EXPECT_EQ(a.LeesRegelFV(1), ReadResult::Nothing);
    EXPECT_EQ(a.LeesRegelFV(2), ReadResult::Nothing);
    EXPECT_EQ(a.LeesRegelFV(0), ReadResult::Nothing);
    EXPECT_TRUE(fakes.prompts.asked.isEmpty());
}

TEST(ReadLine, nonNumericLastItemStartsAtTheFirstItem)
{
    FakeServices fakes;
    Administration a = jan(1);
    a.ItemNrFV = 9;
    a.MdataFV = {P.arg("FV") + "abc;1"};
    ASSERT_EQ(a.LeesRegelFV(1), ReadResult::Read);
    EXPECT_EQ(a.ItemNrFV, 1);
}

TEST(ZoekCode, lastLineOfTheCodeExactCase)
{
    Administration a;
    a.MdataFW = {QStringLiteral("Jan;FW;;"), QStringLiteral("Piet;FW"), QStringLiteral("Jan;FW;x"),
                 QStringLiteral("jan;FW")};
    EXPECT_EQ(a.ZoekCode(QStringLiteral("Jan")), 3);
    EXPECT_EQ(a.ZoekCode(QStringLiteral("jan")), 4);
    EXPECT_EQ(a.ZoekCode(QStringLiteral("Kees")), 0);
    EXPECT_EQ(a.ZoekCode(QString()), 0);
}

TEST(Totals, emptyItemsCount999)
{
    Administration a;
    fill(a.SGRscoreFV, 0, 12, QStringLiteral("23"));
    EXPECT_EQ(a.FVtt(), 28);
    EXPECT_EQ(a.FVta(), 12);
    a.SGRscoreFV[4] = {};
    EXPECT_EQ(a.FVtt(), (11 * 23 + 999 + 5) / 10);
    EXPECT_EQ(a.FVta(), 11 + 999);
    // The FW examples are not counted.
    fill(a.SGRscoreFW, 3, 12, QStringLiteral("20"));
    EXPECT_EQ(a.FWtt(), 24);
    EXPECT_EQ(a.FWta(), 12);
}

TEST(Testfase, scoreLinesAndTransitions)
{
    using Participant::Subtest;
    for (int t = 0; t <= 8; ++t) {
        EXPECT_EQ(Testfase::lineCarriesScore(Subtest::FV, t), t == 3 || t == 5 || t == 7) << t;
        EXPECT_EQ(Testfase::lineCarriesScore(Subtest::FW, t), t == 4 || t == 6 || t == 7) << t;
    }
    EXPECT_EQ(Testfase::afterFinish(Subtest::FV, 1), 3);
    EXPECT_EQ(Testfase::afterFinish(Subtest::FW, 2), 4);
    EXPECT_EQ(Testfase::afterFinish(Subtest::FW, 5), 5);
    EXPECT_EQ(Testfase::afterFinish(Subtest::FV, 6), 6);
    EXPECT_EQ(Testfase::afterFollowOn(Subtest::FV, true), 5);
    EXPECT_EQ(Testfase::afterFollowOn(Subtest::FW, false), 4);
    EXPECT_EQ(Testfase::afterReportOpened(6), 7);
    EXPECT_EQ(Testfase::afterReportOpened(3), 3);
}

TEST(Testfase, resumeDispatch)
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
        const auto step = Testfase::resumeDispatch(r.code);
        ASSERT_TRUE(step) << r.code;
        EXPECT_EQ(step->instruction, r.screen) << r.code;
        EXPECT_EQ(step->OtherSubtestDone, r.other) << r.code;
        EXPECT_EQ(step->newTestfase, r.next) << r.code;
    }
    for (int code : {0, 7, -1, 8})
        EXPECT_FALSE(Testfase::resumeDispatch(code)) << code;
}

TEST(ReadLine, aDamagedLastItemNeverMakesTheRebuiltLineGrowWithoutBound)
{
    // Read back and saved again, a last item of 100000 wrote 100000 empty
    // pairs; one near the largest integer overflowed and hung the save.
    FakeServices fakes;
    for (const char *last : {"100000", "2147483647", "15"}) {
        Administration a = jan(1);
        a.MdataFV = {P.arg("FV") + QString::fromLatin1(last) + ";1;23;1"};
        ASSERT_EQ(a.LeesRegelFV(1), ReadResult::Read) << last;
        const QStringList fields = a.MaakRegelFV().split(u';');
        EXPECT_LE(fields.size(), 14 + 2 * TableRows + 1) << last;
        EXPECT_EQ(fields.value(14), QStringLiteral("23")) << last;
    }
}
