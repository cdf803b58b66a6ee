#pragma once
// A stored administration read back from its result files, as a report of it
// reads it: the last non-empty line of each file, the FW line first and the
// FV line last, as the entry screen holds them. The single reader behind the
// child's report and the group overview, so both show the same scores.
#include "participant/Administration.h"
#include "participant/Subtest.h"

#include <QDate>
#include <QString>

namespace Participant
{

// The last non-empty line of a result file, checked to be of the subtest;
// empty when the file does not exist (an administration may hold one subtest
// only). Throws KspError when the file cannot be read, holds no result line or
// its line is of the other subtest.
QString lastResultLine(const QString &path, Subtest subtest);

// The administration of these lines (either may be empty, not both), with the
// administration date of today until a line sets it. Throws KspError as
// reading a line does.
Administration administrationFromLines(const QString &fvLine, const QString &fwLine, const QDate &today);

} // namespace Participant
