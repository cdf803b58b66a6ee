#pragma once
#include "shell/MediaPlayer.h"

#include <memory>

class QMediaPlayer;
class QAudioOutput;

// Plays WAV recordings through Qt Multimedia. Without a sound device Qt
// still plays, in real time, to a null sink. Its playing state is no clock:
// without a sound server it has said "stopped" right after play(), so the
// programs poll it only through FullLengthPlayer.
class QtMediaPlayer : public MediaPlayer
{
public:
    QtMediaPlayer();
    ~QtMediaPlayer() override;
    void setFileName(const QString &path) override { m_fileName = path; }
    QString fileName() const override { return m_fileName; }
    void open() override;
    void play() override;
    bool isStopped() const override;
    bool isOpen() const override { return m_open; }
    void close() override;

private:
    QString m_fileName;
    bool m_open = false;
    std::unique_ptr<QMediaPlayer> m_player;
    std::unique_ptr<QAudioOutput> m_output;
};
