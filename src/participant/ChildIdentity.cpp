/*
 * Reduces a child to a code and one normalised birth date text, on which equality, hashing and
 * sorting all rest. Lines and Particulars both go through birthDateText, so the same child
 * compares equal whichever of the two it was read from.
 */
#include "participant/ChildIdentity.h"

#include "participant/ResultLine.h"

#include <QDate>

namespace Participant
{

namespace
{

QDate birthDay(const QString &text)
{
    return QDate::fromString(text, QStringLiteral("dd-MM-yyyy"));
}

} // namespace

QString birthDateText(const QString &day, const QString &month, const QString &year)
{
    const QString d = day.trimmed(), m = month.trimmed(), y = year.trimmed();
    if (d.isEmpty() && m.isEmpty() && y.isEmpty())
        return NoBirthDate;
    int dn = 0, mn = 0, yn = 0;
    // "5", "3", "2003" become "05-03-2003"; a negative number fails the test and is joined as it
    // stands.
    if (isInteger(d, &dn) && isInteger(m, &mn) && isInteger(y, &yn) && dn >= 0 && mn >= 0 && yn >= 0)
        return QStringLiteral("%1-%2-%3").arg(dn, 2, 10, QChar(u'0')).arg(mn, 2, 10, QChar(u'0')).arg(yn);
    return d + u'-' + m + u'-' + y;
}

ChildIdentity childOfFields(const QStringList &fields)
{
    // value() gives an empty string past the end, so a line of three fields or fewer yields
    // NoBirthDate.
    return {fields.value(0), birthDateText(fields.value(3), fields.value(4), fields.value(5))};
}

ChildIdentity childOfLine(const QString &line)
{
    return childOfFields(splitFields(line));
}

ChildIdentity childOf(const Particulars &particulars)
{
    return {particulars.code,
            birthDateText(particulars.birthDay, particulars.birthMonth, particulars.birthYear)};
}

QString ChildIdentity::text() const
{
    return birthDate == NoBirthDate ? QStringLiteral("%1 (geboortedatum onbekend)").arg(code)
                                    : QStringLiteral("%1 (geboren %2)").arg(code, birthDate);
}

bool childBefore(const ChildIdentity &a, const ChildIdentity &b)
{
    if (const int byName = a.code.compare(b.code, Qt::CaseInsensitive))
        return byName < 0;
    // "Sam" and "sam" differ for operator==, so they need a fixed order here too.
    if (const int exact = a.code.compare(b.code))
        return exact < 0;
    const QDate da = birthDay(a.birthDate), db = birthDay(b.birthDate);
    if (da.isValid() != db.isValid())
        return da.isValid();
    if (da.isValid() && da != db)
        return da < db;
    // Two unreadable dates are ordered by their text; equal texts give false, as sorting requires.
    return a.birthDate < b.birthDate;
}

} // namespace Participant
