#pragma once
// Line-oriented JSON for the subcommands that read one object per input line
// and answer with one object per output line, so a researcher can pipe a
// whole data set through and match answers to questions by position.
#include "cli/CliCommand.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace JsonLines
{

// A JSON string literal, quotes included.
QString string(const QString &text);

// A number with 17 significant digits, enough to give back the exact double.
QString number(long double value);

// One output object from (key, already-encoded value) pairs, in the given order.
QString object(const QList<std::pair<QString, QString>> &members);

// Thrown by a line handler for input it cannot use; becomes {"error": ...}.
struct BadLine {
    QString message;
};

// Field readers that throw BadLine with a Dutch message naming the field.
int integerField(const QJsonObject &object, const QString &key);
bool booleanField(const QJsonObject &object, const QString &key, bool defaultValue);
QString stringField(const QJsonObject &object, const QString &key);
// Refuses any key outside `known`, so a misspelt optional field is not silently ignored.
void checkKeys(const QJsonObject &object, const QStringList &known);

// Runs `handle` on every non-empty input line parsed as a JSON object and
// writes its answer line; a bad line gets an error object instead and the
// run ends with status 1 after the last line (0 when every line was good).
int run(CliIo &io, const std::function<QString(const QJsonObject &)> &handle);

// These subcommands take no arguments: "--help" alone prints the usage and
// returns 0; any other argument is refused with status 2. Returns nothing when
// the run may go on.
std::optional<int> handleArguments(const QStringList &args, CliIo &io, const QString &usage);

} // namespace JsonLines
