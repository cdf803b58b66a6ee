/*
 * Checks that file reads stop at a byte bound and take regular files only. Files are written to a
 * temporary folder and read back through FileRead or TextFile, and a refusal is compared as the
 * message of the KspError it throws. Those messages show paths with native separators, so the
 * expected texts convert them too. The temporary folder is removed with its QTemporaryDir, which
 * therefore has to outlive the reads.
 */
#include "shell/FileRead.h"
#include "shell/KspError.h"
#include "shell/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace
{

// A call that throws nothing gives a fixed text, so a missing refusal fails the comparison; an
// exception of another type passes through to the test.
QString errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const KspError &e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

QString writeBytes(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    // The QFile closes as it goes out of scope, which writes out its buffer before the caller
    // reads the path.
    return path;
}

} // namespace

TEST(FileRead, ReadsRegularFilesUpToTheirBound)
{
    QTemporaryDir dir;
    const QByteArray bytes(5000, 'k');
    const QString path = writeBytes(dir, QStringLiteral("r.vda"), bytes);
    EXPECT_EQ(FileRead::readAll(path, 5000), bytes);
    // One byte too many is enough to refuse, and the text rounds the bound down: 4999 bytes reads
    // as 4 kB.
    EXPECT_EQ(errorOf([&] { FileRead::readAll(path, 4999); }),
              QStringLiteral("Het bestand \"%1\" is groter dan 4 kB en wordt niet gelezen.")
                  .arg(QDir::toNativeSeparators(path)));
    bool more = false;
    // more tells whether bytes remain after the head: true for 100 of 5000, and set back to false
    // once 5000 of 5000 are asked for.
    EXPECT_EQ(FileRead::readHead(path, 100, &more), bytes.left(100));
    EXPECT_TRUE(more);
    EXPECT_EQ(FileRead::readHead(path, 5000, &more), bytes);
    EXPECT_FALSE(more);
    const QString empty = writeBytes(dir, QStringLiteral("e.vda"), {});
    EXPECT_EQ(FileRead::readAll(empty, 10), QByteArray());
    EXPECT_EQ(errorOf([&] { FileRead::readAll(dir.filePath(QStringLiteral("weg.vda")), 10); }),
              QStringLiteral("Kan bestand \"%1\" niet openen.")
                  .arg(QDir::toNativeSeparators(dir.filePath(QStringLiteral("weg.vda")))));
}

TEST(FileRead, TakesRegularFilesOnly)
{
    QTemporaryDir dir;
    QStringList others{dir.path()};
#ifdef Q_OS_UNIX
    // A device never ends and has size 0; a pipe without a writer would block.
    others << QStringLiteral("/dev/zero") << QStringLiteral("/dev/urandom");
    const QString fifo = dir.filePath(QStringLiteral("pipe.vda"));
    // Without the pipe the reads below would meet a missing file and its different message, hence
    // the assertion.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    others << fifo;
#endif
    for (const QString &path : others) {
        const QString expected = FileRead::notRegularMessage(path);
        EXPECT_EQ(expected, QStringLiteral("\"%1\" is geen gewoon bestand en wordt niet gelezen.")
                                .arg(QDir::toNativeSeparators(path)));
        EXPECT_EQ(errorOf([&] { FileRead::readAll(path, 1 << 20); }), expected) << qPrintable(path);
        EXPECT_EQ(errorOf([&] { FileRead::readHead(path, 4096); }), expected) << qPrintable(path);
        EXPECT_EQ(errorOf([&] { TextFile::readLines(path); }), expected) << qPrintable(path);
    }
}

#ifdef Q_OS_LINUX
TEST(FileRead, RegularFilesThatClaimNoSizeAreStillBounded)
{
    // Kernel files report size 0 and produce their text on reading.
    const QByteArray status = FileRead::readAll(QStringLiteral("/proc/self/status"), 1 << 20);
    EXPECT_TRUE(status.startsWith("Name:")) << status.left(40).constData();
    bool more = false;
    EXPECT_EQ(FileRead::readHead(QStringLiteral("/proc/self/status"), 5, &more), QByteArray("Name:"));
    EXPECT_TRUE(more);
}
#endif

TEST(FileRead, TextFilesAreBoundedToWhatTheyCanHold)
{
    QTemporaryDir dir;
    const QString big =
        writeBytes(dir, QStringLiteral("groot.kta"), QByteArray(FileRead::TextLimit + 1, 'x'));
    EXPECT_EQ(errorOf([&] { TextFile::readLines(big); }),
              FileRead::tooLargeMessage(big, FileRead::TextLimit));
    EXPECT_EQ(FileRead::tooLargeMessage(big, FileRead::TextLimit),
              QStringLiteral("Het bestand \"%1\" is groter dan 1 MB en wordt niet gelezen.")
                  .arg(QDir::toNativeSeparators(big)));
    // The caller can raise the bound: the same file then loads, as one line because it holds no
    // line break.
    EXPECT_EQ(TextFile::readLines(big, FileRead::TextLimit + 1).size(), 1);
}
