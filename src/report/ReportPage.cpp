/*
 * Composes the one-page test report: it gathers the input, works out age, scores and texts, and
 * draws them on an EMF page in 0.01 mm. drawReport first has reportContent compute everything and
 * then draws from top to bottom: title, logo, date line, two frames with their contents, closing
 * text and footer. A single TextCursor passes through the drawing functions, and the closing text
 * continues at the height where the score block left it. The drawing order matters, since white
 * fills cover whatever lies beneath them.
 */
#include "report/ReportPage.h"

#include "report/EmfWriter.h"
#include "report/ScoreBlock.h"
#include "scoring/Age.h"
#include "shell/KspError.h"

#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace Report
{

namespace
{
const QString kFace = QStringLiteral("Calibri");
const QColor kSilver(192, 192, 192);

// Cuts off fractions of 0.01 mm instead of rounding; mm(13) is 1300.
constexpr int mm(qreal millimetres)
{
    return int(millimetres * 100);
}

// A picture's natural size is its pixel size on a standard 96 dpi screen, so
// the logos print at the same size on every machine.
constexpr qreal kScreenDpi = 96.0;

// The colon column lies this many character widths right of the labels.
constexpr int kColonIndent = 650;

// Tests for an empty string only, so a value made of spaces is printed as it stands.
QString orDash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}

// Writes label, colon and bold value on one line. The indent is taken back by the same amount and
// the body font restored, so that calls can follow each other without the column or the weight
// drifting.
void writeParticularsLine(TextCursor &cursor, const QString &label, const QString &value)
{
    cursor.write(label);
    cursor.indent(kColonIndent);
    cursor.write(QStringLiteral(":   "));
    cursor.setBold();
    cursor.writeLine(value);
    cursor.setBodyFont();
    cursor.outdent(kColonIndent);
}

void drawParticulars(TextCursor &cursor, int frameTop, const ReportInput &input, const ReportOutcome &outcome)
{
    const Participant::Particulars &particulars = input.particulars;
    cursor.useFixedUnits();
    cursor.x = 2 * cursor.pixelsPerCm;
    cursor.y = frameTop - mm(1);
    cursor.penTo(cursor.x, cursor.y);

    // Codes other than 0 and 1 give an empty text, which orDash prints as "-".
    const QString sex = particulars.sex == 0   ? QStringLiteral("meisje")
                        : particulars.sex == 1 ? QStringLiteral("jongen")
                                               : QString();

    // Headings stand at this indent and their rows 50 further in; each block ends with outdent(50)
    // so that the next heading returns to the heading column.
    cursor.indent(125);
    cursor.beginHeading();
    cursor.writeLine(QStringLiteral("Personalia"));
    cursor.setBodyFont();
    cursor.indent(50);
    writeParticularsLine(cursor, QStringLiteral("Code / Naam"), particulars.code);
    writeParticularsLine(cursor, QStringLiteral("Geslacht"), orDash(sex));
    // The birth year alone decides between a date and "-", whereas the age on the next line needs
    // day, month and year.
    writeParticularsLine(cursor, QStringLiteral("Geboortedatum [dd-mm-jjjj]"),
                         particulars.birthYear.isEmpty()
                             ? QStringLiteral("-")
                             : dateText(particulars.birthDay, particulars.birthMonth, particulars.birthYear));
    writeParticularsLine(cursor, QStringLiteral("Leeftijd [jaar;maand]"), outcome.ageText);

    cursor.outdent(50);
    // y grows down the page, so this pulls the next heading 2 mm closer to the block above it.
    cursor.y -= mm(2);
    cursor.beginHeading();
    cursor.writeLine(QStringLiteral("Afnamegegevens"));
    cursor.setBodyFont();
    cursor.indent(50);
    writeParticularsLine(cursor, QStringLiteral("Afnamedatum [dd-mm-jjjj]"),
                         dateText(particulars.testDay, particulars.testMonth, particulars.testYear));
    writeParticularsLine(cursor, QStringLiteral("Testleider"), orDash(particulars.testLeader));

    cursor.outdent(50);
    cursor.y -= mm(2);
    cursor.beginHeading();
    cursor.writeLine(QStringLiteral("School/Instelling"));
    cursor.setBodyFont();
    cursor.indent(50);
    writeParticularsLine(cursor, QStringLiteral("Naam"), orDash(particulars.school));
    writeParticularsLine(cursor, QStringLiteral("Groep"), orDash(particulars.group));
    cursor.outdent(50);
}

// The first part flows on from the cursor's current height, so it must come after the score block.
// The footer is placed from pageBottom instead.
void drawClosingText(TextCursor &cursor, int frameLeft, int pageBottom, const ReportPictures &pictures)
{
    cursor.x = frameLeft;
    cursor.setBodyFont();
    cursor.setBold();
    cursor.setPointSize(11);
    cursor.newLine();
    cursor.newLine();
    cursor.writeLine(QStringLiteral("  Zie voor de interpretatie van de scores de handleiding van de KSP."));
    cursor.newLine();

    // Takes back 4 mm of the blank line just written.
    cursor.y -= mm(4);
    cursor.setBodyFont();
    cursor.setPointSize(11);
    cursor.writeLine(QStringLiteral(
        "  Dit onderzoeksrapport is gegenereerd met een computerprogramma dat deel uitmaakt van de"));
    cursor.writeLine(
        QStringLiteral("  Klankspoor. De resultaten die hierin staan dienen voor verdere verwerking door een "
                       "geautoriseerde gebruiker. Het Rapport"));
    cursor.writeLine(QStringLiteral(
        "  heeft conform de beroepsethische regels van het Nederlands Instituut van Psychologen "
        "(NIP) een geldigheidsduur"));
    cursor.writeLine(QStringLiteral("  van 1 jaar."));
    cursor.newLine();

    // The footer keeps its place above the bottom margin however long the blocks above are.
    const QRect logoArea(mm(13), pageBottom - mm(15), mm(40), mm(12));
    // On A4, pageBottom is 28200, so the logo area runs from 26700 to 27900. The logo keeps its
    // proportions and sits at the area's top left.
    drawPicture(cursor.page, logoArea, pictures.publisherLogo, false, true, true);
    cursor.x = mm(73);
    // The publisher's lines start 1 mm above the top of the logo area, at 26600 on A4, regardless
    // of where the text above ended.
    cursor.y = logoArea.top() - mm(1);
    cursor.penTo(cursor.x, cursor.y);
    cursor.page.setFont(kFace, 11);
    for (const QString &line : PublisherLines)
        cursor.writeLine(line);
}

} // namespace

// The parts are trimmed but neither checked nor padded: "1", "5" and "2015" give "1-5-2015", and
// three empty parts give "--".
QString dateText(const QString &day, const QString &month, const QString &year)
{
    return day.trimmed() + u'-' + month.trimmed() + u'-' + year.trimmed();
}

// Both today and ageDate receive the date passed in, and viewer keeps its default of false. A
// caller that wants the viewer variant sets viewer afterwards, and today as well if it differs
// from the age date.
ReportInput reportInputFrom(const Participant::Administration &admin, const QDate &ageDate)
{
    ReportInput input;
    input.particulars = admin.particulars;
    input.state = admin.state;
    input.FVtt = admin.FVtt();
    input.FVta = admin.FVta();
    input.FWtt = admin.FWtt();
    input.FWta = admin.FWta();
    input.fwNextItem = admin.fwNextItem;
    input.ageMonths = admin.ageMonths;
    input.ageDate = ageDate;
    input.today = ageDate;
    input.fvLastItem = admin.fvLastItem;
    input.fwLastItem = admin.fwLastItem;
    return input;
}

// Both logos are required: the first one that cannot be read throws with its path, so a returned
// result has two usable images.
ReportPictures loadReportPictures(const QString &graphicsFolder)
{
    ReportPictures pictures;
    const auto load = [&](const QString &name) {
        const QString path = graphicsFolder + u'/' + name;
        QImageReader reader(path);
        QImage image = reader.read();
        if (image.isNull())
            throw KspError(QStringLiteral("Kan het bestand \"%1\" niet openen.").arg(path));
        return image;
    };
    pictures.productLogo = load(QStringLiteral("KSPlogo.png"));
    pictures.publisherLogo = load(QStringLiteral("logo_uitgever.png"));
    return pictures;
}

void particularsAge(const ReportInput &input, ReportOutcome &outcome)
{
    // The defaults are set first, so each early return below leaves the earlier age in months with
    // "-" as its text.
    outcome.ageMonths = input.ageMonths;
    outcome.ageText = QStringLiteral("-");
    const Participant::Particulars &particulars = input.particulars;
    if (particulars.birthYear.isEmpty() || particulars.birthMonth.isEmpty() || particulars.birthDay.isEmpty())
        return;
    bool dayOk = false, monthOk = false, yearOk = false;
    const int day = particulars.birthDay.trimmed().toInt(&dayOk);
    const int month = particulars.birthMonth.trimmed().toInt(&monthOk);
    const int year = particulars.birthYear.trimmed().toInt(&yearOk);
    const QDate birth(year, month, day);
    // Text that is not a number fails the flags, and an impossible date such as 31-2-2015 fails
    // isValid().
    if (!dayOk || !monthOk || !yearOk || !birth.isValid())
        return;
    try {
        // Both fields are assigned after computeAge has returned, so an exception leaves the
        // defaults in place.
        const Scoring::Age age = Scoring::computeAge(input.ageDate, birth);
        outcome.ageText = age.text;
        outcome.ageMonths = age.ageMonths;
    } catch (const KspError &) {
        // An unreadable date shows "-" and leaves the age as it was.
    }
}

// ageMonths is passed separately because the age to score with is the one particularsAge settled
// on, which can differ from input.ageMonths.
Scoring::ReportScores reportScores(const ReportInput &input, int ageMonths)
{
    const Participant::Particulars &particulars = input.particulars;
    Scoring::ReportScoreInput scoreInput;
    scoreInput.ageMonths = ageMonths;
    // Complete means that the three parts are filled in, not that they form a date: 31-2-2015
    // counts as complete here although its age is shown as "-".
    scoreInput.birthDateComplete = !particulars.birthYear.isEmpty() && !particulars.birthMonth.isEmpty() &&
                                   !particulars.birthDay.isEmpty();
    scoreInput.FVtt = input.FVtt;
    scoreInput.FVta = input.FVta;
    scoreInput.FWtt = input.FWtt;
    scoreInput.FWta = input.FWta;
    return Scoring::computeReportScores(scoreInput);
}

// Draws nothing for a missing image or an empty area. With shrinkOnly, a picture that fits keeps
// its natural size; otherwise keepAspect chooses between fitting it inside the area and stretching
// it over the whole area.
void drawPicture(EmfWriter &page, const QRect &area, const QImage &image, bool centre, bool shrinkOnly,
                 bool keepAspect)
{
    if (image.isNull() || area.isEmpty())
        return;
    // One pixel is 2540 / 96, about 26.46 units, so an image of 480 x 96 pixels is naturally 12700
    // x 2540.
    const QSize natural(int(std::lround(image.width() * 2540.0 / kScreenDpi)),
                        int(std::lround(image.height() * 2540.0 / kScreenDpi)));
    QSize size;
    // That image is too wide for an area of 4000 x 1200: with keepAspect it becomes 4000 x 800,
    // without it the full 4000 x 1200.
    if (shrinkOnly && natural.width() <= area.width() && natural.height() <= area.height())
        size = natural;
    else if (keepAspect)
        size = natural.scaled(area.size(), Qt::KeepAspectRatio);
    else
        size = area.size();
    QPoint topLeft = area.topLeft();
    // Half of the space left over goes on either side; for 4000 x 800 in 4000 x 1200 the picture
    // moves down by 200.
    if (centre)
        topLeft += QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2);
    page.drawImage(QRect(topLeft, size), image);
}

// Computes without drawing. The order is fixed: the scores need the age from particularsAge, and
// the texts need the scores. For the viewer the administration date text stays empty, because its
// date line shows today.
ReportContent reportContent(const ReportInput &input)
{
    ReportContent content;
    ReportOutcome &outcome = content.outcome;
    if (!input.viewer) {
        const Participant::Particulars &particulars = input.particulars;
        outcome.administrationDateText =
            dateText(particulars.testDay, particulars.testMonth, particulars.testYear);
    }
    particularsAge(input, outcome);
    outcome.scores = reportScores(input, outcome.ageMonths);
    content.texts = scoreBlockTexts(input, outcome.scores);
    return content;
}

ReportOutcome drawReport(EmfWriter &page, const ReportInput &input, const ReportPictures &pictures)
{
    // Computed before the first drawing call, so an exception from the calculations leaves the
    // page untouched.
    const ReportContent content = reportContent(input);
    const ReportOutcome &outcome = content.outcome;
    TextCursor cursor(page);
    const int pageWidth = page.pageSize().width();
    const int pageHeight = page.pageSize().height();

    // Header: the title and the date line fill their clip area white first,
    // which is why they come before anything else is drawn there.
    cursor.setTitleFont();
    page.setBackgroundColor(Qt::white);
    // The clip area is the whole page, so its white fill would wipe out anything drawn earlier. On
    // A4 the title starts at x = 21000 - 7500 = 13500.
    page.textRect(QRect(0, 0, pageWidth, pageHeight), QPoint(pageWidth - mm(75), mm(15)),
                  QStringLiteral("TESTRAPPORT"), true);

    page.setPen(kSilver, mm(0.3));
    cursor.setBodyFont();
    cursor.x = pageWidth - mm(125);
    cursor.y = mm(43);
    cursor.penTo(cursor.x, cursor.y);
    cursor.writeLine(VersionLine);
    cursor.writeLine(AuthorsLine);

    const int pageBottom = pageHeight - mm(15);
    // keepAspect is false here: a product logo larger than 60 x 38 mm is stretched to exactly that
    // area.
    drawPicture(page, QRect(mm(13), mm(16), mm(60), mm(38)), pictures.productLogo, false, true, false);

    // Date line, clipped to the area from 13 mm, 59 mm to the right margin and the bottom margin.
    const QRect dateClip(mm(13), mm(59), pageWidth - mm(20) - mm(13), pageBottom - mm(59));
    cursor.setPointSize(13);
    page.setTextColor(Qt::black);
    page.setBackgroundMode(EmfWriter::BackgroundMode::Transparent);
    page.setBackgroundColor(Qt::white);
    // The viewer's date is padded to dd-MM-yyyy, while the administration date appears as it was
    // entered.
    const QString dateShown =
        input.viewer ? input.today.toString(QStringLiteral("dd-MM-yyyy")) : outcome.administrationDateText;
    // On A4 the white fill covers 13 to 190 mm across and 59 to 282 mm down. Both frames overlap
    // that area and must be drawn after it; the logo above ends at 54 mm and is not touched.
    page.textRect(dateClip, QPoint(mm(13), mm(59)), QStringLiteral("  Datum afdruk : ") + dateShown, true);

    // First frame and the particulars.
    page.setPen(kSilver, mm(0.3));
    page.setBrush(Qt::white);
    const int frameLeft = mm(8);
    // The rectangle is filled white, so it has to precede its text. It spans 70 to 140 mm, and the
    // second frame 145 to 215 mm.
    page.rectangle(QRect(frameLeft, mm(70), pageWidth - 2 * frameLeft, mm(70)));
    drawParticulars(cursor, mm(70), input, outcome);

    // Second frame and the scores.
    page.setPen(kSilver, mm(0.3));
    page.setBrush(Qt::white);
    page.rectangle(QRect(frameLeft, mm(145), pageWidth - 2 * frameLeft, mm(70)));
    drawScoreBlock(cursor, frameLeft, mm(145), content.texts);

    drawClosingText(cursor, frameLeft, pageBottom, pictures);
    return outcome;
}

} // namespace Report
