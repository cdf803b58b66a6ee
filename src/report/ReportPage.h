#pragma once
// The one page of the test report: header, particulars, the score block and
// the closing text, drawn onto an EmfWriter in 0.01 mm with the text cursor
// below. The report window (new administrations) and the saved-report viewer
// (corrected data) draw the same page; ReportInput::viewer selects the
// viewer's differences.
#include "participant/Administration.h"
#include "participant/ResultLine.h"
#include "scoring/ReportScores.h"
#include "shell/KspVersion.h"

#include <QDate>
#include <QImage>
#include <QRect>
#include <QString>

class EmfWriter;

namespace Report
{

// The blocks are laid out in two units: charWidth, the width of "A" in a
// screen font, and pixelsPerCm, pixels per centimetre, both taken as page
// units. Measured on the screen they would move the particulars and the score
// block with the leader's screen settings; pages must look the same on every
// machine, so both are fixed here. pixelsPerCm is what a 96 dpi screen gives
// (96 / 2.54 rounded); charWidth is chosen so that the longest label of the
// particulars, "Geboortedatum [dd-mm-jjjj]" in Calibri 12, ends before the
// colon column (2 pixelsPerCm + 825 charWidth) and the three score cells
// (x + 3 mm, 3 x 60 mm + 2 mm) stay inside the 194 mm frame.
constexpr int FixedCharWidth = 9;
constexpr int FixedPixelsPerCm = 38;

// The report window's text cursor. Coordinates in 0.01 mm.
class TextCursor
{
public:
    explicit TextCursor(EmfWriter &page);

    EmfWriter &page;
    // Where the current line starts (indents move it) and its top.
    int x = 0;
    int y = 0;
    // The line height of the font last chosen by setTitleFont, beginHeading,
    // setBodyFont or setSmallFont.
    int lineHeight = 0;
    int charWidth = FixedCharWidth;
    int pixelsPerCm = FixedPixelsPerCm;

    // The two layout units as each block takes them before it starts.
    void useFixedUnits();

    void setTitleFont();
    // The heading font, with half a line of space above the heading.
    void beginHeading();
    // The body and small fonts also set the text colour back to black.
    void setBodyFont();
    void setSmallFont();
    void setBold();
    // Size only; lineHeight keeps the value of the last font setting.
    void setPointSize(qreal points);

    void newLine();
    void write(const QString &text);
    void writeLine(const QString &text);
    // Moves the line start by a number of character widths.
    void indent(int chars);
    void outdent(int chars);
    void penTo(int left, int top);
    int penX() const { return m_penX; }

private:
    int m_penX = 0;
};

struct ReportInput {
    Participant::Particulars particulars;
    Participant::AdministrationState state = Participant::AdministrationState::NothingChosen;
    // The four totals of the administration.
    qint64 FVtt = 0, FVta = 0, FWtt = 0, FWta = 0;
    // The phoneme-deletion test phase's next entry (1-3 are the examples).
    int fwNextItem = 1;
    // The age in months before drawing; kept when the birth date is incomplete or unreadable.
    int ageMonths = 0;
    // The age is computed at this date: today for a new report, the
    // administration date for the viewer.
    QDate ageDate;
    // Today: the viewer's "Datum afdruk".
    QDate today;

    // Viewer variant: date line from today, FW row always filled, accuracy
    // scores only for a complete administration (last items 12 and 15).
    bool viewer = false;
    QString fvLastItem;
    QString fwLastItem;
};

struct ReportPictures {
    QImage productLogo;
    QImage publisherLogo;
};

struct ReportOutcome {
    Scoring::ReportScores scores;
    int ageMonths = 0;
    QString ageText;                // "-" when not computed
    QString administrationDateText; // administration date dd-mm-yyyy; empty for the viewer
};

// Fixed content of the page.
inline const QString VersionLine = QStringLiteral("KSP-afnameprogramma versie " KSP_VERSION);
inline const QString AuthorsLine = QStringLiteral("Auteurs: M. de Vries, J. Bakker & L. Jansen");
inline const QString PublisherLines[3] = {
    QStringLiteral("Klankspoor (KSP), een test voor fonologische vaardigheden"),
    QStringLiteral("Uitgeverij Klankspoor, Postbus 1234, 3500 AA Utrecht - www.klankspoor.nl"),
    QStringLiteral("Alle rechten voorbehouden."),
};

// The input of a new administration's report, read from its data; the age is
// computed at ageDate.
ReportInput reportInputFrom(const Participant::Administration &admin, const QDate &ageDate);

// Loads KSPlogo.png (the product logo, in the 60:38 proportions of its frame
// on the page, which it fills) and logo_uitgever.png from folder (the
// program's Graphics folder); throws KspError when one is missing.
ReportPictures loadReportPictures(const QString &graphicsFolder);

// Trimmed day "-" month "-" year.
QString dateText(const QString &day, const QString &month, const QString &year);

// The scores of the report, computed from the input's totals and the given age.
Scoring::ReportScores reportScores(const ReportInput &input, int ageMonths);

// The age line: fills outcome.ageText and outcome.ageMonths.
void particularsAge(const ReportInput &input, ReportOutcome &outcome);

// Draws the whole page. The page writer's size is the paper.
ReportOutcome drawReport(EmfWriter &page, const ReportInput &input, const ReportPictures &pictures);

// Draws image into area: at its natural size (pixels at 96 dpi) when
// shrinkOnly and it fits, else scaled to the area, with its proportions kept
// when keepAspect; centred or at the area's top-left corner.
void drawPicture(EmfWriter &page, const QRect &area, const QImage &image, bool centre, bool shrinkOnly,
                 bool keepAspect);

} // namespace Report
