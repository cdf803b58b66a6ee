#include "shell/FullLengthPlayer.h"

#include "shell/Clock.h"
#include "shell/RecordingLength.h"

FullLengthPlayer::FullLengthPlayer(std::unique_ptr<MediaPlayer> backEnd, const Clock &clock)
    : m_backEnd(std::move(backEnd)), m_clock(clock)
{
}

FullLengthPlayer::~FullLengthPlayer() = default;

void FullLengthPlayer::open()
{
    m_startedNs.reset();
    m_lengthMs.reset();
    // A file that cannot be opened throws here and the player stays closed:
    // it counts as ended, as a recording that cannot be played does.
    m_backEnd->open();
    m_lengthMs = RecordingLength::ofFile(m_backEnd->fileName());
}

void FullLengthPlayer::play()
{
    if (!m_backEnd->isOpen())
        return;
    // Taken before the back end starts: its start-up time is then part of
    // the length waited for, not added to the child's time.
    m_startedNs = m_clock.steadyNs();
    m_backEnd->play();
}

bool FullLengthPlayer::isStopped() const
{
    if (!m_backEnd->isOpen())
        return true;
    if (!m_startedNs || !m_lengthMs)
        return m_backEnd->isStopped();
    const qint64 playedMs = (m_clock.steadyNs() - *m_startedNs) / 1'000'000;
    if (playedMs < *m_lengthMs)
        return false;
    return m_backEnd->isStopped() || playedMs >= *m_lengthMs + HangingBackEndMs;
}

void FullLengthPlayer::close()
{
    m_backEnd->close();
    m_startedNs.reset();
}
