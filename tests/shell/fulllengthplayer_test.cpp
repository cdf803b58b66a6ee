// The player the screens poll never reports a recording ended before the
// recording's own length has passed since it started, whatever its back end
// says: one that says "stopped" before it has begun, one that hangs, or one
// whose sound output is lost halfway.
#include "shell/FullLengthPlayer.h"
#include "shell/Recording.h"
#include "shell/SoundOutput.h"
#include "support/Fakes.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

const QString RecordingFile = QStringLiteral(KSP_SOURCE_DIR "/assets/Audio/FW/FWv01b.wav");
constexpr qint64 RecordingMs = 2124;

struct Player {
    FakeClock clock;
    FakeMediaPlayer *backEnd;
    FullLengthPlayer player;
    Player() : backEnd(new FakeMediaPlayer), player(std::unique_ptr<MediaPlayer>(backEnd), clock) {}
    void start(const QString &file = RecordingFile)
    {
        player.setFileName(file);
        player.open();
        player.play();
    }
};

} // namespace

TEST(FullLengthPlayer, aBackEndThatEndsEarlyIsHeldToTheRecordingsLength)
{
    // At once (a back end that reports stopped before it has started), after a
    // while (a device unplugged halfway), or just before the end.
    for (const qint64 backEndEndsAtMs : {qint64(0), qint64(300), RecordingMs - 1}) {
        Player p;
        p.start();
        EXPECT_EQ(p.player.lengthMs(), RecordingMs);
        p.clock.advanceMs(backEndEndsAtMs);
        p.backEnd->finish();
        EXPECT_FALSE(p.player.isStopped()) << backEndEndsAtMs;
        p.clock.advanceMs(RecordingMs - 1 - backEndEndsAtMs);
        EXPECT_FALSE(p.player.isStopped()) << backEndEndsAtMs;
        p.clock.advanceMs(1);
        EXPECT_TRUE(p.player.isStopped()) << backEndEndsAtMs;
    }
}

TEST(FullLengthPlayer, aBackEndThatStartedLateEndsWhenItSaysSo)
{
    Player p;
    p.start();
    p.clock.advanceMs(RecordingMs + 400);
    EXPECT_FALSE(p.player.isStopped());
    p.backEnd->finish();
    EXPECT_TRUE(p.player.isStopped());
}

TEST(FullLengthPlayer, aBackEndThatHangsIsALostOutputNotAnEnd)
{
    // Counted as ended, a hang would start the stopwatch late and shorten the
    // child's time by as much.
    Player p;
    p.start();
    p.clock.advanceMs(RecordingMs + FullLengthPlayer::HangingBackEndMs - 1);
    EXPECT_FALSE(p.player.isStopped());
    p.clock.advanceMs(1);
    EXPECT_THROW(p.player.isStopped(), SoundOutputLost);
    // Told once: the player is closed, and counts as ended from then on.
    EXPECT_FALSE(p.player.isOpen());
    EXPECT_TRUE(p.player.isStopped());
}

TEST(FullLengthPlayer, anOutputLostMidRecordingIsPassedOnAtOnceAndOnce)
{
    Player p;
    p.start();
    p.clock.advanceMs(300);
    p.backEnd->loseOutput();
    EXPECT_THROW(p.player.isStopped(), SoundOutputLost);
    EXPECT_TRUE(p.player.isStopped());
    // Played again, the length is waited for afresh from the new start.
    p.start();
    p.clock.advanceMs(RecordingMs - 1);
    p.backEnd->finish();
    EXPECT_FALSE(p.player.isStopped());
    p.clock.advanceMs(1);
    EXPECT_TRUE(p.player.isStopped());
}

TEST(FullLengthPlayer, aRecordingThatCannotBePlayedIsRefusedAtOpenAndNothingPlays)
{
    // Missing, or a header that says no sound follows: refused at once, so
    // no screen waits for it to end and then times a child on silence.
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("broken.wav"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("RIFF\x04\0\0\0WAVEdata", 16));
    f.close();
    FakeMediaPlayer::played().clear();
    for (const QString &file : {QStringLiteral("/nonexistent/FWi01b.wav"), broken}) {
        Player p;
        p.player.setFileName(file);
        EXPECT_THROW(p.player.open(), RecordingUnplayable) << file.toStdString();
        EXPECT_FALSE(p.player.isOpen());
        EXPECT_EQ(p.player.lengthMs(), std::nullopt);
        p.player.play();
        EXPECT_TRUE(FakeMediaPlayer::played().isEmpty());
        // A player with nothing open reports stopped; the screen has been told already.
        EXPECT_TRUE(p.player.isStopped());
    }
}

TEST(FullLengthPlayer, closedOrNotYetPlayedFollowsTheBackEnd)
{
    Player p;
    p.player.setFileName(RecordingFile);
    p.player.open();
    EXPECT_TRUE(p.player.isStopped()); // open, not playing
    p.player.play();
    EXPECT_FALSE(p.player.isStopped());
    p.player.close();
    EXPECT_TRUE(p.player.isStopped()); // closed by the screen: ended, as documented
    // Opened again, the wait starts afresh with the next play.
    p.player.open();
    p.clock.advanceMs(5000);
    p.player.play();
    p.backEnd->finish();
    EXPECT_FALSE(p.player.isStopped());
}
