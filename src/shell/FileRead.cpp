#include "shell/FileRead.h"

#include "shell/KspError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace FileRead
{

namespace
{

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

[[noreturn]] void cannotOpen(const QString &path)
{
    throw KspError(QStringLiteral("Kan bestand \"%1\" niet openen.").arg(shown(path)));
}

[[noreturn]] void cannotRead(const QString &path)
{
    throw KspError(QStringLiteral("Kan bestand \"%1\" niet lezen.").arg(shown(path)));
}

QString sizeText(qint64 bytes)
{
    const QLocale dutch(QLocale::Dutch, QLocale::Netherlands);
    if (bytes >= 1024 * 1024)
        return dutch.toString(bytes / (1024 * 1024)) + QStringLiteral(" MB");
    if (bytes >= 1024)
        return dutch.toString(bytes / 1024) + QStringLiteral(" kB");
    return dutch.toString(bytes) + QStringLiteral(" bytes");
}

// Reads at most limit + 1 bytes, to learn whether the file goes on after limit. Few system calls per file:
// combining opens thousands.
QByteArray readBounded(const QString &path, qint64 limit, bool *more)
{
    const qint64 want = limit + 1;
#ifdef Q_OS_UNIX
    // Non-blocking, so that opening a pipe without a writer returns at once
    // and is refused below instead of hanging.
    const QByteArray native = QFile::encodeName(path);
    int fd;
    do
        fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        cannotOpen(path);
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        cannotOpen(path);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        throw KspError(notRegularMessage(path));
    }
    // The size read here may change while we read; the loop below never
    // takes more than want bytes whatever the file does meanwhile.
    QByteArray data(qsizetype(std::min<qint64>(want, std::max<qint64>(st.st_size + 1, 1))),
                    Qt::Uninitialized);
    qint64 got = 0;
    for (;;) {
        if (got == data.size()) {
            if (got >= want)
                break;
            data.resize(qsizetype(std::min<qint64>(want, std::max<qint64>(got * 2, 4096))));
        }
        const ssize_t n = ::read(fd, data.data() + got, size_t(data.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            cannotRead(path);
        }
        if (n == 0)
            break;
        got += n;
        // All the file said it held is read: spare the read that would return 0.
        if (st.st_size > 0 && got == st.st_size)
            break;
    }
    ::close(fd);
#else
    if (!QFileInfo(path).isFile()) {
        if (QFileInfo::exists(path))
            throw KspError(notRegularMessage(path));
        cannotOpen(path);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        cannotOpen(path);
    QByteArray data(qsizetype(std::min<qint64>(want, std::max<qint64>(file.size() + 1, 1))),
                    Qt::Uninitialized);
    qint64 got = 0;
    for (;;) {
        if (got == data.size()) {
            if (got >= want)
                break;
            data.resize(qsizetype(std::min<qint64>(want, std::max<qint64>(got * 2, 4096))));
        }
        const qint64 n = file.read(data.data() + got, data.size() - got);
        if (n < 0)
            cannotRead(path);
        if (n == 0)
            break;
        got += n;
    }
#endif
    data.truncate(qsizetype(got));
    if (more)
        *more = got > limit;
    if (got > limit)
        data.truncate(qsizetype(limit));
    return data;
}

} // namespace

QString notRegularMessage(const QString &path)
{
    return QStringLiteral("\"%1\" is geen gewoon bestand en wordt niet gelezen.").arg(shown(path));
}

QString tooLargeMessage(const QString &path, qint64 maxBytes)
{
    return QStringLiteral("Het bestand \"%1\" is groter dan %2 en wordt niet gelezen.")
        .arg(shown(path), sizeText(maxBytes));
}

QByteArray readAll(const QString &path, qint64 maxBytes)
{
    bool more = false;
    QByteArray data = readBounded(path, maxBytes, &more);
    if (more)
        throw KspError(tooLargeMessage(path, maxBytes));
    return data;
}

QByteArray readHead(const QString &path, qint64 maxBytes, bool *more)
{
    return readBounded(path, maxBytes, more);
}

} // namespace FileRead
