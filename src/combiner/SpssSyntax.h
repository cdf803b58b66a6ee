#pragma once
// The SPSS syntax that reads the combined lines as cases, converts the item
// times to seconds, derives dates, age and totals, labels and formats the
// variables and names the data set. One fixed template per subtest; the
// combined lines go between its "BEGIN DATA" and "END DATA." lines.
#include "participant/Subtest.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace Combiner
{

// The constant templates (78 and 85 lines). Every generation starts from these.
const QStringList &FVini();
const QStringList &FWini();

// The template for the subtest: FVini for phoneme exchange, FWini for phoneme deletion.
const QStringList &syntaxTemplate(Participant::Subtest subtest);

// The template with every data line, unchanged and in order, after "BEGIN DATA".
QStringList makeSyntax(Participant::Subtest subtest, const QStringList &data);

// The data go into the syntax unquoted, where SPSS would run any line after
// one that reads "END DATA." as a command: only result lines of the subtest may
// go in (field count, subtest code, the code's characters, numeric fields).
// Empty lines are let through. Returns the message naming the first line that
// is refused, or an empty string when every line may go in.
QString refusedDataLine(Participant::Subtest subtest, const QStringList &data);

// The proposed name of the syntax file, e.g. Foneemweglating_14-12-2010.
QString proposedSyntaxName(Participant::Subtest subtest, const QDate &date,
                           const QLocale &locale = QLocale());

} // namespace Combiner
