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
    files.MemoCom = TextFile::readLines(ktaPath);
    const QString afnameNaam = files.MemoCom.value(0);
    // The record is a file anyone can edit: its name must stay inside "Data".
    Paths::requireSafeFileName(afnameNaam);
    files.MdataFW =
        TextFile::readLines(Paths::join(dataFolder, {Folders::Data, afnameNaam + QStringLiteral("_FW.wda")}));
    files.MdataFV =
        TextFile::readLines(Paths::join(dataFolder, {Folders::Data, afnameNaam + QStringLiteral("_FV.vda")}));
    return files;
}

void continueToday(Administration &admin, const QDate &today)
{
    admin.p.Eafndag = QStringLiteral("%1").arg(today.day(), 2, 10, QLatin1Char('0'));
    admin.p.Eafnmnd = QStringLiteral("%1").arg(today.month(), 2, 10, QLatin1Char('0'));
    admin.p.Eafnjaar = QString::number(today.year());
    admin.AfnameNaam = admin.afnameNaamFor(admin.p.Ecode);
    if (admin.MemoCom.isEmpty())
        admin.MemoCom << QString();
    admin.MemoCom[0] = admin.AfnameNaam;
}

bool hasLinesToContinue(const Administration &admin)
{
    return !admin.MdataFW.isEmpty() && !admin.MdataFV.isEmpty();
}

} // namespace Participant
