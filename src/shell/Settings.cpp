#include "shell/Settings.h"

#include "shell/FileRead.h"
#include "shell/KspError.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace Settings {

#ifdef Q_OS_WIN
static QVariant rawValue(const QString &name, bool *found)
{
    // Existing installations were written by a 32-bit installer; a 64-bit
    // install writes the native view, so fall back to it.
    for (auto format : {QSettings::Registry32Format, QSettings::Registry64Format}) {
        QSettings reg(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\ORT\\KSP\\SETTINGS"), format);
        if (reg.contains(name)) {
            *found = true;
            return reg.value(name);
        }
    }
    *found = false;
    return {};
}

QString settingsFilePath() { return {}; }
#else
QString settingsFilePath()
{
    QStringList folders;
    const QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    folders << (home.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : home);
    QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/etc/xdg");
    folders << dirs.split(u':', Qt::SkipEmptyParts);
    for (const QString &folder : folders) {
        const QString path = folder + QStringLiteral("/ORT/KSP.conf");
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

static QVariant rawValue(const QString &name, bool *found)
{
    *found = false;
    const QString path = settingsFilePath();
    if (path.isEmpty())
        return {};
    // The settings hold two folder names; a file far larger is not ours and
    // is not handed to the reader, which takes it whole.
    if (QFileInfo(path).size() > FileRead::TextLimit)
        throw KspError(FileRead::tooLargeMessage(path, FileRead::TextLimit));
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("SETTINGS"));
    if (!ini.contains(name))
        return {};
    *found = true;
    return ini.value(name);
}
#endif

QString readValue(const QString &name)
{
    bool found = false;
    const QVariant value = rawValue(name, &found);
    if (!found)
        return {};
    // An unquoted value with a comma reads as a list, and "@..." forms as
    // other kinds: neither is a folder name we may guess at.
    if (value.typeId() != QMetaType::QString)
        throw KspError(QStringLiteral("Invalid data type for '%1'").arg(name));
    return value.toString();
}

} // namespace Settings

QString readDataPath() { return Settings::readValue(QStringLiteral("datapath")); }
QString readReportPath() { return Settings::readValue(QStringLiteral("trpath")); }
