// The group overview against the children's own reports: for children of
// every age group, each row must say what the child's report page (drawn from
// the same result files) says, and hostile or doubled files are left out with
// a reason.
#include "EmfTestTools.h"

#include "participant/StoredResult.h"
#include "report/EmfWriter.h"
#include "report/GroupOverview.h"
#include "report/OverviewPage.h"
#include "report/ReportPage.h"
#include "scoring/SpeedScore.h"
#include "shell/TextFile.h"
#include "support/GuiApp.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

using namespace Report;
using namespace emftest;

namespace
{

// One administration of both subtests, from which resultLine() builds the lines and baseName() the
// file name. The members with defaults come last, so most entries can leave them out.
struct Child {
    const char *code;
    const char *birth; // dd;mm;yyyy as the three fields, any of them empty
    const char *date;  // dd-mm-yyyy
    // Goes into the last fixed field of the line as it is. The value 7 also makes writeChild()
    // write both files, even for a subtest without a time.
    int state;
    int fvTenths; // every item's time; 0: the subtest was not given
    // The first this many items are marked correct and the rest wrong: with 9, items 1 to 9 get a
    // 1 and items 10 to 12 a 0.
    int fvCorrect;
    int fwTenths;
    int fwCorrect;
    bool emptyItem = false; // item 5 of phoneme deletion has no answer
    int fvItems = 12;       // phoneme exchange stopped after this many items
    const char *school = "De Klimop";
};

// Ages in months at the administration: 77 (below the norms), 78 (group 1)
// and one in each further group, 173 (the last month of group 8) and 174
// (above the norms); besides an incomplete birth date, one subtest only, an
// unanswered item, and a child tested twice.
const Child kChildren[] = {
    {"Young", "10;05;2004", "09-10-2010", 7, 40, 9, 30, 8}, // 6;4 = 76 months
    {"G1a", "01;03;2004", "01-09-2010", 7, 60, 6, 45, 7},   // 6;6 = 78
    {"G1b", "01;03;2003", "15-01-2010", 4, 0, 0, 28, 11},   // 6;10, FW only
    {"G2", "15;03;2003", "10-05-2011", 7, 50, 10, 30, 11},  // 8;1 = 97
    {"G3", "20;07;2001", "03-06-2010", 7, 35, 12, 25, 12},  // 8;10
    {"G4", "02;02;2000", "01-12-2009", 7, 70, 5, 55, 4},    // 9;9
    {"G5", "31;01;2000", "28-02-2011", 7, 30, 11, 20, 12},  // 11;0
    {"G6", "05;11;1998", "14-03-2011", 3, 26, 12, 0, 0},    // 12;4, FV only
    {"G7", "12;12;1997", "01-04-2011", 7, 22, 12, 18, 12},  // 13;3
    {"G8", "01;01;1996", "01-06-2010", 7, 20, 11, 15, 12},  // 14;5 = 173
    {"Old", "01;01;1996", "01-07-2010", 7, 20, 11, 15, 12}, // 14;6 = 174
    {"NoBirth", ";;2003", "10-05-2011", 7, 50, 10, 30, 11}, // incomplete birth date
    {"Gap", "15;03;2003", "10-05-2011", 7, 50, 10, 30, 11, true},
    {"Twice", "15;03;2003", "05-09-2011", 7, 55, 9, 34, 10},  // start of the year
    {"Twice", "15;03;2003", "18-06-2012", 7, 41, 11, 26, 12}, // end of the year
};

// Builds the semicolon-separated line of one subtest: 14 fixed fields, then a time and a 0 or 1
// for each item. A subtest with time 0 gets no pairs and an empty item count. Phoneme deletion
// starts with three extra pairs, which is why its count is 15 and not 12.
QString resultLine(const Child &c, Participant::Subtest subtest)
{
    const bool fv = subtest == Participant::Subtest::FV;
    // The birth date is read with value(), which gives an empty text for a part that is absent, so
    // incomplete dates can be written. The administration date is indexed directly and must have
    // all three parts.
    const QStringList birth = QString::fromLatin1(c.birth).split(u';');
    const QStringList date = QString::fromLatin1(c.date).split(u'-');
    const int tenths = fv ? c.fvTenths : c.fwTenths;
    const int correct = fv ? c.fvCorrect : c.fwCorrect;
    QStringList pairs;
    const int items = fv ? c.fvItems : 12;
    if (tenths > 0) {
        if (!fv)
            pairs << QStringLiteral("30") << QStringLiteral("1") << QStringLiteral("31")
                  << QStringLiteral("1") << QStringLiteral("32") << QStringLiteral("1");
        for (int item = 1; item <= items; ++item) {
            // Both fields stay blank but keep their separators, so the later items do not shift,
            // and the count field still says 15.
            if (!fv && c.emptyItem && item == 5)
                pairs << QString() << QString();
            else
                pairs << QString::number(tenths + item % 3) << QString::number(item <= correct ? 1 : 0);
        }
    }
    QStringList fields{QString::fromLatin1(c.code),
                       Participant::subtestCode(subtest),
                       QStringLiteral("meisje"),
                       birth.value(0),
                       birth.value(1),
                       birth.value(2),
                       date[0],
                       date[1],
                       date[2],
                       QString::fromLatin1(c.school),
                       QStringLiteral("4"),
                       QStringLiteral("J. Smit"),
                       tenths > 0 ? QString::number(fv ? items : 15) : QString(),
                       QString::number(c.state)};
    fields << pairs;
    return fields.join(u';');
}

void writeFile(const QString &path, const QString &line)
{
    TextFile::writeLines(path, {line});
}

QString baseName(const Child &c)
{
    // For example G2_10-05-2011, to which the callers add _FV.vda or _FW.wda. Two children with
    // the same code and date would get the same name and overwrite each other in one folder.
    return QString::fromLatin1(c.code) + u'_' + QString::fromLatin1(c.date);
}

void writeChild(const QString &folder, const Child &c)
{
    // A subtest that was not given leaves no file at all unless the state is 7, so G1b has just a
    // .wda file and G6 just a .vda file.
    if (c.fvTenths > 0 || c.state == 7)
        writeFile(folder + u'/' + baseName(c) + QStringLiteral("_FV.vda"),
                  resultLine(c, Participant::Subtest::FV));
    if (c.fwTenths > 0 || c.state == 7)
        writeFile(folder + u'/' + baseName(c) + QStringLiteral("_FW.wda"),
                  resultLine(c, Participant::Subtest::FW));
}

// A piece of text with the reference point it was drawn at, in 0.01 mm on the page.
struct TextAt {
    int x, y;
    QString text;
};

// Reads back what a finished page says: the string and position of each text record, in the order
// they were drawn. Comparing texts this way leaves fonts, lines and pictures out of the tests.
QList<TextAt> pageTexts(const QByteArray &emf)
{
    QList<TextAt> out;
    for (const auto &r : records(emf)) {
        if (r.type != 84) // EMR_EXTTEXTOUTW
            continue;
        const int n = int(get32(emf, r.offset + 44));
        // The string's offset counts from the start of its own record, so r.offset is added when
        // reading.
        const qsizetype off = get32(emf, r.offset + 48);
        QString text;
        for (int i = 0; i < n; ++i)
            text += QChar(get16(emf, r.offset + off + 2 * i));
        out.append({geti32(emf, r.offset + 36), geti32(emf, r.offset + 40), text});
    }
    return out;
}

// The texts right of anchor on its line (within a millimetre up or down), left to right.
QStringList rightOf(const QList<TextAt> &texts, const QString &anchor)
{
    // The anchor must match a whole text, and the first match in drawing order is taken.
    const auto found =
        std::find_if(texts.begin(), texts.end(), [&](const TextAt &t) { return t.text == anchor; });
    // An absent label gives an empty list. Callers must allow for that with value() or a size
    // check before they index.
    if (found == texts.end())
        return {};
    QList<TextAt> line;
    // The height need not be equal, because texts on one line may differ in font size; 100 units
    // are one millimetre. The fixed captions are dropped so that only the values remain.
    for (const TextAt &t : texts)
        if (std::abs(t.y - found->y) <= 100 && t.x > found->x && t.text != QStringLiteral(":   ") &&
            t.text != QStringLiteral("Index") && t.text != QStringLiteral(" (Wechsler)"))
            line.append(t);
    // The drawing order need not follow the order on the line, and the callers index the result by
    // position.
    std::sort(line.begin(), line.end(), [](const TextAt &a, const TextAt &b) { return a.x < b.x; });
    QStringList out;
    for (const TextAt &t : line)
        out << t.text;
    return out;
}

// What the child's report page says, drawn from the child's result files as
// the report command reads them, on the day of the administration.
struct PageSays {
    // Age as printed on the page; empty when the label is not found.
    QString age;
    // The values printed on four lines of the page, from left to right, without their labels.
    QStringList fwRow, fvRow, standardRow, indexRow;
    // These come from the drawing's outcome and the administration itself, not from printed text,
    // as computeSpeedScores() needs the numbers.
    int ageMonths = 0;
    qint64 FVtt = 0, FWtt = 0;
    bool birthComplete = false;
};

// Draws the report for one child from the files that writeChild() left in the folder and reads the
// values back. The overview is thus compared with a second path through the program and not with
// expected numbers typed in here.
PageSays childsPage(const QString &folder, const Child &c)
{
    const QString fv = folder + u'/' + baseName(c) + QStringLiteral("_FV.vda");
    const QString fw = folder + u'/' + baseName(c) + QStringLiteral("_FW.wda");
    // Used both to read the administration and as the day of the report, so the age printed is the
    // age when tested and does not depend on today's date.
    const QDate date = QDate::fromString(QString::fromLatin1(c.date), QStringLiteral("dd-MM-yyyy"));
    const Participant::Administration admin =
        Participant::administrationFromLines(Participant::lastResultLine(fv, Participant::Subtest::FV),
                                             Participant::lastResultLine(fw, Participant::Subtest::FW), date);
    EmfWriter page(QSize(21000, 29700));
    // The content of the logo does not matter; it only fills the two places the page has for one.
    QImage logo(60, 38, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    const ReportOutcome outcome = drawReport(page, reportInputFrom(admin, date), {logo, logo});
    // finish() returns the stream, so it has to come after drawReport().
    const QList<TextAt> texts = pageTexts(page.finish());
    PageSays says;
    says.age = rightOf(texts, QStringLiteral("Leeftijd [jaar;maand]")).value(0);
    says.fwRow = rightOf(texts, QStringLiteral("FoneemWeglating"));
    says.fvRow = rightOf(texts, QStringLiteral("FoneemVerwisseling"));
    says.standardRow = rightOf(texts, QStringLiteral("Standaardscore (Wechsler)"));
    says.indexRow = rightOf(texts, QStringLiteral("KSP"));
    says.ageMonths = outcome.ageMonths;
    says.FVtt = admin.FVtt();
    says.FWtt = admin.FWtt();
    says.birthComplete = admin.birthDateComplete();
    return says;
}

class GroupOverviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureGuiApp();
        // Scores and their changes are written with a decimal comma, so the default locale is
        // fixed here and not taken from the machine that runs the tests.
        QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
        // Writing files into an invalid folder would make the tests fail later for unclear
        // reasons.
        ASSERT_TRUE(dir.isValid());
    }
    // Each test gets its own fixture object and so an empty folder, removed when the fixture is
    // destroyed.
    QTemporaryDir dir;
};

// The date is needed next to the code, since "Twice" has two rows. The pointer leads into
// overview.rows and holds as long as that list is not changed; nullptr means there is no such row.
const OverviewRow *rowOf(const GroupOverview &overview, const Child &c)
{
    const QDate date = QDate::fromString(QString::fromLatin1(c.date), QStringLiteral("dd-MM-yyyy"));
    for (const OverviewRow &row : overview.rows)
        if (row.code == QLatin1String(c.code) && row.date == date)
            return &row;
    return nullptr;
}

} // namespace

TEST_F(GroupOverviewTest, everyRowSaysWhatTheChildsOwnReportSays)
{
    for (const Child &c : kChildren)
        writeChild(dir.path(), c);
    const GroupOverview overview = collectGroupOverview({dir.path()});
    EXPECT_TRUE(overview.skipped.isEmpty()) << overview.skipped.join(u'\n').toStdString();
    // One row per administration, not per file: the two files of a child's subtests have to meet
    // in one row.
    ASSERT_EQ(overview.rows.size(), qsizetype(std::size(kChildren)));

    QSet<int> groups;
    for (const Child &c : kChildren) {
        SCOPED_TRACE(std::string(c.code) + " " + c.date);
        const OverviewRow *row = rowOf(overview, c);
        // The row is dereferenced below, so a missing one must end the test.
        ASSERT_TRUE(row);
        const PageSays page = childsPage(dir.path(), c);
        groups.insert(row->scores.normGroup);
        EXPECT_EQ(row->ageText, page.age);
        // A row of the page is time, number correct and "goed", or two dashes.
        ASSERT_GE(page.fwRow.size(), 2);
        ASSERT_GE(page.fvRow.size(), 2);
        if (c.emptyItem) {
            // The report keeps its totals, which count the missing item as
            // 999; the overview says the subtest is not finished instead.
            EXPECT_EQ(page.fwRow[0], QString::number(page.FWtt));
            // A missing item counts as 999 tenths, which is 99.9 seconds, so a total with one such
            // item cannot be below 99.
            EXPECT_GE(page.FWtt, 99);
            // Eleven of twelve: item 5 is blank, and the three extra pairs at the start of the
            // line are not counted as items.
            EXPECT_EQ(row->fwIncomplete, QStringLiteral("onvolledig, 11 van 12"));
            EXPECT_EQ(row->fwTime, QString());
            EXPECT_EQ(row->fwCorrect, QString());
            EXPECT_EQ(row->fwSpeed, QStringLiteral("n.v.t."));
        } else {
            EXPECT_TRUE(row->fwIncomplete.isEmpty());
            EXPECT_EQ(row->fwTime, page.fwRow[0]);
            EXPECT_EQ(row->fwCorrect, page.fwRow[1]);
        }
        EXPECT_TRUE(row->fvIncomplete.isEmpty());
        EXPECT_EQ(row->fvTime, page.fvRow[0]);
        EXPECT_EQ(row->fvCorrect, page.fvRow[1]);
        // Comparing whole lists also fails when the page prints a text too many or too few on that
        // line, not just when a value differs.
        EXPECT_EQ((QStringList{row->speedScore, row->speedBand, row->accuracyScore, row->accuracyBand}),
                  page.standardRow);
        EXPECT_EQ((QStringList{row->indexScore, row->indexBand}), page.indexRow);
        // Each subtest's own speed score is the scoring of the page's totals and age.
        const Scoring::SpeedScores speed =
            Scoring::computeSpeedScores(page.FVtt, page.FWtt, page.ageMonths, page.birthComplete);
        // For the unanswered item the overview gives no speed score on purpose, while the page's
        // totals would still produce one.
        if (!c.emptyItem) {
            EXPECT_EQ(row->fwSpeed,
                      speed.FWss != 0 ? Participant::scoreText(speed.FWss) : QStringLiteral("n.v.t."));
        }
        // A score of 0 stands for no score, for instance when the subtest was not given, and is
        // shown as "n.v.t." and not as a number.
        EXPECT_EQ(row->fvSpeed,
                  speed.FVss != 0 ? Participant::scoreText(speed.FVss) : QStringLiteral("n.v.t."));
    }
    // The table reaches every age group and both sides outside the norms.
    EXPECT_EQ(groups, (QSet<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(GroupOverviewTest, rowsGoByNameThenDateAndARetestShowsTheChangeOfEachSpeedScore)
{
    for (const Child &c : kChildren)
        writeChild(dir.path(), c);
    const GroupOverview overview = collectGroupOverview({dir.path()});
    // Comparing neighbours is enough to prove the whole list sorted. Upper and lower case count as
    // equal in names, and the date decides between equal names.
    for (qsizetype i = 1; i < overview.rows.size(); ++i) {
        const OverviewRow &a = overview.rows[i - 1], &b = overview.rows[i];
        const int byName = a.code.compare(b.code, Qt::CaseInsensitive);
        EXPECT_TRUE(byName < 0 || (byName == 0 && a.date <= b.date)) << a.code.toStdString();
    }
    // Entries 13 and 14 of the table are the two administrations of "Twice", so inserting a child
    // before them means changing these indexes.
    const OverviewRow *first = rowOf(overview, kChildren[13]);
    const OverviewRow *second = rowOf(overview, kChildren[14]);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->fwChange.isEmpty());
    EXPECT_TRUE(first->fvChange.isEmpty());
    // The expected text is built from the scores in the two rows, earlier one first, so an
    // improvement gets a plus sign.
    EXPECT_EQ(second->fwChange, speedChangeText(first->scores.SpeedSSFW, second->scores.SpeedSSFW));
    EXPECT_EQ(second->fvChange, speedChangeText(first->scores.SpeedSSFV, second->scores.SpeedSSFV));
    // Without this, two empty texts would satisfy the comparisons above.
    EXPECT_FALSE(second->fwChange.isEmpty());
    // Only the retested child has changes.
    for (const OverviewRow &row : overview.rows) {
        // Compares addresses, which works because row is a reference into the same list that
        // rowOf() pointed into.
        if (&row != second) {
            EXPECT_TRUE(row.fwChange.isEmpty() && row.fvChange.isEmpty()) << row.code.toStdString();
        }
    }
    // The earliest date belongs to G4 and the latest to the second test of "Twice", neither of
    // which is the first or last row.
    EXPECT_EQ(overviewDatesText(overview), QStringLiteral("01-12-2009 t/m 18-06-2012"));
    // All children share one school, and its name is given once.
    EXPECT_EQ(overviewSchoolsText(overview), QStringLiteral("De Klimop"));
}

TEST(SpeedChangeText, signedWithOneDecimalOfTheRoundedScores)
{
    // This test does not use the fixture, so it has to set the locale itself to get the decimal
    // comma.
    QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
    EXPECT_EQ(speedChangeText(9.4L, 10.9L), QStringLiteral("+1,5"));
    EXPECT_EQ(speedChangeText(12.0L, 11.7L), QStringLiteral("-0,3"));
    // Both scores round to 8,0, so the change is a bare 0 without sign or decimal, although the
    // scores differ by 0,08.
    EXPECT_EQ(speedChangeText(8.04L, 7.96L), QStringLiteral("0"));
    // The scores as shown (8,1 and 8,0), not their unrounded difference.
    EXPECT_EQ(speedChangeText(8.05L, 8.04L), QStringLiteral("-0,1"));
}

TEST_F(GroupOverviewTest, whatCannotBeReadIsLeftOutWithItsReason)
{
    const QString d = dir.path();
    // G2 has valid files for both subtests; everything added below must leave exactly this one
    // child in the overview.
    writeChild(d, kChildren[3]);
    // The same files named again, and the folder: each read once.
    const QString fv = d + QStringLiteral("/G2_10-05-2011_FV.vda");
    // A copy under another name: the same child and date twice.
    QFile::copy(fv, d + QStringLiteral("/kopie_FV.vda"));
    // A corrected copy wins over the uncorrected file.
    Child corrected = kChildren[3];
    // 12 correct against 10 in the original file, so the row shows which of the two files was
    // used.
    corrected.fvCorrect = 12;
    writeFile(d + QStringLiteral("/G2_10-05-2011_gecorrigeerd_FV.vda"),
              resultLine(corrected, Participant::Subtest::FV));
    // Hostile: the wrong subtest, no line, a bad date, a non-number time, too large.
    writeFile(d + QStringLiteral("/wrong_FV.vda"), resultLine(kChildren[4], Participant::Subtest::FW));
    // The file holds a single empty line, so it exists and can be opened but has no result in it.
    writeFile(d + QStringLiteral("/empty_FW.wda"), QString());
    Child badDate = kChildren[5];
    // 31 February has the right form but does not exist. It is the date inside the line that is
    // tested; the file name has none.
    badDate.date = "31-02-2011";
    writeFile(d + QStringLiteral("/baddate_FW.wda"), resultLine(badDate, Participant::Subtest::FW));
    // G7 has 18 tenths per item, so item 1 is written as 19;1, and so are items 4, 7 and 10.
    // replace() changes all four times to x.
    writeFile(d + QStringLiteral("/nonumber_FW.wda"),
              resultLine(kChildren[8], Participant::Subtest::FW)
                  .replace(QStringLiteral(";19;1;"), QStringLiteral(";x;1;")));
    writeFile(d + QStringLiteral("/notes.txt"), QStringLiteral("G2;FV"));
    {
        // The block ends the life of the QFile, which closes it and flushes the 2 MiB to disk
        // before the overview is collected.
        QFile huge(d + QStringLiteral("/huge_FW.wda"));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        huge.write(QByteArray(2 * 1024 * 1024, 'A'));
    }
    // The G2 file and notes.txt are reached twice, through the folder and by name, and missing.vda
    // by name alone.
    const GroupOverview overview =
        collectGroupOverview({d, fv, d + QStringLiteral("/missing.vda"), d + QStringLiteral("/notes.txt")});

    // The row is indexed next, so a wrong count must end the test.
    ASSERT_EQ(overview.rows.size(), 1);
    EXPECT_TRUE(overview.rows[0].corrected);
    EXPECT_EQ(overview.rows[0].fvCorrect, QStringLiteral("12"));
    const QString said = overview.skipped.join(u'\n');
    for (const char *expected :
         {"kopie_FV.vda", "G2_10-05-2011_FV.vda: vervangen door het gecorrigeerde bestand", "wrong_FV.vda",
          "Foneemverwisselingtest", "empty_FW.wda",
          "baddate_FW.wda: de resultaatregel heeft geen geldige afnamedatum", "nonumber_FW.wda",
          "huge_FW.wda", "missing.vda: bestaat niet", "notes.txt: geen resultaatbestand"})
        EXPECT_TRUE(said.contains(QString::fromLatin1(expected))) << expected << "\nin:\n"
                                                                  << said.toStdString();
    // Nine files with a reason: the copy, the replaced original, the wrong subtest, the empty one,
    // the bad date, the non-number, the large one, the missing one and the text file. A file
    // reported twice because it was named twice would make it more.
    EXPECT_EQ(overview.skipped.size(), 9) << said.toStdString();
}

TEST_F(GroupOverviewTest, pagesHoldAtMost35RowsUnderARepeatedHeaderAndAreNumbered)
{
    GroupOverview overview;
    // 71 rows are two full pages of 35 and one row left over, so both the page limit and a nearly
    // empty last page are tested. The rows are filled in directly, without any result files.
    for (int i = 0; i < 71; ++i) {
        OverviewRow row;
        // Gives Z000 to Z070, always four characters, which is how the rows are recognised on the
        // page below.
        row.code = QStringLiteral("Z%1").arg(i, 3, 10, QChar(u'0'));
        row.date = QDate(2011, 5, 10);
        overview.rows.append(row);
    }
    QImage logo(60, 38, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    const PageDocument document = drawGroupOverview(overview, QDate(2011, 6, 1), {logo, logo});
    ASSERT_EQ(document.pages.size(), 3);
    // The A4 page lies on its side, wider than it is high.
    EXPECT_EQ(document.paperSize(), QSize(29700, 21000));
    for (int p = 0; p < 3; ++p) {
        const QList<TextAt> texts = pageTexts(document.pages[p]);
        int rows = 0, headers = 0, numbers = 0;
        for (const TextAt &t : texts) {
            // Adds 1 for a match and 0 otherwise, as a bool converts to a number.
            rows += t.text.startsWith(u'Z') && t.text.size() == 4;
            headers += t.text == QStringLiteral("Code / Naam") || t.text == QStringLiteral("GROEPSOVERZICHT");
            // Counts just the number that belongs to this page, so pages numbered wrongly or in
            // the wrong order give 0.
            numbers += t.text == QStringLiteral("pagina %1 van 3").arg(p + 1);
        }
        EXPECT_EQ(rows, p < 2 ? 35 : 1) << "page " << p + 1;
        // The title and the column heading, each once per page.
        EXPECT_EQ(headers, 2) << "page " << p + 1;
        EXPECT_EQ(numbers, 1) << "page " << p + 1;
    }
}

TEST_F(GroupOverviewTest, aChildIsItsCodeWithItsBirthDateAndOnlyTheSameChildShowsAChange)
{
    // Two administrations with the same code, and whether the overview should take them for one
    // child. The birth date decides that; the school and the way the date is written do not.
    struct Case {
        const char *name;
        Child earlier, later;
        bool oneChild;
    };
    // Speed scores that differ between the two administrations, so a change
    // between them would show.
    const Case cases[] = {
        {"same code, born a year apart",
         {"Sam", "15;03;2003", "05-09-2011", 7, 55, 9, 34, 10},
         {"Sam", "15;03;2002", "18-06-2012", 7, 41, 11, 26, 12},
         false},
        {"same code, born a year apart, tested on one day",
         {"Sam", "15;03;2003", "05-09-2011", 7, 55, 9, 34, 10},
         {"Sam", "15;03;2002", "05-09-2011", 7, 41, 11, 26, 12},
         false},
        {"same code and birth date at two schools",
         {"Sam", "15;03;2003", "05-09-2011", 7, 55, 9, 34, 10},
         {"Sam", "15;03;2003", "18-06-2012", 7, 41, 11, 26, 12, false, 12, "De Linde"},
         true},
        {"the birth date written without and with leading zeros",
         {"Sam", "5;3;2003", "05-09-2011", 7, 55, 9, 34, 10},
         {"Sam", "05;03;2003", "18-06-2012", 7, 41, 11, 26, 12},
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // New folders for each case, so no files of the previous one are read along.
        QTemporaryDir first, second;
        // Two folders, as files of one name cannot lie side by side.
        writeChild(first.path(), c.earlier);
        writeChild(second.path(), c.later);
        // Both folders go into one call, since children are matched across all the paths given and
        // not per folder.
        const GroupOverview overview = collectGroupOverview({first.path(), second.path()});
        EXPECT_TRUE(overview.skipped.isEmpty()) << overview.skipped.join(u'\n').toStdString();
        ASSERT_EQ(overview.rows.size(), 2);
        const OverviewRow &a = overview.rows[0], &b = overview.rows[1];
        EXPECT_EQ(a.code, QStringLiteral("Sam"));
        EXPECT_EQ(b.code, QStringLiteral("Sam"));
        // Tests the identity itself; the checks after it test what the overview does with it.
        EXPECT_EQ(a.child == b.child, c.oneChild);
        // The first row has nothing before it to compare with, whether or not the second is the
        // same child.
        EXPECT_TRUE(a.fwChange.isEmpty() && a.fvChange.isEmpty());
        if (c.oneChild) {
            // For one child the rows go by date, so the first row is the test of 5 September 2011
            // and the change is shown in the second.
            EXPECT_EQ(a.date, QDate(2011, 9, 5));
            EXPECT_EQ(b.fwChange, speedChangeText(a.scores.SpeedSSFW, b.scores.SpeedSSFW));
            EXPECT_EQ(b.fvChange, speedChangeText(a.scores.SpeedSSFV, b.scores.SpeedSSFV));
            // Makes sure that the two scores really differ, so that the change tested here is a
            // visible one.
            EXPECT_NE(b.fvChange, QStringLiteral("0"));
        } else {
            EXPECT_TRUE(b.fwChange.isEmpty() && b.fvChange.isEmpty())
                << b.fwChange.toStdString() << " " << b.fvChange.toStdString();
            // The older child first, whatever the dates of administration.
            EXPECT_EQ(a.child.birthDate, QStringLiteral("15-03-2002"));
            EXPECT_EQ(b.child.birthDate, QStringLiteral("15-03-2003"));
        }
    }
}

TEST_F(GroupOverviewTest, anUnfinishedSubtestIsSaidSoAndNeitherScoredNorCompared)
{
    // A complete earlier administration of the same child, so that there is a score with which the
    // unfinished subtest could have been compared.
    const Child finished{"Stop", "15;03;2003", "05-09-2011", 7, 55, 9, 34, 10};
    // Phoneme exchange first, stopped after item 7; phoneme deletion not begun.
    Child stopped{"Stop", "15;03;2003", "18-06-2012", 1, 41, 6, 0, 0};
    // Seven pairs are written and the count field says 7, as for a test broken off there; the
    // first six items are correct.
    stopped.fvItems = 7;
    writeChild(dir.path(), finished);
    writeFile(dir.path() + u'/' + baseName(stopped) + QStringLiteral("_FV.vda"),
              resultLine(stopped, Participant::Subtest::FV));
    const GroupOverview overview = collectGroupOverview({dir.path()});
    EXPECT_TRUE(overview.skipped.isEmpty()) << overview.skipped.join(u'\n').toStdString();
    ASSERT_EQ(overview.rows.size(), 2);
    const OverviewRow &row = overview.rows[1];
    // The checks below are about the stopped administration, so its place as second row is
    // confirmed first.
    ASSERT_EQ(row.date, QDate(2012, 6, 18));

    // The child's own report adds 999 tenths for each of the five missing items.
    const Participant::Administration admin = Participant::administrationFromLines(
        Participant::lastResultLine(dir.path() + QStringLiteral("/Stop_18-06-2012_FV.vda"),
                                    Participant::Subtest::FV),
        QString(), row.date);
    // Twelve items less the seven done leaves five, each counted as 999 tenths or 99.9 seconds, so
    // the total is at least 5 * 99 = 495.
    EXPECT_GE(admin.FVtt(), 5 * 99);
    EXPECT_EQ(row.fvIncomplete, QStringLiteral("onvolledig, 7 van 12"));
    EXPECT_EQ(row.fvTime, QString());
    EXPECT_EQ(row.fvCorrect, QString());
    EXPECT_EQ(row.fvSpeed, QStringLiteral("n.v.t."));
    // Empty although the earlier administration has a score: a change against a subtest that was
    // broken off would say nothing.
    EXPECT_EQ(row.fvChange, QString());
    // The subtest not begun stays a dash, not "onvolledig, 0 van 12".
    EXPECT_EQ(row.fwTime, QStringLiteral("-"));
    EXPECT_EQ(row.fwIncomplete, QString());

    QImage logo(60, 38, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    const PageDocument document = drawGroupOverview(overview, QDate(2012, 7, 1), {logo, logo});
    // One page is enough for two rows, and the texts are read from that page alone.
    ASSERT_EQ(document.pages.size(), 1);
    QStringList texts;
    for (const TextAt &t : pageTexts(document.pages[0]))
        texts << t.text;
    // The remark has to reach the printed page too, and once, as only one of the two rows is
    // unfinished.
    EXPECT_EQ(texts.count(QStringLiteral("onvolledig, 7 van 12")), 1);
    // The total with the added time for missing items must not be printed anywhere on the page,
    // where it would look like a real result. The next check asks the same for FVta().
    EXPECT_FALSE(texts.contains(QString::number(admin.FVtt()))) << texts.join(u'|').toStdString();
    EXPECT_FALSE(texts.contains(QString::number(admin.FVta())));
}
