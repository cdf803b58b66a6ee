/*
 * Mounts a small tmpfs over the temporary folder, so that writes there meet a real full disk.
 * Without Linux, root or a valid folder nothing is mounted.
 */
#include "support/SmallDisk.h"

#include <QFile>

#include <cerrno>
#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>
#endif

SmallDisk::SmallDisk(const QByteArray &size)
{
#ifdef Q_OS_LINUX
    if (::geteuid() != 0 || !m_dir.isValid())
        return;
    const QByteArray options = "size=" + size + ",mode=0755";
    m_mounted =
        ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, options.constData()) == 0;
#else
    Q_UNUSED(size);
#endif
}

SmallDisk::~SmallDisk()
{
#ifdef Q_OS_LINUX
    // Runs before m_dir is destroyed, so the folder is no longer a mount point when it is removed.
    // MNT_DETACH lets this succeed even with a file still open.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
#endif
}

bool SmallDisk::fill()
{
#ifdef Q_OS_LINUX
    const int fd = ::open(QFile::encodeName(filePath(QStringLiteral("filler"))).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const QByteArray block(512, 'x');
    int lastError = 0;
    for (int i = 0; i < 100000; ++i) {
        if (::write(fd, block.constData(), size_t(block.size())) < 0) {
            lastError = errno;
            break;
        }
    }
    // Single bytes take what the blocks left.
    while (lastError == ENOSPC && ::write(fd, "x", 1) == 1) {
    }
    ::close(fd);
    // If all 100000 blocks fit (51.2 MB), lastError is still 0 and the disk does not count as
    // full.
    return lastError == ENOSPC;
#else
    return false;
#endif
}

void SmallDisk::empty()
{
    QFile::remove(filePath(QStringLiteral("filler")));
}
