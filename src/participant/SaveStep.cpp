#include "participant/SaveStep.h"

#include "participant/Administration.h"
#include "shell/AtomicFile.h"
#include "shell/KspError.h"
#include "shell/Paths.h"
#include "shell/Prompts.h"
#include "shell/Services.h"
#include "shell/TextFile.h"

#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>

namespace Participant
{

namespace
{

struct HourGlass {
    HourGlass()
    {
        if (qGuiApp)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~HourGlass()
    {
        if (qGuiApp)
            QGuiApplication::restoreOverrideCursor();
    }
};

QString fvName(const Administration &admin)
{
    return admin.administrationName + resultFileSuffix(Subtest::FV);
}
QString fwName(const Administration &admin)
{
    return admin.administrationName + resultFileSuffix(Subtest::FW);
}

// The three files of one save are replaced together: a crash or a full disk
// leaves the previous save whole, never a new resume record beside old data.
QList<AtomicFile::Entry> filesOf(const Administration &admin, const QString &kta, const QString &fw,
                                 const QString &fv)
{
    return {{kta, TextFile::encodeLines(admin.identityLines)},
            {fw, TextFile::encodeLines(admin.fwResultLines)},
            {fv, TextFile::encodeLines(admin.fvResultLines)}};
}

SaveOutcome backup(const Administration &admin)
{
    prompts().message(NotSavedMessage, MessageKind::Confirmation);
    FileDialogOptions options;
    options.title = ApplicationTitle + QStringLiteral(" - Kies een alternatieve locatie...");
    options.filter = QStringLiteral("KSP-bestand|*.kta|KSP-bestand|*.kta");
    options.defaultSuffix = QStringLiteral("kta");
    options.fileName = admin.administrationName + QStringLiteral(".kta");
    const QString chosen = prompts().saveFile(options);
    if (chosen.isEmpty())
        return SaveOutcome::BackupCancelled;
    {
        HourGlass wait;
        const QString folder = QFileInfo(chosen).absolutePath();
        AtomicFile::writeAllOrThrow(
            filesOf(admin, chosen, Paths::join(folder, fwName(admin)), Paths::join(folder, fvName(admin))));
    }
    prompts().message(BackupSavedMessage, MessageKind::Confirmation);
    return SaveOutcome::SavedAtBackup;
}

} // namespace

namespace
{

// Only a started administration of the code shown is saved, under its own
// name: particulars typed before START have no lines and no name yet.
bool started(const Administration &admin)
{
    return !admin.particulars.code.isEmpty() && admin.particularsValid &&
           !admin.administrationName.isEmpty() && admin.findCode(admin.particulars.code) > 0;
}

QList<AtomicFile::Entry> dataFolderFiles(const Administration &admin, const QString &dataFolder)
{
    return filesOf(
        admin,
        Paths::join(dataFolder, {Folders::Incomplete, admin.administrationName + QStringLiteral(".kta")}),
        Paths::join(dataFolder, {Folders::Data, fwName(admin)}),
        Paths::join(dataFolder, {Folders::Data, fvName(admin)}));
}

} // namespace

SaveOutcome writeAdministration(Administration &admin, const QString &dataFolder)
{
    admin.rebuildLines();
    if (!started(admin))
        return SaveOutcome::Skipped;
    if (!Paths::isSafeFileName(admin.administrationName)) {
        prompts().message(Paths::unsafeNameMessage(admin.administrationName), MessageKind::Error);
        return SaveOutcome::Refused;
    }
    const SaveOutcome outcome =
        AtomicFile::writeAll(dataFolderFiles(admin, dataFolder)) ? SaveOutcome::Saved : backup(admin);
    // A failed save between items is told once the data are safe again; had
    // this save failed too, its backup procedure has already spoken.
    if (dataWritten(outcome) && !admin.silentSaveFailure.isEmpty()) {
        const QString failure = admin.silentSaveFailure;
        admin.silentSaveFailure.clear();
        prompts().message(SilentSaveFailedMessage.arg(failure), MessageKind::Error);
    }
    return outcome;
}

bool writeAdministrationSilently(Administration &admin, const QString &dataFolder)
{
    admin.rebuildLines();
    if (!started(admin))
        return false;
    QString error;
    if (dataFolder.isEmpty())
        error = QStringLiteral("De datamap is niet ingesteld.");
    else if (!Paths::isSafeFileName(admin.administrationName))
        error = Paths::unsafeNameMessage(admin.administrationName);
    else if (AtomicFile::writeAll(dataFolderFiles(admin, dataFolder), &error))
        return true;
    // Kept for the next save that may speak; the first failure says most.
    if (admin.silentSaveFailure.isEmpty())
        admin.silentSaveFailure = error;
    return false;
}

} // namespace Participant
