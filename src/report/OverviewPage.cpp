/*
 * Draws a group overview as landscape pages, with one EmfWriter recording per page.
 * drawGroupOverview splits the rows over the pages and has each page's header, table header, rows
 * and footer drawn in turn. The column table and the column groups drive the whole grid: headings,
 * cells and frame lines take their positions from columnLeft, so a changed width moves them
 * together. Font, pen and text colour stay set on the page between calls, so the drawing helpers
 * set what they need before they draw. The texts for schools, groups and dates are also offered
 * separately to other callers.
 */
#include "report/OverviewPage.h"

#include "participant/Subtest.h"
#include "report/EmfWriter.h"
#include "report/ScoreBlock.h"

#include <array>

namespace Report
{

namespace
{

const QString kFace = QStringLiteral("Calibri");
const QColor kGrey(128, 128, 128);
const QColor kMediumGrey(160, 160, 164);
const QColor kSilver(192, 192, 192);
const QColor kRowShade(242, 242, 242);

// Page units are 0.01 mm, so mm(5.5) is 550. The cast cuts off the fraction instead of rounding.
constexpr int mm(qreal millimetres)
{
    return int(millimetres * 100);
}

constexpr int kLeft = mm(12);
constexpr int kTableTop = mm(38);
constexpr int kGroupHeaderHeight = mm(5.5);
constexpr int kColumnHeaderHeight = mm(5);
// Row height and OverviewRowsPerPage belong together: rows start at about 49 mm, 35 of them take
// some 143.5 mm and end near 192.5 mm, while the legend starts at 196 mm. A taller row or more
// rows per page would run into it.
constexpr int kRowHeight = mm(4.1);
constexpr int kCellPadding = mm(1.2);

enum class Align { Left, Centre };

// One table column. The field points to the OverviewRow text that the cell shows; nullptr marks
// the date column, because the date is a QDate and has to go through dateText first.
struct Column {
    const char *label;
    int width;
    Align align;
    QString OverviewRow::*field;
};

// The columns from left to right, 278 mm together: the landscape page less its margins.
const std::array<Column, 18> kColumns{{
    {"Code / Naam", mm(46), Align::Left, &OverviewRow::code},
    {"Geslacht", mm(14), Align::Centre, &OverviewRow::sex},
    {"Leeftijd", mm(13), Align::Centre, &OverviewRow::ageText},
    {"Afnamedatum", mm(21), Align::Centre, nullptr},
    {"Tijd (s)", mm(11), Align::Centre, &OverviewRow::fwTime},
    {"Goed", mm(9), Align::Centre, &OverviewRow::fwCorrect},
    {"SS", mm(10), Align::Centre, &OverviewRow::fwSpeed},
    {"Verschil", mm(13), Align::Centre, &OverviewRow::fwChange},
    {"Tijd (s)", mm(11), Align::Centre, &OverviewRow::fvTime},
    {"Goed", mm(9), Align::Centre, &OverviewRow::fvCorrect},
    {"SS", mm(10), Align::Centre, &OverviewRow::fvSpeed},
    {"Verschil", mm(13), Align::Centre, &OverviewRow::fvChange},
    {"SS", mm(11), Align::Centre, &OverviewRow::speedScore},
    {"Band", mm(20), Align::Centre, &OverviewRow::speedBand},
    {"SS", mm(11), Align::Centre, &OverviewRow::accuracyScore},
    {"Band", mm(20), Align::Centre, &OverviewRow::accuracyBand},
    {"SS", mm(11), Align::Centre, &OverviewRow::indexScore},
    {"Band", mm(20), Align::Centre, &OverviewRow::indexBand},
}};
constexpr int kUsedColumns = int(kColumns.size());

// A heading that spans count columns from index first. The groups must follow on from each other
// and cover every column, since their left edges also become the vertical frame lines in drawRows.
struct ColumnGroup {
    QString title;
    int first, count;
    QColor fill, text;
};

// The list is built on the first call and then shared, so subtestCamelName is not called during
// static initialisation. The indexes refer to kColumns: adding or moving a column there means
// adjusting first and count here.
const QList<ColumnGroup> &columnGroups()
{
    static const QList<ColumnGroup> groups{
        {QStringLiteral("Kind"), 0, 4, kGrey, Qt::white},
        {Participant::subtestCamelName(Participant::Subtest::FW), 4, 4, kMediumGrey, Qt::black},
        {Participant::subtestCamelName(Participant::Subtest::FV), 8, 4, kMediumGrey, Qt::black},
        {QStringLiteral("Snelheid"), 12, 2, kSilver, Qt::black},
        {QStringLiteral("Accuratesse"), 14, 2, kSilver, Qt::black},
        {QStringLiteral("KSP Index"), 16, 2, kSilver, Qt::black},
    };
    return groups;
}

// Adds up the widths before the column. The index may be one past the last column, which gives the
// table's right edge; drawCellText and tableWidth depend on that.
int columnLeft(int column)
{
    int x = kLeft;
    for (int i = 0; i < column; ++i)
        x += kColumns[i].width;
    return x;
}

// The widths add up to 273 mm, which with kLeft on both sides fills the 297 mm of the paper.
int tableWidth()
{
    return columnLeft(kUsedColumns) - kLeft;
}

// A code is at most 30 characters and a school 30 as the entry screen takes
// them; a file anyone can edit may hold far more, which the page would
// record in full only to clip it.
constexpr qsizetype kLongestText = 40;

// The ellipsis counts towards the limit: a text of 41 characters keeps its first 39 and gets the
// ellipsis as its 40th.
QString shortened(const QString &text, qsizetype longest = kLongestText)
{
    return text.size() <= longest ? text : text.left(longest - 1) + QChar(0x2026);
}

// Shortens twice: each value to 40 characters, then the joined line to 80, so one very long name
// cannot push out all the others. An empty list becomes "-".
QString listText(const QStringList &values)
{
    QStringList shown;
    for (const QString &value : values)
        shown << shortened(value);
    // Many schools or groups end where the line has room for them.
    return shown.isEmpty() ? QStringLiteral("-")
                           : shortened(shown.join(QStringLiteral(", ")), 2 * kLongestText);
}

// An invalid date gives an empty text, which is why overviewDatesText tests for one itself.
QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("dd-MM-yyyy"));
}

// Draws text in the cell of column, or across span columns from there on; the alignment is that of
// the first column. column + span may not go past kUsedColumns. The clip is pushed and popped
// here, so it does not carry over to the next cell.
void drawCellText(EmfWriter &page, int column, int top, const QString &text, int span = 1)
{
    const Column &c = kColumns[column];
    const int left = columnLeft(column);
    const int width = columnLeft(column + span) - left;
    // A long code stays inside its own cell.
    page.pushClip(QRect(left, top, width, kRowHeight));
    if (c.align == Align::Left)
        page.textOut(QPoint(left + kCellPadding, top + mm(0.3)), text);
    else
        page.textOut(QPoint(left + width / 2, top + mm(0.3)), text, EmfWriter::HAlign::Center);
    page.popClip();
}

// The columns an unfinished subtest's text covers: its time, number correct
// and speed score, which it has none of.
constexpr int kIncompleteSpan = 3;

// The text in place of a subtest's numbers, when column is its time and it is unfinished.
QString incompleteAt(const OverviewRow &row, int column)
{
    // Comparing member pointers finds the time columns wherever they stand in kColumns. The date
    // column's nullptr matches neither and gives an empty text, which drawRows takes as an
    // ordinary cell.
    const auto field = kColumns[column].field;
    return field == &OverviewRow::fwTime   ? row.fwIncomplete
           : field == &OverviewRow::fvTime ? row.fvIncomplete
                                           : QString();
}

void drawHeader(EmfWriter &page, const GroupOverview &overview, const QDate &today,
                const ReportPictures &pictures)
{
    const int pageWidth = page.pageSize().width();
    // Keeps text from painting a background box over the header fills and row shades. Every page
    // is a new EmfWriter, so this is set again for each.
    page.setBackgroundMode(EmfWriter::BackgroundMode::Transparent);
    drawPicture(page, QRect(kLeft, mm(7), mm(42), mm(26)), pictures.productLogo, false, true, true);

    page.setFont(kFace, 26, true);
    page.setTextColor(Qt::black);
    page.textOut(QPoint(pageWidth - kLeft, mm(6)), QStringLiteral("GROEPSOVERZICHT"),
                 EmfWriter::HAlign::Right);
    page.setFont(kFace, 10);
    page.textOut(QPoint(pageWidth - kLeft, mm(18)), VersionLine, EmfWriter::HAlign::Right);
    page.textOut(QPoint(pageWidth - kLeft, mm(22.5)), QStringLiteral("Datum afdruk : ") + dateText(today),
                 EmfWriter::HAlign::Right);

    // The particulars of the group, labels and values in two columns as on the report.
    const int labelX = mm(60);
    // Values start at 104 mm and are clipped at 177 mm, which is the paper width less 120 mm; the
    // remainder is left to the title at the right margin.
    const int valueX = mm(104);
    const QList<std::pair<QString, QString>> lines{
        {QStringLiteral("School/Instelling"), overviewSchoolsText(overview)},
        {QStringLiteral("Groep"), overviewGroupsText(overview)},
        {QStringLiteral("Afnamedata [dd-mm-jjjj]"), overviewDatesText(overview)},
        {QStringLiteral("Aantal afnamen"), QString::number(overview.rows.size())},
    };
    int y = mm(9);
    for (const auto &[label, value] : lines) {
        page.setFont(kFace, 11);
        page.textOut(QPoint(labelX, y), label);
        page.textOut(QPoint(valueX - mm(4), y), QStringLiteral(":"));
        // Only the value is bold; the font stays set, so the next pass has to go back to the
        // regular one for its label.
        page.setFont(kFace, 11, true);
        // Many schools or groups must not run under the title.
        page.pushClip(QRect(valueX, y, pageWidth - mm(120) - valueX, mm(6)));
        page.textOut(QPoint(valueX, y), value);
        page.popClip();
        y += mm(5.5);
    }
}

// Draws the two header layers: the filled group cells, then the column labels beneath them. The
// labels go through drawCellText, so they get the same alignment and clipping as the values below.
void drawTableHeader(EmfWriter &page)
{
    page.setPen(kSilver, mm(0.3));
    for (const ColumnGroup &group : columnGroups()) {
        const int left = columnLeft(group.first);
        const int width = columnLeft(group.first + group.count) - left;
        const QRect cell(left, kTableTop, width, kGroupHeaderHeight);
        page.fillRect(cell, group.fill);
        page.setFont(kFace, 11, true);
        page.setTextColor(group.text);
        page.textOut(QPoint(left + width / 2, kTableTop + mm(0.4)), group.title, EmfWriter::HAlign::Center);
    }
    const int labelTop = kTableTop + kGroupHeaderHeight;
    page.setFont(kFace, 9, true);
    page.setTextColor(Qt::black);
    for (int column = 0; column < kUsedColumns; ++column)
        drawCellText(page, column, labelTop + mm(0.4), QString::fromUtf8(kColumns[column].label));
    const int bottom = labelTop + kColumnHeaderHeight;
    page.setPen(kMediumGrey, mm(0.4));
    page.line(QPoint(kLeft, bottom), QPoint(kLeft + tableWidth(), bottom));
}

// Draws count rows from index first, which must lie within the list. Shading and positions count
// from the top of the page, not of the list. With a count of 0 only the frame is drawn, closed
// just under the header.
void drawRows(EmfWriter &page, const QList<OverviewRow> &rows, qsizetype first, qsizetype count)
{
    const int top = kTableTop + kGroupHeaderHeight + kColumnHeaderHeight + mm(0.5);
    for (qsizetype i = 0; i < count; ++i) {
        const OverviewRow &row = rows[first + i];
        const int y = top + int(i) * kRowHeight;
        // The shade comes before the rule and the text, which it would otherwise cover.
        if (i % 2 == 1)
            page.fillRect(QRect(kLeft, y, tableWidth(), kRowHeight), kRowShade);
        // A new child gets a thin rule above it; its further administrations follow without one.
        if (i > 0 && rows[first + i - 1].child != row.child) {
            page.setPen(kSilver, mm(0.2));
            page.line(QPoint(kLeft, y), QPoint(kLeft + tableWidth(), y));
        }
        page.setFont(kFace, 9.5);
        page.setTextColor(Qt::black);
        for (int column = 0; column < kUsedColumns; ++column) {
            const QString incomplete = incompleteAt(row, column);
            if (!incomplete.isEmpty()) {
                page.setFont(kFace, 8);
                drawCellText(page, column, y, incomplete, kIncompleteSpan);
                page.setFont(kFace, 9.5);
                // Skips the columns that the text covers; the loop's own step adds the last one.
                // For a time in column 4 this gives 6, then 7, so the change column is still
                // drawn.
                column += kIncompleteSpan - 1;
                continue;
            }
            const QString text =
                kColumns[column].field ? shortened(row.*kColumns[column].field) : dateText(row.date);
            // The mark is added after shortening, so a long code does not lose it to the ellipsis,
            // though the cell's clip can still cut it off.
            drawCellText(page, column, y,
                         column == 0 && row.corrected ? text + QStringLiteral(" (gecorr.)") : text);
        }
    }
    // The columns' frame: the groups' edges from the header down to the last row.
    const int bottom = top + int(count) * kRowHeight + mm(0.5);
    // The frame is drawn last, over fills and shades, and its height follows the number of rows on
    // this page.
    page.setPen(kSilver, mm(0.3));
    for (const ColumnGroup &group : columnGroups()) {
        const int x = columnLeft(group.first);
        page.line(QPoint(x, kTableTop), QPoint(x, bottom));
    }
    page.line(QPoint(kLeft + tableWidth(), kTableTop), QPoint(kLeft + tableWidth(), bottom));
    page.line(QPoint(kLeft, bottom), QPoint(kLeft + tableWidth(), bottom));
}

// Draws the legend, the publisher line and the page number at fixed distances from the bottom
// edge. For an overview without rows it also puts the message where the first rows would have
// been.
void drawFooter(EmfWriter &page, int number, int pages, bool empty)
{
    const int pageWidth = page.pageSize().width();
    const int pageHeight = page.pageSize().height();
    page.setFont(kFace, 8.5);
    page.setTextColor(Qt::black);
    const int legendY = pageHeight - mm(14);
    if (empty) {
        page.setFont(kFace, 12, true);
        page.textOut(QPoint(kLeft, kTableTop + mm(14)), QStringLiteral("Geen afnamen gevonden."));
        page.setFont(kFace, 8.5);
    }
    page.textOut(QPoint(kLeft, legendY),
                 QStringLiteral(
                     "SS: standaardscore (Wechsler, 1-19, gemiddeld 10). Band: het betrouwbaarheidsinterval "
                     "van de score. Verschil: verandering van de snelheidsscore sinds de vorige afname "
                     "van hetzelfde kind. n.v.t.: niet van toepassing."));
    page.textOut(QPoint(kLeft, legendY + mm(4)),
                 QStringLiteral("Zie voor de interpretatie van de scores de handleiding van de KSP. ") +
                     PublisherLines[0] + QStringLiteral(" - ") + PublisherLines[2]);
    page.setFont(kFace, 10, true);
    page.textOut(QPoint(pageWidth - kLeft, legendY + mm(3.5)),
                 QStringLiteral("pagina %1 van %2").arg(number).arg(pages), EmfWriter::HAlign::Right);
}

} // namespace

QString overviewSchoolsText(const GroupOverview &overview)
{
    return listText(overview.schools);
}

QString overviewGroupsText(const GroupOverview &overview)
{
    return listText(overview.groups);
}

// An invalid first date stands for no dates at all and gives "-"; a single day is shown once, not
// as a span.
QString overviewDatesText(const GroupOverview &overview)
{
    if (!overview.firstDate.isValid())
        return QStringLiteral("-");
    if (overview.firstDate == overview.lastDate)
        return dateText(overview.firstDate);
    return dateText(overview.firstDate) + QStringLiteral(" t/m ") + dateText(overview.lastDate);
}

PageDocument drawGroupOverview(const GroupOverview &overview, const QDate &today,
                               const ReportPictures &pictures)
{
    PageDocument document;
    document.orientation = PageDocument::Landscape;
    // A4 on its side, in 0.01 mm. The size must be set before the loop, because each EmfWriter
    // takes its page size from it.
    document.paperWidth = 29700;
    document.paperHeight = 21000;
    const qsizetype rows = overview.rows.size();
    // Rounds up: 35 rows give 69 / 35 = 1 page, 36 rows give 70 / 35 = 2. No rows would give 0, so
    // the minimum of 1 keeps the page that says nothing was found.
    const int pages = int(std::max<qsizetype>(1, (rows + OverviewRowsPerPage - 1) / OverviewRowsPerPage));
    for (int number = 1; number <= pages; ++number) {
        EmfWriter page(document.paperSize());
        drawHeader(page, overview, today, pictures);
        drawTableHeader(page);
        const qsizetype first = qsizetype(number - 1) * OverviewRowsPerPage;
        // The last page takes what is left: with 36 rows, page 2 starts at index 35 and draws 1.
        drawRows(page, overview.rows, first, std::min<qsizetype>(OverviewRowsPerPage, rows - first));
        drawFooter(page, number, pages, rows == 0);
        document.pages.append(page.finish());
    }
    return document;
}

} // namespace Report
