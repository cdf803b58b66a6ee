// The report page as drawn into its metafile: the places of the header,
// frames, particulars and footer, and the texts of the score block.
#include "EmfTestTools.h"

#include "report/EmfWriter.h"
#include "report/ReportPage.h"
#include "report/ScoreBlock.h"
#include "support/GuiApp.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace Report;
using namespace emftest;

namespace
{

struct TextAt {
    int x, y;
    QString text;
};

QList<TextAt> textsOf(const QByteArray &emf)
{
    QList<TextAt> out;
    for (const auto &r : records(emf)) {
        if (r.type != 84)
            continue;
        const qsizetype at = r.offset;
        const int n = int(get32(emf, at + 44));
        const qsizetype off = get32(emf, at + 48);
        QString text;
        for (int i = 0; i < n; ++i)
            text += QChar(get16(emf, at + off + 2 * i));
        out.append({geti32(emf, at + 36), geti32(emf, at + 40), text});
    }
    return out;
}

const TextAt *find(const QList<TextAt> &texts, const QString &text)
{
    for (const TextAt &t : texts)
        if (t.text == text)
            return &t;
    return nullptr;
}

QList<QRect> rectanglesOf(const QByteArray &emf)
{
    QList<QRect> out;
    for (const auto &r : records(emf))
        if (r.type == 43)
            out.append(QRect(QPoint(geti32(emf, r.offset + 8), geti32(emf, r.offset + 12)),
                             QPoint(geti32(emf, r.offset + 16), geti32(emf, r.offset + 20))));
    return out;
}

ReportInput jan()
{
    ReportInput in;
    in.p.Ecode = QStringLiteral("AB12");
    in.p.sekse = 1;
    in.p.Egebdag = QStringLiteral("15");
    in.p.Egebmnd = QStringLiteral("03");
    in.p.Egebjaar = QStringLiteral("2003");
    in.p.Eafndag = QStringLiteral("05");
    in.p.Eafnmnd = QStringLiteral("03");
    in.p.Eafnjaar = QStringLiteral("2011");
    in.Testfase = 7;
    in.FVtt = 60;
    in.FVta = 10;
    in.FWtt = 36;
    in.FWta = 10;
    in.ItemNrFW = 16;
    in.ageDate = QDate(2011, 5, 10);
    in.today = QDate(2011, 5, 10);
    return in;
}

QByteArray draw(const ReportInput &in, ReportOutcome *outcome = nullptr)
{
    EmfWriter page(QSize(21000, 29700));
    QImage logo(100, 50, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    const ReportOutcome o = DrawReport(page, in, {logo, logo});
    if (outcome)
        *outcome = o;
    return page.finish();
}

class ReportPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureGuiApp();
        QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
    }
};

} // namespace

TEST_F(ReportPageTest, headerFramesAndFooterStandWhereTheA4PagePutsThem)
{
    ReportOutcome out;
    const QByteArray emf = draw(jan(), &out);
    const auto texts = textsOf(emf);
    const TextAt *title = find(texts, QStringLiteral("TESTRAPPORT"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->x, 13500);
    EXPECT_EQ(title->y, 1500);
    const TextAt *version = find(texts, QStringLiteral("KSP-afnameprogramma versie 1.0.2.1"));
    ASSERT_TRUE(version);
    EXPECT_EQ(version->x, 8500);
    EXPECT_EQ(version->y, 4300);
    const TextAt *date = find(texts, QStringLiteral("  Datum afdruk : 05-03-2011"));
    ASSERT_TRUE(date);
    EXPECT_EQ(date->x, 1300);
    EXPECT_EQ(date->y, 5900);
    EXPECT_EQ(out.Edit1, QStringLiteral("05-03-2011"));

    const QList<QRect> rects = rectanglesOf(emf);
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
    in.p.sekse = -1;
    in.p.Etl.clear();
    ReportOutcome out;
    const auto texts = textsOf(draw(in, &out));
    const int labelX = 2 * FixedC + 175 * FixedW;
    const int colonX = 2 * FixedC + 825 * FixedW;
    EXPECT_EQ(2 * FixedC, 76);
    const TextAt *code = find(texts, QStringLiteral("Code / Naam"));
    ASSERT_TRUE(code);
    EXPECT_EQ(code->x, labelX);
    int colons = 0;
    for (const TextAt &t : texts)
        if (t.text == QStringLiteral(":   ")) {
            EXPECT_EQ(t.x, colonX);
            ++colons;
        }
    EXPECT_EQ(colons, 8);
    // Sex, test leader, school and group were left empty; the age is that of the report's date.
    int dashes = 0;
    for (const TextAt &t : texts)
        dashes += t.text == QStringLiteral("-") && t.x > colonX && t.y < 14000;
    EXPECT_EQ(dashes, 4);
    EXPECT_TRUE(find(texts, QStringLiteral("8;1")));
    EXPECT_EQ(out.Leeftijd, 97);
    const TextAt *heading = find(texts, QStringLiteral("Personalia"));
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->x, 2 * FixedC + 125 * FixedW);

    // The longest label ends before the colon.
    EmfWriter w(QSize(21000, 29700));
    w.setFont(QStringLiteral("Calibri"), 12);
    EXPECT_LT(labelX + w.textWidth(QStringLiteral("Geboortedatum [dd-mm-jjjj]")), colonX);
}

TEST_F(ReportPageTest, anIncompleteOrUnreadableBirthDateShowsDashAndKeepsTheAge)
{
    ReportInput in = jan();
    in.Leeftijd = 55;
    in.p.Egebjaar.clear();
    ReportOutcome out;
    particularsAge(in, out);
    EXPECT_EQ(out.ageText, QStringLiteral("-"));
    EXPECT_EQ(out.Leeftijd, 55);
    in.p.Egebjaar = QStringLiteral("2003");
    in.p.Egebmnd = QStringLiteral("13");
    particularsAge(in, out);
    EXPECT_EQ(out.ageText, QStringLiteral("-"));
    EXPECT_EQ(out.Leeftijd, 55);
}

TEST_F(ReportPageTest, viewerDatesTheHeaderTodayAndLeavesEdit1Alone)
{
    ReportInput in = jan();
    in.viewer = true;
    in.today = QDate(2012, 1, 9);
    ReportOutcome out;
    const auto texts = textsOf(draw(in, &out));
    EXPECT_TRUE(find(texts, QStringLiteral("  Datum afdruk : 09-01-2012")));
    EXPECT_TRUE(out.Edit1.isEmpty());
}

struct BlockCase {
    const char *name;
    int Leeftijd;
    int Testfase;
    int ItemNrFW;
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
    const BlockCase cases[] = {
        {"too young: nothing applies", 77, 7, 16, 60, 10, 36, 10, false, "", "",
         {"36", "10", "goed", "60", "10", "goed", na, na, na, nab, nab, nab}},
        {"group 2 complete", 97, 7, 16, 60, 10, 36, 10, false, "", "",
         {"36", "10", "goed", "60", "10", "goed", "", "12,4", "", "", "[10 - 13]", ""}},
        {"only deletion given", 97, 4, 16, 1199, 12 * 999, 36, 10, false, "", "",
         {"36", "10", "goed", "-", "-", "", na, na, na, nab, nab, nab}},
        {"deletion stopped in the examples", 97, 7, 3, 60, 10, 1199, 12 * 999, false, "", "",
         {"-", "-", "", "60", "10", "goed", na, na, na, nab, nab, nab}},
        {"group 5: no accuracy norms", 130, 7, 16, 60, 10, 36, 10, false, "", "",
         {"36", "10", "goed", "60", "10", "goed", "", na, "", "", nab, ""}},
        {"viewer, incomplete FV: accuracy not shown", 97, 7, 1, 60, 10, 36, 10, true, "vb3", "15",
         {"36", "10", "goed", "60", "10", "goed", "", na, "", "", "[10 - 13]", ""}},
        {"viewer, complete", 97, 7, 1, 60, 10, 36, 10, true, "12", "15",
         {"36", "10", "goed", "60", "10", "goed", "", "12,4", "", "", "[10 - 13]", ""}},
    };
    for (const BlockCase &c : cases) {
        SCOPED_TRACE(c.name);
        ReportInput in = jan();
        in.Testfase = c.Testfase;
        in.ItemNrFW = c.ItemNrFW;
        in.FVtt = c.FVtt;
        in.FVta = c.FVta;
        in.FWtt = c.FWtt;
        in.FWta = c.FWta;
        in.viewer = c.viewer;
        in.ELaatsteFV = QString::fromLatin1(c.lastFV);
        in.ElaatsteFW = QString::fromLatin1(c.lastFW);
        const Scoring::ReportScores s = reportScores(in, c.Leeftijd);
        const ScoreBlockTexts t = scoreBlockTexts(in, s);
        const ScoreBlockTexts &e = c.expected;
        EXPECT_EQ(t.fwTime, e.fwTime);
        EXPECT_EQ(t.fwCorrect, e.fwCorrect);
        EXPECT_EQ(t.fwGoed, e.fwGoed);
        EXPECT_EQ(t.fvTime, e.fvTime);
        EXPECT_EQ(t.fvCorrect, e.fvCorrect);
        EXPECT_EQ(t.fvGoed, e.fvGoed);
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
        if (c.Leeftijd >= 126 && c.Leeftijd < 174) {
            // Groups 5-8: the Index is the speed score, with its band.
            EXPECT_EQ(t.indexScore, t.speedScore);
            EXPECT_EQ(t.indexBand, t.speedBand);
        }
    }
}

TEST_F(ReportPageTest, scoreBlockDrawsItsTextsInTheSecondFrame)
{
    ReportInput in = jan();
    in.Testfase = 4;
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
