// One administration, one writer: a second program, on this computer or on
// another one that shares the data folder, is refused while the first holds
// the administration; a lock whose holder is gone is taken over.
#include "participant/AdministrationLock.h"
#include "support/Fakes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Participant;
using Outcome = AdministrationLock::Outcome;

namespace
{

const QString Name = QStringLiteral("Jan_05-03-2026");

struct DataFolder {
    QTemporaryDir dir;
    DataFolder() { QDir(dir.path()).mkpath(QStringLiteral("Data")); }
    QString path() const { return dir.path(); }
    QString lockPath() const { return AdministrationLock::lockPath(path(), Name); }
};

QByteArray bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void setAge(const QString &path, qint64 ms)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        f.setFileTime(QDateTime::currentDateTimeUtc().addMSecs(-ms), QFileDevice::FileModificationTime));
}

// The lock file as a program on another computer leaves it: its process id,
// program, computer name and computer identity, one per line, as Qt's own
// lock files have them, so that those are read as well.
void writeOtherComputersLock(const QString &path, const QByteArray &computer)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("4242\nKSP\n" + computer + "\n0123456789abcdef0123456789abcdef\n");
}

struct Holder {
    QProcess process;
    explicit Holder(const QString &dataFolder)
    {
        process.start(QStringLiteral(KSP_LOCK_HOLDER), {dataFolder, Name});
    }
    QString answer()
    {
        process.waitForReadyRead(30000);
        return QString::fromLatin1(process.readLine()).trimmed();
    }
    ~Holder()
    {
        process.kill();
        process.waitForFinished();
    }
};

} // namespace

TEST(AdministrationLock, aSecondProgramOnThisComputerIsRefusedUntilTheFirstIsGone)
{
    DataFolder data;
    Holder first(data.path());
    ASSERT_EQ(first.answer(), QStringLiteral("taken"));

    AdministrationLock::Attempt second = AdministrationLock::take(data.path(), Name);
    EXPECT_EQ(second.outcome, Outcome::HeldElsewhere);
    EXPECT_EQ(second.lock, nullptr);
    EXPECT_EQ(computerText(second.holderHost), QStringLiteral("deze computer"));

    // The first program crashes: its lock no longer blocks anyone.
    first.process.kill();
    ASSERT_TRUE(first.process.waitForFinished());
    AdministrationLock::Attempt third = AdministrationLock::take(data.path(), Name);
    ASSERT_EQ(third.outcome, Outcome::Taken);
    EXPECT_TRUE(third.lock->isHeld());

    // And now the tables are turned.
    Holder fourth(data.path());
    EXPECT_EQ(fourth.answer(), QStringLiteral("refused"));
}

TEST(AdministrationLock, anotherComputersLockHoldsUntilItHasNotBeenRefreshedForLong)
{
    FakeServices fakes;
    DataFolder data;
    writeOtherComputersLock(data.lockPath(), "PC-LOKAAL3");
    const QByteArray theirs = bytes(data.lockPath());

    std::unique_ptr<AdministrationLock> lock;
    EXPECT_FALSE(takeOrTell(lock, data.path(), Name));
    EXPECT_EQ(lock, nullptr);
    ASSERT_EQ(fakes.prompts.messages().size(), 1);
    EXPECT_EQ(fakes.prompts.messages().first(),
              HeldElsewhereMessage.arg(Name, QStringLiteral("computer \"PC-LOKAAL3\"")));
    EXPECT_EQ(bytes(data.lockPath()), theirs);

    // Refreshed a minute ago it still holds; left alone past the stale age,
    // that computer's program is taken to be gone.
    setAge(data.lockPath(), 60'000);
    EXPECT_EQ(AdministrationLock::take(data.path(), Name).outcome, Outcome::HeldElsewhere);
    setAge(data.lockPath(), AdministrationLock::StaleMs + 60'000);
    EXPECT_TRUE(takeOrTell(lock, data.path(), Name));
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(lock->isHeld());
    EXPECT_EQ(fakes.prompts.messages().size(), 1);
    // The takeover leaves nothing of its own behind but the new lock.
    EXPECT_EQ(QDir(data.path() + QStringLiteral("/Data")).entryList(QDir::Files),
              QStringList{Name + QStringLiteral(".lock")});
}

TEST(AdministrationLock, aHolderKeepsItsLockFreshAndNoticesWhenItWasTakenOver)
{
    FakeServices fakes;
    DataFolder data;
    std::unique_ptr<AdministrationLock> lock;
    ASSERT_TRUE(takeOrTell(lock, data.path(), Name));
    ASSERT_NE(lock, nullptr);

    setAge(data.lockPath(), AdministrationLock::StaleMs - 1000);
    lock->refresh();
    EXPECT_LT(QFileInfo(data.lockPath()).lastModified().msecsTo(QDateTime::currentDateTime()), 60'000);
    EXPECT_TRUE(mayWrite(lock, true));
    EXPECT_TRUE(fakes.prompts.asked.isEmpty());

    // This laptop slept past the stale age and another computer took over.
    writeOtherComputersLock(data.lockPath(), "PC-LOKAAL3");
    const QByteArray theirs = bytes(data.lockPath());
    EXPECT_FALSE(lock->isHeld());
    EXPECT_FALSE(mayWrite(lock, false));
    EXPECT_TRUE(fakes.prompts.asked.isEmpty());
    EXPECT_FALSE(mayWrite(lock, true));
    EXPECT_EQ(fakes.prompts.messages(),
              QStringList{LockLostMessage.arg(Name, QStringLiteral("computer \"PC-LOKAAL3\""))});
    // Refreshing or letting go leaves the other computer's lock alone.
    lock->refresh();
    lock.reset();
    EXPECT_EQ(bytes(data.lockPath()), theirs);
}

TEST(AdministrationLock, aLockFileThatWentAwayIsTakenAgainNotCountedAsLost)
{
    FakeServices fakes;
    DataFolder data;
    std::unique_ptr<AdministrationLock> lock;
    ASSERT_TRUE(takeOrTell(lock, data.path(), Name));
    ASSERT_TRUE(QFile::remove(data.lockPath()));
    EXPECT_TRUE(mayWrite(lock, true));
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(lock->isHeld());
    EXPECT_TRUE(fakes.prompts.asked.isEmpty());
    // The lock taken again is the one let go of.
    lock.reset();
    EXPECT_FALSE(QFile::exists(data.lockPath()));
}

// A lock file that another program is only now writing names nobody yet: it
// holds while young, like any other, and is no obstacle once old.
TEST(AdministrationLock, anUnreadableLockHoldsUntilItIsOld)
{
    DataFolder data;
    for (const QByteArray &contents :
         {QByteArray(), QByteArray("\xff\xfe garbage"), QByteArray(10000, 'x')}) {
        {
            QFile f(data.lockPath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(contents);
        }
        EXPECT_EQ(AdministrationLock::take(data.path(), Name).outcome, Outcome::HeldElsewhere);
        setAge(data.lockPath(), AdministrationLock::StaleMs + 1000);
        AdministrationLock::Attempt attempt = AdministrationLock::take(data.path(), Name);
        ASSERT_EQ(attempt.outcome, Outcome::Taken);
        EXPECT_TRUE(attempt.lock->isHeld());
        attempt.lock.reset();
        EXPECT_FALSE(QFile::exists(data.lockPath()));
    }
}

TEST(AdministrationLock, whereNoLockCanBeMadeNothingIsRefused)
{
    FakeServices fakes;
    QTemporaryDir noDataFolder; // no "Data" inside: the save goes to a backup location
    std::unique_ptr<AdministrationLock> lock;
    for (const QString &folder : {noDataFolder.path(), QString()}) {
        EXPECT_EQ(AdministrationLock::take(folder, Name).outcome, Outcome::NoPlace);
        EXPECT_TRUE(takeOrTell(lock, folder, Name));
        EXPECT_EQ(lock, nullptr);
        EXPECT_TRUE(mayWrite(lock, true));
    }
    DataFolder data;
    EXPECT_EQ(AdministrationLock::take(data.path(), QStringLiteral("../Jan_05-03-2026")).outcome,
              Outcome::NoPlace);
    EXPECT_TRUE(QDir(data.path() + QStringLiteral("/Data")).isEmpty());
    EXPECT_TRUE(fakes.prompts.asked.isEmpty());
}

TEST(AdministrationLock, lettingGoRemovesTheLockAndALockIsNoResultFile)
{
    DataFolder data;
    {
        AdministrationLock::Attempt attempt = AdministrationLock::take(data.path(), Name);
        ASSERT_EQ(attempt.outcome, Outcome::Taken);
        const QString name = QFileInfo(data.lockPath()).fileName();
        EXPECT_FALSE(name.endsWith(QStringLiteral(".vda")) || name.endsWith(QStringLiteral(".wda")));
        EXPECT_TRUE(QDir(data.path() + QStringLiteral("/Data"))
                        .entryList({QStringLiteral("*_FV.vda"), QStringLiteral("*_FW.wda")}, QDir::Files)
                        .isEmpty());
    }
    EXPECT_FALSE(QFile::exists(data.lockPath()));
}
