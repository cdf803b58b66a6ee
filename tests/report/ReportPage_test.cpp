// The report page as drawn into its metafile: the places of the header,
// frames, particulars and footer, and the texts of the score block.
#include "EmfTestTools.h"

#include "report/EmfWriter.h"
#include "report/ReportPage.h"
#include "report/ScoreBlock.h"
#include "shell/KspVersion.h"
#include "support/GuiApp.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace Report;
using namespace emftest;

namespace
{

// One drawn string and its reference point in page units of 0.01 mm. textsOf fills these from the
// metafile, and the tests then look them up with find, so a place is judged from the stored record
// and not from the drawing code.
struct TextAt {
    int x, y;
    QString text;
};

// Collects the strings of the EMR_EXTTEXTOUTW records (type 84) in drawing order. The reference
// point lies 36 bytes into the record and the character count 44 bytes in.
QList<TextAt> textsOf(const QByteArray &emf)
{
    QList<TextAt> out;
    for (const auto &r : records(emf)) {
        if (r.type != 84)
            continue;
        const qsizetype at = r.offset;
        const int n = int(get32(emf, at + 44));
        // The string offset counts from the start of the record, not of the file, so it must be
        // added to the record's own position. The count n is in 16-bit units, which is why the
        // loop steps two bytes per character.
        const qsizetype off = get32(emf, at + 48);
        QString text;
        for (int i = 0; i < n; ++i)
            text += QChar(get16(emf, at + off + 2 * i));
        out.append({geti32(emf, at + 36), geti32(emf, at + 40), text});
    }
    return out;
}

// Returns the first entry whose whole text is equal, or null. The pointer goes into the caller's
// list, so that list must be a named variable that outlives it; a list made within the call would
// leave it dangling. Tests assert the pointer before they read through it.
const TextAt *find(const QList<TextAt> &texts, const QString &text)
{
    for (const TextAt &t : texts)
        if (t.text == text)
            return &t;
    return nullptr;
}

// Reads the EMR_RECTANGLE records (type 43), which store left, top, right and bottom from byte 8.
// Building the QRect from two corner points keeps those numbers as they are: right() and bottom()
// give back the stored values, though width() is then one more than right minus left.
QList<QRect> rectanglesOf(const QByteArray &emf)
{
    QList<QRect> out;
    for (const auto &r : records(emf))
        if (r.type == 43)
            out.append(QRect(QPoint(geti32(emf, r.offset + 8), geti32(emf, r.offset + 12)),
                             QPoint(geti32(emf, r.offset + 16), geti32(emf, r.offset + 20))));
    return out;
}

// The base input that the tests alter. Its dates differ on purpose of checking: born 15-03-2003,
// the child is 8;1 (97 months) on the ageDate of 10-05-2011, but would be 7;11 (95 months) on the
// test date of 05-03-2011. Mixing up the two dates therefore shows in the result. School and group
// stay unset.
ReportInput jan()
{
    ReportInput in;
    in.particulars.code = QStringLiteral("AB12");
    in.particulars.sex = 1;
    in.particulars.birthDay = QStringLiteral("15");
    in.particulars.birthMonth = QStringLiteral("03");
    in.particulars.birthYear = QStringLiteral("2003");
    in.particulars.testDay = QStringLiteral("05");
    in.particulars.testMonth = QStringLiteral("03");
    in.particulars.testYear = QStringLiteral("2011");
    in.state = Participant::stateFromNumber(7);
    in.FVtt = 60;
    in.FVta = 10;
    in.FWtt = 36;
    in.FWta = 10;
    in.fwNextItem = 16;
    in.ageDate = QDate(2011, 5, 10);
    in.today = QDate(2011, 5, 10);
    return in;
}

// Draws a whole A4 page, 21000 by 29700 units, and returns the finished metafile bytes. The same
// plain 2:1 picture serves as both logos, so no file is needed. The outcome is copied out only
// when the caller passes a pointer for it.
QByteArray draw(const ReportInput &in, ReportOutcome *outcome = nullptr)
{
    EmfWriter page(QSize(21000, 29700));
    QImage logo(100, 50, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    const ReportOutcome o = drawReport(page, in, {logo, logo});
    if (outcome)
        *outcome = o;
    return page.finish();
}

class ReportPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The application object has to exist before fonts and text measuring are used. The Dutch
        // default locale goes with the decimal comma in expected texts such as \"12,4\"; it is set
        // for the whole process and is not put back afterwards.
        ensureGuiApp();
        QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
    }
};

} // namespace

// Looks up the header texts by content and compares their corners, then finds the frames and the
// footer picture by position. Outside the viewer the header shows the test date, 05-03-2011,
// although today is 10-05-2011, and the same text comes back in the outcome.
TEST_F(ReportPageTest, headerFramesAndFooterStandWhereTheA4PagePutsThem)
{
    ReportOutcome out;
    const QByteArray emf = draw(jan(), &out);
    const auto texts = textsOf(emf);
    const TextAt *title = find(texts, QStringLiteral("TESTRAPPORT"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->x, 13500);
    EXPECT_EQ(title->y, 1500);
    const TextAt *version = find(texts, QStringLiteral("KSP-afnameprogramma versie " KSP_VERSION));
    ASSERT_TRUE(version);
    EXPECT_EQ(version->x, 8500);
    EXPECT_EQ(version->y, 4300);
    const TextAt *date = find(texts, QStringLiteral("  Datum afdruk : 05-03-2011"));
    ASSERT_TRUE(date);
    EXPECT_EQ(date->x, 1300);
    EXPECT_EQ(date->y, 5900);
    EXPECT_EQ(out.administrationDateText, QStringLiteral("05-03-2011"));

    const QList<QRect> rects = rectanglesOf(emf);
    // Rectangles are picked by left edge and top, then counted, since expectations inside the loop
    // would not run at all if no frame matched. The frames reach from 7000 to 14000 and from 14500
    // to 21500, with one unit of play at the right and bottom.
    int frames = 0;
    for (const QRect &r : rects) {
        if (r.left() == 800 && (r.top() == 7000 || r.top() == 14500)) {
            ++frames;
            EXPECT_NEAR(r.right(), 20200, 1);
            EXPECT_NEAR(r.bottom(), r.top() + 7000, 1);
        }
    }
    EXPECT_EQ(frames, 2);

    // Publisher logo: 40 x 12 mm area from 267 mm; the 2:1 picture keeps its shape.
    bool footer = false;
    // The destination's top edge, 28 bytes into a picture record, tells the footer logo from the
    // product logo, which stands at 1600. The flag makes the test fail when no picture is found
    // there.
    for (const auto &r : records(emf))
        if (r.type == 81 && geti32(emf, r.offset + 28) == 26700) {
            footer = true;
            EXPECT_EQ(geti32(emf, r.offset + 24), 1300);
        }
    EXPECT_TRUE(footer);
    const TextAt *publisher = find(texts, PublisherLines[0]);
    ASSERT_TRUE(publisher);
    EXPECT_EQ(publisher->x, 7300);
    EXPECT_EQ(publisher->y, 26600);
}

TEST_F(ReportPageTest, particularsAreLabelColonValueInFixedColumns)
{
    ReportInput in = jan();
    in.particulars.sex = -1;
    in.particulars.testLeader.clear();
    ReportOutcome out;
    const auto texts = textsOf(draw(in, &out));
    // With 38 units per FixedPixelsPerCm and 9 per FixedCharWidth, labels start at 76 + 175 * 9 =
    // 1651 and colons at 76 + 825 * 9 = 7501. The section headings stand a little further left, at
    // 76 + 125 * 9 = 1201.
    const int labelX = 2 * FixedPixelsPerCm + 175 * FixedCharWidth;
    const int colonX = 2 * FixedPixelsPerCm + 825 * FixedCharWidth;
    EXPECT_EQ(2 * FixedPixelsPerCm, 76);
    const TextAt *code = find(texts, QStringLiteral("Code / Naam"));
    ASSERT_TRUE(code);
    EXPECT_EQ(code->x, labelX);
    // One colon for each label row: code, sex, birth date, age, test date, test leader, school
    // name and group. A new row in the particulars has to raise this count.
    int colons = 0;
    for (const TextAt &t : texts)
        if (t.text == QStringLiteral(":   ")) {
            EXPECT_EQ(t.x, colonX);
            ++colons;
        }
    EXPECT_EQ(colons, 8);
    // Sex, test leader, school and group were left empty; the age is that of the report's date.
    int dashes = 0;
    // Each comparison adds 0 or 1. Looking right of the colons and above 14000, the bottom of the
    // first frame, keeps dashes of the score block out of the count.
    for (const TextAt &t : texts)
        dashes += t.text == QStringLiteral("-") && t.x > colonX && t.y < 14000;
    EXPECT_EQ(dashes, 4);
    EXPECT_TRUE(find(texts, QStringLiteral("8;1")));
    EXPECT_EQ(out.ageMonths, 97);
    const TextAt *heading = find(texts, QStringLiteral("Personalia"));
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->x, 2 * FixedPixelsPerCm + 125 * FixedCharWidth);

    // The longest label ends before the colon.
    EmfWriter probe(QSize(21000, 29700));
    // The probe must use the font of the labels, or the measured width says nothing about the
    // page. The label has 7501 - 1651 = 5850 units before it would touch the colon.
    probe.setFont(QStringLiteral("Calibri"), 12);
    EXPECT_LT(labelX + probe.textWidth(QStringLiteral("Geboortedatum [dd-mm-jjjj]")), colonX);
}

// Calls particularsAge directly, without drawing. One birth date lacks its year, the other has
// month 13; in both cases the age text becomes a dash while the 55 months given in the input come
// through in the outcome, so a date that cannot be read does not wipe out an age already known.
TEST_F(ReportPageTest, anIncompleteOrUnreadableBirthDateShowsDashAndKeepsTheAge)
{
    ReportInput in = jan();
    in.ageMonths = 55;
    in.particulars.birthYear.clear();
    ReportOutcome out;
    particularsAge(in, out);
    EXPECT_EQ(out.ageText, QStringLiteral("-"));
    EXPECT_EQ(out.ageMonths, 55);
    in.particulars.birthYear = QStringLiteral("2003");
    in.particulars.birthMonth = QStringLiteral("13");
    particularsAge(in, out);
    EXPECT_EQ(out.ageText, QStringLiteral("-"));
    EXPECT_EQ(out.ageMonths, 55);
}

// In the viewer the header date comes from today, 09-01-2012, and not from the test date of
// 05-03-2011. The administration date in the outcome stays empty, so a caller can tell that there
// is nothing to take over.
TEST_F(ReportPageTest, viewerDatesTheHeaderTodayAndLeavesEdit1Alone)
{
    ReportInput in = jan();
    in.viewer = true;
    in.today = QDate(2012, 1, 9);
    ReportOutcome out;
    const auto texts = textsOf(draw(in, &out));
    EXPECT_TRUE(find(texts, QStringLiteral("  Datum afdruk : 09-01-2012")));
    EXPECT_TRUE(out.administrationDateText.isEmpty());
}

// One row of the score table: the inputs that replace those of jan(), and the texts they must
// give. The expected texts are filled by position: time, number correct and word for FW, the same
// for FV, then the speed, accuracy and Index scores, and last their bands in that order.
// Reordering the fields of ScoreBlockTexts would silently shift every row.
struct BlockCase {
    const char *name;
    int ageMonths;
    int state;
    int fwNextItem;
    qint64 FVtt, FVta, FWtt, FWta;
    bool viewer;
    const char *lastFV;
    const char *lastFW;
    ScoreBlockTexts expected;
};

TEST_F(ReportPageTest, scoreBlockTexts)
{
    const QString na = NotApplicable;
    const QString nab = Scoring::NotApplicableBand;
    // The rows vary age, state and progress around the same raw results. State 4 leaves FV as
    // dashes, and a subtest shown as dashes takes all three standard scores and bands with it. The
    // viewer rows keep fwNextItem at 1 and tell progress by the last-item texts instead: with
    // \"vb3\" for FV the accuracy score is withheld while its band still reads [10 - 13], and with
    // \"12\" the score appears.
    const BlockCase cases[] = {
        {"too young: nothing applies",
         77,
         7,
         16,
         60,
         10,
         36,
         10,
         false,
         "",
         "",
         {"36", "10", "goed", "60", "10", "goed", na, na, na, nab, nab, nab}},
        {"group 2 complete",
         97,
         7,
         16,
         60,
         10,
         36,
         10,
         false,
         "",
         "",
         {"36", "10", "goed", "60", "10", "goed", "", "12,4", "", "", "[10 - 13]", ""}},
        {"only deletion given",
         97,
         4,
         16,
         1199,
         12 * 999,
         36,
         10,
         false,
         "",
         "",
         {"36", "10", "goed", "-", "-", "", na, na, na, nab, nab, nab}},
        {"deletion stopped in the examples",
         97,
         7,
         3,
         60,
         10,
         1199,
         12 * 999,
         false,
         "",
         "",
         {"-", "-", "", "60", "10", "goed", na, na, na, nab, nab, nab}},
        {"group 5: no accuracy norms",
         130,
         7,
         16,
         60,
         10,
         36,
         10,
         false,
         "",
         "",
         {"36", "10", "goed", "60", "10", "goed", "", na, "", "", nab, ""}},
        {"viewer, incomplete FV: accuracy not shown",
         97,
         7,
         1,
         60,
         10,
         36,
         10,
         true,
         "vb3",
         "15",
         {"36", "10", "goed", "60", "10", "goed", "", na, "", "", "[10 - 13]", ""}},
        {"viewer, complete",
         97,
         7,
         1,
         60,
         10,
         36,
         10,
         true,
         "12",
         "15",
         {"36", "10", "goed", "60", "10", "goed", "", "12,4", "", "", "[10 - 13]", ""}},
    };
    for (const BlockCase &c : cases) {
        // Adds the row's name to each failure inside the loop, which would otherwise give only the
        // line of the shared expectation.
        SCOPED_TRACE(c.name);
        ReportInput in = jan();
        in.state = Participant::stateFromNumber(c.state);
        in.fwNextItem = c.fwNextItem;
        in.FVtt = c.FVtt;
        in.FVta = c.FVta;
        in.FWtt = c.FWtt;
        in.FWta = c.FWta;
        in.viewer = c.viewer;
        in.fvLastItem = QString::fromLatin1(c.lastFV);
        in.fwLastItem = QString::fromLatin1(c.lastFW);
        // The age goes in as an argument, so a row can choose its norm group without a matching
        // birth date. The scores are worked out first and then turned into texts, the two steps
        // being tested together without a page.
        const Scoring::ReportScores s = reportScores(in, c.ageMonths);
        const ScoreBlockTexts t = scoreBlockTexts(in, s);
        const ScoreBlockTexts &e = c.expected;
        EXPECT_EQ(t.fwTime, e.fwTime);
        EXPECT_EQ(t.fwCorrect, e.fwCorrect);
        EXPECT_EQ(t.fwCorrectWord, e.fwCorrectWord);
        EXPECT_EQ(t.fvTime, e.fvTime);
        EXPECT_EQ(t.fvCorrect, e.fvCorrect);
        // The word is compared even when it is expected empty: a subtest shown as dashes must have
        // no \"goed\" beside it. Only the speed and Index fields further down treat an empty
        // expectation as unchecked.
        EXPECT_EQ(t.fvCorrectWord, e.fvCorrectWord);
        // Empty expectations are scores the case does not pin.
        if (!e.speedScore.isEmpty()) {
            EXPECT_EQ(t.speedScore, e.speedScore);
        }
        EXPECT_EQ(t.accuracyScore, e.accuracyScore);
        if (!e.indexScore.isEmpty()) {
            EXPECT_EQ(t.indexScore, e.indexScore);
        }
        if (!e.speedBand.isEmpty()) {
            EXPECT_EQ(t.speedBand, e.speedBand);
        }
        EXPECT_EQ(t.accuracyBand, e.accuracyBand);
        if (!e.indexBand.isEmpty()) {
            EXPECT_EQ(t.indexBand, e.indexBand);
        }
        // The range runs from 10;6 up to and including 14;5. In the table only the row of 130
        // months falls in it, and since that row leaves speed and Index open, this comparison is
        // what ties the two together.
        if (c.ageMonths >= 126 && c.ageMonths < 174) {
            // Groups 5-8: the Index is the speed score, with its band.
            EXPECT_EQ(t.indexScore, t.speedScore);
            EXPECT_EQ(t.indexBand, t.speedBand);
        }
    }
}

// State 4 is set while the FV time of 60 and the 10 correct from jan() stay in place, so the
// dashes must come from the state and not from missing numbers. That leaves one \"goed\", for FW,
// and two dashes on the FV row, for time and number correct.
TEST_F(ReportPageTest, scoreBlockDrawsItsTextsInTheSecondFrame)
{
    ReportInput in = jan();
    in.state = Participant::stateFromNumber(4);
    const auto texts = textsOf(draw(in));
    const TextAt *fw = find(texts, QStringLiteral("FoneemWeglating"));
    const TextAt *fv = find(texts, QStringLiteral("FoneemVerwisseling"));
    ASSERT_TRUE(fw && fv);
    EXPECT_GT(fw->y, 14500);
    EXPECT_GT(fv->y, fw->y);
    EXPECT_TRUE(find(texts, QStringLiteral(" Deeltest")));
    EXPECT_TRUE(find(texts, QStringLiteral("       Snelheid (seconden)")));
    EXPECT_TRUE(find(texts, QStringLiteral("       Accuratesse (maximum = 12)")));
    int goed = 0, dashesOnFvRow = 0;
    for (const TextAt &t : texts) {
        goed += t.text == QStringLiteral("goed");
        // Matching the height of the FV label limits the count to that row, as the empty
        // particulars draw dashes too.
        dashesOnFvRow += t.text == QStringLiteral("-") && t.y == fv->y;
    }
    EXPECT_EQ(goed, 1);
    EXPECT_EQ(dashesOnFvRow, 2);
    const TextAt *index = find(texts, QStringLiteral("Index"));
    const TextAt *ksp = find(texts, QStringLiteral("KSP"));
    ASSERT_TRUE(index && ksp);
    EXPECT_EQ(index->y, ksp->y - 50); // small and slightly raised
    const TextAt *closing = find(texts, QStringLiteral("  van 1 jaar."));
    ASSERT_TRUE(closing);
    EXPECT_LT(closing->y, 26700 - 100); // above the footer
}

namespace
{

// Every text record with its clip rectangle and the background it is drawn on.
struct TextRecord {
    QPoint at;
    QString text;
    bool opaqueRect = false; // ETO_OPAQUE: the rectangle is filled first
    QRect rect;              // left, top, right, bottom as stored
    // The background mode in force when the text was drawn. If it is opaque, the letters get a
    // filled box of their own, apart from the rectangle that opaqueRect fills.
    bool opaqueBackground = false;
    QColor background;
};

// Walks the records in order, because the mode and colour are not part of a text record: they are
// set by earlier records and hold until changed. Each text gets a copy of the values in force at
// that point, so the state must be updated before a later text is read.
QList<TextRecord> textRecordsOf(const QByteArray &emf)
{
    QList<TextRecord> out;
    bool opaque = true; // a fresh canvas draws text on an opaque background
    QColor background = Qt::white;
    for (const auto &r : records(emf)) {
        const qsizetype at = r.offset;
        if (r.type == 18) { // EMR_SETBKMODE
            opaque = get32(emf, at + 8) == 2;
        } else if (r.type == 25) { // EMR_SETBKCOLOR
            // The colour is stored with red in the lowest byte, then green, then blue. 0x00A4A0A0,
            // for example, gives 160, 160, 164, the grey of the middle header cell.
            const quint32 c = get32(emf, at + 8);
            background = QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff);
        } else if (r.type == 84) { // EMR_EXTTEXTOUTW
            TextRecord t;
            t.at = QPoint(geti32(emf, at + 36), geti32(emf, at + 40));
            const int n = int(get32(emf, at + 44));
            const qsizetype off = get32(emf, at + 48);
            for (int i = 0; i < n; ++i)
                t.text += QChar(get16(emf, at + off + 2 * i));
            t.opaqueRect = get32(emf, at + 52) & 0x2;
            t.rect = QRect(QPoint(geti32(emf, at + 56), geti32(emf, at + 60)),
                           QPoint(geti32(emf, at + 64), geti32(emf, at + 68)));
            t.opaqueBackground = opaque;
            t.background = background;
            out.append(t);
        }
    }
    return out;
}

// Straight lines drawn as a move followed by a line, and the points of
// polylines and polygons, in page units.
QList<QLine> linesOf(const QByteArray &emf)
{
    QList<QLine> out;
    QPoint position;
    for (const auto &r : records(emf)) {
        if (r.type == 27)
            position = QPoint(geti32(emf, r.offset + 8), geti32(emf, r.offset + 12));
        else if (r.type == 54) {
            const QPoint to(geti32(emf, r.offset + 8), geti32(emf, r.offset + 12));
            out.append(QLine(position, to));
            // A line record holds only its end point, so the end becomes the start of the next
            // line. Without this, a chain of lines after a single move would all seem to start
            // from the first point.
            position = to;
        }
    }
    return out;
}

// Accepts the 16-bit and the 32-bit form of the same shape, so the tests do not depend on which
// one was written. Both have the point count at byte 24 and the points from byte 28, at 4 or 8
// bytes each. The callers pass 87 and 4 for polylines, 86 and 3 for polygons.
QList<QPolygon> polysOf(const QByteArray &emf, quint32 type16, quint32 type32)
{
    QList<QPolygon> out;
    for (const auto &r : records(emf)) {
        if (r.type != type16 && r.type != type32)
            continue;
        const int n = int(get32(emf, r.offset + 24));
        QPolygon poly;
        for (int i = 0; i < n; ++i) {
            if (r.type == type16) {
                // The cast to a signed type is needed for coordinates below zero, which would
                // otherwise read as values above 32767.
                poly << QPoint(qint16(get16(emf, r.offset + 28 + 4 * i)),
                               qint16(get16(emf, r.offset + 30 + 4 * i)));
            } else {
                poly << QPoint(geti32(emf, r.offset + 28 + 8 * i), geti32(emf, r.offset + 32 + 8 * i));
            }
        }
        out.append(poly);
    }
    return out;
}

// Takes edges rather than a width and height, in the same way as rectanglesOf, so that the boxes
// in the tables can be compared for equality with the stored ones.
QRect ltrb(int l, int t, int r, int b)
{
    return QRect(QPoint(l, t), QPoint(r, b));
}

} // namespace

// The score block of an A4 page in page units (0.01 mm), worked out by hand
// from the block's layout rules: the second frame's top at 145 mm, x = 2 pixelsPerCm =
// 76, charWidth = 9, and the line heights of Calibri 16 bold (688), 12 (517) and 8
// (345). Boxes are stored as left, top, right, bottom.
TEST_F(ReportPageTest, scoreBlockGeometry)
{
    // These are assertions, so the test stops here if Calibri is measured differently. Without
    // that, a replaced font would show up as a long list of wrong places.
    EmfWriter probe(QSize(21000, 29700));
    probe.setFont(QStringLiteral("Calibri"), 16, true);
    ASSERT_EQ(probe.textHeight(), 688) << "the table below assumes these line heights";
    probe.setFont(QStringLiteral("Calibri"), 12);
    ASSERT_EQ(probe.textHeight(), 517);
    probe.setFont(QStringLiteral("Calibri"), 8);
    ASSERT_EQ(probe.textHeight(), 345);

    const QByteArray emf = draw(jan());

    // Score boxes are 1200 by 700 and their bands follow after a gap of 200: the speed score ends
    // at 11201 and its band starts at 11401. The bands are 2200 wide, that of accuracy 2400.
    const struct {
        const char *what;
        QRect box;
    } boxes[] = {
        {"second frame", ltrb(800, 14500, 20200, 21500)},
        {"speed score", ltrb(10001, 18521, 11201, 19221)},
        {"speed band", ltrb(11401, 18521, 13601, 19221)},
        {"accuracy score", ltrb(15901, 18521, 17101, 19221)},
        {"accuracy band", ltrb(17301, 18521, 19701, 19221)},
        {"Index score", ltrb(13251, 20227, 14451, 20927)},
        {"Index band", ltrb(14651, 20227, 16851, 20927)},
    };
    // Each box must occur exactly once, so a box drawn twice fails just as a missing one does.
    const QList<QRect> rects = rectanglesOf(emf);
    for (const auto &b : boxes)
        EXPECT_EQ(rects.count(b.box), 1) << b.what;

    // Texts by their top-left corner; scores and bands by where they stand.
    const QList<TextRecord> texts = textRecordsOf(emf);
    const auto textAt = [&texts](int x, int y) -> const TextRecord * {
        for (const TextRecord &t : texts)
            if (t.at == QPoint(x, y))
                return &t;
        return nullptr;
    };
    // Texts in boxes are set in from the corner: the speed score stands at 10001 + 200 and 18521 +
    // 50, its band at 11401 + 400 and 18521 + 100. The Index score sits 80 below its box's top
    // instead of 50.
    const struct {
        const char *what;
        int x, y;
        const char *text; // nullptr: a score or band, whatever its value
    } anchors[] = {
        {"heading", 1201, 14744, "Scores"},
        {"FW row", 1651, 16432, "FoneemWeglating"},
        {"FW time", 10701, 16432, "36"},
        {"FW correct", 16501, 16432, "10"},
        {"FW goed", 17001, 16432, "goed"},
        {"FV row", 1651, 17349, "FoneemVerwisseling"},
        {"FV time", 10701, 17349, "60"},
        {"FV correct", 16501, 17349, "10"},
        {"FV goed", 17001, 17349, "goed"},
        {"standard-score row", 1651, 18621, "Standaardscore (Wechsler)"},
        {"speed score", 10201, 18571, nullptr},
        {"speed band", 11801, 18621, nullptr},
        {"accuracy score", 16101, 18571, nullptr},
        {"accuracy band", 17701, 18621, nullptr},
        {"Index label", 1651, 20327, "KSP"},
        {"Index score", 13451, 20307, nullptr},
        {"Index band", 15051, 20327, nullptr},
    };
    for (const auto &a : anchors) {
        const TextRecord *t = textAt(a.x, a.y);
        ASSERT_TRUE(t) << a.what;
        if (a.text) {
            EXPECT_EQ(t->text, QString::fromLatin1(a.text)) << a.what;
        }
    }

    // The three header cells, 60 x 5 mm and 1 mm apart: each filled once in
    // its own grey by its text record, the text itself on no box of its own.
    const struct {
        const char *text;
        QPoint at;
        QRect cell;
        QColor fill;
    } cells[] = {
        {" Deeltest", {1501, 15632}, ltrb(1501, 15672, 7501, 16172), QColor(128, 128, 128)},
        {"       Snelheid (seconden)", {8101, 15632}, ltrb(7601, 15672, 13601, 16172), QColor(160, 160, 164)},
        {"       Accuratesse (maximum = 12)",
         {13201, 15632},
         ltrb(13701, 15672, 19701, 16172),
         QColor(192, 192, 192)},
    };
    for (const auto &c : cells) {
        const TextRecord *t = textAt(c.at.x(), c.at.y());
        ASSERT_TRUE(t) << c.text;
        EXPECT_EQ(t->text, QString::fromLatin1(c.text));
        EXPECT_EQ(t->rect, c.cell) << c.text;
        EXPECT_TRUE(t->opaqueRect) << c.text;
        EXPECT_EQ(t->background, c.fill) << c.text;
        EXPECT_FALSE(t->opaqueBackground) << c.text << ": a second box behind the text";
    }

    // The two rules, and the arrow from both score boxes into the Index box.
    const QList<QLine> lines = linesOf(emf);
    EXPECT_EQ(lines.count(QLine(1651, 18207, 19701, 18207)), 1);
    EXPECT_EQ(lines.count(QLine(1651, 19396, 19701, 19396)), 1);
    // Each branch starts 450 in from the left of its score box, drops 250, runs inward and drops
    // another 200. They end at 13651 and 13751, on either side of the arrowhead's tip at 13701,
    // which stops 17 above the Index box. Polygons are equal only with their points in the same
    // order.
    const QList<QPolygon> polylines = polysOf(emf, 87, 4);
    EXPECT_EQ(polylines.count(QPolygon({{10451, 19560}, {10451, 19810}, {13651, 19810}, {13651, 20010}})), 1);
    EXPECT_EQ(polylines.count(QPolygon({{16351, 19560}, {16351, 19810}, {13751, 19810}, {13751, 20010}})), 1);
    const QList<QPolygon> polygons = polysOf(emf, 86, 3);
    EXPECT_EQ(polygons.count(QPolygon({{13701, 20210}, {13451, 19910}, {13951, 19910}})), 1);
}

// Every fixed text of the page, word for word, at its place: the headings and
// labels of the particulars (first frame from 70 mm), the score block's
// labels, and the closing lines that follow the block at 8 mm.
TEST_F(ReportPageTest, fixedTextsOfThePage)
{
    const QList<TextRecord> texts = textRecordsOf(draw(jan()));
    // The heights follow from the line heights. In the first frame the heading is at 7000 + 244,
    // the first label 688 lower at 7932, and further labels 517 apart. After the last one, 9483 +
    // 517 + 144 gives the next heading at 10144. A change in one row's height moves all rows below
    // it.
    const struct {
        const char *text;
        int x, y;
    } fixed[] = {
        {"TESTRAPPORT", 13500, 1500},
        {"KSP-afnameprogramma versie " KSP_VERSION, 8500, 4300},
        {"Personalia", 1201, 7244},
        {"Code / Naam", 1651, 7932},
        {"Geslacht", 1651, 8449},
        {"Geboortedatum [dd-mm-jjjj]", 1651, 8966},
        {"Leeftijd [jaar;maand]", 1651, 9483},
        {"Afnamegegevens", 1201, 10144},
        {"Afnamedatum [dd-mm-jjjj]", 1651, 10832},
        {"Testleider", 1651, 11349},
        {"School/Instelling", 1201, 12010},
        {"Naam", 1651, 12698},
        {"Groep", 1651, 13215},
        {"Scores", 1201, 14744},
        {" Deeltest", 1501, 15632},
        {"       Snelheid (seconden)", 8101, 15632},
        {"       Accuratesse (maximum = 12)", 13201, 15632},
        {"FoneemWeglating", 1651, 16432},
        {"FoneemVerwisseling", 1651, 17349},
        {"Standaardscore (Wechsler)", 1651, 18621},
        {"KSP", 1651, 20327},
        {"  Zie voor de interpretatie van de scores de handleiding van de KSP.", 800, 21878},
        {"  Dit onderzoeksrapport is gegenereerd met een computerprogramma dat deel uitmaakt van de", 800,
         22512},
        {"  Klankspoor. De resultaten die hierin staan dienen voor verdere verwerking door een "
         "geautoriseerde "
         "gebruiker. Het Rapport",
         800, 23029},
        {"  heeft conform de beroepsethische regels van het Nederlands Instituut van Psychologen (NIP) een "
         "geldigheidsduur",
         800, 23546},
        {"  van 1 jaar.", 800, 24063},
    };
    for (const auto &f : fixed) {
        const QString text = QString::fromLatin1(f.text);
        // Whole texts are compared, so \"Naam\" does not match \"Code / Naam\". Every match must
        // be at the listed place, and the count rules out a missing or repeated text.
        int found = 0;
        for (const TextRecord &t : texts) {
            if (t.text == text) {
                ++found;
                EXPECT_EQ(t.at, QPoint(f.x, f.y)) << f.text;
            }
        }
        EXPECT_EQ(found, 1) << f.text;
    }
    // The small raised "Index" and " (Wechsler)" follow "KSP" on its line.
    int index = 0, wechsler = 0;
    for (const TextRecord &t : texts) {
        if (t.text == QStringLiteral("Index")) {
            ++index;
            EXPECT_EQ(t.at.y(), 20277);
        }
        if (t.text == QStringLiteral(" (Wechsler)")) {
            ++wechsler;
            EXPECT_EQ(t.at.y(), 20327);
        }
    }
    EXPECT_EQ(index, 1);
    EXPECT_EQ(wechsler, 1);
}

// The product logo fills its 60 x 38 mm frame at (13, 16) mm: the picture that
// ships with the program has the frame's proportions, so its circle stays round.
TEST_F(ReportPageTest, productLogoKeepsItsProportionsInItsFrame)
{
    const ReportPictures shipped = loadReportPictures(QStringLiteral(KSP_SOURCE_DIR "/assets/Graphics"));
    const QSize logo = shipped.productLogo.size();
    // An image that failed to load has size 0 by 0, which would pass the proportion check below.
    // In that check one pixel of height counts for 60: 600 by 381 is just accepted, 600 by 382
    // gives 120 and fails.
    ASSERT_FALSE(logo.isEmpty());
    // Within a pixel of 60:38.
    EXPECT_LE(std::abs(logo.width() * 38 - logo.height() * 60), 60) << logo.width() << "x" << logo.height();

    // Draws with the shipped pictures directly, because draw() always puts in its own 2:1 logo,
    // which does not have the frame's proportions.
    EmfWriter page(QSize(21000, 29700));
    drawReport(page, jan(), shipped);
    const QByteArray emf = page.finish();
    // Set only when a picture starts at 1300, 1600. The size checks sit inside that condition, so
    // without the flag a missing logo would pass unnoticed.
    bool drawn = false;
    for (const auto &r : records(emf)) {
        // EMR_STRETCHDIBITS: destination x, y at 24, 28; its size at 72, 76.
        if (r.type == 81 && geti32(emf, r.offset + 24) == 1300 && geti32(emf, r.offset + 28) == 1600) {
            drawn = true;
            EXPECT_EQ(geti32(emf, r.offset + 72), 6000);
            EXPECT_EQ(geti32(emf, r.offset + 76), 3800);
        }
    }
    EXPECT_TRUE(drawn);
}
