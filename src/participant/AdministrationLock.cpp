#include "participant/AdministrationLock.h"

#include "shell/Paths.h"
#include "shell/Prompts.h"
#include "shell/Services.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QTimer>

namespace Participant
{

QString AdministrationLock::lockPath(const QString &dataFolder, const QString &administrationName)
{
    return Paths::join(dataFolder, {Folders::Data, administrationName + QStringLiteral(".lock")});
}

AdministrationLock::Attempt AdministrationLock::take(const QString &dataFolder, const QString &administrationName)
{
    Attempt attempt;
    if (dataFolder.isEmpty() || administrationName.isEmpty() || !Paths::isSafeFileName(administrationName))
        return attempt;
    const QString path = lockPath(dataFolder, administrationName);
    auto file = std::make_unique<QLockFile>(path);
    file->setStaleLockTime(int(StaleMs));
    if (file->tryLock(0)) {
        attempt.outcome = Outcome::Taken;
        attempt.lock.reset(new AdministrationLock(std::move(file), dataFolder, administrationName));
        return attempt;
    }
    if (file->error() != QLockFile::LockFailedError)
        return attempt;
    attempt.outcome = Outcome::HeldElsewhere;
    qint64 pid = 0;
    QString app;
    file->getLockInfo(&pid, &attempt.holderHost, &app);
    return attempt;
}

AdministrationLock::AdministrationLock(std::unique_ptr<QLockFile> file, const QString &dataFolder,
                                       const QString &administrationName)
    : m_file(std::move(file)), m_dataFolder(dataFolder), m_path(lockPath(dataFolder, administrationName)),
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
    // QLockFile removes its file when it lets go, whoever's it has become:
    // a lock another program has taken over is left to that program.
    if (m_file && !isHeld())
        abandon();
}

void AdministrationLock::abandon()
{
    QLockFile *leftAlone = m_file.release();
    Q_UNUSED(leftAlone);
}

bool AdministrationLock::isGone() const
{
    return !QFileInfo::exists(m_path);
}

bool AdministrationLock::isHeld() const
{
    qint64 pid = 0;
    QString host, app;
    QLockFile probe(m_path);
    if (!probe.getLockInfo(&pid, &host, &app))
        return false;
    return pid == QCoreApplication::applicationPid() && host == QSysInfo::machineHostName();
}

QString AdministrationLock::holderHost() const
{
    qint64 pid = 0;
    QString host, app;
    QLockFile probe(m_path);
    probe.getLockInfo(&pid, &host, &app);
    return host;
}

QString AdministrationLock::lostMessage() const
{
    return LockLostMessage.arg(m_administrationName, computerText(holderHost()));
}

void AdministrationLock::refresh()
{
    if (!isHeld())
        return;
    QFile file(m_path);
    if (file.open(QIODevice::ReadOnly))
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
