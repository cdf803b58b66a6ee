#include "participant/AdministrationSession.h"

#include "shell/Paths.h"

#include <QFile>
#include <QFileInfo>

namespace Participant
{

AdministrationSession::AdministrationSession(std::function<QString()> dataFolder)
    : m_dataFolder(std::move(dataFolder))
{
}

AdministrationSession::~AdministrationSession() = default;

bool AdministrationSession::take()
{
    return takeOrTell(m_lock, dataFolder(), m_administration.administrationName);
}

void AdministrationSession::release()
{
    m_lock.reset();
}

void AdministrationSession::dropResumedRecord()
{
    if (m_resumedRecord.isEmpty())
        return;
    const QString written = Paths::join(
        dataFolder(), {Folders::Incomplete, m_administration.administrationName + QStringLiteral(".kta")});
    // Resumed on the day it was made, the record is the file just written.
    if (QFileInfo(m_resumedRecord).absoluteFilePath() != QFileInfo(written).absoluteFilePath())
        QFile::remove(m_resumedRecord);
    m_resumedRecord.clear();
}

bool AdministrationSession::saveSilently()
{
    if (!mayWrite(m_lock, false)) {
        if (m_administration.silentSaveFailure.isEmpty())
            m_administration.silentSaveFailure = m_lock->lostMessage();
        return false;
    }
    const bool written = writeAdministrationSilently(m_administration, dataFolder());
    if (written)
        dropResumedRecord();
    return written;
}

SaveOutcome AdministrationSession::save(std::function<void()> afterConfirmation)
{
    // Another computer has taken the administration over: these results go
    // to a backup location instead of over the ones written there.
    const bool mayUseDataFolder = mayWrite(m_lock, true);
    const SaveOutcome outcome =
        writeAdministration(m_administration, mayUseDataFolder ? dataFolder() : QString());
    // The confirmation is only true once the data are on disk.
    if (dataWritten(outcome)) {
        dropResumedRecord();
        if (m_confirm) {
            m_confirm([afterConfirmation] {
                if (afterConfirmation)
                    afterConfirmation();
            });
            return outcome;
        }
    }
    if (afterConfirmation)
        afterConfirmation();
    return outcome;
}

} // namespace Participant
