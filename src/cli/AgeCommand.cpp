// ksp-cli age: age text and age in months, by the entry screen's own rule.
#include "cli/CliCommand.h"
#include "cli/JsonLines.h"
#include "scoring/Age.h"

#include <QRegularExpression>

namespace
{

const QString Usage = QStringLiteral(
    "Gebruik: ksp-cli age < invoer\n"
    "Leest per regel een JSON-object {\"birth\": \"dd-mm-jjjj\", \"on\": \"dd-mm-jjjj\"} (geboortedatum en\n"
    "afnamedatum) en schrijft per regel {\"text\": jaren;maanden, \"Leeftijd\": maanden}.\n"
    "Een onbruikbare regel geeft {\"error\": ...}; de afsluitcode is dan 1.\n");

// Reads one required date. A missing field or a value that is not text already throws in
// stringField; run turns each BadLine into the error answer for that line.
QDate dateField(const QJsonObject &in, const QString &key)
{
    // Static, so the pattern is compiled once and not for every input line.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{2})-(\\d{2})-(\\d{4})$"));
    const QString text = JsonLines::stringField(in, key);
    const QRegularExpressionMatch match = pattern.match(text);
    // The captures are day, month, year while QDate takes year, month, day: "05-03-2015" becomes
    // QDate(2015, 3, 5). "31-02-2015" fits the pattern but gives an invalid date, so the check
    // below is needed as well.
    const QDate date = match.hasMatch() ? QDate(match.captured(3).toInt(), match.captured(2).toInt(),
                                                match.captured(1).toInt())
                                        : QDate();
    if (!date.isValid())
        throw JsonLines::BadLine{
            QStringLiteral("veld '%1' is geen geldige datum dd-mm-jjjj: %2").arg(key, text)};
    return date;
}

QString ageLine(const QJsonObject &in)
{
    JsonLines::checkKeys(in, {QStringLiteral("birth"), QStringLiteral("on")});
    const QDate birth = dateField(in, QStringLiteral("birth"));
    const QDate on = dateField(in, QStringLiteral("on"));
    // The test date goes first and the birth date second, the reverse of the order in which they
    // are read.
    const Scoring::Age age = Scoring::computeAge(on, birth);
    return JsonLines::object({
        {QStringLiteral("text"), JsonLines::string(age.text)},
        {QStringLiteral("Leeftijd"), QString::number(age.ageMonths)},
    });
}

// Registration happens during static initialisation; the final false spares this command the GUI
// application, as it draws nothing.
static CliRegistration
    reg("age",
        CliCommand{"leeftijd (jr;mnd en maanden) uit geboorte- en afnamedatum (JSON per regel)",
                   [](const QStringList &args, CliIo &io) {
                       if (const std::optional<int> status = JsonLines::handleArguments(args, io, Usage))
                           return *status;
                       return JsonLines::run(io, ageLine);
                   },
                   false});

} // namespace
