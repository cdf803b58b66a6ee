#pragma once
// Age of the child at an administration, in whole years and months.
#include <QDate>
#include <QString>

namespace Scoring
{

struct Age {
    QString text;      // years ";" months, e.g. "8;1"
    int ageMonths = 0; // age in whole months, 12 * years + months
};

// Age at `administrationDate` of a child born on `birthDate`. Counts whole
// steps of 12 months back from the administration date, then whole months,
// each step landing on the same day number or the month's last day, so a
// child born on the 31st has a month less until the month has a 31st.
// A birth date after the administration date gives 0;0. Throws KspError when
// either date is invalid.
Age computeAge(const QDate &administrationDate, const QDate &birthDate);

} // namespace Scoring
