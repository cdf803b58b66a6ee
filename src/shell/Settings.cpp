#include "shell/Settings.h"

#include "shell/FileRead.h"
#include "shell/KspError.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <optional>
#include <string>
#include <windows.h>
#endif

namespace Settings
{

#ifdef Q_OS_WIN
// Read with the registry's own calls rather than QSettings: QSettings turns
// binary values into text and decodes texts that start with "@", and a folder
// name must be taken exactly as the installer wrote it. Text (REG_SZ) and
// unexpanded text (REG_EXPAND_SZ, used as it stands) are folder names; any
// other kind comes back as a number so that readValue refuses it.
static std::optional<QVariant> valueIn(HKEY root, REGSAM view, const QString &name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, L"SOFTWARE\\ORT\\KSP\\SETTINGS", 0, KEY_QUERY_VALUE | view, &key) !=
        ERROR_SUCCESS)
        return std::nullopt;
    const std::wstring valueName = name.toStdWString();
    DWORD type = 0;
    DWORD size = 0;
    LSTATUS status = RegQueryValueExW(key, valueName.c_str(), nullptr, &type, nullptr, &size);
    std::optional<QVariant> result;
    if (status == ERROR_SUCCESS) {
        if (type == REG_SZ || type == REG_EXPAND_SZ) {
            std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
            DWORD got = DWORD(text.size() * sizeof(wchar_t));
            status = RegQueryValueExW(key, valueName.c_str(), nullptr, &type,
                                      reinterpret_cast<BYTE *>(text.data()), &got);
            if (status == ERROR_SUCCESS) {
                text.resize(got / sizeof(wchar_t));
                while (!text.empty() && text.back() == L'\0')
                    text.pop_back();
                result = QVariant(QString::fromStdWString(text));
            }
        } else {
            result = QVariant(int(type));
        }
    }
    RegCloseKey(key);
    return result;
}

static QVariant rawValue(const QString &name, bool *found)
{
    // Existing installations were written by a 32-bit installer, and the setup
    // program writes there too; the native view is the fallback. A setup run
    // without administrator rights writes the current user's key, which only
    // counts where the machine has no such value: what a school's
    // administrator set for every user wins.
    struct Place {
        HKEY root;
        REGSAM view;
    };
    for (const Place &place : {Place{HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY},
                               Place{HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY}, Place{HKEY_CURRENT_USER, 0}}) {
        if (const std::optional<QVariant> value = valueIn(place.root, place.view, name)) {
            *found = true;
            return *value;
        }
    }
    *found = false;
    return {};
}

QString settingsFilePath()
{
    return {};
}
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

QString readDataPath()
{
    return Settings::readValue(QStringLiteral("datapath"));
}
QString readReportPath()
{
    return Settings::readValue(QStringLiteral("trpath"));
}
