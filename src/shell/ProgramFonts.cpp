/*
 * Adds the font files of one folder to Qt's font database in name order and counts those it
 * accepts.
 */
#include "shell/ProgramFonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>

namespace ProgramFonts
{

int registerBundled(const QString &folder)
{
    const QDir dir(folder.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/fonts")
                                    : folder);
    int taken = 0;
    const QStringList files =
        dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        // A file that cannot be loaded gives -1: it is not counted, and the files after it are
        // still tried.
        if (QFontDatabase::addApplicationFont(dir.filePath(name)) >= 0)
            ++taken;
    }
    return taken;
}

} // namespace ProgramFonts
