/*
 * Turns the lines of a combination file, split on ";", into a DataSet: a fixed list of variables
 * with their formats, and one case of values per line. The template's DATA LIST says which field
 * holds which variable, and the Spss functions mimic SPSS in reading numbers, building dates,
 * counting months and rounding. makeDataSet first checks the lines and throws on a bad one, then
 * declares the variables, then fills the cases. Text that gives no number or date does not stop
 * it: the value is left missing and a warning names the line.
 */
#include "combiner/SpssDataSet.h"

#include "combiner/CombinedData.h"
#include "combiner/SpssSyntax.h"
#include "shell/KspError.h"

#include <charconv>
#include <cmath>
#include <map>

namespace Combiner
{

namespace Spss
{

namespace
{

// Deliberately narrower than QChar::isSpace: a no-break space is not trimmed, so a field holding
// one is reported as invalid.
bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f' || c == u'\r' || c == u'\n';
}

// The day SPSS counts its dates from.
qint64 epochJulianDay()
{
    return QDate(1582, 10, 14).toJulianDay();
}

// SPSS holds a date as seconds, so day counts are multiplied by this on the way in and divided by
// it in toDate.
constexpr double DaySeconds = 86400.0;

// A value that SPSS's date functions accept as a whole number.
std::optional<int> wholeNumber(double v)
{
    // Written as a negated "less than" so that NaN, for which every comparison is false, is
    // refused too. The bound keeps the cast to int within range.
    if (!(std::fabs(v) < 1e9) || v != std::trunc(v))
        return std::nullopt;
    return int(v);
}

} // namespace

// There are three outcomes: a value; nothing with invalid false, for a blank field or a lone ".";
// and nothing with invalid true, for text that is no number. Callers warn only about the last. The
// field is rewritten step by step into the notation std::from_chars takes, which does not depend
// on the locale.
std::optional<double> readNumber(const QString &field, bool *invalid)
{
    if (invalid)
        *invalid = false;
    qsizetype begin = 0, end = field.size();
    while (begin < end && isSpace(field.at(begin)))
        ++begin;
    while (end > begin && isSpace(field.at(end - 1)))
        --end;
    const QString s = field.mid(begin, end - begin);
    if (s.isEmpty() || s == u".")
        return std::nullopt;

    auto fail = [invalid]() -> std::optional<double> {
        if (invalid)
            *invalid = true;
        return std::nullopt;
    };
    std::string number;
    qsizetype i = 0;
    // Past the end this gives a null QChar, which is neither digit nor sign, so the tests below
    // need no bounds check of their own.
    auto at = [&s](qsizetype k) { return k < s.size() ? s.at(k) : QChar(); };
    auto skipSpaces = [&] {
        while (i < s.size() && isSpace(s.at(i)))
            ++i;
    };
    if (at(i) == u'-') {
        number += '-';
        ++i;
        skipSpaces();
    } else if (at(i) == u'+') {
        // The plus is dropped rather than copied, as std::from_chars does not accept a leading
        // one.
        ++i;
        skipSpaces();
    }
    // isDigit is also true for digits of other scripts; the limit of 0x80 keeps those out, since
    // the cast to char would garble them.
    while (at(i).isDigit() && at(i).unicode() < 0x80)
        number += char(s.at(i++).unicode());
    // The decimal comma; an F format knows no grouping, so a point is no part of a number.
    if (at(i) == u',') {
        number += '.';
        ++i;
        while (at(i).isDigit() && at(i).unicode() < 0x80)
            number += char(s.at(i++).unicode());
    }
    // The exponent letter may be left out when a sign is there: "5+2" becomes "5e2", so 500, and
    // "1,5D-3" becomes "1.5e-3". An exponent needs something before it, so "e5" fails.
    if (!number.empty() && i < s.size() && QStringLiteral("eEdD-+").contains(s.at(i))) {
        number += 'e';
        if (QStringLiteral("eEdD").contains(s.at(i))) {
            ++i;
            if (at(i) == u' ')
                ++i;
        }
        if (at(i) == u'-' || at(i) == u'+') {
            if (s.at(i) == u'-')
                number += '-';
            ++i;
            if (at(i) == u' ')
                ++i;
        }
        while (at(i).isDigit() && at(i).unicode() < 0x80)
            number += char(s.at(i++).unicode());
    }
    // Whatever is left over makes the whole field invalid; no leading part is kept. "1.5" stops at
    // the point and fails, where "1,5" gives 1.5.
    if (i < s.size())
        return fail();
    double value = 0;
    const char *first = number.data();
    const char *last = first + number.size();
    // The end pointer is compared as well because from_chars stops early without an error: for
    // "5e" it reads 5 and leaves the "e". A lone sign is caught here too.
    const auto [ptr, ec] = std::from_chars(first, last, value);
    // Beyond the range of a double nothing sensible remains: missing.
    if (ec != std::errc() || ptr != last)
        return fail();
    return value;
}

// Gives seconds since the epoch day, always a whole number of days, or nothing when a part is
// missing, not whole or out of range. currentYear only matters for years of one or two digits.
std::optional<double> dateDmy(std::optional<double> day, std::optional<double> month,
                              std::optional<double> year, int currentYear)
{
    if (!day || !month || !year)
        return std::nullopt;
    const auto d0 = wholeNumber(*day), m0 = wholeNumber(*month), y0 = wholeNumber(*year);
    if (!d0 || !m0 || !y0)
        return std::nullopt;
    int d = *d0, m = *m0, y = *y0;
    if (y >= 0 && y < 100) {
        // Years 0 to 99 fall in the hundred years that start 69 years before currentYear. With
        // currentYear 2024 that start is 1955, so 55 becomes 1955 and 54 becomes 2054.
        const int epoch = currentYear - 69;
        const int century = epoch / 100 + (y < epoch % 100 ? 1 : 0);
        y += century * 100;
    }
    // Month 0 is December of the year before and month 13 January of the year after. This comes
    // after the century is added, so month 0 of year 00 can become December 1999.
    if (m == 0) {
        --y;
        m = 12;
    } else if (m == 13) {
        ++y;
        m = 1;
    } else if (m < 1 || m > 12) {
        return std::nullopt;
    }
    if (d < 0 || d > 31)
        return std::nullopt;
    // The first date accepted is 15 October 1582, one day after the epoch, which gives 86400. The
    // test uses the year and month as shifted above.
    if (y < 1582 || (y == 1582 && (m < 10 || (m == 10 && d < 15))))
        return std::nullopt;
    // The day is added to the first of the month because QDate itself would reject day 0 or 31
    // April. 31-04-2010 is 1 April plus 30 days, so 1 May.
    const QDate first(y, m, 1);
    if (!first.isValid())
        return std::nullopt;
    // Day 0 is the last day of the month before, day 31 of a short month runs on.
    return double(first.toJulianDay() - epochJulianDay() + d - 1) * DaySeconds;
}

QDate toDate(double spssDate)
{
    // Rounding down drops any time of day, also for values before the epoch.
    return QDate::fromJulianDay(epochJulianDay() + qint64(std::floor(spssDate / DaySeconds)));
}

std::optional<double> monthsBetween(std::optional<double> later, std::optional<double> earlier)
{
    // A missing date makes the difference missing, not 0.
    if (!later || !earlier)
        return std::nullopt;
    // Whole months from a to b (b not before a): a month is complete on the
    // same day of the month or later.
    auto months = [](double a, double b) {
        const QDate da = toDate(a), db = toDate(b);
        // From 15-03-2003 to 14-03-2010 the calendar months differ by 84, but day 14 comes before
        // day 15, so the result is 83. On 15-03-2010 it is 84.
        int diff = (db.year() * 12 + db.month()) - (da.year() * 12 + da.month());
        const double ta = std::fmod(a, DaySeconds), tb = std::fmod(b, DaySeconds);
        if (diff > 0 && (db.day() < da.day() || (db.day() == da.day() && tb < ta)))
            --diff;
        return diff;
    };
    // The lambda needs its earlier date first, so dates in the wrong order are swapped and the
    // count is made negative.
    return *later >= *earlier ? double(months(*earlier, *later)) : -double(months(*later, *earlier));
}

double rnd(double x)
{
    // Halves round away from zero. The extra 2^-47 catches sums of tenths that end up just under a
    // half: 12.499999999999998 still gives 13.
    const double adjustment = 0.5 + std::exp2(6 - 53);
    return x >= 0 ? std::floor(x + adjustment) : -std::floor(-x + adjustment);
}

} // namespace Spss

namespace
{

// One field of a result line as the template declares it. Its place in the vector is also its
// field number in the line, so the order must be kept.
struct InputVariable {
    QString name;
    QChar type; // 'A' or 'F'
    int width = 0;
    int decimals = 0;
};

// The variables the syntax's DATA LIST reads, from the template itself, so
// the data set can never read the lines differently from the syntax.
std::vector<InputVariable> inputVariables(Participant::Subtest subtest)
{
    std::vector<InputVariable> out;
    // The first template line is skipped and a line holding only "." ends the list. Each line in
    // between must have the form name(format), with a non-empty format, as format.at(0) is read
    // unchecked.
    for (const QString &line : syntaxTemplate(subtest).mid(1)) {
        const QString item = line.trimmed();
        if (item == u".")
            break;
        const qsizetype open = item.indexOf(u'('), close = item.indexOf(u')');
        QString name = item.left(open);
        if (name.startsWith(u'/'))
            name.remove(0, 1);
        const QString format = item.mid(open + 1, close - open - 1);
        InputVariable v;
        v.name = name;
        v.type = format.at(0);
        const qsizetype dot = format.indexOf(u'.');
        // "F5.2" has its point at 2, so one character is taken: width 5, decimals 2. "A30" has no
        // point, and a length of -1 takes the rest: width 30, decimals 0.
        v.width = format.mid(1, dot < 0 ? -1 : dot - 1).toInt();
        v.decimals = dot < 0 ? 0 : format.mid(dot + 1).toInt();
        out.push_back(v);
    }
    return out;
}

// The width of a string value in bytes, cut where the variable ends without
// splitting a character.
QByteArray fitString(const QString &text, int width)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.size() <= width)
        return bytes;
    // In UTF-8 a byte of the form 10xxxxxx continues a character, so the cut moves back to where
    // that character starts. "José" is five bytes; at width 4 the cut falls inside the é and moves
    // to 3, leaving "Jos".
    qsizetype cut = width;
    while (cut > 0 && (static_cast<unsigned char>(bytes.at(cut)) & 0xC0) == 0x80)
        --cut;
    bytes.truncate(cut);
    return bytes;
}

QString outputFormat(const InputVariable &v)
{
    // The width of a string format counts bytes, as fitString does. For numbers F5.2 becomes F6.2,
    // while F4.0 stays as it is.
    if (v.type == u'A')
        return QStringLiteral("A%1").arg(v.width);
    // An input format with decimals gains a column for the decimal point.
    return QStringLiteral("F%1.%2").arg(v.width + (v.decimals > 0 ? 1 : 0)).arg(v.decimals);
}

} // namespace

DataSet makeDataSet(Participant::Subtest subtest, const QStringList &lines, int currentYear)
{
    const QString code = Participant::subtestCode(subtest);
    const QString name = Participant::subtestCamelName(subtest);
    const int items = Participant::itemCount(subtest);
    const std::vector<InputVariable> inputs = inputVariables(subtest);
    // Maps a variable's name to its field number. Lookups use at(), so a name the template lacks
    // throws instead of reading a wrong field.
    std::map<QString, int> index;
    for (size_t i = 0; i < inputs.size(); ++i)
        index[inputs[i].name] = int(i);

    // Refuse the whole file before anything is computed: a data file with
    // some participants silently left out or misread is worse than none.
    for (qsizetype n = 0; n < lines.size(); ++n) {
        // The order of the checks matters: an empty line splits into one empty field and gets its
        // own message, and the field count is checked before field 1 is read.
        const QStringList fields = lines.at(n).split(u';');
        if (lines.at(n).isEmpty())
            throw KspError(QStringLiteral("Regel %1 van het combinatiebestand is leeg. Verwijder de regel of "
                                          "voeg het juiste resultaatbestand toe.")
                               .arg(n + 1));
        if (fields.size() < MinimumFields)
            throw KspError(
                QStringLiteral("Regel %1 van het combinatiebestand heeft %2; een resultaatregel heeft "
                               "er minstens %3 (tot en met Testfase).")
                    .arg(n + 1)
                    .arg(fields.size() == 1 ? QStringLiteral("1 veld")
                                            : QStringLiteral("%1 velden").arg(fields.size()))
                    .arg(MinimumFields));
        if (fields.at(1) != code)
            throw KspError(QStringLiteral("Regel %1 van het combinatiebestand is niet van de %2test (Test is "
                                          "\"%3\"). Een combinatiebestand bevat de regels van één subtest.")
                               .arg(n + 1)
                               .arg(Participant::subtestName(subtest), fields.at(1)));
    }

    DataSet set;
    // Declares a text variable with the width from the template, the same width its values are cut
    // to below. The display column is capped at 32, the stored width is not.
    auto addString = [&](const QString &var, Alignment alignment) {
        const InputVariable &in = inputs.at(index.at(var));
        DataVariable v;
        v.name = var;
        v.width = in.width;
        v.format = outputFormat(in);
        v.columns = qMin(in.width, 32);
        v.alignment = alignment;
        v.measure = Measure::Nominal;
        set.variables.push_back(v);
    };
    auto addNumber = [&](const QString &var, const QString &format, Alignment alignment,
                         const QString &label = QString()) {
        DataVariable v;
        v.name = var;
        v.label = label;
        v.format = format;
        v.alignment = alignment;
        set.variables.push_back(v);
    };
    // The order of these calls is the order of the values in each case. A variable added, moved or
    // dropped here needs the same change in the second loop, as nothing else ties a value to its
    // variable.
    addString(QStringLiteral("Naam"), Alignment::Left);
    addString(QStringLiteral("Test"), Alignment::Center);
    addString(QStringLiteral("Geslacht"), Alignment::Center);
    addString(QStringLiteral("School"), Alignment::Left);
    addString(QStringLiteral("Groep"), Alignment::Center);
    addString(QStringLiteral("Testleider"), Alignment::Left);
    QStringList times, accuracies;
    for (int k = 1; k <= items; ++k) {
        // The item number is padded to two digits, so item 3 gives the code followed by "item03",
        // then "tij" or "acc". These must match the template's names exactly.
        const QString item = QStringLiteral("%1item%2").arg(code).arg(k, 2, 10, QLatin1Char('0'));
        times << item + QStringLiteral("tij");
        accuracies << item + QStringLiteral("acc");
        addNumber(times.last(), outputFormat(inputs.at(index.at(times.last()))), Alignment::Right);
        addNumber(accuracies.last(), outputFormat(inputs.at(index.at(accuracies.last()))), Alignment::Center);
    }
    addNumber(QStringLiteral("GebDatum"), QStringLiteral("DATE11"), Alignment::Center);
    addNumber(QStringLiteral("AfnameDatum"), QStringLiteral("DATE11"), Alignment::Center);
    // Variables made by a computation take the default format in force at
    // that moment: F8.2 until the syntax's first "Set format F4.0.".
    addNumber(QStringLiteral("Leeftijd"), QStringLiteral("F8.2"), Alignment::Right,
              QStringLiteral("Leeftijd in maanden"));
    addNumber(code + QStringLiteral("tt"), QStringLiteral("F8.2"), Alignment::Right,
              QStringLiteral("Totaaltijd %1 over %2 items (seconden)").arg(name, QString::number(items)));
    addNumber(code + QStringLiteral("ta"), QStringLiteral("F4.0"), Alignment::Right,
              QStringLiteral("Totale accuratesse %1 (max = %2)").arg(name, QString::number(items)));
    addNumber(code + QStringLiteral("ssSnelh"), QStringLiteral("F4.1"), Alignment::Right,
              QStringLiteral("Standaardscore %1-snelheid (Wechsler)").arg(name));

    set.cases.reserve(size_t(lines.size()));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QStringList fields = lines.at(n).split(u';');
        // A line may stop after the required fields; the ones it lacks read as empty and so become
        // missing without a warning.
        auto field = [&](const QString &var) {
            const int i = index.at(var);
            return i < fields.size() ? fields.at(i) : QString();
        };
        // Adds a warning each time it meets an invalid field, so read each field once per line or
        // the warning appears twice.
        auto number = [&](const QString &var) {
            bool invalid = false;
            const QString text = field(var);
            const std::optional<double> value = Spss::readNumber(text, &invalid);
            if (invalid)
                set.warnings << QStringLiteral("Regel %1, %2: \"%3\" is geen getal; de waarde ontbreekt.")
                                    .arg(n + 1)
                                    .arg(var, text);
            return value;
        };
        auto date = [&](const QString &dag, const QString &mnd, const QString &jaar, const QString &var) {
            const auto d = number(dag), m = number(mnd), y = number(jaar);
            const std::optional<double> value = Spss::dateDmy(d, m, y, currentYear);
            // Warns only when all three parts were read but form no date. An invalid part has
            // already been reported by number, and an empty part is simply missing.
            if (!value && d && m && y)
                set.warnings << QStringLiteral(
                                    "Regel %1, %2: %3-%4-%5 is geen geldige datum; de waarde ontbreekt.")
                                    .arg(n + 1)
                                    .arg(var, field(dag), field(mnd), field(jaar));
            return value;
        };

        // The syntax reads no further either; a ";" typed in a text field
        // shifts every field after it, so say so.
        if (fields.size() > qsizetype(inputs.size()))
            set.warnings << QStringLiteral(
                                "Regel %1 heeft %2 velden, meer dan de %3 van een resultaatregel; de "
                                "rest wordt niet gelezen. Staat er een \";\" in een tekstveld?")
                                .arg(n + 1)
                                .arg(fields.size())
                                .arg(inputs.size());

        std::vector<DataValue> values;
        values.reserve(set.variables.size());
        // Must keep the order of the addString calls above. The number part stays empty, and an
        // absent text is an empty string.
        for (const char *var : {"Naam", "Test", "Geslacht", "School", "Groep", "Testleider"}) {
            const QString v = QString::fromLatin1(var);
            values.push_back({std::nullopt, fitString(field(v), inputs.at(index.at(v)).width)});
        }
        std::optional<double> totalTime = 0.0, totalAccuracy = 0.0;
        for (int k = 0; k < items; ++k) {
            // The field counts tenths and the data set seconds: 125 becomes 12.5. The total below
            // adds the divided values.
            std::optional<double> time = number(times.at(k));
            if (time)
                *time /= 10;
            // Read even when a total is already missing, so that each item keeps its own value and
            // its own warning.
            const std::optional<double> accuracy = number(accuracies.at(k));
            // A missing item leaves the sum missing, as in any SPSS computation.
            totalTime = totalTime && time ? std::optional(*totalTime + *time) : std::nullopt;
            totalAccuracy =
                totalAccuracy && accuracy ? std::optional(*totalAccuracy + *accuracy) : std::nullopt;
            values.push_back({time, {}});
            values.push_back({accuracy, {}});
        }
        const auto geb = date(QStringLiteral("GebDag"), QStringLiteral("GebMnd"), QStringLiteral("GebJaar"),
                              QStringLiteral("GebDatum"));
        const auto afn = date(QStringLiteral("AfnDag"), QStringLiteral("AfnMnd"), QStringLiteral("AfnJaar"),
                              QStringLiteral("AfnameDatum"));
        values.push_back({geb, {}});
        values.push_back({afn, {}});
        // The test date goes first, as the later one. With either date missing the age is missing,
        // and a birth date after the test date gives a negative or zero age.
        values.push_back({Spss::monthsBetween(afn, geb), {}});
        // Rounded once, after adding up, so the total can differ from a sum of rounded item times.
        // Item times of 12.2 and 0.3 give 12.5, stored as 13.
        values.push_back({totalTime ? std::optional(Spss::rnd(*totalTime)) : std::nullopt, {}});
        values.push_back({totalAccuracy ? std::optional(Spss::rnd(*totalAccuracy)) : std::nullopt, {}});
        // Taken from the line as it stands, not computed here. The input name ends in "ss", the
        // variable declared for it in "ssSnelh".
        values.push_back({number(code + QStringLiteral("ss")), {}});
        set.cases.push_back(std::move(values));
    }
    return set;
}

} // namespace Combiner
