#include "shell/FullLengthPlayer.h"

#include "shell/Clock.h"
#include "shell/RecordingLength.h"
#include "shell/SoundOutput.h"

FullLengthPlayer::FullLengthPlayer(std::unique_ptr<MediaPlayer> backEnd, const Clock &clock)
    : m_backEnd(std::move(backEnd)), m_clock(clock)
{
}

FullLengthPlayer::~FullLengthPlayer() = default;

void FullLengthPlayer::open()
{
    m_startedNs.reset();
    m_lengthMs.reset();
    // A recording that cannot be played throws here and the player stays
    // closed: the screen that asked for it learns at once that it is unheard.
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

bool FullLengthPlayer::isStopped()
{
    if (!m_backEnd->isOpen())
        return true;
    // Asked at every poll, not only once the length has passed: a lost output
    // must be told while the recording would still be playing.
    bool backEndStopped = true;
    try {
        backEndStopped = m_backEnd->isStopped();
    } catch (const SoundOutputLost &) {
        m_startedNs.reset();
        throw;
    }
    if (!m_startedNs || !m_lengthMs)
        return backEndStopped;
    const qint64 playedMs = (m_clock.steadyNs() - *m_startedNs) / 1'000'000;
    if (playedMs < *m_lengthMs)
        return false;
    if (backEndStopped)
        return true;
    if (playedMs >= *m_lengthMs + HangingBackEndMs) {
        close();
        throw SoundOutputLost();
    }
    return false;
}

void FullLengthPlayer::close()
{
    m_backEnd->close();
    m_startedNs.reset();
}
