/*
 * Tests the way from the semicolon-separated result lines to a data set and on to a CSV or SPSS
 * file. The first tests take the building blocks in Spss one at a time: reading numbers, making
 * dates, counting months and rounding. The makeDataSet tests then check the variables, derived
 * values, warnings and refusals that these lead to, using three sample lines that are altered
 * where needed. The last tests write files and look at their contents and at what is left in the
 * folder after a failure.
 */
#include "combiner/CombinedData.h"
#include "combiner/DataFiles.h"
#include "combiner/SpssDataSet.h"
#include "shell/AtomicFile.h"
#include "shell/KspError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace Combiner;
using Participant::Subtest;

namespace
{

// Settles how two-digit years are read: the window starts 69 years back, at 1957, and ends at
// 2056. With the real current year the expected dates would shift as time passes.
constexpr int ThisYear = 2026;

// A full line of 39 fields: 14 up to and including the test phase, twelve pairs of time and
// accuracy, and the score with a decimal comma. The times add up to 326 tenths and nine items are
// correct.
const QString FvComplete =
    QStringLiteral("Jos\u00e9;FV;jongen;15;03;2003;10;05;2011;Zuid;5;TL1;12;3;23;1;41;0;18;1;"
                   "25;1;30;1;22;0;31;1;27;1;20;1;33;0;29;1;27;1;9,4");
// Stopped after four items: no further pairs, no score.
const QString FvStopped =
    QStringLiteral("Lotte;FV;meisje;31;01;2004;30;04;2011;Zuid;3;TL2;4;1;30;1;35;0;28;1;40;1");
const QString FwInExamples =
    QStringLiteral("Els;FW;meisje;30;11;2003;31;05;2011;Noord;4;TL2;vb2;2;90;1;85;0");

// A missing value becomes an invalid QDate, which equals QDate(), so tests can expect a missing
// date in the same way as a real one.
QDate dateOf(const std::optional<double> &value)
{
    return value ? Spss::toDate(*value) : QDate();
}

int column(const DataSet &set, const QString &name)
{
    for (size_t i = 0; i < set.variables.size(); ++i)
        if (set.variables[i].name == name)
            return int(i);
    return -1;
}

// An unknown name gives column -1, which at() refuses by throwing once it is cast to size_t. A
// misspelt variable is therefore not mistaken for a missing value.
std::optional<double> numberAt(const DataSet &set, size_t row, const QString &name)
{
    return set.cases.at(row).at(size_t(column(set, name))).number;
}

} // namespace

// No value with invalid false means a blank field, which is simply missing; no value with invalid
// true means text that is not a number.
struct NumberCase {
    const char *field;
    std::optional<double> value;
    bool invalid;
};

class ReadNumber : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(ReadNumber, AsAnFFormatWithADecimalComma)
{
    const NumberCase c = GetParam();
    // Starts as the opposite of what is expected, so the test also fails when readNumber leaves
    // the flag untouched.
    bool invalid = !c.invalid;
    const std::optional<double> value = Spss::readNumber(QString::fromUtf8(c.field), &invalid);
    EXPECT_EQ(invalid, c.invalid) << c.field;
    // Stops here when only one of the two has a value, because the comparison below dereferences
    // both.
    ASSERT_EQ(value.has_value(), c.value.has_value()) << c.field;
    if (value) {
        EXPECT_DOUBLE_EQ(*value, *c.value) << c.field;
    }
}

// Some pairs mark the limits closely. A space may follow the exponent letter, as in "1e 2", but
// not precede it, as in "1 e2". A lone point counts as missing, a lone comma as invalid. 1e400 is
// too large for a double and 1e-400 too small, and both are refused rather than turned into
// infinity or zero.
INSTANTIATE_TEST_SUITE_P(
    Fields, ReadNumber,
    ::testing::Values(NumberCase{"23", 23, false}, // no implied decimals in a list
                      NumberCase{" 7 ", 7, false}, NumberCase{"\t3", 3, false}, NumberCase{"9,4", 9.4, false},
                      NumberCase{"5,", 5, false}, NumberCase{",5", 0.5, false},
                      NumberCase{"-,5", -0.5, false}, NumberCase{"- 2", -2, false},
                      NumberCase{"+3", 3, false}, NumberCase{"1,5e1", 15, false},
                      NumberCase{"1e 2", 100, false}, NumberCase{"1d2", 100, false},
                      NumberCase{"1,5E-1", 0.15, false}, NumberCase{"", std::nullopt, false},
                      NumberCase{"  ", std::nullopt, false}, NumberCase{".", std::nullopt, false},
                      // A point is no decimal separator here, and no grouping either.
                      NumberCase{"9.4", std::nullopt, true}, NumberCase{"1.234,5", std::nullopt, true},
                      NumberCase{"1 000", std::nullopt, true}, NumberCase{",", std::nullopt, true},
                      NumberCase{"1e", std::nullopt, true}, NumberCase{"1 e2", std::nullopt, true},
                      NumberCase{"vb2", std::nullopt, true}, NumberCase{"1e400", std::nullopt, true},
                      NumberCase{"1e-400", std::nullopt, true}));

// The parts are doubles because they come from number fields, which may hold a fraction; the case
// with day 1.5 has to be refused.
struct DateCase {
    double day, month, year;
    QDate date; // invalid: system-missing
};

class DateDmy : public ::testing::TestWithParam<DateCase>
{
};

TEST_P(DateDmy, RunsOnOrRefusesAsSpssDoes)
{
    const DateCase c = GetParam();
    EXPECT_EQ(dateOf(Spss::dateDmy(c.day, c.month, c.year, ThisYear)), c.date)
        << c.day << "-" << c.month << "-" << c.year;
}

// Slight overshoots run on into the next month or year: 31 February 2011 is three days past the
// 28th, so 3 March, day 0 is the last day of the month before, and month 13 is January of the next
// year. Day 32, month 14 and negative days are missing. The calendar starts on 15 October 1582, so
// the day before is missing too.
INSTANTIATE_TEST_SUITE_P(
    Dates, DateDmy,
    ::testing::Values(DateCase{29, 2, 2004, QDate(2004, 2, 29)}, DateCase{31, 2, 2011, QDate(2011, 3, 3)},
                      DateCase{0, 5, 2011, QDate(2011, 4, 30)}, DateCase{1, 13, 2011, QDate(2012, 1, 1)},
                      DateCase{1, 0, 2011, QDate(2010, 12, 1)}, DateCase{1, 14, 2011, QDate()},
                      DateCase{32, 1, 2011, QDate()}, DateCase{-1, 1, 2011, QDate()},
                      DateCase{1.5, 1, 2011, QDate()},
                      // Two-digit years: within the 100 years from 69 years back.
                      DateCase{15, 3, 3, QDate(2003, 3, 15)}, DateCase{15, 3, 57, QDate(1957, 3, 15)},
                      DateCase{15, 3, 56, QDate(2056, 3, 15)}, DateCase{15, 10, 1582, QDate(1582, 10, 15)},
                      DateCase{14, 10, 1582, QDate()}, DateCase{15, 3, 1500, QDate()}));

TEST(DateDmy, CountsSecondsFromTheFourteenthOfOctober1582)
{
    // One day after the starting point, so 24 times 3600 seconds.
    EXPECT_EQ(Spss::dateDmy(15, 10, 1582, ThisYear), 86400.0);
    // One missing part makes the whole date missing.
    EXPECT_FALSE(Spss::dateDmy(std::nullopt, 1, 2011, ThisYear));
}

TEST(MonthsBetween, CountsAMonthOnlyOnTheSameDayOfTheMonthOrLater)
{
    struct Case {
        QDate later, earlier;
        double months;
    };
    const Case cases[] = {
        {QDate(2011, 2, 28), QDate(2004, 2, 29), 83}, // one month short of 7 years
        {QDate(2011, 5, 31), QDate(2003, 11, 30), 90},
        {QDate(2011, 4, 30), QDate(2004, 1, 31), 86}, // end of a short month: not yet
        {QDate(2011, 5, 15), QDate(2003, 3, 15), 98},
        {QDate(2011, 1, 31), QDate(2011, 2, 28), 0},   // backwards, not a whole month
        {QDate(2010, 1, 15), QDate(2011, 3, 16), -14}, // backwards: minus the months the other way
    };
    // Goes through dateDmy, so a fault there would also show up here; the tests above cover it
    // separately.
    auto seconds = [](const QDate &d) { return Spss::dateDmy(d.day(), d.month(), d.year(), ThisYear); };
    for (const Case &c : cases)
        EXPECT_EQ(Spss::monthsBetween(seconds(c.later), seconds(c.earlier)), c.months)
            << c.later.toString(Qt::ISODate).toStdString();
    EXPECT_FALSE(Spss::monthsBetween(std::nullopt, seconds(QDate(2011, 1, 1))));
}

TEST(Rnd, HalvesGoAwayFromZeroWithAFewBitsOfFuzz)
{
    // Rounding halves to the nearest even number would give 24 here and -2 on the next line.
    EXPECT_EQ(Spss::rnd(24.5), 25);
    EXPECT_EQ(Spss::rnd(-2.5), -3);
    EXPECT_EQ(Spss::rnd(2.4999), 2);
    // A sum of tenths that lands just below a half still counts as the half ...
    EXPECT_EQ(Spss::rnd(24.5 - 1e-15), 25);
    // ... but not a real difference.
    EXPECT_EQ(Spss::rnd(24.5 - 1e-12), 24);
}

TEST(makeDataSet, KeepsTheSyntaxsVariablesInItsOrder)
{
    // Without lines there are no cases, but the variables are still defined, so the list can be
    // checked on its own.
    const DataSet fv = makeDataSet(Subtest::FV, {}, ThisYear);
    QStringList names;
    for (const DataVariable &v : fv.variables)
        names << v.name;
    QStringList expected = {"Naam", "Test", "Geslacht", "School", "Groep", "Testleider"};
    // Twelve items with two variables each, numbered 01 to 12 with a leading zero. With six
    // variables before them and six after, that makes 36.
    for (int k = 1; k <= 12; ++k)
        expected << QStringLiteral("FVitem%1tij").arg(k, 2, 10, QLatin1Char('0'))
                 << QStringLiteral("FVitem%1acc").arg(k, 2, 10, QLatin1Char('0'));
    expected << "GebDatum"
             << "AfnameDatum"
             << "Leeftijd"
             << "FVtt"
             << "FVta"
             << "FVssSnelh";
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(fv.cases.empty());

    const DataSet fw = makeDataSet(Subtest::FW, {}, ThisYear);
    EXPECT_EQ(fw.variables.size(), fv.variables.size());
    // Index 6 comes right after the six descriptive variables, so the first real item must stand
    // there.
    EXPECT_EQ(fw.variables.at(6).name, QStringLiteral("FWitem01tij")); // the examples are gone
    EXPECT_EQ(fw.variables.back().label,
              QStringLiteral("Standaardscore FoneemWeglating-snelheid (Wechsler)"));
}

TEST(makeDataSet, DerivesTimesDatesAgeAndTotals)
{
    const DataSet set = makeDataSet(Subtest::FV, {FvComplete, FvStopped}, ThisYear);
    ASSERT_EQ(set.cases.size(), 2u);
    EXPECT_EQ(set.cases[0][0].text, QStringLiteral("Jos\u00e9").toUtf8());
    // The line has 23, which is in tenths.
    EXPECT_DOUBLE_EQ(*numberAt(set, 0, "FVitem01tij"), 2.3);
    EXPECT_EQ(dateOf(numberAt(set, 0, "GebDatum")), QDate(2003, 3, 15));
    EXPECT_EQ(dateOf(numberAt(set, 0, "AfnameDatum")), QDate(2011, 5, 10));
    // From 15-03-2003 to 10-05-2011 is 8 years, or 96 months, plus one: the 15th of May had not
    // been reached.
    EXPECT_EQ(numberAt(set, 0, "Leeftijd"), 97);
    // 32.6 is rounded to a whole number.
    EXPECT_EQ(numberAt(set, 0, "FVtt"), 33); // 326 tenths
    EXPECT_EQ(numberAt(set, 0, "FVta"), 9);
    EXPECT_DOUBLE_EQ(*numberAt(set, 0, "FVssSnelh"), 9.4);
    // Items never given are missing, and so are totals and score.
    EXPECT_DOUBLE_EQ(*numberAt(set, 1, "FVitem04tij"), 4.0);
    EXPECT_FALSE(numberAt(set, 1, "FVitem05tij"));
    EXPECT_FALSE(numberAt(set, 1, "FVtt"));
    EXPECT_FALSE(numberAt(set, 1, "FVta"));
    EXPECT_FALSE(numberAt(set, 1, "FVssSnelh"));
    // The age depends only on the two dates, so it is known even though the test was stopped and
    // the totals are missing.
    EXPECT_EQ(numberAt(set, 1, "Leeftijd"), 86);
    EXPECT_TRUE(set.warnings.isEmpty());
}

TEST(makeDataSet, ExamplesAndTheLastItemAreReadButNotKept)
{
    const DataSet set = makeDataSet(Subtest::FW, {FwInExamples}, ThisYear);
    ASSERT_EQ(set.cases.size(), 1u);
    // The pairs 90 and 85 stand where another line has its first item times. They may not end up
    // in item 1, or practice results would count as test results.
    EXPECT_FALSE(numberAt(set, 0, "FWitem01tij")); // 90 and 85 were examples
    EXPECT_EQ(numberAt(set, 0, "Leeftijd"), 90);
    EXPECT_TRUE(set.warnings.isEmpty()) << set.warnings.join(u'\n').toStdString(); // "vb2" is not kept
}

TEST(makeDataSet, AScoreWithAPointIsMissingAndNamed)
{
    QString line = FvComplete;
    line.replace(QStringLiteral(";9,4"), QStringLiteral(";9.4"));
    // A value that cannot be read costs only that value: the line is still accepted, and the
    // warning gives its line number, the field and the text found.
    const DataSet set = makeDataSet(Subtest::FV, {line}, ThisYear);
    EXPECT_FALSE(numberAt(set, 0, "FVssSnelh"));
    EXPECT_EQ(set.warnings,
              QStringList{QStringLiteral("Regel 1, FVss: \"9.4\" is geen getal; de waarde ontbreekt.")});
}

TEST(makeDataSet, ExtraFieldsAreIgnoredAndNamed)
{
    QString line = FvComplete;
    // A semicolon typed in the school name splits it in two. That gives 40 fields instead of 39
    // and moves everything after the school up one place, so more warnings may follow; only the
    // first is checked.
    line.replace(QStringLiteral(";Zuid;"), QStringLiteral(";Zuid; locatie 2;"));
    const DataSet set = makeDataSet(Subtest::FV, {line}, ThisYear);
    EXPECT_EQ(set.cases[0][column(set, "School")].text, QByteArray("Zuid"));
    ASSERT_FALSE(set.warnings.isEmpty());
    EXPECT_TRUE(set.warnings.first().startsWith(QStringLiteral(
        "Regel 1 heeft 40 velden, meer dan de 39 van een resultaatregel; de rest wordt niet gelezen.")))
        << set.warnings.first().toStdString();
}

TEST(makeDataSet, StringsAreCutAtTheirWidthWithoutSplittingACharacter)
{
    // 34 letters and an e-acute: the accent's second byte would be byte 36.
    QString line = FvComplete;
    line.replace(QStringLiteral("Jos\u00e9"), QString(34, u'x') + QStringLiteral("\u00e9"));
    const DataSet set = makeDataSet(Subtest::FV, {line}, ThisYear);
    // The accented letter takes bytes 35 and 36 and the width ends at 35. The whole letter is
    // dropped, which leaves 34 bytes, because half of it would be invalid UTF-8.
    EXPECT_EQ(set.cases[0][0].text, QByteArray(34, 'x'));
}

TEST(makeDataSet, RefusesLinesThatAreNoResultLinesOfTheSubtest)
{
    // message is compared with the start of the error text, so a case may leave out the end.
    struct Case {
        Subtest subtest;
        QStringList lines;
        QString message;
    };
    // In most cases a good line comes first, so that the number in the message is really tested.
    // The line of Kees ends one field short of the 14 needed, and the single field of Jan checks
    // the singular "veld".
    const Case cases[] = {
        {Subtest::FV,
         {FvComplete, FwInExamples},
         "Regel 2 van het combinatiebestand is niet van de Foneemverwisselingtest (Test is \"FW\"). Een "
         "combinatiebestand bevat de regels van één subtest."},
        {Subtest::FW,
         {FvComplete},
         "Regel 1 van het combinatiebestand is niet van de Foneemweglatingtest (Test is \"FV\")."},
        {Subtest::FV,
         {FvComplete, "Kees;FV;jongen;01;01;2004;10;05;2011;Zuid;5;TL1;1"},
         "Regel 2 van het combinatiebestand heeft 13 velden; een resultaatregel heeft er minstens 14 (tot en "
         "met "
         "Testfase)."},
        {Subtest::FV, {FvComplete, ""}, "Regel 2 van het combinatiebestand is leeg."},
        {Subtest::FV,
         {"Jan"},
         "Regel 1 van het combinatiebestand heeft 1 veld; een resultaatregel heeft er minstens 14"},
    };
    for (const Case &c : cases) {
        try {
            // One wrong line refuses the whole set; the good lines before it do not come back as a
            // partial result.
            makeDataSet(c.subtest, c.lines, ThisYear);
            ADD_FAILURE() << "accepted: " << c.lines.join(u'|').toStdString();
        } catch (const KspError &e) {
            EXPECT_TRUE(e.message().startsWith(c.message)) << e.message().toStdString();
        }
    }
}

TEST(DataFiles, CsvHasAHeaderIsoDatesAPointAndEmptyMissingValues)
{
    QString line = FvStopped;
    line.replace(QStringLiteral(";Zuid;"), QStringLiteral(";De Linde, \"Zuid\";"));
    const QByteArray csv = csvText(makeDataSet(Subtest::FV, {line}, ThisYear));
    // Splitting at the line feed leaves the carriage return at the end of each row, which is why
    // the expected rows end in \r. The last line end yields an empty third piece.
    const QList<QByteArray> rows = csv.split('\n');
    ASSERT_EQ(rows.size(), 3); // header, one case, nothing after the last line end
    EXPECT_TRUE(rows[0].startsWith("Naam,Test,Geslacht,School,Groep,Testleider,FVitem01tij,FVitem01acc,"));
    EXPECT_TRUE(rows[0].endsWith(",GebDatum,AfnameDatum,Leeftijd,FVtt,FVta,FVssSnelh\r"));
    // After the four items given, eight times two cells are empty, and so are the two totals and
    // the score at the end. The school is quoted because of its comma, with its own quotes
    // doubled.
    EXPECT_EQ(rows[1], "Lotte,FV,meisje,\"De Linde, \"\"Zuid\"\"\",3,TL2,3,1,3.5,0,2.8,1,4,1,,,,,,,,,,,,,,,,,"
                       "2004-01-31,2011-04-30,86,,,\r");
}

TEST(DataFiles, BadOutputPathsLeaveNothingBehind)
{
    QTemporaryDir dir;
    const DataSet set = makeDataSet(Subtest::FV, {FvComplete}, ThisYear);
    // The folder missing is not created for the caller; the write fails instead.
    EXPECT_THROW(writeSav(dir.filePath("missing/x.sav"), set), KspError);
    EXPECT_THROW(writeCsv(dir.path(), set), KspError); // a folder
    // Hidden entries are included, so that a temporary file left beside the target would also be
    // found.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

TEST(DataFiles, ASavIsASystemFileWithItsCases)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("fv.sav");
    // ReadStat is optional when building. Without it this test checks the refusal and returns
    // before the checks on a real file.
    if (!savAvailable()) {
        // A build without ReadStat refuses in Dutch, points to the CSV file, and writes nothing.
        try {
            writeSav(path, makeDataSet(Subtest::FV, {FvComplete, FvStopped}, ThisYear));
            ADD_FAILURE() << "a .sav was written without ReadStat";
        } catch (const KspError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("Maak een CSV-bestand")))
                << e.message().toStdString();
        }
        EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        return;
    }
    writeSav(path, makeDataSet(Subtest::FV, {FvComplete, FvStopped}, ThisYear));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // An SPSS system file starts with this mark. The label searched for next shows that the
    // variable descriptions were written as well.
    EXPECT_TRUE(bytes.startsWith("$FL2"));
    EXPECT_TRUE(bytes.contains("Leeftijd in maanden"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"fv.sav"});
}

TEST(DataFiles, AFailedWriteKeepsTheEarlierFileAndLeavesNoTemporary)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("fv.sav");
    {
        // The inner block closes this file, so its contents are on disk before the writes below
        // try to replace it.
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    // Lets the write step fail as on a full disk, for whichever path is being written, so that
    // both formats are tested against the same earlier file.
    AtomicFile::setFaultHook(
        [](AtomicFile::Step step, const QString &) { return step == AtomicFile::Step::Write ? ENOSPC : 0; });
    const DataSet set = makeDataSet(Subtest::FV, {FvComplete, FvStopped}, ThisYear);
    EXPECT_THROW(writeSav(path, set), KspError);
    EXPECT_THROW(writeCsv(path, set), KspError);
    // There is no fixture here to do this, so the hook is removed by hand before the test ends;
    // otherwise it would make writes in later tests fail. A failing EXPECT_THROW does not leave
    // the test, so this line is still reached.
    AtomicFile::setFaultHook({});

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The old contents survive because the target is only replaced once a write has succeeded.
    EXPECT_EQ(file.readAll(), "earlier");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"fv.sav"});
}
