// Every write of the programs: a full disk, a failing step or a crash leaves
// each file old or new, never torn, and a failure is always reported.
#include "shell/AtomicFile.h"
#include "shell/KspError.h"
#include "shell/TextFile.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <chrono>
#include <thread>
#endif

namespace
{

// A file that cannot be opened gives a marker text instead of empty bytes, so a comparison can
// tell a lost file from an emptied one.
QByteArray bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Returns void because ASSERT_TRUE needs that; a failed open is recorded, but leaves only this
// helper and not the calling test. The file is closed on return, so the bytes are written out
// before the code under test looks at them.
void put(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Hidden files are listed too, so a temporary with a hidden name would still be noticed. A file
// named filler is left out, and the sorting makes the list comparable with a fixed one.
QStringList namesIn(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    names.removeAll(QStringLiteral("filler"));
    names.sort();
    return names;
}

// The hook is set through a free function and would stay in force after the test. Clearing it in
// the destructor also covers an early return from a failed ASSERT. Hooks here capture locals by
// reference, so declare the guard after those locals: it is then destroyed before them.
struct HookGuard {
    explicit HookGuard(AtomicFile::FaultHook hook) { AtomicFile::setFaultHook(std::move(hook)); }
    ~HookGuard() { AtomicFile::setFaultHook({}); }
};

// The bytes as they stand on disk, line end included. Tests that write through TextFile chop the
// last two bytes, since the writer adds the line end itself.
const QByteArray OldLine = "Jan;FV;jongen;15;03;2003;05;03;2011;Zuid;5;TL1;;1\r\n";

} // namespace

TEST(AtomicFile, FullDiskKeepsTheOldFileAndReportsTheFailure)
{
    SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << "a small tmpfs needs root";
    const QString path = disk.filePath(QStringLiteral("c.txt"));
    // Written while there is still room, so that the full disk below has an old file to lose.
    ASSERT_TRUE(TextFile::tryWriteLines(path, {QString::fromLatin1(OldLine.chopped(2))}));
    ASSERT_TRUE(disk.fill());

    QStringList bigger;
    for (int i = 0; i < 40; ++i)
        bigger << QString::fromLatin1(OldLine.chopped(2));
    QString error;
    // The same failing write goes through both entry points: one returns false and fills in the
    // message, the other throws.
    EXPECT_FALSE(TextFile::tryWriteLines(path, bigger, &error));
    EXPECT_EQ(error,
              QStringLiteral("Kan bestand \"%1\" niet schrijven.").arg(QDir::toNativeSeparators(path)));
    EXPECT_THROW(TextFile::writeLines(path, bigger), KspError);
    EXPECT_EQ(bytes(path), OldLine);
    EXPECT_EQ(namesIn(disk.path()), QStringList{QStringLiteral("c.txt")}) << "no temporary is left behind";

    // With room again the same call succeeds, so the failed attempts left nothing behind that
    // blocks a later save.
    disk.empty();
    EXPECT_TRUE(TextFile::tryWriteLines(path, bigger, &error));
    EXPECT_EQ(bytes(path).size(), OldLine.size() * 40);
}

// A failure at any step before the renames replaces none of the files of a save.
TEST(AtomicFile, AFailingStepBeforeTheRenamesLeavesEveryOldFile)
{
    using AtomicFile::Step;
    // Each step that comes before the renames, with the error number the hook makes it fail with.
    const struct {
        Step step;
        int error;
    } cases[] = {{Step::Create, EACCES}, {Step::Write, ENOSPC}, {Step::Sync, EIO}, {Step::Close, EIO}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.step));
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a.kta")), b = dir.filePath(QStringLiteral("b_FW.wda")),
                      d = dir.filePath(QStringLiteral("b_FV.vda"));
        put(a, "old a");
        put(b, "old b");
        put(d, "old d");
        // Returning 0 lets a step go ahead; any other value makes it fail with that error. Only
        // the middle file is hit: by then the temporary of the first is complete and the third has
        // not been started, so both situations are covered. The path handed to the hook is that of
        // the target, not of the temporary.
        HookGuard hook([&](Step step, const QString &path) {
            return step == c.step && path.endsWith(QStringLiteral("b_FW.wda")) ? c.error : 0;
        });
        QString error;
        EXPECT_FALSE(AtomicFile::writeAll({{a, "new a"}, {b, "new b"}, {d, "new d"}}, &error));
        // The message names the file that failed, not the first one of the save.
        EXPECT_EQ(error, AtomicFile::cannotWriteMessage(b));
        EXPECT_EQ(bytes(a), "old a");
        EXPECT_EQ(bytes(b), "old b");
        EXPECT_EQ(bytes(d), "old d");
        // Three names means that the finished temporary of the first file was removed as well.
        EXPECT_EQ(namesIn(dir.path()).size(), 3) << namesIn(dir.path()).join(u' ').toStdString();
    }
}

TEST(AtomicFile, AllFilesAreCompleteBeforeTheFirstRenameAndTheFoldersAreSyncedLast)
{
    QTemporaryDir dir;
    // Two folders, one with a single file and one with two, so that the number of folder syncs
    // differs from the number of files.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Data")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Incomplete afnames")));
    const QString kta = dir.filePath(QStringLiteral("Incomplete afnames/Jan.kta"));
    const QString fw = dir.filePath(QStringLiteral("Data/Jan_FW.wda"));
    const QString fv = dir.filePath(QStringLiteral("Data/Jan_FV.vda"));
    QStringList seen;
    HookGuard hook([&](AtomicFile::Step step, const QString &path) {
        // Indexed by the value of the step, so the names must stay in the order of the enum.
        static const char *names[] = {"create", "write", "sync", "close", "rename", "syncfolder"};
        seen << QString::fromLatin1(names[int(step)]) + u' ' + QFileInfo(path).fileName();
        return 0;
    });
    ASSERT_TRUE(AtomicFile::writeAll({{kta, "k"}, {fw, "w"}, {fv, "v"}}));
    // Completing all files before the first rename means that a failure while writing can still
    // leave every old file in place. Folders are synced after the last rename, once per folder and
    // under the name of its first file: Jan_FW.wda stands for Data and covers Jan_FV.vda too.
    const QStringList expected{"create Jan.kta",     "write Jan.kta",        "sync Jan.kta",
                               "close Jan.kta",      "create Jan_FW.wda",    "write Jan_FW.wda",
                               "sync Jan_FW.wda",    "close Jan_FW.wda",     "create Jan_FV.vda",
                               "write Jan_FV.vda",   "sync Jan_FV.vda",      "close Jan_FV.vda",
                               "rename Jan.kta",     "rename Jan_FW.wda",    "rename Jan_FV.vda",
                               "syncfolder Jan.kta", "syncfolder Jan_FW.wda"};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(bytes(kta), "k");
    EXPECT_EQ(bytes(fw), "w");
    EXPECT_EQ(bytes(fv), "v");
}

TEST(AtomicFile, AFailedRenameOrFolderSyncIsReported)
{
    using AtomicFile::Step;
    for (Step failing : {Step::Rename, Step::SyncFolder}) {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a.txt"));
        put(a, "old");
        HookGuard hook([&](Step step, const QString &) { return step == failing ? EIO : 0; });
        // False comes back in both cases, so a caller may not conclude from it that the old
        // contents are still there.
        EXPECT_FALSE(AtomicFile::write(a, "new"));
        // A failed rename keeps the old file; after a failed folder sync the new one is there, unsure.
        EXPECT_EQ(bytes(a), failing == Step::Rename ? QByteArray("old") : QByteArray("new"));
        EXPECT_EQ(namesIn(dir.path()), QStringList{QStringLiteral("a.txt")});
    }
}

TEST(AtomicFile, TemporariesOfAnEarlierCrashGoAtTheNextWrite)
{
    QTemporaryDir dir;
    // Two patterns are cleared: the name of the file being written plus a six-character ending,
    // and the .~ksp marker with six characters behind any name in the folder.
    const QStringList leftovers{QStringLiteral("Jan_05-03-2011_FV.vda.aB3dE9"), // the platform's save file
                                QStringLiteral("Piet_05-03-2011_FW.wda.~kspq1w2e3"),
                                QStringLiteral("Kees.kta.~ksp000000")};
    // Near misses that must stay. The ending backup has six letters too, so length alone does not
    // decide; the aB3dE9 ending belongs to a file that is not being written now; and .~ksp12 has
    // too few characters after the marker.
    const QStringList others{QStringLiteral("Jan_05-03-2011_FV.vda.bak"),
                             QStringLiteral("Jan_05-03-2011_FV.vda.backup"),
                             QStringLiteral("Piet_05-03-2011_FW.wda"),
                             QStringLiteral("Piet_05-03-2011_FW.wda.aB3dE9"), QStringLiteral("notes.~ksp12")};
    for (const QString &name : leftovers + others)
        put(dir.filePath(name), "x");
    ASSERT_TRUE(AtomicFile::write(dir.filePath(QStringLiteral("Jan_05-03-2011_FV.vda")), "new"));
    QStringList expected = others;
    expected << QStringLiteral("Jan_05-03-2011_FV.vda");
    expected.sort();
    EXPECT_EQ(namesIn(dir.path()), expected);
}

#ifndef Q_OS_WIN
// Windows files have no such mode bits; their access lists come from the folder.
TEST(AtomicFile, NewFilesKeepThePermissionsOfTheFileTheyReplace)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.txt"));
    put(a, "old");
    // The replacement is a new file put in place of the old one, so it has these permissions only
    // if they are carried over.
    const auto perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(a, perms));
    ASSERT_TRUE(AtomicFile::write(a, "new"));
    // Qt also reports what the current user may do, in separate flags; the mask keeps only owner,
    // group and others, so the comparison is exact.
    const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                      QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                      QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFile::permissions(a) & mode, perms);
}
#endif

#ifdef Q_OS_WIN
namespace
{

// Opens a file as a virus scanner or an indexer does: reading, sharing
// reading and writing but not deletion, so nobody may rename over it.
HANDLE holdWithoutDeleteSharing(const QString &path)
{
    // The caller has to check for INVALID_HANDLE_VALUE and must close the handle itself.
    return CreateFileW(QDir::toNativeSeparators(path).toStdWString().c_str(), GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

} // namespace

TEST(AtomicFileWindows, AFileHeldAMomentIsReplacedOnceItIsLetGo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Jan_05-03-2011_FV.vda"));
    put(path, OldLine);
    HANDLE held = holdWithoutDeleteSharing(path);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // Lets go after 300 ms, while the write on the main thread is still trying. The thread starts
    // only after the handle has been checked, so no failed ASSERT can leave it unjoined.
    std::thread scanner([held] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        CloseHandle(held);
    });
    QString error;
    const bool written = AtomicFile::write(path, "new", &error);
    // Joined before the checks, because destroying a thread that is still joinable ends the
    // program.
    scanner.join();
    EXPECT_TRUE(written) << error.toStdString();
    EXPECT_EQ(bytes(path), "new");
    EXPECT_EQ(namesIn(dir.path()), QStringList{QStringLiteral("Jan_05-03-2011_FV.vda")});
}

TEST(AtomicFileWindows, AFileHeldTooLongKeepsItsOldBytesAndTheFailureIsReported)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Jan_05-03-2011_FV.vda"));
    put(path, OldLine);
    HANDLE held = holdWithoutDeleteSharing(path);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    QString error;
    // Measured on a steady clock, which changes of the system time do not touch. The lower bound
    // below proves that the write kept trying well past the 300 ms of the test above, the upper
    // one that it gives up.
    const auto start = std::chrono::steady_clock::now();
    const bool written = AtomicFile::write(path, "new", &error);
    const auto waited = std::chrono::steady_clock::now() - start;
    // Closed before the checks, so that the temporary folder can be deleted when the test ends.
    CloseHandle(held);
    EXPECT_FALSE(written);
    EXPECT_EQ(error, AtomicFile::cannotWriteMessage(path));
    EXPECT_EQ(bytes(path), OldLine);
    EXPECT_EQ(namesIn(dir.path()), QStringList{QStringLiteral("Jan_05-03-2011_FV.vda")})
        << "the temporary is removed";
    // Bounded: the program does not hang on a file somebody never lets go.
    EXPECT_GE(waited, std::chrono::milliseconds(1500));
    EXPECT_LT(waited, std::chrono::seconds(20));
}

// Folder names as test leaders have them: a drive letter, backslashes,
// spaces and letters outside ASCII.
TEST(AtomicFileWindows, BackslashedPathsWithSpacesAndAccentsAreWritten)
{
    QTemporaryDir dir;
    const QString folder =
        QDir::toNativeSeparators(dir.path()) + QStringLiteral("\\Juf Ren\u00e9e \u0160ar\u00fbn");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Without a drive letter the test would not exercise the kind of path it is meant for.
    ASSERT_EQ(folder.at(1), u':') << "a drive letter";
    const QString path = folder + QStringLiteral("\\Zo\u00eb_05-03-2011_FV.vda");
    // The first write creates the file and the second replaces it, so both routes meet this path.
    ASSERT_TRUE(AtomicFile::write(path, OldLine));
    ASSERT_TRUE(AtomicFile::write(path, "new"));
    EXPECT_EQ(bytes(path), "new");
    EXPECT_EQ(namesIn(folder), QStringList{QStringLiteral("Zo\u00eb_05-03-2011_FV.vda")});
}

// A name Windows keeps for a device is refused, never written "somewhere".
TEST(AtomicFileWindows, ReservedDeviceNamesAreNotWritten)
{
    QTemporaryDir dir;
    // Windows reserves these names in either case and also with an extension, so nul.txt is as
    // much a device as CON.
    for (const char *name : {"CON", "nul.txt", "COM1.vda", "LPT1"}) {
        QString error;
        EXPECT_FALSE(AtomicFile::write(dir.filePath(QString::fromLatin1(name)), "x", &error)) << name;
        EXPECT_FALSE(error.isEmpty()) << name;
    }
    // Neither a file nor a temporary may remain after the refusals.
    EXPECT_TRUE(namesIn(dir.path()).isEmpty());
}
#endif
