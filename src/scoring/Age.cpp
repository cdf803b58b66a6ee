#include "scoring/Age.h"

#include "shell/KspError.h"

namespace Scoring
{

namespace
{

// Steps date back by `months` until it falls before the birth date and
// returns the number of whole steps that did not; date is left one step
// before the last.
int wholeSteps(QDate &date, const QDate &birthDate, int months)
{
    int steps = 0;
    do {
        date = date.addMonths(-months);
        ++steps;
    } while (!(date < birthDate));
    // Forward again from the shortened day, not back to the day we came from:
    // each step starts from the previous result.
    date = date.addMonths(months);
    return steps - 1;
}

} // namespace

Age computeAge(const QDate &administrationDate, const QDate &birthDate)
{
    if (!administrationDate.isValid() || !birthDate.isValid())
        throw KspError(QStringLiteral("Ongeldige datum: de leeftijd kan niet worden berekend."));
    QDate date = administrationDate;
    const int years = wholeSteps(date, birthDate, 12);
    const int months = wholeSteps(date, birthDate, 1);
    Age age;
    age.ageMonths = 12 * years + months;
    age.text = QString::number(years) + QLatin1Char(';') + QString::number(months);
    return age;
}

} // namespace Scoring
