/*
 * Reads input line by line, lets a handler answer each JSON object and writes one answer per
 * non-blank line. Handlers take their values through the field readers, which throw BadLine, and
 * build their answer with the encoders for strings, numbers and objects. The loop in run turns
 * BadLine and KspError into an error answer and goes on, so one bad line does not stop the rest.
 */
#include "cli/JsonLines.h"

#include "cli/OptionParser.h"
#include "shell/KspError.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <cmath>
#include <limits>

namespace JsonLines
{

// Escapes what JSON forbids inside a string: the quote, the backslash and the control characters
// below 0x20. Other characters pass unchanged.
QString string(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"':
            out += QStringLiteral("\\\"");
            break;
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + QLatin1Char('"');
}

// Narrows to double first, so extra long double precision is lost. 0.1 comes out as
// 0.10000000000000001.
QString number(long double value)
{
    return QString::number(static_cast<double>(value), 'g', 17);
}

// Only the keys are encoded here. Values are inserted as they are, so text must go through
// string() first or the line is not valid JSON. No members gives {}.
QString object(const QList<std::pair<QString, QString>> &members)
{
    QStringList parts;
    for (const auto &[key, value] : members)
        parts << string(key) + QStringLiteral(": ") + value;
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

int integerField(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        throw BadLine{QStringLiteral("veld '%1' ontbreekt").arg(key)};
    // JSON numbers arrive as doubles. The fallback for a value of another type is NaN, which the
    // next check refuses as well.
    const double d = value.toDouble(std::numeric_limits<double>::quiet_NaN());
    // 12.0 passes as 12, while 12.5 is refused. The range must be checked before the cast, since
    // converting a double outside the range of int is undefined.
    if (!value.isDouble() || !std::isfinite(d) || d != std::trunc(d) || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max())
        throw BadLine{QStringLiteral("veld '%1' moet een geheel getal zijn").arg(key)};
    return static_cast<int>(d);
}

bool booleanField(const QJsonObject &object, const QString &key, bool defaultValue)
{
    const QJsonValue value = object.value(key);
    // Only an absent key gives the default; an explicit null is not undefined and is refused
    // below.
    if (value.isUndefined())
        return defaultValue;
    if (!value.isBool())
        throw BadLine{QStringLiteral("veld '%1' moet true of false zijn").arg(key)};
    return value.toBool();
}

QString stringField(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        throw BadLine{QStringLiteral("veld '%1' ontbreekt").arg(key)};
    if (!value.isString())
        throw BadLine{QStringLiteral("veld '%1' moet tekst zijn").arg(key)};
    return value.toString();
}

void checkKeys(const QJsonObject &object, const QStringList &known)
{
    for (const QString &key : object.keys())
        if (!known.contains(key))
            throw BadLine{QStringLiteral("onbekend veld '%1'").arg(key)};
}

// The message is filled in last, so a "%1" inside it is left as it stands.
static QString errorObject(int lineNumber, const QString &message)
{
    return object(
        {{QStringLiteral("error"), string(QStringLiteral("regel %1: %2").arg(lineNumber).arg(message))}});
}

int run(CliIo &io, const std::function<QString(const QJsonObject &)> &handle)
{
    int status = 0;
    int lineNumber = 0;
    QString line;
    while (io.in.readLineInto(&line)) {
        // Blank lines are counted though they get no answer, so the number in an error matches the
        // input file.
        ++lineNumber;
        if (line.trimmed().isEmpty())
            continue;
        QString answer;
        try {
            QJsonParseError error;
            const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &error);
            if (error.error != QJsonParseError::NoError)
                throw BadLine{QStringLiteral("geen geldige JSON (%1)").arg(error.errorString())};
            if (!document.isObject())
                throw BadLine{QStringLiteral("geen JSON-object")};
            answer = handle(document.object());
        } catch (const BadLine &bad) {
            answer = errorObject(lineNumber, bad.message);
            status = 1;
        } catch (const KspError &error) {
            // A KspError from the handler is treated like a bad line; other exceptions leave run
            // and end the loop.
            answer = errorObject(lineNumber, error.message());
            status = 1;
        }
        io.out << answer << '\n';
        // Flushed per line so that a caller on a pipe can read each answer before sending the next
        // question.
        io.out.flush();
    }
    return status;
}

std::optional<int> handleArguments(const QStringList &args, CliIo &io, const QString &usage)
{
    OptionParser parser(usage);
    parser.setHelpOnlyAlone();
    parser.setUnknownMessage(QStringLiteral("Onbekend argument: %1\n"));
    return parser.parse(args, io);
}

} // namespace JsonLines
