#pragma once
#include "shell/MediaPlayer.h"
#include "shell/Recording.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <memory>

class QTimer;

// Windows: plays a recording straight into a shared-mode stream on the
// default audio endpoint (WASAPI), fed by us. We start and stop the stream
// ourselves, so no part of a recording is dropped because a buffer ran dry
// for a moment, and every call on the stream reports at once when its
// device has gone (a headphone plug pulled, a USB speaker unplugged). The
// samples are converted to the endpoint's own mix format, so no converter
// of the system's is needed.
class WasapiPlayer : public MediaPlayer
{
public:
    WasapiPlayer();
    ~WasapiPlayer() override;
    void setFileName(const QString &path) override { m_fileName = path; }
    QString fileName() const override { return m_fileName; }
    void open() override;
    void play() override;
    bool isStopped() override;
    bool isOpen() const override { return m_open; }
    void close() override;

private:
    struct Stream;
    bool openStream();
    void feed();
    void stopStream();
    [[noreturn]] void lose();

    QString m_fileName;
    bool m_open = false;
    Recording m_recording;
    bool m_comInitialised = false;

    std::unique_ptr<Stream> m_stream;
    std::unique_ptr<QTimer> m_feedTimer;
    QByteArray m_samples; // in the endpoint's format, then the silence
    qint64 m_frameBytes = 0;
    qint64 m_soundFrames = 0;
    qint64 m_writtenFrames = 0;
    qint64 m_consumedFrames = 0;
    bool m_playing = false;  // started, and not yet heard to its end
    bool m_failed = false;   // the stream or its device refused
    bool m_noOutput = false; // the computer had no output to open a stream on
    QElapsedTimer m_sincePlay;
    QElapsedTimer m_sinceProgress;
};
