/*
 * Turns a target path into a finished file through a fixed order of calls: open(), any number of
 * write() calls, then commit(). Every step reports trouble through fail(), which sets m_failed,
 * and from then on write() and commit() refuse. Until the rename in commit() succeeds the target
 * itself is untouched, so a file already there keeps its old contents.
 */
#include "combiner/AtomicFileWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

AtomicFileWriter::AtomicFileWriter(const QString &path) : m_path(path) {}

AtomicFileWriter::~AtomicFileWriter() = default; // an uncommitted temporary removes itself

bool AtomicFileWriter::fail(const QString &what)
{
    // Only the first failure sets the text: later calls fail as a result of it, and their message
    // would hide the cause.
    if (!m_failed)
        m_error = what.arg(QDir::toNativeSeparators(m_path));
    m_failed = true;
    return false;
}

bool AtomicFileWriter::open()
{
    const QFileInfo target(m_path);
    if (target.isDir())
        return fail(QStringLiteral("Kan bestand \"%1\" niet schrijven: dat is een map."));
    // The temporary lies in the target's own folder, so the rename stays within one file system.
    // For "uit.txt" it is named like ".uit.txt.aB3xYz".
    m_file = std::make_unique<QTemporaryFile>(target.absolutePath() + QStringLiteral("/.") +
                                              target.fileName() + QStringLiteral(".XXXXXX"));
    if (!m_file->open())
        return fail(QStringLiteral("Kan bestand \"%1\" niet schrijven."));
    // A new file gets the usual permissions, a replaced one keeps its own.
    m_file->setPermissions(target.exists() ? QFile::permissions(m_path)
                                           : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                                 QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther);
    return true;
}

bool AtomicFileWriter::write(const char *data, qint64 size)
{
    if (m_failed || !m_file)
        return fail(QStringLiteral("Kan bestand \"%1\" niet schrijven."));
    qint64 done = 0;
    // The device may take fewer bytes than offered, so the rest is offered again. Zero counts as
    // failure too, or the loop would never end.
    while (done < size) {
        const qint64 n = m_file->write(data + done, size - done);
        if (n <= 0)
            return fail(QStringLiteral("Kan bestand \"%1\" niet schrijven (schijf vol?)."));
        done += n;
    }
    return true;
}

bool AtomicFileWriter::commit()
{
    if (m_failed || !m_file)
        return fail(QStringLiteral("Kan bestand \"%1\" niet schrijven."));
    // Qt's own buffer goes to the system first, since the sync below covers only what the system
    // already holds.
    if (!m_file->flush())
        return fail(QStringLiteral("Kan bestand \"%1\" niet schrijven (schijf vol?)."));
#ifdef Q_OS_WIN
    const bool synced = FlushFileBuffers(HANDLE(_get_osfhandle(m_file->handle())));
#else
    const bool synced = ::fsync(m_file->handle()) == 0;
#endif
    if (!synced)
        return fail(QStringLiteral("Kan bestand \"%1\" niet schrijven (schijf vol?)."));
    const QString temporary = m_file->fileName();
    m_file->close();
    // close() returns nothing, so a failure in it shows only through error().
    if (m_file->error() != QFileDevice::NoError)
        return fail(QStringLiteral("Kan bestand \"%1\" niet schrijven (schijf vol?)."));
#ifdef Q_OS_WIN
    const bool renamed =
        MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(temporary).utf16()),
                    reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(m_path).utf16()),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
#else
    const bool renamed =
        ::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(m_path).constData()) == 0;
#endif
    if (!renamed)
        return fail(QStringLiteral("Kan bestand \"%1\" niet schrijven."));
    // The temporary name no longer exists after the rename, so the destructor must not try to
    // remove a file by that name.
    m_file->setAutoRemove(false);
#ifndef Q_OS_WIN
    // The new name itself must survive a power cut too.
    const int folder = ::open(QFile::encodeName(QFileInfo(m_path).absolutePath()).constData(), O_RDONLY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
#endif
    return true;
}
