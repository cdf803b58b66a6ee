#pragma once
// The one page of the test report: header, particulars, the score block and
// the closing text, drawn onto an EmfWriter in 0.01 mm with the text cursor
// below. The report window (new administrations) and the saved-report viewer
// (corrected data) draw the same page; ReportInput::viewer selects the
// viewer's differences.
#include "participant/Administration.h"
#include "participant/ResultLine.h"
#include "report/ReportInput.h"
#include "report/TextCursor.h"
#include "scoring/ReportScores.h"
#include "shell/KspVersion.h"

#include <QDate>
#include <QImage>
#include <QRect>
#include <QString>

class EmfWriter;

namespace Report
{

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
