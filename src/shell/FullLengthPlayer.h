#pragma once
// A media player that reports a recording ended only once the recording's own
// length has passed since it was started, on the steady clock, whatever the
// sound back end says. The stopwatch of a test item starts when its recording
// has ended: a back end that says "stopped" between play() and actually
// starting must not start it early and so shorten the child's time. A sound
// output that goes away mid-recording is no end at all: the back end reports
// it, and it is passed on at the first poll after.
#include "shell/MediaPlayer.h"

#include <memory>
#include <optional>

class Clock;

class FullLengthPlayer : public MediaPlayer
{
public:
    // A back end that still says "playing" this long after the recording's
    // length has passed has lost its device or hangs. Counting the recording
    // as ended then would start the stopwatch late and shorten the child's
    // time by as much, so it counts as a lost output: the item is played again.
    static constexpr qint64 HangingBackEndMs = 2000;

    FullLengthPlayer(std::unique_ptr<MediaPlayer> backEnd, const Clock &clock);
    ~FullLengthPlayer() override;
    void setFileName(const QString &path) override { m_backEnd->setFileName(path); }
    QString fileName() const override { return m_backEnd->fileName(); }
    // The length is read here, from the file the back end has opened.
    void open() override;
    void play() override;
    bool isStopped() override;
    bool isOpen() const override { return m_backEnd->isOpen(); }
    void close() override;

    // The length read at the last open, in milliseconds; none when unreadable.
    std::optional<qint64> lengthMs() const { return m_lengthMs; }

private:
    std::unique_ptr<MediaPlayer> m_backEnd;
    const Clock &m_clock;
    std::optional<qint64> m_lengthMs;
    std::optional<qint64> m_startedNs;
};
