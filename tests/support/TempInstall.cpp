/*
 * Builds a private installation under one temporary folder and points the process at it through
 * the XDG variables and ProgramFiles, or through the registry on Windows. The constructor makes
 * the folders, writes the settings and links the assets in; the destructor puts the process-wide
 * state back before m_dir removes the folder. That state is shared, so two installations must not
 * be alive side by side. Tests then remove or damage single files in the program folder.
 */
#include "support/TempInstall.h"

#include "shell/ProgramFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

#ifndef KSP_SOURCE_DIR
#error KSP_SOURCE_DIR must name the repository
#endif

static void linkTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Keeps the part below the source folder: with from "/a/Audio" and path
        // "/a/Audio/x/y.wav", "/x/y.wav" is added to the target.
        const QString target = to + path.mid(from.size());
        // Folders are made for real and only files are linked, so adding or removing an entry
        // changes the temporary tree alone.
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
#ifdef Q_OS_WIN
            QFile::copy(path, target); // a Windows "link" is a shortcut file, which nobody follows
#else
            QFile::link(path, target); // removing a link in a test never touches the repository
#endif
    }
}

#ifdef Q_OS_WIN
namespace
{
const wchar_t kSettingsKey[] = L"SOFTWARE\\ORT\\KSP\\SETTINGS";

void clearRegistry()
{
    // The two views of this HKLM key are stored apart, so each is deleted by itself. A key that
    // does not exist only gives an error code, which is ignored.
    for (REGSAM view : {REGSAM(KEY_WOW64_32KEY), REGSAM(KEY_WOW64_64KEY)})
        RegDeleteKeyExW(HKEY_LOCAL_MACHINE, kSettingsKey, view, 0);
    RegDeleteKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, 0);
}
} // namespace

void TempInstall::writeRegistryValue(const QString &name, unsigned long type, const QByteArray &data,
                                     bool view64)
{
    HKEY key = nullptr;
    const REGSAM view = view64 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kSettingsKey, 0, nullptr, 0, KEY_SET_VALUE | view, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        qFatal("cannot create the settings key in the registry");
    RegSetValueExW(key, name.toStdWString().c_str(), 0, type,
                   reinterpret_cast<const BYTE *>(data.constData()), DWORD(data.size()));
    RegCloseKey(key);
}

void TempInstall::writeUserRegistryText(const QString &name, const QString &text)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        qFatal("cannot create the user's settings key in the registry");
    // A REG_SZ value is stored with its closing null, and its size is counted in bytes: "ab" takes
    // (2 + 1) * 2 = 6.
    const std::wstring w = text.toStdWString();
    RegSetValueExW(key, name.toStdWString().c_str(), 0, REG_SZ, reinterpret_cast<const BYTE *>(w.c_str()),
                   DWORD((w.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

void TempInstall::writeRegistryText(const QString &name, const QString &text, bool view64)
{
    const std::wstring w = text.toStdWString();
    writeRegistryValue(
        name, REG_SZ,
        QByteArray(reinterpret_cast<const char *>(w.c_str()), qsizetype((w.size() + 1) * sizeof(wchar_t))),
        view64);
}
#endif

TempInstall::TempInstall(bool withSettings, bool withFolders)
{
#ifdef Q_OS_WIN
    // The settings live in the registry there; no earlier test's may leak in.
    clearRegistry();
#endif
    // Kept for the destructor, since the environment belongs to the whole process and outlives
    // this object.
    m_oldConfigHome = qgetenv("XDG_CONFIG_HOME");
    m_oldConfigDirs = qgetenv("XDG_CONFIG_DIRS");
    qputenv("XDG_CONFIG_HOME", configHome().toLocal8Bit());
    // No system-wide settings may leak into a test.
    qputenv("XDG_CONFIG_DIRS", (root() + QStringLiteral("/etc-xdg")).toLocal8Bit());
    // QFile creates no folders when it opens a file, so this one must exist before writeSettings
    // runs, also when a test calls that later.
    QDir().mkpath(configHome() + QStringLiteral("/ORT"));
    if (withFolders) {
        for (const QString &sub : {QStringLiteral("Data"), QStringLiteral("Incomplete afnames"),
                                   QStringLiteral("Setbouwer/Combined KSP-Datafiles"),
                                   QStringLiteral("Setbouwer/SPSS-syntaxfiles")})
            QDir().mkpath(dataFolder() + u'/' + sub);
        QDir().mkpath(reportFolder() + QStringLiteral("/PDF"));
    }
    // Both paths go in with one arg call, so a "%2" inside the first path would not be taken for a
    // placeholder.
    if (withSettings)
        writeSettings(QStringLiteral("datapath=\"%1\"\ntrpath=\"%2\"\n").arg(dataFolder(), reportFolder()));
    linkTree(QStringLiteral(KSP_SOURCE_DIR "/assets/Graphics"),
             programFolder() + QStringLiteral("/Graphics"));
    linkTree(QStringLiteral(KSP_SOURCE_DIR "/assets/Audio"), programFolder() + QStringLiteral("/Audio"));
    ProgramFiles::setProgramFolder(programFolder());
}

TempInstall::~TempInstall()
{
#ifdef Q_OS_WIN
    clearRegistry();
#endif
    // Done while the folder still exists, so the program is not left pointing at a removed one.
    ProgramFiles::setProgramFolder({});
    qputenv("XDG_CONFIG_HOME", m_oldConfigHome);
    qputenv("XDG_CONFIG_DIRS", m_oldConfigDirs);
}

QString TempInstall::dataFolder() const
{
    return root() + QStringLiteral("/KSP-data");
}
QString TempInstall::reportFolder() const
{
    return root() + QStringLiteral("/Rapporten");
}
QString TempInstall::programFolder() const
{
    return root() + QStringLiteral("/program");
}
QString TempInstall::configHome() const
{
    return root() + QStringLiteral("/config");
}

void TempInstall::writeSettings(const QString &iniBody)
{
#ifdef Q_OS_WIN
    // The same settings as registry values, as the setup program writes
    // them: a quoted or plain value is text; an unquoted list ("a, b") or a
    // "@Variant" stands for a value of another kind, here a number.
    clearRegistry();
    // Lines without a name and an equals sign are skipped. For example, datapath="C:/x" becomes
    // the text C:/x, while datapath=a, b becomes the number 5.
    static const QRegularExpression line(QStringLiteral("^(\\w+)=(.*)$"));
    for (const QString &l : iniBody.split(u'\n')) {
        const QRegularExpressionMatch m = line.match(l);
        if (!m.hasMatch())
            continue;
        QString value = m.captured(2);
        // A lone quote both starts and ends the value; the size test keeps it out of this branch,
        // and it is stored as plain text below.
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"')) {
            writeRegistryText(m.captured(1), value.mid(1, value.size() - 2));
        } else if (value.contains(u',') || value.startsWith(QStringLiteral("@Variant("))) {
            const quint32 number = 5;
            writeRegistryValue(m.captured(1), REG_DWORD,
                               QByteArray(reinterpret_cast<const char *>(&number), 4));
        } else {
            writeRegistryText(m.captured(1), value);
        }
    }
    return;
#endif
    // Truncate makes each call replace the earlier settings in full, as clearing the registry does
    // on Windows. The file is flushed and closed when it goes out of scope.
    QFile file(configHome() + QStringLiteral("/ORT/KSP.conf"));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write("[SETTINGS]\n");
    file.write(iniBody.toUtf8());
}

bool TempInstall::removeProgramFile(const QString &relative)
{
    // Where the program file is a link, this removes the link and not the file it leads to.
    return QFile::remove(programFolder() + u'/' + relative);
}

bool TempInstall::damageRecording(const QString &relative, DamagedRecording::Damage damage)
{
    // Read from the repository and not from the program folder, so damaging the same recording
    // twice does not add up, and a recording removed earlier makes the call fail at the removal
    // below.
    QFile original(QStringLiteral(KSP_SOURCE_DIR "/assets/") + relative);
    if (!original.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = DamagedRecording::damaged(original.readAll(), damage);
    // The program folder's file is a link to the repository's: it goes first,
    // so the damaged copy is written beside the repository, never into it.
    if (bytes.isEmpty() || !removeProgramFile(relative))
        return false;
    QFile copy(programFolder() + u'/' + relative);
    // NewOnly refuses a path that still exists, so the write cannot follow a link. The flush
    // brings errors from buffered writing into the result.
    return copy.open(QIODevice::WriteOnly | QIODevice::NewOnly) && copy.write(bytes) == bytes.size() &&
           copy.flush();
}
