/*
 * Keeps one child's test administration in memory and converts it to and from result lines, one
 * list per subtest. Entered particulars are checked first, which also sets the age in months; the
 * speed scores are then computed from that age and the item tables, and line building puts them
 * into text. Reading goes the other way: a stored line refills the particulars, the state and one
 * item table, so a later rebuild starts from what was read. Both lists are addressed with the same
 * line number, found by code in the FW list.
 */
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

// Pads with a leading zero, so 5 becomes "05"; the test date fields go unchanged into the
// administration name.
QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

Administration::Administration() : fvItemScores(TableRows), fwItemScores(TableRows) {}

// The state is left as it was, so a caller that wants another one must set it separately.
void Administration::clear(const QDate &today)
{
    fvResultLines.clear();
    fwResultLines.clear();
    particulars = Particulars{};
    fvLastItem.clear();
    fwLastItem.clear();
    particulars.testDay = twoDigits(today.day());
    particulars.testMonth = twoDigits(today.month());
    particulars.testYear = QString::number(today.year());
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
    return !particulars.birthDay.isEmpty() && !particulars.birthMonth.isEmpty() &&
           !particulars.birthYear.isEmpty();
}

bool Administration::mayContinue(const QDate &today)
{
    // The checks run in this order and stop at the first that fails, so a day
    // is only converted once the code and the sex are there.
    const bool valid = [&] {
        if (particulars.code.isEmpty() || particulars.sex < 0)
            return false;
        // Exactly two characters are required, so "05" passes and "5" does not. The empty test
        // comes first because strictInt throws on text that is not a number.
        if (particulars.birthDay.isEmpty() || strictInt(particulars.birthDay) >= 32 ||
            particulars.birthDay.size() != 2)
            return false;
        if (particulars.birthMonth.isEmpty() || strictInt(particulars.birthMonth) >= 13 ||
            particulars.birthMonth.size() != 2)
            return false;
        if (particulars.birthYear.isEmpty() || particulars.birthYear.size() != 4)
            return false;
        int d = 0, m = 0, y = 0;
        if (!isInteger(particulars.birthDay, &d) || !isInteger(particulars.birthMonth, &m) ||
            !isInteger(particulars.birthYear, &y))
            return false;
        // Catches what the separate limits let through, such as day 00 or 31-04.
        return QDate(y, m, d).isValid();
    }();
    particularsValid = valid;
    // On failure the earlier age stays in place, so ageMonths belongs to these particulars only
    // while particularsValid is true.
    if (valid) {
        const Scoring::Age age = Scoring::computeAge(today, QDate(strictInt(particulars.birthYear),
                                                                  strictInt(particulars.birthMonth),
                                                                  strictInt(particulars.birthDay)));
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
    return buildLine({particulars, Subtest::FW, fwLastItem, state, &fwItemScores, fwNextItem,
                      Participant::lineCarriesScore(Subtest::FW, state), FWss});
}

// Uses the stored FVss without recomputing it, so after a change in scores or age makeFwLine or
// computeSpeedScores has to run first.
QString Administration::makeFvLine() const
{
    return buildLine({particulars, Subtest::FV, fvLastItem, state, &fvItemScores, fvNextItem,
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

// One number serves both lists, so the FV and FW lines of an administration must be added in pairs
// to stay aligned.
void Administration::rebuildLines()
{
    const int n = findCode(particulars.code);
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
    // Pads a short line with empty fields, so the fixed indexes below stay within the list.
    while (f.size() < MaxFields)
        f << QString();

    // Checked before anything is assigned, so a line of the wrong subtest leaves the particulars
    // and tables untouched; only this subtest's list is emptied.
    if (f[1] != subtestCode(subtest)) {
        prompts().message(subtest == Subtest::FV ? WrongFVMessage : WrongFWMessage,
                          MessageKind::Confirmation);
        lines.clear();
        return ReadResult::WrongSubtest;
    }

    const int sex = sexFromField(f[2]);
    particulars.code = f[0];
    particulars.birthDay = f[3];
    particulars.birthMonth = f[4];
    particulars.birthYear = f[5];
    particulars.testDay = f[6];
    particulars.testMonth = f[7];
    particulars.testYear = f[8];
    particulars.school = f[9];
    particulars.group = f[10];
    particulars.testLeader = f[11];
    QString &lastItem = subtest == Subtest::FV ? fvLastItem : fwLastItem;
    lastItem = f[12];

    // strictInt can throw here, in which case the sex, next item and table keep their earlier
    // values.
    state = stateFromNumber(strictInt(f[13]));
    particulars.sex = sex;

    // Reduces "vb2" to "2", which then gives 3 as the next item. Text that is not a whole number
    // starts again at item 1.
    if (subtest == Subtest::FW && (lastItem == u"vb1" || lastItem == u"vb2" || lastItem == u"vb3"))
        lastItem = lastItem.right(1);

    int last = 0;
    // A damaged last item may be any number; the next item is one further,
    // without overflowing, and a line never holds more rows than its table.
    (subtest == Subtest::FV ? fvNextItem : fwNextItem) =
        isInteger(lastItem, &last) ? (last < std::numeric_limits<int>::max() ? last + 1 : last) : 1;

    Scoring::ItemScoreTable &table = subtest == Subtest::FV ? fvItemScores : fwItemScores;
    table.assign(TableRows, {});
    // Time and accuracy alternate from field 14 on: row 1 takes fields 14 and 15, row 2 takes 16
    // and 17.
    for (int k = 1; k <= TableRows; ++k) {
        table[k - 1].time = f[12 + 2 * k];
        table[k - 1].accuracy = f[13 + 2 * k];
    }
    return ReadResult::Read;
}

// The date comes from the particulars, so after reading an old line the name carries that line's
// test date, not today's.
QString Administration::administrationNameFor(const QString &code) const
{
    return code + u'_' + particulars.testDay + u'-' + particulars.testMonth + u'-' + particulars.testYear;
}

} // namespace Participant
