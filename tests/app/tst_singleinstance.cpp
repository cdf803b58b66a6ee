// A second start of KSP or Setbouwer (a double click on the icon, a second
// click during a slow start) brings the running program to the front and
// ends, so two programs never write one data folder's files side by side. A
// program that crashed does not keep the next start from running.
#include "support/TempInstall.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>

#include <memory>

class TestSingleInstance : public QObject
{
    Q_OBJECT

    static std::unique_ptr<QProcess> start(const QString &program)
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QStringLiteral(KSP_BIN_DIR "/") + program, {});
        return process;
    }

    // Of two starts, the one that ended by itself; null when neither did in time.
    static QProcess *theOneThatEnded(QProcess *a, QProcess *b, int ms)
    {
        const QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            for (QProcess *p : {a, b})
                if (p->state() == QProcess::NotRunning || p->waitForFinished(100))
                    return p;
        }
        return nullptr;
    }

    static void stop(QProcess *p)
    {
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished();
        }
    }

private slots:
    void aSecondStartHandsOverToTheRunningOne_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("KSP") << QStringLiteral("KSP");
        QTest::newRow("Setbouwer") << QStringLiteral("Setbouwer");
    }
    void aSecondStartHandsOverToTheRunningOne()
    {
        QFETCH(QString, program);
        // A settings folder of its own: a program the developer runs is another user's.
        TempInstall install;

        // Started almost together, as a double click does: whichever comes
        // second ends, after the other has answered that it came to the front.
        std::unique_ptr<QProcess> first = start(program);
        QVERIFY(first->waitForStarted());
        QTest::qWait(300);
        std::unique_ptr<QProcess> second = start(program);
        QVERIFY(second->waitForStarted());
        QProcess *ended = theOneThatEnded(first.get(), second.get(), 60'000);
        QVERIFY2(ended, "both programs are still running");
        QCOMPARE(ended->exitStatus(), QProcess::NormalExit);
        QCOMPARE(ended->exitCode(), 0);
        QProcess *running = ended == first.get() ? second.get() : first.get();
        QTest::qWait(1000);
        QCOMPARE(running->state(), QProcess::Running);

        // The running one crashes; the next start runs, and answers the one after it.
        running->kill();
        QVERIFY(running->waitForFinished());
        std::unique_ptr<QProcess> third = start(program);
        QVERIFY(third->waitForStarted());
        QTest::qWait(300);
        std::unique_ptr<QProcess> fourth = start(program);
        QVERIFY(fourth->waitForStarted());
        ended = theOneThatEnded(third.get(), fourth.get(), 60'000);
        QVERIFY2(ended, "both programs are still running after a crash");
        QCOMPARE(ended->exitCode(), 0);
        for (QProcess *p : {first.get(), second.get(), third.get(), fourth.get()})
            stop(p);
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
