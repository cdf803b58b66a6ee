#include "participant/SaveStep.h"

#include "participant/Administration.h"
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
    return admin.AfnameNaam + QStringLiteral("_FV.vda");
}
QString fwName(const Administration &admin)
{
    return admin.AfnameNaam + QStringLiteral("_FW.wda");
}

// The resume file first, then FW, then FV; the first that fails stops the rest.
bool writeAll(const Administration &admin, const QString &kta, const QString &fw, const QString &fv)
{
    return TextFile::tryWriteLines(kta, admin.MemoCom) && TextFile::tryWriteLines(fw, admin.MdataFW) &&
           TextFile::tryWriteLines(fv, admin.MdataFV);
}

SaveOutcome backup(const Administration &admin)
{
    prompts().message(NotSavedMessage, MessageKind::Confirmation);
    FileDialogOptions options;
    options.title = ApplicationTitle + QStringLiteral(" - Kies een alternatieve locatie...");
    options.filter = QStringLiteral("KSP-bestand|*.kta|KSP-bestand|*.kta");
    options.defaultSuffix = QStringLiteral("kta");
    options.fileName = admin.AfnameNaam + QStringLiteral(".kta");
    const QString chosen = prompts().saveFile(options);
    if (chosen.isEmpty())
        return SaveOutcome::BackupCancelled;
    {
        HourGlass wait;
        const QString folder = QFileInfo(chosen).absolutePath();
        TextFile::writeLines(chosen, admin.MemoCom);
        TextFile::writeLines(Paths::join(folder, fwName(admin)), admin.MdataFW);
        TextFile::writeLines(Paths::join(folder, fvName(admin)), admin.MdataFV);
    }
    prompts().message(BackupSavedMessage, MessageKind::Confirmation);
    return SaveOutcome::SavedAtBackup;
}

} // namespace

SaveOutcome Opslaan(Administration &admin, const QString &dataFolder)
{
    admin.rebuildLines();
    // Without a started administration there is no name to save under.
    if (admin.p.Ecode.isEmpty() || !admin.InvoerGeldig || admin.AfnameNaam.isEmpty())
        return SaveOutcome::Skipped;
    if (!Paths::isSafeFileName(admin.AfnameNaam)) {
        prompts().message(Paths::unsafeNameMessage(admin.AfnameNaam), MessageKind::Error);
        return SaveOutcome::Refused;
    }
    const QString kta =
        Paths::join(dataFolder, {Folders::Incomplete, admin.AfnameNaam + QStringLiteral(".kta")});
    const QString fw = Paths::join(dataFolder, {Folders::Data, fwName(admin)});
    const QString fv = Paths::join(dataFolder, {Folders::Data, fvName(admin)});
    if (writeAll(admin, kta, fw, fv))
        return SaveOutcome::Saved;
    return backup(admin);
}

} // namespace Participant
