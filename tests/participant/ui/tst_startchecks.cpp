// What a test leader is told before an administration starts: a computer
// without sound output is named (the program goes on), and an administration
// that a program on another computer has open is refused, with nothing written.
#include "support/ScreenFixture.h"

#include "participant/AdministrationLock.h"
#include "participant/AdministrationSession.h"
#include "participant/SaveStep.h"
#include "shell/Services.h"
#include "shell/SoundOutput.h"
#include "shell/TextFile.h"
#include "support/ScreenChildren.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

using namespace Participant;

namespace
{

// Drives the start screen through a fixture program and checks its warnings, the screen on top and
// the files on disk. Each test starts the program, plants files or a foreign lock where it needs
// them, types the child's details and clicks. It then steps the screen's latency by hand before
// looking at the result. Name ties these together: record, result files, lock and expected
// messages are all built from it, so it has to agree with what typeJan() enters.
const QString Name = QStringLiteral("Jan_05-03-2026");

// A file that can't be opened gives a marker instead of empty bytes, so a before-and-after
// comparison tells a vanished file from an emptied one.
QByteArray bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A lock as a program on the computer "PC-LOKAAL3" leaves it, refreshed
// ageMs ago.
void lockOnOtherComputer(const QString &path, qint64 ageMs = 0)
{
    // The text comes from a real QLockFile, so its layout is that of the Qt in use; only the
    // fields that identify the holder are replaced. A failed QVERIFY in this helper records the
    // failure but returns only from the helper, not from the test that called it.
    QByteArray own;
    {
        // The inner scope releases the model lock and removes its folder, so the contents must be
        // copied out before it closes.
        QTemporaryDir scratch;
        QLockFile model(scratch.filePath(QStringLiteral("model.lock")));
        QVERIFY(model.tryLock(0));
        own = bytes(scratch.filePath(QStringLiteral("model.lock")));
    }
    // QLockFile writes one field per line: process id at 0, application name at 1, host name at 2
    // and, where present, a machine id at 3.
    QList<QByteArray> lines = own.split('\n');
    lines[0] = "4242";
    lines[2] = "PC-LOKAAL3";
    // Left as it was, the machine id would still point to this computer despite the changed host
    // name. Layouts without one are left alone.
    if (lines.size() > 3 && !lines[3].isEmpty())
        lines[3] = "0123456789abcdef0123456789abcdef";
    // Opening for writing truncates, so a lock already at this path is replaced by the foreign
    // one.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(lines.join('\n'));
    QVERIFY(f.flush()); // a write after the time would set it to now
    // QLockFile judges age by the modification time: an ageMs of 0 is a lock just refreshed, a
    // larger value moves it into the past.
    QVERIFY(
        f.setFileTime(QDateTime::currentDateTimeUtc().addMSecs(-ageMs), QFileDevice::FileModificationTime));
}

} // namespace

// QObject has to stay the first base for moc. Qt Test runs the private slots as tests, apart from
// cleanup() and the _data function.
class TestStartChecks : public QObject, ScreenFixture
{
    Q_OBJECT

    QString lockPath() const { return AdministrationLock::lockPath(install->dataFolder(), Name); }
    QString dataPath(const QString &file) const
    {
        return install->dataFolder() + QStringLiteral("/Data/") + file;
    }
    QString ktaPath() const
    {
        return install->dataFolder() + QStringLiteral("/Incomplete afnames/") + Name + ".kta";
    }
    // Collects over the whole test without clearing, in the order shown, so a later check sees the
    // earlier warnings too. Questions and other kinds of message are left out.
    QStringList warnings() const
    {
        QStringList out;
        for (const Asked &a : fakes->prompts.asked)
            if (a.kind == QStringLiteral("message") && a.messageKind == MessageKind::Warning)
                out << a.text;
        return out;
    }
    // The host here must match the one lockOnOtherComputer() writes.
    QString heldMessage() const
    {
        return HeldElsewhereMessage.arg(Name, QStringLiteral("computer \"PC-LOKAAL3\""));
    }

private slots:
    // Runs after every test and every data row, also when a failed check returned early.
    void cleanup() { tearDown(); }

    void withoutSoundOutputTheLeaderIsToldAndMayGoOn_data()
    {
        QTest::addColumn<bool>("present");
        QTest::newRow("no sound output") << false;
        QTest::newRow("sound output") << true;
    }
    void withoutSoundOutputTheLeaderIsToldAndMayGoOn()
    {
        QFETCH(bool, present);
        // The hook is set before startProgram(), which is too late a point to add it. The inner
        // lambda holds its own copy of present, so it stays valid after this function returns.
        beforeScreens = [present] { services().soundOutputPresent = [present] { return present; }; };
        startProgram(2);
        typeJan();
        click(childOf<ImageButton>(entry, "startButton"));
        // With sound output the expected list is empty, so one comparison covers both rows.
        const QStringList told = present ? QStringList() : QStringList{SoundOutput::MissingMessage};
        QCOMPARE(warnings(), told);
        entry->stepLatency();
        ScreenStack::instance().settle();
        QCOMPARE(top(), static_cast<KspScreen *>(screens().fwInstruction)); // not stopped

        // Interrupted and continued (headphones may have gone meanwhile): told again.
        click(childOf<ImageButton>(screens().fwInstruction, "interruptButton"));
        screens().fwInstruction->stepLatency();
        ScreenStack::instance().settle();
        QCOMPARE(top(), static_cast<KspScreen *>(entry));
        click(childOf<ImageButton>(entry, "continueButton"));
        // Without sound output the list now holds the message twice, once per click; with it,
        // empty plus empty stays empty.
        QCOMPARE(warnings(), told + told);
        entry->stepLatency();
        ScreenStack::instance().settle();
        QCOMPARE(top(), static_cast<KspScreen *>(screens().fwInstruction));
    }

    void anAdministrationOpenOnAnotherComputerIsRefusedAndNothingIsWritten()
    {
        startProgram(2);
        // The other computer started Jan first and has saved after an item.
        TextFile::writeLines(ktaPath(), {Name, QStringLiteral("0")});
        TextFile::writeLines(dataPath(Name + "_FW.wda"),
                             {QStringLiteral("Jan;FW;jongen;15;03;2018;05;03;2026;Zuid;3;TL1;vb1;2;12;1")});
        TextFile::writeLines(dataPath(Name + "_FV.vda"),
                             {QStringLiteral("Jan;FV;jongen;15;03;2018;05;03;2026;Zuid;3;TL1;;2")});
        lockOnOtherComputer(lockPath());
        // The snapshot is taken after the lock is planted, so the lock itself is also checked for
        // changes.
        const QStringList files{ktaPath(), dataPath(Name + "_FW.wda"), dataPath(Name + "_FV.vda"),
                                lockPath()};
        QList<QByteArray> before;
        for (const QString &file : files)
            before << bytes(file);

        typeJan();
        fakes->prompts.answers.enqueue(Answer::Yes); // "overschrijven?" Ja: the same administration
        click(childOf<ImageButton>(entry, "startButton"));
        QCOMPARE(warnings(), QStringList{heldMessage()});
        // Real time passes here instead of a stepped latency, because the point is that no screen
        // change is pending.
        QTest::qWait(600); // the start's latency would have acted by now
        QCOMPARE(top(), static_cast<KspScreen *>(entry));
        // Leaving saves what would be saved: nothing of this refused start.
        click(childOf<ImageButton>(entry, "mainMenuButton"));
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(screens().mainMenu), 2000);
        for (int i = 0; i < files.size(); ++i)
            QVERIFY2(bytes(files[i]) == before[i], qPrintable(files[i]));
        // The byte comparison covers only the files known beforehand; the count catches an extra
        // one left in Data.
        QCOMPARE(QDir(install->dataFolder() + QStringLiteral("/Data")).entryList(QDir::Files).size(), 3);
    }

    void aNumberedAdministrationOfTheSameChildGoesAhead()
    {
        startProgram(2);
        TextFile::writeLines(ktaPath(), {Name, QStringLiteral("0")});
        lockOnOtherComputer(lockPath());
        typeJan();
        // Answering No gives the administration another name and so another lock path, which is
        // why the foreign lock on Name doesn't stand in the way.
        fakes->prompts.answers.enqueue(Answer::No); // "Nee": Jan #2
        click(childOf<ImageButton>(entry, "startButton"));
        QVERIFY(warnings().isEmpty());
        entry->stepLatency();
        ScreenStack::instance().settle();
        QCOMPARE(top(), static_cast<KspScreen *>(screens().fwInstruction));
        QVERIFY(QFile::exists(
            AdministrationLock::lockPath(install->dataFolder(), QStringLiteral("Jan #2_05-03-2026"))));
    }

    void aLockLeftByACrashedComputerIsTakenOverAndLetGoOfOnLeaving()
    {
        startProgram(2);
        // One minute past the stale limit. No record is planted, so no answer about overwriting is
        // queued.
        lockOnOtherComputer(lockPath(), AdministrationLock::StaleMs + 60'000);
        typeJan();
        click(childOf<ImageButton>(entry, "startButton"));
        QVERIFY(warnings().isEmpty());
        entry->stepLatency();
        ScreenStack::instance().settle();
        QCOMPARE(top(), static_cast<KspScreen *>(screens().fwInstruction));
        // The probe only reads the lock and never takes it. Finding this process's id instead of
        // the planted 4242 shows that the lock was really taken over.
        QLockFile probe(lockPath());
        qint64 pid = 0;
        QString host, app;
        QVERIFY(probe.getLockInfo(&pid, &host, &app));
        QCOMPARE(pid, QCoreApplication::applicationPid());

        // Interrupted and left for the main menu: saved, and free for another computer.
        click(childOf<ImageButton>(screens().fwInstruction, "interruptButton"));
        screens().fwInstruction->stepLatency();
        ScreenStack::instance().settle();
        click(childOf<ImageButton>(entry, "mainMenuButton"));
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(screens().mainMenu), 2000);
        QVERIFY(QFile::exists(ktaPath()));
        QVERIFY(!QFile::exists(lockPath()));
    }

    void aLockTakenOverWhileThisComputerSleptSendsTheSaveToABackupLocation()
    {
        startProgram(2);
        typeJan();
        click(childOf<ImageButton>(entry, "startButton"));
        entry->stepLatency();
        ScreenStack::instance().settle();
        QCOMPARE(top(), static_cast<KspScreen *>(screens().fwInstruction));
        // Past the stale age another computer took Jan over and has saved.
        lockOnOtherComputer(lockPath());
        TextFile::writeLines(dataPath(Name + "_FW.wda"),
                             {QStringLiteral("Jan;FW;jongen;15;03;2018;05;03;2026;Zuid;3;TL1;vb1;2;12;1")});
        const QByteArray theirs = bytes(dataPath(Name + "_FW.wda"));

        // The silent save comes first, while no prompt has been shown: it must fail without asking
        // anything and leave its reason in silentSaveFailure.
        QVERIFY(!currentAdministration().saveSilently());
        QVERIFY(fakes->prompts.asked.isEmpty());
        const QString lost = LockLostMessage.arg(Name, QStringLiteral("computer \"PC-LOKAAL3\""));
        QCOMPARE(admin().silentSaveFailure, lost);
        // The leader's own save: told, then offered a backup location (declined here).
        QCOMPARE(entry->saveAdministration(), SaveOutcome::BackupCancelled);
        // Both messages stem from the leader's save, since the list was still empty after the
        // silent one.
        QCOMPARE(fakes->prompts.messages(), (QStringList{lost, NotSavedMessage}));
        QCOMPARE(bytes(dataPath(Name + "_FW.wda")), theirs);
        // The other computer wrote neither this file nor the record, so their absence shows that
        // the refused saves created nothing new either.
        QVERIFY(!QFile::exists(dataPath(Name + "_FV.vda")));
        QVERIFY(!QFile::exists(ktaPath()));
    }

    void resumingAnAdministrationOpenElsewhereKeepsItsRecord()
    {
        startProgram(2);
        TextFile::writeLines(ktaPath(), {Name, QStringLiteral("0")});
        TextFile::writeLines(dataPath(Name + "_FW.wda"),
                             {QStringLiteral("Jan;FW;jongen;15;03;2018;05;03;2026;Zuid;3;TL1;vb1;2;12;1")});
        TextFile::writeLines(dataPath(Name + "_FV.vda"),
                             {QStringLiteral("Jan;FV;jongen;15;03;2018;05;03;2026;Zuid;3;TL1;;2")});
        lockOnOtherComputer(lockPath());
        const QByteArray record = bytes(ktaPath());
        // The path has to be set before loading, which takes the record from it.
        entry->setResumeFile(ktaPath());
        entry->loadInterruptedAdministration();
        QCOMPARE(warnings(), QStringList{heldMessage()});
        // Nothing to continue here; the record stays for the computer that has it open.
        QVERIFY(childOf<ImageButton>(entry, "continueButton")->isHidden());
        // The planted FW file does hold a result line, so an empty list shows that the refusal
        // left no results in the administration.
        QVERIFY(entry->admin().fwResultLines.isEmpty());
        QCOMPARE(bytes(ktaPath()), record);
    }
};

// Supplies main(). The moc output is included after the class because a Q_OBJECT class declared in
// a .cpp file needs its definition first.
QTEST_MAIN(TestStartChecks)
#include "tst_startchecks.moc"
