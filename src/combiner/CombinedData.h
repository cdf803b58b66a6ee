#pragma once
// The combined data file: one result line per participant, taken whole from
// the first line of each result file, in the order the user picked them.
// Nothing is validated or sorted; the user may edit the lines freely.
#include "participant/Subtest.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace Combiner
{

// The longest first line taken from a result file. A result line holds at most
// 50 fields of which three free texts of 30 characters: far below this.
constexpr int MaxFirstLine = 4096;

// The first line of a result file, decoded from Windows-1252; an empty file
// gives an empty line. Throws KspError when the file cannot be read, is not a
// regular file, or its first line is longer than MaxFirstLine bytes.
QString firstLine(const QString &path);

// Appends the first line of each file to lines, in order. When a file cannot
// be read, the lines appended before it stay, the files after it are not
// read, and KspError is thrown.
void appendFirstLines(QStringList &lines, const QStringList &paths);

// The lines of a combined file; throws KspError when it cannot be read.
QStringList readCombined(const QString &path);
// Writes every line followed by CR LF, atomically; throws KspError on failure.
void writeCombined(const QString &path, const QStringList &lines);

// FV when the first line holds ";FV;", FW otherwise (also for no lines).
Participant::Subtest detectSubtest(const QStringList &lines);

// The text area shows each line followed by a line end, as a text editor
// shows the file, so an empty last line stays visible and a line end typed
// after the last line adds no line.
QString textFromLines(const QStringList &lines);
QStringList linesFromText(const QString &text);

// The date in the locale's short format with "-" between its parts and a
// four-digit year: 14-12-2010 in a Dutch locale. It goes into file names,
// so no other separator may survive.
QString dateText(const QDate &date, const QLocale &locale = QLocale());

// The subtest's name and "_", then the date text: "Foneemweglating_14-12-2010".
QString proposedName(Participant::Subtest subtest, const QDate &date, const QLocale &locale = QLocale());

} // namespace Combiner
