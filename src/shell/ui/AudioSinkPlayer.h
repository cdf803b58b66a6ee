#pragma once
#include "shell/MediaPlayer.h"
#include "shell/PcmConversion.h"
#include "shell/Recording.h"

#include <QAudioDevice>
#include <QByteArray>
#include <QElapsedTimer>
#include <memory>

class QAudioSink;
class QIODevice;
class QTimer;

// Plays WAV recordings straight to the system's sound output through a Qt
// audio sink, fed from memory. A media pipeline that decides on its own when
// a recording has ended has been heard to cut off its last tenth of a second
// and to play on, believing, into an output that was gone. Fed by us, the
// player knows how much of the recording the output has taken and notices
// when it stops taking any, so a child is never timed on a recording that was
// not heard to its end.
class AudioSinkPlayer : public MediaPlayer
{
public:
    // How often, while a recording plays, the output is checked to be still
    // among the system's outputs.
    static constexpr qint64 OutputCheckMs = 250;

    AudioSinkPlayer();
    ~AudioSinkPlayer() override;
    void setFileName(const QString &path) override { m_fileName = path; }
    QString fileName() const override { return m_fileName; }
    // Reads the whole recording; one that cannot be played throws
    // RecordingUnplayable and leaves the player closed.
    void open() override;
    void play() override;
    bool isStopped() override;
    bool isOpen() const override { return m_open; }
    void close() override;

private:
    bool startSink(const PcmConversion::Format &format);
    void feed();
    void stopSink();
    // Bytes of the recording the sink has passed on from its buffer.
    qint64 consumed() const;
    bool outputGone();
    [[noreturn]] void lose();

    QString m_fileName;
    bool m_open = false;
    Recording m_recording;
    QByteArray m_samples; // the recording as the sink takes it, then silence
    qint64 m_soundBytes = 0;

    std::unique_ptr<QAudioSink> m_sink;
    QIODevice *m_sinkInput = nullptr; // owned by the sink
    std::unique_ptr<QTimer> m_feedTimer;
    qint64 m_written = 0; // bytes of m_samples written into the sink's buffer
    QAudioDevice m_device;
    bool m_playing = false; // started, and not yet heard to its end
    QElapsedTimer m_sincePlay;
    QElapsedTimer m_sinceOutputCheck;
    QElapsedTimer m_sinceProgress;
    qint64 m_lastPosition = 0;
};
