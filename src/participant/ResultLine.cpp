#include "participant/ResultLine.h"

#include "scoring/Rounding.h"
#include "shell/KspError.h"

#include <QLocale>

#include <algorithm>

namespace Participant
{

QString sexField(int sex)
{
    switch (sex) {
    case 0:
        return QStringLiteral("meisje");
    case 1:
        return QStringLiteral("jongen");
    default:
        return {};
    }
}

int sexFromField(const QString &field)
{
    if (field.isEmpty())
        return -1;
    // Older files wrote "vrouw"; the comparison is exact, so "MEISJE" is a boy.
    if (field == u"vrouw" || field == u"meisje")
        return 0;
    return 1;
}

QString scoreText(long double score)
{
    const long double rounded = Scoring::roundHalfAwayFromZeroUnchecked(score, 1);
    // Shortest general form: at most one decimal after the rounding, none when whole.
    return QLocale().toString(double(rounded), 'g', 15);
}

QString buildLine(const LineContent &c)
{
    const Particulars &p = c.particulars;
    QStringList fields{p.code,          subtestCode(c.subtest),
                       sexField(p.sex), p.birthDay,
                       p.birthMonth,    p.birthYear,
                       p.testDay,       p.testMonth,
                       p.testYear,      p.school,
                       p.group,         p.testLeader,
                       c.lastItem,      QString::number(stateNumber(c.state))};
    // The table has TableRows rows: a line read back with a damaged last item
    // (itemNr far beyond the items) must not grow without bound.
    const int rows = std::min(c.itemNr - 1, TableRows);
    for (int row = 0; row < rows; ++row) {
        if (c.table && row < int(c.table->size())) {
            fields << (*c.table)[row].time << (*c.table)[row].accuracy;
        } else {
            fields << QString() << QString();
        }
    }
    if (c.withScore)
        fields << scoreText(c.score);
    return fields.join(u';');
}

QStringList splitFields(const QString &line)
{
    if (!line.contains(u';'))
        return {QString(), line};
    QStringList fields = line.split(u';');
    if (fields.size() > MaxFields)
        fields = fields.mid(0, MaxFields);
    return fields;
}

bool isInteger(const QString &text, int *value)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    if (ok && value)
        *value = v;
    return ok;
}

int strictInt(const QString &text)
{
    int value = 0;
    if (!isInteger(text, &value))
        throw KspError(QStringLiteral("'%1' is geen geldige gehele waarde").arg(text));
    return value;
}

} // namespace Participant
