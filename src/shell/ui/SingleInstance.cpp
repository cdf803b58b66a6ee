#include "shell/ui/SingleInstance.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>

namespace
{
const QByteArray ActivateRequest = "front\n";
const QByteArray ActivateAnswer = "ok\n";
// How long a second start waits for a first one that is still starting up
// (it holds the claim but has not begun to listen yet).
constexpr int FindRunningCopyMs = 15000;
constexpr int AnswerMs = 5000;

QString userName()
{
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("USERNAME");
    return name;
}
} // namespace

SingleInstance::SingleInstance(const QString &program)
    : m_name(serverName(program)), m_lock(QDir(QDir::tempPath()).filePath(m_name + QStringLiteral(".lock")))
{
    // The claim is held for the life of the process; only a dead holder's
    // claim is taken over (QLockFile checks its process), never by age.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName(const QString &program)
{
    const QString settings = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QByteArray scope =
        QCryptographicHash::hash((userName() + u'\n' + settings).toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    // Short: on Unix the name becomes a socket path, which has a small limit.
    return QStringLiteral("klankspoor-%1-%2").arg(program, QString::fromLatin1(scope));
}

SingleInstance::Claim SingleInstance::claim()
{
    const QDeadlineTimer deadline(FindRunningCopyMs);
    while (true) {
        if (m_lock.tryLock(0)) {
            // Without a server a later start finds no one to answer and ends
            // after its wait: still never two programs.
            listen();
            return Claim::Running;
        }
        if (m_lock.error() != QLockFile::LockFailedError) {
            // No claim can be made here (no writable temporary folder): better
            // one program too many than none at all.
            return Claim::Running;
        }
        if (askRunningCopy())
            return Claim::HandedOver;
        if (deadline.hasExpired())
            return Claim::OtherSilent;
        QThread::msleep(100);
    }
}

bool SingleInstance::listen()
{
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A crashed copy may have left its socket behind; the claim says it is ours now.
    QLocalServer::removeServer(m_name);
    if (!m_server->listen(m_name))
        return false;
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                if (!socket->canReadLine())
                    return;
                if (socket->readLine() == ActivateRequest) {
                    emit activationRequested();
                    socket->write(ActivateAnswer);
                    socket->flush();
                }
                socket->disconnectFromServer();
            });
        }
    });
    return true;
}

bool SingleInstance::askRunningCopy()
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(500))
        return false;
    socket.write(ActivateRequest);
    if (!socket.waitForBytesWritten(AnswerMs))
        return false;
    QByteArray answer;
    const QDeadlineTimer deadline(AnswerMs);
    while (!answer.endsWith('\n') && !deadline.hasExpired()) {
        if (!socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            break;
        answer += socket.readAll();
    }
    return answer == ActivateAnswer;
}

void SingleInstance::bringWindowsToFront()
{
    QWidget *modal = QApplication::activeModalWidget();
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w == modal || (w->windowFlags() & Qt::Popup) == Qt::Popup)
            continue;
        if (w->isMinimized())
            w->showNormal();
        w->raise();
    }
    QWidget *front = modal ? modal : QApplication::activeWindow();
    if (!front) {
        const QList<QWidget *> all = QApplication::topLevelWidgets();
        for (auto it = all.crbegin(); it != all.crend() && !front; ++it)
            if ((*it)->isVisible() && ((*it)->windowFlags() & Qt::Popup) != Qt::Popup)
                front = *it;
    }
    if (front) {
        if (front->isMinimized())
            front->showNormal();
        front->raise();
        front->activateWindow();
    }
}
