// The sound player as the programs install it, on this machine's real sound
// output. Without one, a recording must never count as heard: the first poll
// says the output is missing, so no child is timed on silence. With a sound
// server of the tests' own (tools/sound-server.sh run), it plays on a speaker
// whose monitor the script records, and that speaker is taken away
// mid-recording and brought back. However the output behaves, the player
// never reports a recording ended before its own length has passed.
#include "app/Startup.h"
#include "shell/MediaPlayer.h"
#include "shell/Recording.h"
#include "shell/RecordingLength.h"
#include "shell/Services.h"
#include "shell/SoundOutput.h"
#include "support/DamagedRecording.h"
#include "support/ScreenFixture.h"
#include "support/SoundControl.h"
#include "testphase/Stopwatch.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QTest>

class TestRealPlayer : public QObject
{
    Q_OBJECT

    // Each play is watched for a part of its length only, which keeps the
    // test to seconds while every recording of the subtest is played.
    static constexpr int Plays = 60;
    static constexpr qint64 WatchedMs = 250;
    static constexpr int PollMs = 5;
    // The most an output may take to start playing, as seen of a sound
    // server's idle sink.
    static constexpr qint64 StartUpMs = 2500;

    static QString audio(const QString &name)
    {
        return QStringLiteral(KSP_SOURCE_DIR "/assets/Audio/") + name;
    }

    static QStringList recordings()
    {
        const QString folder = audio(QStringLiteral("FW/"));
        QStringList paths;
        for (const QString &name : QDir(folder).entryList({QStringLiteral("FW[iv]*.wav")}, QDir::Files))
            paths << folder + name;
        return paths;
    }

    static bool outputPresent() { return services().soundOutputPresent(); }

    // Plays file to the end the player reports; the time that took, or -1
    // when the player said the output was lost.
    static qint64 playToEnd(MediaPlayer &player, const QString &file, qint64 lengthMs)
    {
        player.setFileName(file);
        player.open();
        QElapsedTimer sincePlay;
        sincePlay.start();
        player.play();
        try {
            while (!player.isStopped() && sincePlay.elapsed() < lengthMs + 20'000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        } catch (const SoundOutputLost &) {
            return -1;
        }
        return sincePlay.elapsed();
    }

private slots:
    void initTestCase()
    {
        Startup::installPlatformServices();
        qInfo("sound output on this machine: %s", outputPresent() ? "present" : "none");
    }

    void theSoundOutputSeamAsksTheDevices()
    {
        QCOMPARE(outputPresent(), !QMediaDevices::defaultAudioOutput().isNull());
        if (SoundControl::available())
            QVERIFY2(outputPresent(),
                     "the tests' own sound server offers a speaker, which the seam must find");
    }

    void withoutAnOutputNoRecordingCountsAsHeard()
    {
        if (outputPresent())
            QSKIP("this machine has a sound output");
        std::unique_ptr<MediaPlayer> player = makePlayer();
        for (const QString &name : {QStringLiteral("FV/FVi01.wav"), QStringLiteral("FW/FWi04b.wav")}) {
            player->setFileName(audio(name));
            player->open();
            player->play();
            QString told;
            try {
                player->isStopped();
            } catch (const SoundOutputLost &lost) {
                told = lost.message();
            }
            QCOMPARE(told, SoundOutput::NoOutputMessage);
            // Told once; closed, it counts as ended and plays again when asked.
            QVERIFY(!player->isOpen());
            QVERIFY(player->isStopped());
        }
    }

    void neverReportsARecordingEndedBeforeItsLength()
    {
        if (!outputPresent())
            QSKIP("no sound output here: withoutAnOutputNoRecordingCountsAsHeard covers it");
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

    // What a phoneme-exchange item, a phoneme-deletion entry and a stop play,
    // one after the other with a second between, each to the end the player
    // reports. The player's word is all this test can check; the scripts that
    // run it on a speaker of their own compare it with what the speaker heard
    // (tools/windows/sound-heard.py), in this order.
    void aSequenceOfRecordingsEachPlaysToItsEnd()
    {
        if (!outputPresent())
            QSKIP("no sound output here");
        std::unique_ptr<MediaPlayer> player = makePlayer();
        for (const QString &name : {QStringLiteral("FV/FVi01.wav"), QStringLiteral("FW/FWi04a.wav"),
                                    QStringLiteral("FW/FWi04b.wav"), QStringLiteral("Tstop.wav")}) {
            const qint64 length = RecordingLength::ofFile(audio(name)).value_or(0);
            QVERIFY(length > 0);
            const qint64 took = playToEnd(*player, audio(name), length);
            QVERIFY2(took >= length, qPrintable(QStringLiteral("%1: %2 ms").arg(name).arg(took)));
            // Ended near its length, not at the 20 s give-up: an idle sink of a
            // sound server has taken up to two seconds to start.
            QVERIFY2(took < length + StartUpMs, qPrintable(QStringLiteral("%1: %2 ms").arg(name).arg(took)));
            qInfo("played %s: %lld ms, reported ended after %lld ms", qPrintable(name), length, took);
            QTest::qWait(1000);
        }
        player->close();
    }

    // A damaged recording is refused before anything reaches the output, so
    // the screen never starts a stopwatch on it; the next good one plays.
    void aDamagedRecordingIsRefusedAtOpenAndTheNextOnePlaysToItsEnd()
    {
        QFile own(audio(QStringLiteral("FV/FVi01.wav")));
        QVERIFY(own.open(QIODevice::ReadOnly));
        const QByteArray bytes = own.readAll();
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        std::unique_ptr<MediaPlayer> player = makePlayer();
        for (const DamagedRecording::Kind &kind : DamagedRecording::kinds()) {
            const QString path = dir.filePath(QString::fromLatin1(kind.name) + QStringLiteral(".wav"));
            QFile damaged(path);
            QVERIFY(damaged.open(QIODevice::WriteOnly));
            damaged.write(DamagedRecording::damaged(bytes, kind.damage));
            damaged.close();
            player->setFileName(path);
            try {
                player->open();
                QFAIL(qPrintable(QStringLiteral("opened: %1").arg(QString::fromLatin1(kind.name))));
            } catch (const RecordingUnplayable &e) {
                QCOMPARE(e.fault(), kind.fault);
            }
            QVERIFY(!player->isOpen());
            player->play(); // nothing open: nothing plays
            QVERIFY(player->isStopped());
        }
        if (!outputPresent())
            return; // withoutAnOutputNoRecordingCountsAsHeard covers a good one there
        const QString good = audio(QStringLiteral("FW/FWv01a.wav"));
        const qint64 length = RecordingLength::ofFile(good).value_or(0);
        const qint64 took = playToEnd(*player, good, length);
        QVERIFY2(took >= length, qPrintable(QString::number(took)));
        QVERIFY2(took < length + StartUpMs, qPrintable(QString::number(took)));
        player->close();
    }

    void aSpeakerLostMidRecordingIsToldAtOnceAndTheNextPlayIsHeardToItsEnd()
    {
        if (!SoundControl::available())
            QSKIP("no sound server of the tests' own to take the speaker from (tools/sound-server.sh)");
        QVERIFY(outputPresent());
        const QString file = audio(QStringLiteral("FV/FVn01.wav"));
        const qint64 length = RecordingLength::ofFile(file).value_or(0);
        QVERIFY(length > 5000);
        std::unique_ptr<MediaPlayer> player = makePlayer();
        player->setFileName(file);
        player->open();
        QElapsedTimer sincePlay;
        sincePlay.start();
        player->play();
        while (sincePlay.elapsed() < 1000) {
            QVERIFY(!player->isStopped());
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }

        QVERIFY(SoundControl::unplug());
        QElapsedTimer sinceUnplug;
        sinceUnplug.start();
        bool lost = false;
        while (!lost && sinceUnplug.elapsed() < 5000) {
            try {
                player->isStopped();
            } catch (const SoundOutputLost &) {
                lost = true;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        const qint64 toldAfter = sinceUnplug.elapsed();
        qInfo("loss told %lld ms after the sink went, %lld ms into a %lld ms recording", toldAfter,
              sincePlay.elapsed(), length);
        QVERIFY2(lost, "the player went on as if the recording were heard");
        // At once: well before the recording would have ended and its item been timed.
        QVERIFY2(toldAfter < 1500, qPrintable(QString::number(toldAfter)));
        QVERIFY(sincePlay.elapsed() < length);
        // Told once; the player is closed and the screen takes it from there.
        QVERIFY(player->isStopped());

        // Played while the speaker is still gone: not heard, so told again.
        player->open();
        player->play();
        bool lostAgain = false;
        for (QElapsedTimer waited; !lostAgain && (!waited.isValid() || waited.elapsed() < 3000);) {
            if (!waited.isValid())
                waited.start();
            try {
                player->isStopped();
            } catch (const SoundOutputLost &) {
                lostAgain = true;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        QVERIFY2(lostAgain, "a recording played with no speaker counted as heard");

        // The speaker back: a recording plays again, on it, to its end.
        QVERIFY(SoundControl::plug());
        QTRY_VERIFY_WITH_TIMEOUT(outputPresent(), 5000);
        const QString again = audio(QStringLiteral("FW/FWv01b.wav"));
        const qint64 againLength = RecordingLength::ofFile(again).value_or(0);
        const qint64 took = playToEnd(*player, again, againLength);
        QVERIFY2(took >= againLength, qPrintable(QString::number(took)));
        QVERIFY2(took < againLength + StartUpMs, qPrintable(QString::number(took)));
        player->close();
    }

    // The test phases on the real players, as the program makes them: a
    // damaged item or part is refused before anything is played, the leader
    // told once, and no stopwatch starts, with or without a speaker.
    void aDamagedItemOnTheRealPlayerIsNeverTimed_data()
    {
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("damage");
        QTest::addColumn<RecordingFault>("fault");
        for (const DamagedRecording::Kind &kind : DamagedRecording::kinds()) {
            QTest::addRow("FV item, %s", kind.name)
                << 1 << QStringLiteral("Audio/FV/FVi01.wav") << int(kind.damage) << kind.fault;
            QTest::addRow("FW part a, %s", kind.name)
                << 2 << QStringLiteral("Audio/FW/FWv01a.wav") << int(kind.damage) << kind.fault;
        }
    }
    void aDamagedItemOnTheRealPlayerIsNeverTimed()
    {
        QFETCH(int, chosen);
        QFETCH(QString, file);
        QFETCH(int, damage);
        QFETCH(RecordingFault, fault);
        const MediaPlayerFactory realPlayers = services().makePlayer;
        ScreenFixture fixture;
        fixture.beforeScreens = [realPlayers] { services().makePlayer = realPlayers; };
        fixture.startAdministration(chosen);
        fixture.spoilProgramRecording(file, damage);
        InstructionScreen *intro = chosen == 1 ? static_cast<InstructionScreen *>(screens().fvInstruction)
                                               : static_cast<InstructionScreen *>(screens().fwInstruction);
        ScreenFixture::continueToPhase(intro);
        TestScreen *phase = chosen == 1 ? static_cast<TestScreen *>(screens().fvTest)
                                        : static_cast<TestScreen *>(screens().fwTest);
        QCOMPARE(ScreenFixture::top(), static_cast<KspScreen *>(phase));
        fixture.fakes->prompts.asked.clear(); // START's word on this machine's output
        ScreenFixture::click(childOf<ImageButton>(phase, chosen == 1 ? "itemButton" : "partAButton"));
        const QString told =
            RecordingUnplayable(fixture.install->programFolder() + u'/' + file, fault).unheardMessage();
        QCOMPARE(fixture.fakes->prompts.messages(), QStringList{told});
        QTest::qWait(350);
        QCOMPARE(fixture.fakes->prompts.messages().size(), 1);
        QCOMPARE(phase->itemState(), TestScreen::ItemState::Ready);
        QVERIFY(!phase->stopwatch()->isRunning());
        QVERIFY(!phase->player()->isOpen());
        QVERIFY(childOf<ImageButton>(phase, "interruptButton")->isEnabled());
        fixture.tearDown();
        // The fixture took the program's services with it.
        Startup::installPlatformServices();
    }
};

QTEST_MAIN(TestRealPlayer)
#include "tst_realplayer.moc"
