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

constexpr int mm(qreal millimetres)
{
    return int(millimetres * 100);
}

// A last-item text counts only when it is a number; the examples vb1-vb3 and
// an empty field mean the subtest was not completed.
bool lastItemIs(const QString &text, int item)
{
    int value = 0;
    return Participant::isInteger(text.trimmed(), &value) && value == item;
}

void drawHeaderCell(EmfWriter &page, const QRect &cell, const QColor &fill, const QColor &textColor,
                    int textLeft, const QString &text)
{
    page.setFont(kFace, 13, true);
    page.setTextColor(textColor);
    page.setBackgroundColor(fill);
    page.textRect(cell, QPoint(textLeft, cell.top() - mm(0.4)), text, true);
}

// The values of a subtest row stand in the columns of the header cells above them.
void drawRowValues(EmfWriter &page, const QRect &speedHeader, const QRect &accuracyHeader, int top,
                   const QString &time, const QString &correct, const QString &correctWord)
{
    page.textOut(QPoint(speedHeader.left() + mm(31), top), time);
    page.textOut(QPoint(accuracyHeader.left() + mm(28), top), correct);
    if (!correctWord.isEmpty())
        page.textOut(QPoint(accuracyHeader.left() + mm(33), top), correctWord);
}

// A rule through the middle of the current line, from the line start to the
// right edge of the accuracy column, then the next line with 0.3 line of space.
void drawRule(TextCursor &cursor, const QRect &accuracyHeader)
{
    const int middle = cursor.y + cursor.lineHeight / 2;
    cursor.page.line(QPoint(cursor.x, middle),
                     QPoint(accuracyHeader.left() + accuracyHeader.width(), middle));
    cursor.newLine();
    cursor.y += int(0.3 * cursor.lineHeight);
}

void drawScoreInBox(EmfWriter &page, const QRect &box, int top, const QString &text)
{
    page.setFont(kFace, 13, true);
    page.setTextColor(Qt::black);
    // "n.v.t." is wider than a score, so it starts half a millimetre further left.
    const int inset = text == NotApplicable ? mm(1.5) : mm(2);
    page.textOut(QPoint(box.left() + inset, top), text);
}

void drawBandInBox(EmfWriter &page, const QRect &box, int top, const QString &text)
{
    page.setFont(kFace, 12);
    page.setTextColor(Qt::black);
    page.textOut(QPoint(box.left() + mm(4), top), text);
}

} // namespace

ScoreBlockTexts scoreBlockTexts(const ReportInput &input, const Scoring::ReportScores &scores)
{
    ScoreBlockTexts texts;
    const QString dash = QStringLiteral("-");
    const QString correctWord = QStringLiteral("goed");

    // The FW row stays empty while the test phase has not gone past its examples.
    if (input.viewer || input.fwNextItem > 3) {
        texts.fwTime = QString::number(input.FWtt);
        texts.fwCorrect = QString::number(input.FWta);
        texts.fwCorrectWord = correctWord;
    } else {
        texts.fwTime = texts.fwCorrect = dash;
    }
    if (input.state == Participant::AdministrationState::FwDone) {
        texts.fvTime = texts.fvCorrect = dash;
    } else {
        texts.fvTime = QString::number(input.FVtt);
        texts.fvCorrect = QString::number(input.FVta);
        texts.fvCorrectWord = correctWord;
    }

    const int group = scores.normGroup;
    if (group == 1 && scores.SpeedSSFW != 0)
        texts.speedScore = Participant::scoreText(scores.SpeedSSFW);
    else if (group != 0 && scores.SpeedSSFV != 0 && scores.SpeedSSFW != 0 && scores.SpeedSS != 0)
        texts.speedScore = Participant::scoreText(scores.SpeedSS);
    else
        texts.speedScore = NotApplicable;

    const bool fwComplete =
        !input.viewer || lastItemIs(input.fwLastItem, Participant::scoreRowCount(Participant::Subtest::FW));
    const bool bothComplete =
        !input.viewer ||
        (fwComplete && lastItemIs(input.fvLastItem, Participant::scoreRowCount(Participant::Subtest::FV)));
    if (scores.AccuracySSFW != 0 && group == 1 && fwComplete)
        texts.accuracyScore = Participant::scoreText(scores.AccuracySSFW);
    else if (group != 0 && group != 1 && scores.AccuracySS != 0 && bothComplete)
        texts.accuracyScore = Participant::scoreText(scores.AccuracySS);
    else
        texts.accuracyScore = NotApplicable;

    texts.indexScore =
        group != 0 && scores.IndexSS != 0 ? Participant::scoreText(scores.IndexSS) : NotApplicable;

    texts.speedBand = scores.SpeedBand;
    texts.accuracyBand = scores.AccuracyBand;
    texts.indexBand = scores.IndexBand;
    return texts;
}

void drawScoreBlock(TextCursor &cursor, int frameLeft, int frameTop, const ScoreBlockTexts &texts)
{
    EmfWriter &page = cursor.page;
    cursor.useFixedUnits();
    cursor.x = 2 * cursor.pixelsPerCm;
    cursor.y = frameTop - mm(1);
    cursor.penTo(cursor.x, cursor.y);
    cursor.indent(125);
    cursor.beginHeading();
    cursor.writeLine(QStringLiteral("Scores"));

    // Column header: three cells of 60 x 5 mm, 1 mm apart. The rows below
    // place their values, boxes and rules by these cells' edges.
    const int cellTop = cursor.y + mm(2.4);
    const QRect subtestHeader(cursor.x + mm(3), cellTop, mm(60), mm(5));
    const QRect speedHeader(subtestHeader.left() + subtestHeader.width() + mm(1), cellTop, mm(60), mm(5));
    const QRect accuracyHeader(speedHeader.left() + speedHeader.width() + mm(1), cellTop, mm(60), mm(5));
    // Each cell is filled once, by its text record; the glyphs go on that
    // fill without a background box of their own, which a reader drawing at
    // another scale would place a pixel off, below the cell.
    page.setBackgroundMode(EmfWriter::BackgroundMode::Transparent);
    drawHeaderCell(page, subtestHeader, kGrey, Qt::white, subtestHeader.left(), QStringLiteral(" Deeltest"));
    drawHeaderCell(page, speedHeader, kMediumGrey, Qt::black, speedHeader.left() + mm(5),
                   QStringLiteral("       Snelheid (seconden)"));
    drawHeaderCell(page, accuracyHeader, kSilver, Qt::black, accuracyHeader.left() - mm(5),
                   QStringLiteral("       Accuratesse (maximum = %1)")
                       .arg(Participant::itemCount(Participant::Subtest::FV)));
    page.setBackgroundColor(Qt::white);
    page.setBrush(Qt::white);

    cursor.y += mm(10);
    cursor.indent(50);
    cursor.penTo(cursor.x, cursor.y);

    cursor.setBodyFont();
    cursor.setBold();
    cursor.write(Participant::subtestCamelName(Participant::Subtest::FW));
    cursor.setBodyFont();
    drawRowValues(page, speedHeader, accuracyHeader, cursor.y, texts.fwTime, texts.fwCorrect,
                  texts.fwCorrectWord);
    page.setPen(kMediumGrey, mm(0.4));

    cursor.penTo(frameLeft, cursor.y);
    cursor.y += mm(4);
    cursor.newLine();

    page.setTextColor(Qt::black);
    cursor.setBodyFont();
    cursor.setBold();
    cursor.write(Participant::subtestCamelName(Participant::Subtest::FV));
    cursor.setBodyFont();
    drawRowValues(page, speedHeader, accuracyHeader, cursor.y, texts.fvTime, texts.fvCorrect,
                  texts.fvCorrectWord);

    cursor.penTo(frameLeft, cursor.y);
    cursor.y += mm(6);
    drawRule(cursor, accuracyHeader);

    // Standard scores of speed and accuracy: a score box and its band box in
    // each of the two columns.
    cursor.setBodyFont();
    cursor.setBold();
    cursor.write(QStringLiteral("Standaardscore (Wechsler)"));
    const int boxTop = cursor.y - mm(1);
    const int boxHeight = mm(7);
    const QRect speedBox(speedHeader.left() + mm(24), boxTop, mm(12), boxHeight);
    const int speedBandLeft = speedBox.left() + speedBox.width() + mm(2);
    const QRect speedBandBox(speedBandLeft, boxTop, speedHeader.left() + speedHeader.width() - speedBandLeft,
                             boxHeight);
    const QRect accuracyBox(accuracyHeader.left() + mm(22), boxTop, mm(12), boxHeight);
    const int accuracyBandLeft = accuracyBox.left() + accuracyBox.width() + mm(2);
    const QRect accuracyBandBox(accuracyBandLeft, boxTop,
                                accuracyHeader.left() + accuracyHeader.width() - accuracyBandLeft, boxHeight);
    page.setBrush(Qt::white);
    for (const QRect &box : {speedBox, speedBandBox, accuracyBox, accuracyBandBox})
        page.rectangle(box);
    drawScoreInBox(page, speedBox, cursor.y - mm(0.5), texts.speedScore);
    drawBandInBox(page, speedBandBox, cursor.y, texts.speedBand);
    drawScoreInBox(page, accuracyBox, cursor.y - mm(0.5), texts.accuracyScore);
    drawBandInBox(page, accuracyBandBox, cursor.y, texts.accuracyBand);

    cursor.setBodyFont();
    cursor.newLine();
    drawRule(cursor, accuracyHeader);

    // The arrow from both score boxes down into the Index box; its tip is at
    // the left edge of the accuracy column, and the Index box sits below it.
    const int arrowTop = cursor.y;
    const int arrowTipX = accuracyHeader.left();
    page.polyline(QPolygon(
        {QPoint(speedBox.left() + mm(4.5), arrowTop - mm(2.5)), QPoint(speedBox.left() + mm(4.5), arrowTop),
         QPoint(arrowTipX - mm(0.5), arrowTop), QPoint(arrowTipX - mm(0.5), arrowTop + mm(2))}));
    page.polyline(
        QPolygon({QPoint(accuracyBox.left() + mm(4.5), arrowTop - mm(2.5)),
                  QPoint(accuracyBox.left() + mm(4.5), arrowTop), QPoint(arrowTipX + mm(0.5), arrowTop),
                  QPoint(arrowTipX + mm(0.5), arrowTop + mm(2))}));
    page.setBrush(Qt::white);
    page.polygon(QPolygon({QPoint(arrowTipX, arrowTop + mm(4)), QPoint(arrowTipX - mm(2.5), arrowTop + mm(1)),
                           QPoint(arrowTipX + mm(2.5), arrowTop + mm(1))}));

    // "KSP" with a small, slightly raised "Index" after it.
    cursor.newLine();
    cursor.setBodyFont();
    cursor.setBold();
    cursor.write(QStringLiteral("KSP"));
    cursor.y -= mm(0.5);
    cursor.setSmallFont();
    cursor.setBold();
    cursor.write(QStringLiteral("Index"));
    cursor.y += mm(0.5);
    cursor.setBodyFont();
    cursor.setBold();
    cursor.write(QStringLiteral(" (Wechsler)"));

    const QRect indexBox(arrowTipX - mm(4.5), cursor.y - mm(1), mm(12), boxHeight);
    const int indexBandLeft = indexBox.left() + indexBox.width() + mm(2);
    const QRect indexBandBox(indexBandLeft, cursor.y - mm(1), mm(22), boxHeight);
    page.rectangle(indexBox);
    page.rectangle(indexBandBox);
    drawScoreInBox(page, indexBox, cursor.y - mm(0.2), texts.indexScore);
    drawBandInBox(page, indexBandBox, cursor.y, texts.indexBand);

    cursor.setBodyFont();
    cursor.newLine();
}

} // namespace Report
