#include "shell/AtomicFile.h"

#include "shell/KspError.h"
#include "shell/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <string>
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace AtomicFile
{

namespace
{

FaultHook &faultHook()
{
    static FaultHook hook;
    return hook;
}

int injected(Step step, const QString &path)
{
    return faultHook() ? faultHook()(step, path) : 0;
}

// A temporary is the file's own name, this mark and six letters or digits:
// it never ends in an extension that a reader or a file dialog looks for.
const QString kTempMark = QStringLiteral(".~ksp");

bool sixLettersOrDigits(QStringView s)
{
    if (s.size() != 6)
        return false;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')))
            return false;
    }
    return true;
}

// The platform's random part mixes cases and digits; a word such as
// "backup" is somebody's own file and stays.
bool looksRandom(QStringView s)
{
    bool lower = false, upper = false, digit = false;
    for (QChar c : s) {
        lower = lower || (c >= u'a' && c <= u'z');
        upper = upper || (c >= u'A' && c <= u'Z');
        digit = digit || (c >= u'0' && c <= u'9');
    }
    return int(lower) + int(upper) + int(digit) >= 2;
}

QString randomSuffix()
{
    static constexpr char16_t kChars[] = u"abcdefghijklmnopqrstuvwxyz0123456789";
    QString s;
    for (int i = 0; i < 6; ++i)
        s.append(QChar(kChars[QRandomGenerator::global()->bounded(36)]));
    return s;
}

// Windows opens a device for such a name ("nul.txt", "COM1.vda"): a save
// would vanish into it and look done. Elsewhere it is an ordinary name (a
// user may pick one in a save dialog), and the names the programs build are
// refused everywhere before they get here.
bool isDevice(const QString &name)
{
#ifdef Q_OS_WIN
    return Paths::isReservedDeviceName(name);
#else
    Q_UNUSED(name);
    return false;
#endif
}

// --- The platform's file calls; each returns 0 or an error number. ---------

#ifdef Q_OS_WIN
using Handle = HANDLE;
const Handle kNoHandle = INVALID_HANDLE_VALUE;

const wchar_t *native(const QString &path, std::wstring &buffer)
{
    buffer = QDir::toNativeSeparators(path).toStdWString();
    return buffer.c_str();
}

int lastError()
{
    const DWORD e = GetLastError();
    if (e == ERROR_DISK_FULL || e == ERROR_HANDLE_DISK_FULL)
        return ENOSPC;
    if (e == ERROR_FILE_EXISTS || e == ERROR_ALREADY_EXISTS)
        return EEXIST;
    return e == 0 ? EIO : EACCES;
}

int createNew(const QString &path, const QString &, Handle *out)
{
    std::wstring buffer;
    const Handle h = CreateFileW(native(path, buffer), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return lastError();
    *out = h;
    return 0;
}

int writeSome(Handle h, const char *data, qint64 size, qint64 *written)
{
    DWORD done = 0;
    const DWORD chunk = DWORD(qMin<qint64>(size, 1 << 30));
    if (!WriteFile(h, data, chunk, &done, nullptr))
        return lastError();
    *written = done;
    return done == 0 ? EIO : 0;
}

int syncHandle(Handle h)
{
    return FlushFileBuffers(h) ? 0 : lastError();
}

int closeHandle(Handle h)
{
    return CloseHandle(h) ? 0 : lastError();
}

// A virus scanner, an indexer or a backup program may hold the file a moment
// without sharing deletion; the rename is refused while it does. Waiting a
// little is better than telling the test leader the data were not saved, but
// not for ever: after the deadline the failure is reported and the old file
// stays whole.
constexpr DWORD kRenameRetryMs = 2000;
constexpr DWORD kRenameRetryPauseMs = 50;

int replaceFile(const QString &from, const QString &to)
{
    std::wstring a, b;
    const wchar_t *source = native(from, a);
    const wchar_t *target = native(to, b);
    const ULONGLONG deadline = GetTickCount64() + kRenameRetryMs;
    for (;;) {
        if (MoveFileExW(source, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return 0;
        const DWORD e = GetLastError();
        const bool held =
            e == ERROR_ACCESS_DENIED || e == ERROR_SHARING_VIOLATION || e == ERROR_LOCK_VIOLATION;
        if (!held || GetTickCount64() >= deadline) {
            SetLastError(e);
            return lastError();
        }
        Sleep(kRenameRetryPauseMs);
    }
}

// MOVEFILE_WRITE_THROUGH has flushed the rename itself.
int syncFolder(const QString &)
{
    return 0;
}

void removeFile(const QString &path)
{
    std::wstring buffer;
    DeleteFileW(native(path, buffer));
}

QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

#else
using Handle = int;
constexpr Handle kNoHandle = -1;

int createNew(const QString &path, const QString &target, Handle *out)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    // A file that replaces another keeps its permissions.
    struct stat st;
    if (::stat(QFile::encodeName(target).constData(), &st) == 0 && S_ISREG(st.st_mode))
        (void)::fchmod(fd, st.st_mode & 07777);
    *out = fd;
    return 0;
}

int writeSome(Handle fd, const char *data, qint64 size, qint64 *written)
{
    for (;;) {
        const ssize_t n = ::write(fd, data, size_t(qMin<qint64>(size, 1 << 30)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        *written = n;
        return n == 0 ? EIO : 0;
    }
}

int syncHandle(Handle fd)
{
#ifdef Q_OS_LINUX
    // The data and the size; times and other metadata are not worth a journal commit.
    return ::fdatasync(fd) == 0 ? 0 : errno;
#else
    return ::fsync(fd) == 0 ? 0 : errno;
#endif
}

int closeHandle(Handle fd)
{
    // Even when close reports an error the descriptor is gone: never retry.
    return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
}

int replaceFile(const QString &from, const QString &to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0 ? 0 : errno;
}

int syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int result = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    // Some file systems cannot sync a folder; there the rename is as safe as it gets.
    if (result == EINVAL || result == ENOTSUP || result == EROFS)
        result = 0;
    return result;
}

void removeFile(const QString &path)
{
    ::unlink(QFile::encodeName(path).constData());
}

QStringList namesIn(const QString &folder)
{
    // Read directly: the data folder can hold many thousands of files and
    // this runs at every save.
    QStringList names;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        // Every leftover has a dot past its first character; skip the rest undecoded.
        if (name[0] != '\0' && std::strchr(name + 1, '.'))
            names.append(QFile::decodeName(name));
    }
    ::closedir(dir);
    return names;
}
#endif

struct Temporary {
    QString target;
    QString path;
    Handle handle = kNoHandle;
};

// Performs a step unless the test seam makes it fail.
template <typename F> int step(Step which, const QString &path, F &&call)
{
    if (const int e = injected(which, path))
        return e;
    return call();
}

int writeAllBytes(Temporary &t, const QByteArray &data)
{
    const char *p = data.constData();
    qint64 left = data.size();
    if (const int e = injected(Step::Write, t.target)) {
        // Half of the bytes reach the file before the disk is full.
        qint64 written = 0;
        if (left > 1)
            writeSome(t.handle, p, left / 2, &written);
        return e;
    }
    while (left > 0) {
        qint64 written = 0;
        if (const int e = writeSome(t.handle, p, left, &written))
            return e;
        p += written;
        left -= written;
    }
    return 0;
}

void discard(Temporary &t)
{
    if (t.handle != kNoHandle) {
        closeHandle(t.handle);
        t.handle = kNoHandle;
    }
    if (!t.path.isEmpty())
        removeFile(t.path);
}

// Removes what an earlier crash left in the folders about to be written.
void removeLeftovers(const QList<Entry> &files)
{
    QHash<QString, QSet<QString>> targetsByFolder;
    for (const Entry &e : files) {
        const QFileInfo info(e.path);
        targetsByFolder[info.absolutePath()].insert(info.fileName());
    }
    for (auto it = targetsByFolder.cbegin(); it != targetsByFolder.cend(); ++it) {
        for (const QString &name : namesIn(it.key())) {
            bool leftover = isOurTemporary(name);
            for (auto t = it.value().cbegin(); !leftover && t != it.value().cend(); ++t)
                leftover = isLeftoverOf(name, *t);
            if (leftover)
                removeFile(it.key() + u'/' + name);
        }
    }
}

} // namespace

QString cannotWriteMessage(const QString &path)
{
    // In the form the test leader's file manager shows it.
    return QStringLiteral("Kan bestand \"%1\" niet schrijven.").arg(QDir::toNativeSeparators(path));
}

bool isOurTemporary(const QString &name)
{
    const qsizetype at = name.lastIndexOf(kTempMark);
    return at > 0 && sixLettersOrDigits(QStringView(name).mid(at + kTempMark.size()));
}

bool isLeftoverOf(const QString &name, const QString &targetName)
{
#ifdef Q_OS_WIN
    const Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
    return !targetName.isEmpty() && name.size() == targetName.size() + 7 && name.startsWith(targetName, cs) &&
           name.at(targetName.size()) == u'.' &&
           sixLettersOrDigits(QStringView(name).mid(targetName.size() + 1)) &&
           looksRandom(QStringView(name).mid(targetName.size() + 1));
}

void setFaultHook(FaultHook hook)
{
    faultHook() = std::move(hook);
}

bool writeAll(const QList<Entry> &files, QString *error)
{
    auto failed = [error](const QString &path) {
        if (error)
            *error = cannotWriteMessage(path);
        return false;
    };
    for (const Entry &e : files)
        if (e.path.isEmpty() || QFileInfo(e.path).fileName().isEmpty() ||
            isDevice(QFileInfo(e.path).fileName()))
            return failed(e.path);

    removeLeftovers(files);

    QList<Temporary> temps;
    temps.reserve(files.size());
    auto abandon = [&temps](qsizetype from) {
        for (qsizetype i = from; i < temps.size(); ++i)
            discard(temps[i]);
    };

    // 1. Every file complete and on the disk beside its target.
    for (const Entry &e : files) {
        Temporary t;
        t.target = QFileInfo(e.path).absoluteFilePath();
        int result = EEXIST;
        for (int attempt = 0; attempt < 16 && result == EEXIST; ++attempt) {
            t.path = t.target + kTempMark + randomSuffix();
            result = step(Step::Create, t.target, [&] { return createNew(t.path, t.target, &t.handle); });
        }
        if (result != 0) {
            t.path.clear(); // nothing of ours to remove
            abandon(0);
            return failed(e.path);
        }
        temps.append(t);
        Temporary &made = temps.last();
        if (writeAllBytes(made, e.data) != 0 ||
            step(Step::Sync, made.target, [&] { return syncHandle(made.handle); }) != 0) {
            abandon(0);
            return failed(e.path);
        }
        // A close that reports a failure has let go of the handle all the same
        // (POSIX close always does), so the temporary can still be removed.
        int closed = closeHandle(made.handle);
        made.handle = kNoHandle;
        if (const int e = injected(Step::Close, made.target))
            closed = e;
        if (closed != 0) {
            abandon(0);
            return failed(e.path);
        }
    }

    // 2. Replaced in a row.
    for (qsizetype i = 0; i < temps.size(); ++i) {
        Temporary &t = temps[i];
        if (step(Step::Rename, t.target, [&] { return replaceFile(t.path, t.target); }) != 0) {
            abandon(i);
            return failed(files.at(i).path);
        }
        t.path.clear();
    }

    // 3. The renames made durable.
    QSet<QString> synced;
    for (qsizetype i = 0; i < temps.size(); ++i) {
        const QString folder = QFileInfo(temps.at(i).target).absolutePath();
        if (synced.contains(folder))
            continue;
        synced.insert(folder);
        if (step(Step::SyncFolder, temps.at(i).target, [&] { return syncFolder(folder); }) != 0)
            return failed(files.at(i).path);
    }
    return true;
}

bool write(const QString &path, const QByteArray &data, QString *error)
{
    return writeAll({Entry{path, data}}, error);
}

void writeAllOrThrow(const QList<Entry> &files)
{
    QString error;
    if (!writeAll(files, &error))
        throw KspError(error);
}

void writeOrThrow(const QString &path, const QByteArray &data)
{
    writeAllOrThrow({Entry{path, data}});
}

} // namespace AtomicFile
