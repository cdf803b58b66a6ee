/*
 * Turns a stored file name into playback: open() checks the file and gives it to a QMediaPlayer,
 * play() starts it, and isStopped() tells when it has ended. The player and its audio output are
 * made at the first successful open() and reused after that.
 */
#include "shell/ui/QtMediaPlayer.h"

#include "shell/KspError.h"
#include "shell/ProgramFiles.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

QtMediaPlayer::QtMediaPlayer() = default;
QtMediaPlayer::~QtMediaPlayer() = default;

void QtMediaPlayer::open()
{
    close();
    const QFileInfo info(m_fileName);
    // Tested after close(), so when this throws the earlier recording is already stopped and
    // isOpen() is false.
    if (!info.isFile() || !info.isReadable())
        throw KspError(ProgramFiles::cannotOpenMessage(m_fileName));
    if (!m_player) {
        m_player = std::make_unique<QMediaPlayer>();
        m_output = std::make_unique<QAudioOutput>();
        m_player->setAudioOutput(m_output.get());
    }
    m_player->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
    m_open = true;
}

void QtMediaPlayer::play()
{
    if (m_open && m_player)
        m_player->play();
}

bool QtMediaPlayer::isStopped() const
{
    if (!m_open || !m_player)
        return true;
    // A recording that could not be decoded counts as finished, so the
    // screen that polls for its end gets its buttons back.
    if (m_player->error() != QMediaPlayer::NoError)
        return true;
    return m_player->playbackState() == QMediaPlayer::StoppedState;
}

void QtMediaPlayer::close()
{
    if (m_player) {
        m_player->stop();
        m_player->setSource(QUrl());
    }
    m_open = false;
}
