#include "participant/Administration.h"

#include "participant/AdministrationState.h"
#include "scoring/Age.h"
#include "scoring/SpeedScore.h"
#include "shell/Prompts.h"
#include "shell/Services.h"

#include <limits>

namespace Participant
{

namespace
{

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

Administration::Administration() : fvItemScores(TableRows), fwItemScores(TableRows) {}

void Administration::clear(const QDate &today)
{
    fvResultLines.clear();
    fwResultLines.clear();
    p = Particulars{};
    fvLastItem.clear();
    fwLastItem.clear();
    p.testDay = twoDigits(today.day());
    p.testMonth = twoDigits(today.month());
    p.testYear = QString::number(today.year());
    fvNextItem = 1;
    fwNextItem = 1;
    fvItemScores.assign(TableRows, {});
    fwItemScores.assign(TableRows, {});
    identityLines.clear();
    // Nothing of the previous child may reach the next one's files or scores.
    administrationName.clear();
    silentSaveFailure.clear();
    FVss = 0;
    FWss = 0;
    particularsValid = false;
    ageMonths = 0;
    ageText = QStringLiteral("leeftijd (jr;mnd)");
}

bool Administration::birthDateComplete() const
{
    return !p.birthDay.isEmpty() && !p.birthMonth.isEmpty() && !p.birthYear.isEmpty();
}

bool Administration::mayContinue(const QDate &today)
{
    // The checks run in this order and stop at the first that fails, so a day
    // is only converted once the code and the sex are there.
    const bool valid = [&] {
        if (p.code.isEmpty() || p.sex < 0)
            return false;
        if (p.birthDay.isEmpty() || strictInt(p.birthDay) >= 32 || p.birthDay.size() != 2)
            return false;
        if (p.birthMonth.isEmpty() || strictInt(p.birthMonth) >= 13 || p.birthMonth.size() != 2)
            return false;
        if (p.birthYear.isEmpty() || p.birthYear.size() != 4)
            return false;
        int d = 0, m = 0, y = 0;
        if (!isInteger(p.birthDay, &d) || !isInteger(p.birthMonth, &m) || !isInteger(p.birthYear, &y))
            return false;
        return QDate(y, m, d).isValid();
    }();
    particularsValid = valid;
    if (valid) {
        const Scoring::Age age = Scoring::computeAge(
            today, QDate(strictInt(p.birthYear), strictInt(p.birthMonth), strictInt(p.birthDay)));
        ageText = age.text;
        ageMonths = age.ageMonths;
    }
    return valid;
}

void Administration::computeSpeedScores()
{
    const Scoring::SpeedScores scores =
        Scoring::computeSpeedScores(FVtt(), FWtt(), ageMonths, birthDateComplete());
    FVss = scores.FVss;
    FWss = scores.FWss;
}

QString Administration::makeFwLine()
{
    computeSpeedScores();
    return buildLine({p, Subtest::FW, fwLastItem, state, &fwItemScores, fwNextItem,
                      Participant::lineCarriesScore(Subtest::FW, state), FWss});
}

QString Administration::makeFvLine() const
{
    return buildLine({p, Subtest::FV, fvLastItem, state, &fvItemScores, fvNextItem,
                      Participant::lineCarriesScore(Subtest::FV, state), FVss});
}

void Administration::appendFwLine()
{
    fwResultLines.append(makeFwLine());
}
void Administration::appendFvLine()
{
    fvResultLines.append(makeFvLine());
}

void Administration::replaceFwLine(int n)
{
    if (n >= 1 && n <= fwResultLines.size())
        fwResultLines[n - 1] = makeFwLine();
}

void Administration::replaceFvLine(int n)
{
    if (n >= 1 && n <= fvResultLines.size())
        fvResultLines[n - 1] = makeFvLine();
}

int Administration::findCode(const QString &code) const
{
    if (code.isEmpty())
        return 0;
    int found = 0;
    for (int i = 0; i < fwResultLines.size(); ++i)
        if (splitFields(fwResultLines[i]).value(0) == code)
            found = i + 1;
    return found;
}

void Administration::rebuildLines()
{
    const int n = findCode(p.code);
    if (n > 0) {
        replaceFwLine(n);
        replaceFvLine(n);
    }
}

ReadResult Administration::readFvLine(int n)
{
    return readLine(Subtest::FV, n);
}
ReadResult Administration::readFwLine(int n)
{
    return readLine(Subtest::FW, n);
}

ReadResult Administration::readLine(Subtest subtest, int n)
{
    QStringList &lines = subtest == Subtest::FV ? fvResultLines : fwResultLines;
    if (n < 1 || n > lines.size() || lines[n - 1].isEmpty())
        return ReadResult::Nothing;
    QStringList f = splitFields(lines[n - 1]);
    while (f.size() < MaxFields)
        f << QString();

    if (f[1] != subtestCode(subtest)) {
        prompts().message(subtest == Subtest::FV ? WrongFVMessage : WrongFWMessage,
                          MessageKind::Confirmation);
        lines.clear();
        return ReadResult::WrongSubtest;
    }

    const int sex = sexFromField(f[2]);
    p.code = f[0];
    p.birthDay = f[3];
    p.birthMonth = f[4];
    p.birthYear = f[5];
    p.testDay = f[6];
    p.testMonth = f[7];
    p.testYear = f[8];
    p.school = f[9];
    p.group = f[10];
    p.testLeader = f[11];
    QString &laatste = subtest == Subtest::FV ? fvLastItem : fwLastItem;
    laatste = f[12];

    state = stateFromNumber(strictInt(f[13]));
    p.sex = sex;

    if (subtest == Subtest::FW && (laatste == u"vb1" || laatste == u"vb2" || laatste == u"vb3"))
        laatste = laatste.right(1);

    int last = 0;
    // A damaged last item may be any number; the next item is one further,
    // without overflowing, and a line never holds more rows than its table.
    (subtest == Subtest::FV ? fvNextItem : fwNextItem) =
        isInteger(laatste, &last) ? (last < std::numeric_limits<int>::max() ? last + 1 : last) : 1;

    Scoring::ItemScoreTable &table = subtest == Subtest::FV ? fvItemScores : fwItemScores;
    table.assign(TableRows, {});
    for (int k = 1; k <= TableRows; ++k) {
        table[k - 1].time = f[12 + 2 * k];
        table[k - 1].accuracy = f[13 + 2 * k];
    }
    return ReadResult::Read;
}

QString Administration::administrationNameFor(const QString &code) const
{
    return code + u'_' + p.testDay + u'-' + p.testMonth + u'-' + p.testYear;
}

} // namespace Participant
