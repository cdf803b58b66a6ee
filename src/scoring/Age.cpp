#include "scoring/Age.h"

#include "shell/KspError.h"

namespace Scoring
{

namespace
{

// Steps r back by `months` until it falls before the birth date and returns
// the number of whole steps that did not; r is left one step before the last.
int wholeSteps(QDate &r, const QDate &birthDate, int months)
{
    int n = 0;
    do {
        r = r.addMonths(-months);
        ++n;
    } while (!(r < birthDate));
    // Forward again from the shortened day, not back to the day we came from:
    // each step starts from the previous result.
    r = r.addMonths(months);
    return n - 1;
}

} // namespace

Age computeAge(const QDate &administrationDate, const QDate &birthDate)
{
    if (!administrationDate.isValid() || !birthDate.isValid())
        throw KspError(QStringLiteral("Ongeldige datum: de leeftijd kan niet worden berekend."));
    QDate r = administrationDate;
    const int years = wholeSteps(r, birthDate, 12);
    const int months = wholeSteps(r, birthDate, 1);
    Age age;
    age.ageMonths = 12 * years + months;
    age.text = QString::number(years) + QLatin1Char(';') + QString::number(months);
    return age;
}

} // namespace Scoring
