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
// Shown by the next save that writes the data after a save between items failed.
inline const QString SilentSaveFailedMessage =
    QStringLiteral("Tussentijds opslaan is mislukt: %1 De gegevens zijn nu wel opgeslagen.");
inline const QString ApplicationTitle = QStringLiteral("Klankspoor");

// dataFolder may be empty (not configured): then the backup procedure starts.
// A failed write at the backup location throws KspError.
// A failure of an earlier silent save is reported once this save has written the data.
SaveOutcome writeAdministration(Administration &admin, const QString &dataFolder);

// The save after each scored item or entry: the same three files, written
// exactly as an interruption at this moment followed by a save would leave
// them, without any message, overlay, sound or dialog. True when written; a
// failure is kept in admin.silentSaveFailure for the next writeAdministration to report.
bool writeAdministrationSilently(Administration &admin, const QString &dataFolder);

} // namespace Participant
