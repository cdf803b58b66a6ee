/*
 * Brings an interrupted administration back from disk and moves it to today. The record is read
 * first, because its first line supplies the name from which both result paths are built.
 */
#include "participant/Resume.h"

#include "participant/Administration.h"
#include "shell/KspError.h"
#include "shell/Paths.h"
#include "shell/TextFile.h"

namespace Participant
{

ResumeFiles loadResumeFiles(const QString &ktaPath, const QString &dataFolder)
{
    ResumeFiles files;
    files.identityLines = TextFile::readLines(ktaPath);
    // A record without lines yields an empty name here instead of an out-of-range access.
    const QString administrationName = files.identityLines.value(0);
    // The record is a file anyone can edit: its name must stay inside "Data".
    Paths::requireSafeFileName(administrationName);
    files.fwResultLines = TextFile::readLines(
        Paths::join(dataFolder, {Folders::Data, administrationName + resultFileSuffix(Subtest::FW)}));
    files.fvResultLines = TextFile::readLines(
        Paths::join(dataFolder, {Folders::Data, administrationName + resultFileSuffix(Subtest::FV)}));
    return files;
}

void continueToday(Administration &admin, const QDate &today)
{
    // Day and month are padded to two digits, so 3 becomes "03". The date fields are set before
    // the name is formed, since the name has to follow the new date.
    admin.particulars.testDay = QStringLiteral("%1").arg(today.day(), 2, 10, QLatin1Char('0'));
    admin.particulars.testMonth = QStringLiteral("%1").arg(today.month(), 2, 10, QLatin1Char('0'));
    admin.particulars.testYear = QString::number(today.year());
    admin.administrationName = admin.administrationNameFor(admin.particulars.code);
    // Indexing an empty list is not allowed, so an empty record first gets a line to hold the
    // name.
    if (admin.identityLines.isEmpty())
        admin.identityLines << QString();
    admin.identityLines[0] = admin.administrationName;
}

bool hasLinesToContinue(const Administration &admin)
{
    return !admin.fwResultLines.isEmpty() && !admin.fvResultLines.isEmpty();
}

} // namespace Participant
