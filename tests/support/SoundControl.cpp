#include "support/SoundControl.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

namespace SoundControl
{

namespace
{

QString folder()
{
    return qEnvironmentVariable("KSP_TEST_SOUND_CONTROL");
}

bool ask(const QString &request)
{
    const QDir dir(folder());
    const QString done = dir.filePath(request + QStringLiteral(".done"));
    QFile::remove(done);
    QFile file(dir.filePath(request));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.close();
    // The event loop turns meanwhile: the player's back end and Qt's device
    // list are told of the change through it.
    const QDeadlineTimer deadline(5000);
    while (!QFile::exists(done)) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
    QFile::remove(done);
    return true;
}

} // namespace

bool available()
{
    return !folder().isEmpty() && QDir(folder()).exists();
}

bool unplug()
{
    return ask(QStringLiteral("unplug"));
}

bool plug()
{
    return ask(QStringLiteral("plug"));
}

} // namespace SoundControl
