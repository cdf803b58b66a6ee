/*
 * Builds paths below the program's own folder, or below an override once one is set, and throws a
 * KspError when the file is not there. Pictures go through the same lookup, and one that exists
 * but cannot be decoded gives the same message as a missing one.
 */
#include "shell/ProgramFiles.h"

#include "shell/KspError.h"
#include "shell/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ProgramFiles
{

static QString &overrideFolder()
{
    static QString folder;
    return folder;
}

QString programFolder()
{
    if (!overrideFolder().isEmpty())
        return Paths::folder(overrideFolder());
    return Paths::folder(QCoreApplication::applicationDirPath());
}

void setProgramFolder(const QString &folder)
{
    // An empty folder takes the override away again, because programFolder() tests it for
    // emptiness.
    overrideFolder() = folder;
}

QString cannotOpenMessage(const QString &path)
{
    return QStringLiteral(
               "Kan bestand \"%1\" niet openen. Het systeem kan het opgegeven bestand niet vinden.")
        .arg(QDir::toNativeSeparators(path));
}

QString existingFile(const QString &sub, const QString &name)
{
    const QString path = Paths::join(programFolder(), {sub, name});
    if (!QFileInfo(path).isFile())
        throw KspError(cannotOpenMessage(path));
    return path;
}

QImage loadImage(const QString &sub, const QString &name)
{
    const QString path = existingFile(sub, name);
    QImage image(path);
    if (image.isNull())
        throw KspError(cannotOpenMessage(path));
    return image;
}

} // namespace ProgramFiles
