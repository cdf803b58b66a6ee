#include "participant/AdministrationLock.h"

#include "shell/Paths.h"
#include "shell/ProcessInfo.h"
#include "shell/Prompts.h"
#include "shell/Services.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTimer>

namespace Participant
{

namespace
{

// Lock files are a few short lines; anything longer is not one.
constexpr qint64 MaxLockBytes = 4096;
// A stale lock is removed by one program at a time, under this guard; one
// left by a program that crashed while removing is itself stale after this.
constexpr qint64 GuardStaleMs = 30 * 1000;

struct LockInfo {
    bool exists = false;
    QByteArray bytes;
    qint64 pid = 0;
    QString host;
    QByteArray machineId;
};

QByteArray ownLockBytes()
{
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
           QCoreApplication::applicationName().toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n' +
           QSysInfo::machineUniqueId() + '\n';
}

LockInfo readLock(const QString &path)
{
    LockInfo info;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        info.exists = QFileInfo::exists(path);
        return info;
    }
    info.exists = true;
    info.bytes = file.read(MaxLockBytes);
    const QList<QByteArray> lines = info.bytes.split('\n');
    if (lines.size() >= 3) {
        bool number = false;
        info.pid = lines.at(0).toLongLong(&number);
        if (!number)
            info.pid = 0;
        info.host = QString::fromUtf8(lines.at(2));
    }
    if (lines.size() >= 4)
        info.machineId = lines.at(3);
    return info;
}

qint64 ageMs(const QString &path)
{
    const QDateTime modified = QFileInfo(path).fileTime(QFileDevice::FileModificationTime);
    return modified.isValid() ? modified.msecsTo(QDateTime::currentDateTimeUtc()) : 0;
}

bool isOnThisComputer(const LockInfo &info)
{
    if (info.host != QSysInfo::machineHostName())
        return false;
    const QByteArray own = QSysInfo::machineUniqueId();
    return info.machineId.isEmpty() || own.isEmpty() || info.machineId == own;
}

// A holder that has not refreshed its lock for StaleMs is taken to be gone,
// wherever it ran; on this computer one whose process has ended is, at once.
// A lock file still being written (no process id yet) counts by its age.
bool isStale(const QString &path, const LockInfo &info)
{
    if (ageMs(path) > AdministrationLock::StaleMs)
        return true;
    return info.pid > 0 && isOnThisComputer(info) && !isProcessRunning(info.pid);
}

// Removes the stale lock judged from info, unless it changed meanwhile:
// two programs that both found it stale must not each remove the other's
// fresh lock and both go on as its holder.
void removeStale(const QString &path, const LockInfo &info)
{
    const QString guardPath = path + QStringLiteral(".weg");
    QFile guard(guardPath);
    if (!guard.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (QFileInfo::exists(guardPath) && ageMs(guardPath) > GuardStaleMs)
            QFile::remove(guardPath);
        return;
    }
    guard.close();
    const LockInfo now = readLock(path);
    if (now.exists && now.bytes == info.bytes && isStale(path, now))
        QFile::remove(path);
    QFile::remove(guardPath);
}

enum class Made { Yes, Exists, Failed };

Made makeLock(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return QFileInfo::exists(path) ? Made::Exists : Made::Failed;
    const QByteArray bytes = ownLockBytes();
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (written && file.error() == QFileDevice::NoError)
        return Made::Yes;
    // A half-written lock would hold the administration for nobody.
    QFile::remove(path);
    return Made::Failed;
}

} // namespace

QString AdministrationLock::lockPath(const QString &dataFolder, const QString &administrationName)
{
    return Paths::join(dataFolder, {Folders::Data, administrationName + QStringLiteral(".lock")});
}

AdministrationLock::Attempt AdministrationLock::take(const QString &dataFolder,
                                                     const QString &administrationName)
{
    Attempt attempt;
    if (dataFolder.isEmpty() || administrationName.isEmpty() || !Paths::isSafeFileName(administrationName))
        return attempt;
    const QString path = lockPath(dataFolder, administrationName);
    // A few rounds: a stale lock removed here may be taken by another
    // program first, which then holds it.
    for (int round = 0; round < 3; ++round) {
        switch (makeLock(path)) {
        case Made::Yes:
            attempt.outcome = Outcome::Taken;
            attempt.lock.reset(new AdministrationLock(dataFolder, administrationName));
            return attempt;
        case Made::Failed:
            return attempt;
        case Made::Exists:
            break;
        }
        const LockInfo info = readLock(path);
        attempt.outcome = Outcome::HeldElsewhere;
        attempt.holderHost = info.host;
        if (info.exists && !isStale(path, info))
            return attempt;
        if (info.exists)
            removeStale(path, info);
    }
    return attempt;
}

AdministrationLock::AdministrationLock(const QString &dataFolder, const QString &administrationName)
    : m_dataFolder(dataFolder), m_path(lockPath(dataFolder, administrationName)),
      m_administrationName(administrationName), m_refreshTimer(new QTimer(this))
{
    m_refreshTimer->setInterval(RefreshMs);
    connect(m_refreshTimer, &QTimer::timeout, this, [this] { refresh(); });
    // A program without an event loop (a command-line tool) refreshes itself.
    if (QCoreApplication::instance())
        m_refreshTimer->start();
}

AdministrationLock::~AdministrationLock()
{
    // A lock another program has taken over is left to that program.
    if (!m_abandoned && isHeld())
        QFile::remove(m_path);
}

void AdministrationLock::abandon()
{
    m_abandoned = true;
    m_refreshTimer->stop();
}

bool AdministrationLock::isGone() const
{
    return !QFileInfo::exists(m_path);
}

bool AdministrationLock::isHeld() const
{
    return !m_abandoned && readLock(m_path).bytes == ownLockBytes();
}

QString AdministrationLock::holderHost() const
{
    return readLock(m_path).host;
}

QString AdministrationLock::lostMessage() const
{
    return LockLostMessage.arg(m_administrationName, computerText(holderHost()));
}

void AdministrationLock::refresh()
{
    if (!isHeld())
        return;
    // Opened for writing: Windows changes a file's times only through such a
    // handle. Nothing is written.
    QFile file(m_path);
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
}

QString computerText(const QString &holderHost)
{
    if (holderHost.isEmpty() || holderHost == QSysInfo::machineHostName())
        return QStringLiteral("deze computer");
    return QStringLiteral("computer \"%1\"").arg(holderHost);
}

bool takeOrTell(std::unique_ptr<AdministrationLock> &holder, const QString &dataFolder,
                const QString &administrationName)
{
    holder.reset();
    AdministrationLock::Attempt attempt = AdministrationLock::take(dataFolder, administrationName);
    if (attempt.outcome == AdministrationLock::Outcome::HeldElsewhere) {
        prompts().message(HeldElsewhereMessage.arg(administrationName, computerText(attempt.holderHost)),
                          MessageKind::Warning);
        return false;
    }
    holder = std::move(attempt.lock);
    return true;
}

bool mayWrite(std::unique_ptr<AdministrationLock> &holder, bool tell)
{
    if (!holder || holder->isHeld())
        return true;
    if (holder->isGone()) {
        // Nobody else took it: it is taken again, unless someone just did.
        AdministrationLock::Attempt again =
            AdministrationLock::take(holder->dataFolder(), holder->administrationName());
        if (again.outcome != AdministrationLock::Outcome::HeldElsewhere) {
            holder->abandon();
            holder = std::move(again.lock);
            return true;
        }
    }
    if (tell)
        prompts().message(holder->lostMessage(), MessageKind::Warning);
    return false;
}

} // namespace Participant
