#include "report/ScoreBlock.h"

#include "participant/ResultLine.h"
#include "participant/Subtest.h"
#include "report/EmfWriter.h"

namespace Report
{

namespace
{
const QString kFace = QStringLiteral("Calibri");
const QColor kGrey(128, 128, 128);
const QColor kMediumGrey(160, 160, 164);
const QColor kSilver(192, 192, 192);

constexpr int mm(qreal v) { return int(v * 100); }

QString shown(long double score) { return Participant::scoreText(score); }

// A last-item text counts only when it is a number; the examples vb1-vb3 and
// an empty field mean the subtest was not completed.
bool lastItemIs(const QString &text, int item)
{
    int value = 0;
    return Participant::isInteger(text.trimmed(), &value) && value == item;
}

void headerCell(EmfWriter &page, const QRect &cell, const QColor &fill, const QColor &textColor, int textLeft,
                const QString &text)
{
    page.setFont(kFace, 13, true);
    page.setTextColor(textColor);
    page.setBackgroundColor(fill);
    page.textRect(cell, QPoint(textLeft, cell.top() - mm(0.4)), text, true);
}

void rowValues(EmfWriter &page, const QRect &S, const QRect &A, int y, const QString &time,
               const QString &correct, const QString &correctWord)
{
    page.textOut(QPoint(S.left() + mm(31), y), time);
    page.textOut(QPoint(A.left() + mm(28), y), correct);
    if (!correctWord.isEmpty())
        page.textOut(QPoint(A.left() + mm(33), y), correctWord);
}

void rule(TextCursor &t, const QRect &A)
{
    t.page.line(QPoint(t.X, t.Y + t.LH / 2), QPoint(A.left() + A.width(), t.Y + t.LH / 2));
    t.NewLine();
    t.Y += int(0.3 * t.LH);
}

void box(EmfWriter &page, const QRect &r) { page.rectangle(r); }

void scoreInBox(EmfWriter &page, const QRect &box, int y, const QString &text)
{
    page.setFont(kFace, 13, true);
    page.setTextColor(Qt::black);
    const int dx = text == NotApplicable ? mm(1.5) : mm(2);
    page.textOut(QPoint(box.left() + dx, y), text);
}

void bandInBox(EmfWriter &page, const QRect &box, int y, const QString &text)
{
    page.setFont(kFace, 12);
    page.setTextColor(Qt::black);
    page.textOut(QPoint(box.left() + mm(4), y), text);
}

} // namespace

ScoreBlockTexts scoreBlockTexts(const ReportInput &in, const Scoring::ReportScores &s)
{
    ScoreBlockTexts t;
    const QString dash = QStringLiteral("-");
    const QString correctWord = QStringLiteral("goed");

    // The FW row stays empty while the test phase has not gone past its examples.
    if (in.viewer || in.fwNextItem > 3) {
        t.fwTime = QString::number(in.FWtt);
        t.fwCorrect = QString::number(in.FWta);
        t.fwCorrectWord = correctWord;
    } else {
        t.fwTime = t.fwCorrect = dash;
    }
    if (in.state == Participant::AdministrationState::FwDone) {
        t.fvTime = t.fvCorrect = dash;
    } else {
        t.fvTime = QString::number(in.FVtt);
        t.fvCorrect = QString::number(in.FVta);
        t.fvCorrectWord = correctWord;
    }

    const int g = s.normGroup;
    if (g == 1 && s.SpeedSSFW != 0)
        t.speedScore = shown(s.SpeedSSFW);
    else if (g != 0 && s.SpeedSSFV != 0 && s.SpeedSSFW != 0 && s.SpeedSS != 0)
        t.speedScore = shown(s.SpeedSS);
    else
        t.speedScore = NotApplicable;

    const bool fwComplete =
        !in.viewer || lastItemIs(in.fwLastItem, Participant::scoreRowCount(Participant::Subtest::FW));
    const bool bothComplete =
        !in.viewer ||
        (fwComplete && lastItemIs(in.fvLastItem, Participant::scoreRowCount(Participant::Subtest::FV)));
    if (s.AccuracySSFW != 0 && g == 1 && fwComplete)
        t.accuracyScore = shown(s.AccuracySSFW);
    else if (g != 0 && g != 1 && s.AccuracySS != 0 && bothComplete)
        t.accuracyScore = shown(s.AccuracySS);
    else
        t.accuracyScore = NotApplicable;

    t.indexScore = g != 0 && s.IndexSS != 0 ? shown(s.IndexSS) : NotApplicable;

    t.speedBand = s.SpeedBand;
    t.accuracyBand = s.AccuracyBand;
    t.indexBand = s.IndexBand;
    return t;
}

void DrawScoreTable(TextCursor &t, int frameLeft, int frameTop, const ScoreBlockTexts &texts)
{
    EmfWriter &page = t.page;
    t.measure();
    t.X = 2 * t.c;
    t.Y = frameTop - mm(1);
    t.penTo(t.X, t.Y);
    t.Indent(125);
    t.FontHeading();
    t.WriteLine(QStringLiteral("Scores"));

    // Column header: three cells of 60 x 5 mm, 1 mm apart.
    const int cellTop = t.Y + mm(2.4);
    const QRect D(t.X + mm(3), cellTop, mm(60), mm(5));
    const QRect S(D.left() + D.width() + mm(1), cellTop, mm(60), mm(5));
    const QRect A(S.left() + S.width() + mm(1), cellTop, mm(60), mm(5));
    // Each cell is filled once, by its text record; the glyphs go on that
    // fill without a background box of their own, which a reader drawing at
    // another scale would place a pixel off, below the cell.
    page.setBackgroundMode(EmfWriter::BackgroundMode::Transparent);
    headerCell(page, D, kGrey, Qt::white, D.left(), QStringLiteral(" Deeltest"));
    headerCell(page, S, kMediumGrey, Qt::black, S.left() + mm(5),
               QStringLiteral("       Snelheid (seconden)"));
    headerCell(page, A, kSilver, Qt::black, A.left() - mm(5),
               QStringLiteral("       Accuratesse (maximum = %1)")
                   .arg(Participant::itemCount(Participant::Subtest::FV)));
    page.setBackgroundColor(Qt::white);
    page.setBrush(Qt::white);

    t.Y += mm(10);
    t.Indent(50);
    t.penTo(t.X, t.Y);

    t.FontBody();
    t.Bold();
    t.Write(Participant::subtestCamelName(Participant::Subtest::FW));
    t.FontBody();
    rowValues(page, S, A, t.Y, texts.fwTime, texts.fwCorrect, texts.fwCorrectWord);
    page.setPen(kMediumGrey, mm(0.4));

    t.penTo(frameLeft, t.Y);
    t.Y += mm(4);
    t.NewLine();

    page.setTextColor(Qt::black);
    t.FontBody();
    t.Bold();
    t.Write(Participant::subtestCamelName(Participant::Subtest::FV));
    t.FontBody();
    rowValues(page, S, A, t.Y, texts.fvTime, texts.fvCorrect, texts.fvCorrectWord);

    t.penTo(frameLeft, t.Y);
    t.Y += mm(6);
    rule(t, A);

    // Standard scores of speed and accuracy.
    t.FontBody();
    t.Bold();
    t.Write(QStringLiteral("Standaardscore (Wechsler)"));
    const int boxTop = t.Y - mm(1);
    const int boxHeight = mm(7);
    const QRect speedBox(S.left() + mm(24), boxTop, mm(12), boxHeight);
    const int speedBandLeft = speedBox.left() + speedBox.width() + mm(2);
    const QRect speedBandBox(speedBandLeft, boxTop, S.left() + S.width() - speedBandLeft, boxHeight);
    const QRect accuracyBox(A.left() + mm(22), boxTop, mm(12), boxHeight);
    const int accuracyBandLeft = accuracyBox.left() + accuracyBox.width() + mm(2);
    const QRect accuracyBandBox(accuracyBandLeft, boxTop, A.left() + A.width() - accuracyBandLeft, boxHeight);
    page.setBrush(Qt::white);
    for (const QRect &r : {speedBox, speedBandBox, accuracyBox, accuracyBandBox})
        box(page, r);
    scoreInBox(page, speedBox, t.Y - mm(0.5), texts.speedScore);
    bandInBox(page, speedBandBox, t.Y, texts.speedBand);
    scoreInBox(page, accuracyBox, t.Y - mm(0.5), texts.accuracyScore);
    bandInBox(page, accuracyBandBox, t.Y, texts.accuracyBand);

    t.FontBody();
    t.NewLine();
    rule(t, A);

    // The arrow from both score boxes down into the Index box.
    const int y = t.Y;
    page.polyline(
        QPolygon({QPoint(speedBox.left() + mm(4.5), y - mm(2.5)), QPoint(speedBox.left() + mm(4.5), y),
                  QPoint(A.left() - mm(0.5), y), QPoint(A.left() - mm(0.5), y + mm(2))}));
    page.polyline(QPolygon({QPoint(accuracyBox.left() + mm(4.5), y - mm(2.5)),
                            QPoint(accuracyBox.left() + mm(4.5), y), QPoint(A.left() + mm(0.5), y),
                            QPoint(A.left() + mm(0.5), y + mm(2))}));
    page.setBrush(Qt::white);
    page.polygon(QPolygon({QPoint(A.left(), y + mm(4)), QPoint(A.left() - mm(2.5), y + mm(1)),
                           QPoint(A.left() + mm(2.5), y + mm(1))}));

    // "KSP" with a small, slightly raised "Index" after it.
    t.NewLine();
    t.FontBody();
    t.Bold();
    t.Write(QStringLiteral("KSP"));
    t.Y -= mm(0.5);
    t.FontSmall();
    t.Bold();
    t.Write(QStringLiteral("Index"));
    t.Y += mm(0.5);
    t.FontBody();
    t.Bold();
    t.Write(QStringLiteral(" (Wechsler)"));

    const QRect indexBox(A.left() - mm(4.5), t.Y - mm(1), mm(12), boxHeight);
    const int indexBandLeft = indexBox.left() + indexBox.width() + mm(2);
    const QRect indexBandBox(indexBandLeft, t.Y - mm(1), mm(22), boxHeight);
    box(page, indexBox);
    box(page, indexBandBox);
    scoreInBox(page, indexBox, t.Y - mm(0.2), texts.indexScore);
    bandInBox(page, indexBandBox, t.Y, texts.indexBand);

    t.FontBody();
    t.NewLine();
}

} // namespace Report
