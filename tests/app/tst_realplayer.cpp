// The sound player as the programs install it, on this machine's real sound
// output, or on none: without a sound server Qt plays to nothing, and its
// back end has been seen to report a recording stopped right after play(),
// which started a child's stopwatch before the item had been heard. However
// the back end behaves, the player must never report a recording ended
// before the recording's own length has passed since it was started.
#include "app/Startup.h"
#include "shell/MediaPlayer.h"
#include "shell/RecordingLength.h"
#include "shell/Services.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QTest>

class TestRealPlayer : public QObject
{
    Q_OBJECT

    // An early "stopped" has come within tens of milliseconds of play(), in
    // about one play in ten; 120 plays leave the back end alone next to
    // no chance of passing. Each play is watched for a part of its length
    // only, which keeps the test to seconds.
    static constexpr int Plays = 120;
    static constexpr qint64 WatchedMs = 250;
    static constexpr int PollMs = 5;

    static QStringList recordings()
    {
        const QString folder = QStringLiteral(KSP_SOURCE_DIR "/assets/Audio/FW/");
        QStringList paths;
        for (const QString &name : QDir(folder).entryList({QStringLiteral("FW[iv]*.wav")}, QDir::Files))
            paths << folder + name;
        return paths;
    }

private slots:
    void initTestCase() { Startup::installPlatformServices(); }

    void neverReportsARecordingEndedBeforeItsLength()
    {
        const QStringList files = recordings();
        QVERIFY(files.size() >= 30); // parts a and b of the examples and items
        // One player for them all, as a test phase keeps one.
        std::unique_ptr<MediaPlayer> player = makePlayer();
        QStringList early;
        for (int i = 0; i < Plays; ++i) {
            const QString file = files.at(i % files.size());
            const std::optional<qint64> length = RecordingLength::ofFile(file);
            QVERIFY2(length && *length > WatchedMs, qPrintable(file));
            player->setFileName(file);
            player->open();
            // Started before play(): whatever this clock reads, the player's
            // own has read no more since it started.
            QElapsedTimer sincePlay;
            sincePlay.start();
            player->play();
            // The phases ask at once, and close a player that says it has ended.
            bool stopped = player->isStopped();
            while (!stopped && sincePlay.elapsed() < WatchedMs) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, PollMs);
                QTest::qSleep(PollMs);
                stopped = player->isStopped();
            }
            const qint64 at = sincePlay.elapsed();
            if (stopped && at < *length)
                early << QStringLiteral("%1 after %2 ms of %3 ms")
                             .arg(QFileInfo(file).fileName())
                             .arg(at)
                             .arg(*length);
        }
        player->close();
        QVERIFY2(early.isEmpty(), qPrintable(QStringLiteral("%1 of %2 plays reported ended early: %3")
                                                 .arg(early.size())
                                                 .arg(Plays)
                                                 .arg(early.join(QStringLiteral("; ")))));
    }

    void aRecordingIsReportedEndedOnceItHasPlayed()
    {
        std::unique_ptr<MediaPlayer> player = makePlayer();
        for (const QString &name : {QStringLiteral("FWv01b.wav"), QStringLiteral("FWi12a.wav")}) {
            const QString file = QStringLiteral(KSP_SOURCE_DIR "/assets/Audio/FW/") + name;
            const qint64 length = RecordingLength::ofFile(file).value_or(0);
            QVERIFY(length > 0);
            player->setFileName(file);
            player->open();
            QElapsedTimer sincePlay;
            sincePlay.start();
            player->play();
            // Generous: only that it ends at all, never before its length.
            while (!player->isStopped() && sincePlay.elapsed() < length + 20'000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QVERIFY2(player->isStopped(), qPrintable(name));
            QVERIFY2(sincePlay.elapsed() >= length, qPrintable(name));
        }
    }

    void theSoundOutputSeamAsksTheDevices()
    {
        QVERIFY(services().soundOutputPresent);
        const bool present = services().soundOutputPresent();
        // Here (no sound server) there is none; on a machine with a sound card there is.
        QCOMPARE(present, !QMediaDevices::audioOutputs().isEmpty());
        qInfo("sound output on this machine: %s", present ? "present" : "none");
    }
};

QTEST_MAIN(TestRealPlayer)
#include "tst_realplayer.moc"
