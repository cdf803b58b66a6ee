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

constexpr int mm(qreal v) { return int(v * 100); }

// A picture's natural size is its pixel size on a standard 96 dpi screen, so
// the logos print at the same size on every machine.
constexpr qreal kScreenDpi = 96.0;

QString orDash(const QString &text) { return text.isEmpty() ? QStringLiteral("-") : text; }

void particularsLine(TextCursor &t, const QString &label, const QString &value)
{
    t.Write(label);
    t.Indent(650);
    t.Write(QStringLiteral(":   "));
    t.Bold();
    t.WriteLine(value);
    t.FontBody();
    t.Outdent(650);
}

void DrawParticulars(TextCursor &t, int frameTop, const ReportInput &in, const ReportOutcome &out)
{
    const Participant::Particulars &p = in.p;
    t.measure();
    t.X = 2 * t.c;
    t.Y = frameTop - mm(1);
    t.penTo(t.X, t.Y);

    const QString sex = p.sex == 0   ? QStringLiteral("meisje")
                        : p.sex == 1 ? QStringLiteral("jongen")
                                     : QString();

    t.Indent(125);
    t.FontHeading();
    t.WriteLine(QStringLiteral("Personalia"));
    t.FontBody();
    t.Indent(50);
    particularsLine(t, QStringLiteral("Code / Naam"), p.code);
    particularsLine(t, QStringLiteral("Geslacht"), orDash(sex));
    particularsLine(t, QStringLiteral("Geboortedatum [dd-mm-jjjj]"),
                    p.birthYear.isEmpty() ? QStringLiteral("-")
                                          : dateText(p.birthDay, p.birthMonth, p.birthYear));
    particularsLine(t, QStringLiteral("Leeftijd [jaar;maand]"), out.ageText);

    t.Outdent(50);
    t.Y -= mm(2);
    t.FontHeading();
    t.WriteLine(QStringLiteral("Afnamegegevens"));
    t.FontBody();
    t.Indent(50);
    particularsLine(t, QStringLiteral("Afnamedatum [dd-mm-jjjj]"),
                    dateText(p.testDay, p.testMonth, p.testYear));
    particularsLine(t, QStringLiteral("Testleider"), orDash(p.testLeader));

    t.Outdent(50);
    t.Y -= mm(2);
    t.FontHeading();
    t.WriteLine(QStringLiteral("School/Instelling"));
    t.FontBody();
    t.Indent(50);
    particularsLine(t, QStringLiteral("Naam"), orDash(p.school));
    particularsLine(t, QStringLiteral("Groep"), orDash(p.group));
    t.Outdent(50);
}

void DrawClosingText(TextCursor &t, int frameLeft, int pageBottom, const ReportPictures &pictures)
{
    t.X = frameLeft;
    t.FontBody();
    t.Bold();
    t.setSize(11);
    t.NewLine();
    t.NewLine();
    t.WriteLine(QStringLiteral("  Zie voor de interpretatie van de scores de handleiding van de KSP."));
    t.NewLine();

    t.Y -= mm(4);
    t.FontBody();
    t.setSize(11);
    t.WriteLine(QStringLiteral(
        "  Dit onderzoeksrapport is gegenereerd met een computerprogramma dat deel uitmaakt van de"));
    t.WriteLine(
        QStringLiteral("  Klankspoor. De resultaten die hierin staan dienen voor verdere verwerking door een "
                       "geautoriseerde gebruiker. Het Rapport"));
    t.WriteLine(QStringLiteral(
        "  heeft conform de beroepsethische regels van het Nederlands Instituut van Psychologen "
        "(NIP) een geldigheidsduur"));
    t.WriteLine(QStringLiteral("  van 1 jaar."));
    t.NewLine();

    // The footer keeps its place above the bottom margin however long the blocks above are.
    const QRect area(mm(13), pageBottom - mm(15), mm(40), mm(12));
    drawPicture(t.page, area, pictures.publisherLogo, false, true, true);
    t.X = mm(73);
    t.Y = area.top() - mm(1);
    t.penTo(t.X, t.Y);
    t.page.setFont(kFace, 11);
    for (const QString &line : PublisherLines)
        t.WriteLine(line);
}

} // namespace

TextCursor::TextCursor(EmfWriter &p) : page(p) {}

void TextCursor::measure()
{
    w = FixedW;
    c = FixedC;
}

void TextCursor::FontTitle()
{
    page.setFont(kFace, 28, true);
    LH = page.textHeight();
}

void TextCursor::FontHeading()
{
    page.setFont(kFace, 16, true);
    LH = page.textHeight();
    Y += LH / 2;
    penTo(X, Y);
}

void TextCursor::FontBody()
{
    page.setFont(kFace, 12);
    page.setTextColor(Qt::black);
    LH = page.textHeight();
}

void TextCursor::FontSmall()
{
    page.setFont(kFace, 8);
    page.setTextColor(Qt::black);
    LH = page.textHeight();
}

void TextCursor::Bold()
{
    EmfFont f = page.font();
    f.bold = true;
    page.setFont(f);
}

void TextCursor::setSize(qreal points)
{
    EmfFont f = page.font();
    f.pointSize = points;
    page.setFont(f);
}

void TextCursor::NewLine()
{
    Y += LH;
    penTo(X, Y);
}

void TextCursor::Write(const QString &text)
{
    page.textOut(QPoint(m_penX, Y), text);
    m_penX += page.textWidth(text);
}

void TextCursor::WriteLine(const QString &text)
{
    Write(text);
    NewLine();
}

void TextCursor::Indent(int n)
{
    X += n * w;
    penTo(X, Y);
}

void TextCursor::Outdent(int n)
{
    X -= n * w;
    penTo(X, Y);
}

void TextCursor::penTo(int x, int y)
{
    m_penX = x;
    page.moveTo(QPoint(x, y));
}

QString dateText(const QString &day, const QString &month, const QString &year)
{
    return day.trimmed() + u'-' + month.trimmed() + u'-' + year.trimmed();
}

ReportInput reportInputFrom(const Participant::Administration &a, const QDate &ageDate)
{
    ReportInput in;
    in.p = a.p;
    in.state = a.state;
    in.FVtt = a.FVtt();
    in.FVta = a.FVta();
    in.FWtt = a.FWtt();
    in.FWta = a.FWta();
    in.fwNextItem = a.fwNextItem;
    in.ageMonths = a.ageMonths;
    in.ageDate = ageDate;
    in.today = ageDate;
    in.fvLastItem = a.fvLastItem;
    in.fwLastItem = a.fwLastItem;
    return in;
}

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

void particularsAge(const ReportInput &in, ReportOutcome &out)
{
    out.ageMonths = in.ageMonths;
    out.ageText = QStringLiteral("-");
    const Participant::Particulars &p = in.p;
    if (p.birthYear.isEmpty() || p.birthMonth.isEmpty() || p.birthDay.isEmpty())
        return;
    bool okD = false, okM = false, okY = false;
    const int d = p.birthDay.trimmed().toInt(&okD);
    const int m = p.birthMonth.trimmed().toInt(&okM);
    const int y = p.birthYear.trimmed().toInt(&okY);
    const QDate birth(y, m, d);
    if (!okD || !okM || !okY || !birth.isValid())
        return;
    try {
        const Scoring::Age age = Scoring::computeAge(in.ageDate, birth);
        out.ageText = age.text;
        out.ageMonths = age.ageMonths;
    } catch (const KspError &) {
        // An unreadable date shows "-" and leaves the age as it was.
    }
}

Scoring::ReportScores reportScores(const ReportInput &in, int ageMonths)
{
    Scoring::ReportScoreInput s;
    s.ageMonths = ageMonths;
    s.birthDateComplete = !in.p.birthYear.isEmpty() && !in.p.birthMonth.isEmpty() && !in.p.birthDay.isEmpty();
    s.FVtt = in.FVtt;
    s.FVta = in.FVta;
    s.FWtt = in.FWtt;
    s.FWta = in.FWta;
    return Scoring::computeReportScores(s);
}

void drawPicture(EmfWriter &page, const QRect &area, const QImage &image, bool centre, bool shrinkOnly,
                 bool keepAspect)
{
    if (image.isNull() || area.isEmpty())
        return;
    const QSize natural(int(std::lround(image.width() * 2540.0 / kScreenDpi)),
                        int(std::lround(image.height() * 2540.0 / kScreenDpi)));
    QSize size;
    if (shrinkOnly && natural.width() <= area.width() && natural.height() <= area.height())
        size = natural;
    else if (keepAspect)
        size = natural.scaled(area.size(), Qt::KeepAspectRatio);
    else
        size = area.size();
    QPoint topLeft = area.topLeft();
    if (centre)
        topLeft += QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2);
    page.drawImage(QRect(topLeft, size), image);
}

ReportOutcome drawReport(EmfWriter &page, const ReportInput &in, const ReportPictures &pictures)
{
    ReportOutcome out;
    TextCursor t(page);
    const int W = page.pageSize().width();
    const int H = page.pageSize().height();

    // Header: the title and the date line fill their clip area white first,
    // which is why they come before anything else is drawn there.
    QRect R(0, 0, W, H);
    t.FontTitle();
    page.setBackgroundColor(Qt::white);
    page.textRect(R, QPoint(W - mm(75), mm(15)), QStringLiteral("TESTRAPPORT"), true);

    page.setPen(kSilver, mm(0.3));
    t.FontBody();
    t.X = W - mm(125);
    t.Y = mm(43);
    t.penTo(t.X, t.Y);
    t.WriteLine(VersionLine);
    t.WriteLine(AuthorsLine);

    const int pageBottom = H - mm(15);
    drawPicture(page, QRect(mm(13), mm(16), mm(60), mm(38)), pictures.productLogo, false, true, false);

    // Date line, clipped to the area from 13 mm, 59 mm to the right margin and the bottom margin.
    R = QRect(mm(13), mm(59), W - mm(20) - mm(13), pageBottom - mm(59));
    t.setSize(13);
    page.setTextColor(Qt::black);
    page.setBackgroundMode(EmfWriter::BackgroundMode::Transparent);
    page.setBackgroundColor(Qt::white);
    QString dateShown;
    if (in.viewer) {
        dateShown = in.today.toString(QStringLiteral("dd-MM-yyyy"));
    } else {
        out.administrationDateText = dateText(in.p.testDay, in.p.testMonth, in.p.testYear);
        dateShown = out.administrationDateText;
    }
    page.textRect(R, QPoint(mm(13), mm(59)), QStringLiteral("  Datum afdruk : ") + dateShown, true);

    // First frame and the particulars.
    page.setPen(kSilver, mm(0.3));
    page.setBrush(Qt::white);
    const int frameLeft = mm(8);
    page.rectangle(QRect(frameLeft, mm(70), W - 2 * frameLeft, mm(70)));
    particularsAge(in, out);
    DrawParticulars(t, mm(70), in, out);

    // Second frame and the scores.
    page.setPen(kSilver, mm(0.3));
    page.setBrush(Qt::white);
    page.rectangle(QRect(frameLeft, mm(145), W - 2 * frameLeft, mm(70)));
    out.scores = reportScores(in, out.ageMonths);
    DrawScoreTable(t, frameLeft, mm(145), scoreBlockTexts(in, out.scores));

    DrawClosingText(t, frameLeft, pageBottom, pictures);
    return out;
}

} // namespace Report
