#include "shell/ui/PlatformLanguage.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLibraryInfo>
#include <QTranslator>

namespace PlatformLanguage
{

bool installDutch()
{
    static QTranslator *translator = nullptr;
    if (translator)
        return true;
    // A copy beside the program (a self-contained installation) comes first,
    // then the one that belongs to the Qt the program runs on.
    const QStringList folders{QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    auto *candidate = new QTranslator(QCoreApplication::instance());
    for (const QString &folder : folders) {
        if (candidate->load(QStringLiteral("qtbase_nl"), folder) &&
            QCoreApplication::installTranslator(candidate)) {
            translator = candidate;
            return true;
        }
    }
    delete candidate;
    qWarning().noquote() << "Qt's Dutch translations (qtbase_nl.qm) were not found in" << folders.join(u", ");
    return false;
}

} // namespace PlatformLanguage
