#pragma once
// The file work of continuing an interrupted administration: the resume record
// names the two result files, which always come from the data folder's "Data"
// folder, whatever folder the record itself was chosen from.
#include <QDate>
#include <QString>
#include <QStringList>

namespace Participant
{

class Administration;

struct ResumeFiles {
    QStringList identityLines; // line 1 administrationName, line 2 Volgnummer
    QStringList fwResultLines;
    QStringList fvResultLines;
};

// Reads the record at ktaPath, then the FW and the FV result file it names.
// Throws KspError, having read nothing that is kept, when the name in the
// record cannot be a file name in the data folder (nothing is looked up) or
// when a file cannot be opened.
ResumeFiles loadResumeFiles(const QString &ktaPath, const QString &dataFolder);

// The restored administration continues under today's date: the date fields,
// administrationName and line 1 of the record follow it; line 2 stays. The next save
// writes under the new name and leaves the files of an earlier day alone.
void continueToday(Administration &admin, const QDate &today);

// Whether the continue step has anything to continue: without the
// administration's lines no save could ever store what is administered next.
bool hasLinesToContinue(const Administration &admin);

} // namespace Participant
