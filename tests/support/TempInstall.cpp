#include "support/TempInstall.h"

#include "shell/ProgramFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#ifndef KSP_SOURCE_DIR
#error KSP_SOURCE_DIR must name the repository
#endif

static void linkTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::link(path, target); // removing a link in a test never touches the repository
    }
}

TempInstall::TempInstall(bool withSettings, bool withFolders)
{
    m_oldConfigHome = qgetenv("XDG_CONFIG_HOME");
    m_oldConfigDirs = qgetenv("XDG_CONFIG_DIRS");
    qputenv("XDG_CONFIG_HOME", configHome().toLocal8Bit());
    // No system-wide settings may leak into a test.
    qputenv("XDG_CONFIG_DIRS", (root() + QStringLiteral("/etc-xdg")).toLocal8Bit());
    QDir().mkpath(configHome() + QStringLiteral("/ORT"));
    if (withFolders) {
        for (const QString &sub : {QStringLiteral("Data"), QStringLiteral("Incomplete afnames"),
                                   QStringLiteral("Setbouwer/Combined KSP-Datafiles"),
                                   QStringLiteral("Setbouwer/SPSS-syntaxfiles")})
            QDir().mkpath(dataFolder() + u'/' + sub);
        QDir().mkpath(reportFolder() + QStringLiteral("/PDF"));
    }
    if (withSettings)
        writeSettings(QStringLiteral("datapath=\"%1\"\ntrpath=\"%2\"\n").arg(dataFolder(), reportFolder()));
    linkTree(QStringLiteral(KSP_SOURCE_DIR "/assets/Graphics"), programFolder() + QStringLiteral("/Graphics"));
    linkTree(QStringLiteral(KSP_SOURCE_DIR "/assets/Audio"), programFolder() + QStringLiteral("/Audio"));
    ProgramFiles::setProgramFolder(programFolder());
}

TempInstall::~TempInstall()
{
    ProgramFiles::setProgramFolder({});
    qputenv("XDG_CONFIG_HOME", m_oldConfigHome);
    qputenv("XDG_CONFIG_DIRS", m_oldConfigDirs);
}

QString TempInstall::dataFolder() const { return root() + QStringLiteral("/KSP-data"); }
QString TempInstall::reportFolder() const { return root() + QStringLiteral("/Rapporten"); }
QString TempInstall::programFolder() const { return root() + QStringLiteral("/program"); }
QString TempInstall::configHome() const { return root() + QStringLiteral("/config"); }

void TempInstall::writeSettings(const QString &iniBody)
{
    QFile file(configHome() + QStringLiteral("/ORT/KSP.conf"));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write("[SETTINGS]\n");
    file.write(iniBody.toUtf8());
}

bool TempInstall::removeProgramFile(const QString &relative)
{
    return QFile::remove(programFolder() + u'/' + relative);
}
