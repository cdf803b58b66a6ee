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
    // Silence after the recording, played before the stream is stopped, so
    // that the recording's last part is through the device by then.
    static constexpr qint64 TrailingSilenceMs = 250;
    // The stream's buffer: small, so that what has been handed to it is
    // little ahead of what has been heard.
    static constexpr qint64 BufferMs = 200;
    static constexpr int FeedMs = 20;
    // An endpoint that has taken nothing for this long while there is more
    // of the recording to play has stopped without saying so.
    static constexpr qint64 StalledMs = 3000;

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
    bool m_playing = false; // started, and not yet heard to its end
    bool m_failed = false;  // the stream or its device refused
    QElapsedTimer m_sincePlay;
    QElapsedTimer m_sinceProgress;
};
