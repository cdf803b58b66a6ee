#pragma once
// The save step: both result lines rebuilt, then the resume file and the two
// result files written, with a backup location when the data folder refuses.
#include <QString>

namespace Participant
{

class Administration;

enum class SaveOutcome {
    Skipped,         // no code, particulars not valid, or nothing started: nothing written, nothing shown
    Saved,           // written in the data folder
    SavedAtBackup,   // written in the folder the test leader chose
    BackupCancelled, // the data folder refused and the backup dialog was cancelled: nothing written
    Refused,         // the administration name cannot be a file name: nothing written
};

// Only Saved and SavedAtBackup mean the data are on disk.
inline bool dataWritten(SaveOutcome outcome)
{
    return outcome == SaveOutcome::Saved || outcome == SaveOutcome::SavedAtBackup;
}

inline const QString NotSavedMessage =
    QStringLiteral("Data niet opgeslagen!!! Backup-procedure wordt opgestart.");
inline const QString BackupSavedMessage = QStringLiteral(
    "Data opgeslagen op backuplocatie. Het KSP-afnameprogramma heeft t.b.v. van schrijfbewerkingen geen "
    "toegang "
    "tot de (tijdens het installatieproces opgegeven) locatie voor de opslag van uw data en testrapporten.");
inline const QString ApplicationTitle = QStringLiteral("Klankspoor");

// dataFolder may be empty (not configured): then the backup procedure starts.
// A failed write at the backup location throws KspError.
SaveOutcome Opslaan(Administration &admin, const QString &dataFolder);

} // namespace Participant
