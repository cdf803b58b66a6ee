#pragma once
// What a report page is drawn from (the administration's particulars and
// totals, the logos) and what drawing it computes (scores, age).
#include "participant/Administration.h"
#include "scoring/ReportScores.h"

#include <QDate>
#include <QImage>
#include <QString>

namespace Report
{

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

} // namespace Report
