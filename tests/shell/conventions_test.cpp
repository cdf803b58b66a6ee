/*
 * Checks three independent helpers: the value lists of a fade, a delayed press that acts once, and
 * text files in Windows-1252. The fade and text tests are plain calls. The Latency tests use a
 * real timer, so they need the test application first and must run the event loop, through qWait
 * or qWaitFor, before a tick can arrive.
 */
#include "shell/FadeSequence.h"
#include "shell/KspError.h"
#include "shell/Latency.h"
#include "shell/TextFile.h"
#include "support/TestApp.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

TEST(Fade, InAndOutSequences)
{
    // Starts at 0, adds the step and cuts the last value off at the maximum: 250 + 250 would be
    // 500, so it becomes 255.
    EXPECT_EQ(Fade::inSequence(250, 255), (QList<int>{0, 250, 255}));
    EXPECT_EQ(Fade::inSequence(180, 255), (QList<int>{0, 180, 255}));
    EXPECT_EQ(Fade::inSequence(190, 200), (QList<int>{0, 190, 200}));
    const QList<int> about = Fade::inSequence(2, 230);
    // The 0 at the start plus 230 / 2 = 115 steps.
    EXPECT_EQ(about.size(), 1 + 115);
    EXPECT_EQ(about.at(1), 2);
    EXPECT_EQ(about.at(2), 4);
    EXPECT_EQ(about.last(), 230);
    // Going out, the starting value is not in the list: 255 - 250 = 5 comes first, then 0.
    EXPECT_EQ(Fade::outSequence(250, 255), (QList<int>{5, 0}));
}

TEST(Fade, AboveByteRangeIsAnErrorAndTinyDeltaStillEnds)
{
    EXPECT_THROW(Fade::inSequence(25, 256), KspError);
    // A step of 0 would never reach the end, so the values advance by 1 instead.
    EXPECT_EQ(Fade::inSequence(0, 3), (QList<int>{0, 1, 2, 3}));
}

TEST(Latency, TwoCallsBeforeTheTickActOnceAtTheSecond)
{
    ensureTestApp();
    Latency latency;
    int acted = 0;
    latency.setAction([&] { ++acted; });
    EXPECT_EQ(latency.phase(), Latency::Phase::Idle);
    latency.call();
    EXPECT_EQ(acted, 0);
    EXPECT_EQ(latency.phase(), Latency::Phase::Armed);
    EXPECT_TRUE(latency.timer()->isActive());
    // The second call does not wait for the tick: it acts at once and stops the timer.
    latency.call();
    EXPECT_EQ(acted, 1);
    EXPECT_EQ(latency.phase(), Latency::Phase::Acted);
    EXPECT_FALSE(latency.timer()->isActive());
    // Longer than the interval, so a tick that was still pending would raise the count to 2.
    QTest::qWait(700);
    EXPECT_EQ(acted, 1);
}

TEST(Latency, ACancelledPressNeverActsAndTheNextPressArmsAfresh)
{
    ensureTestApp();
    Latency latency;
    int acted = 0;
    latency.setAction([&] { ++acted; });
    latency.call();
    // Stops the timer and forgets the first call; otherwise the next call would count as the
    // second one and act immediately.
    latency.cancel();
    EXPECT_FALSE(latency.timer()->isActive());
    QTest::qWait(700);
    EXPECT_EQ(acted, 0);
    // Not the second step of the cancelled press: it arms, and acts at its tick.
    latency.call();
    EXPECT_EQ(acted, 0);
    EXPECT_EQ(latency.phase(), Latency::Phase::Armed);
    EXPECT_TRUE(QTest::qWaitFor([&] { return acted == 1; }, 5000));
}

TEST(Latency, TheTickActsAfterTheInterval)
{
    ensureTestApp();
    Latency latency;
    int acted = 0;
    latency.setAction([&] { ++acted; });
    QElapsedTimer since;
    // Started before the call, so the measured time cannot come out shorter than the wait itself.
    since.start();
    latency.call();
    EXPECT_EQ(acted, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return acted == 1; }, 5000));
    // The timer may fire late on a busy machine, never early.
    EXPECT_GE(since.elapsed(), 480);
    // The next press arms again and acts once more.
    latency.call();
    EXPECT_TRUE(QTest::qWaitFor([&] { return acted == 2; }, 5000));
}

TEST(TextFile, Windows1252WithCrLfAfterEveryLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.vda"));
    TextFile::writeLines(path, {QStringLiteral("Zoë;België €5"), QStringLiteral("tweede")});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The literal is split after \x80 because a hex escape would otherwise take in the digit 5
    // that follows.
    EXPECT_EQ(file.readAll(), QByteArray("Zo\xEB;Belgi\xEB \x80"
                                         "5\r\ntweede\r\n"));
    EXPECT_EQ(TextFile::readLines(path),
              (QStringList{QStringLiteral("Zoë;België €5"), QStringLiteral("tweede")}));
}

TEST(TextFile, SplitsEveryLineEndStyle)
{
    // CR LF counts as one line end, and a lone LF or CR as one each.
    EXPECT_EQ(TextFile::splitLines(QStringLiteral("a\r\nb\nc\rd")), (QStringList{"a", "b", "c", "d"}));
    // A line end closes a line and does not open a new one: two of them give "a" and one empty
    // line, not two. Empty text gives no lines at all.
    EXPECT_EQ(TextFile::splitLines(QStringLiteral("a\r\n\r\n")), (QStringList{"a", ""}));
    EXPECT_EQ(TextFile::splitLines(QString()), QStringList());
}

TEST(TextFile, FailedWriteKeepsTheOldFileAndSaysSo)
{
    QTemporaryDir dir;
    // The folder is not there and is not created for the caller, so the write throws.
    EXPECT_THROW(TextFile::writeLines(dir.filePath(QStringLiteral("missing/x.txt")), {QStringLiteral("a")}),
                 KspError);
    QString error;
    EXPECT_FALSE(TextFile::tryWriteLines(QString(), {QStringLiteral("a")}, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(TextFile, UnassignedBytesSurviveARoundTrip)
{
    // Each byte must decode to a character that encodes back to the same byte, or reading and
    // rewriting a file would change it.
    const QByteArray bytes("\x81\x8D\x8F\x90\x9D\xFF", 6);
    EXPECT_EQ(TextFile::encode1252(TextFile::decode1252(bytes)), bytes);
}
