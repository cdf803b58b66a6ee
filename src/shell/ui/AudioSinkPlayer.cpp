#include "shell/ui/AudioSinkPlayer.h"

#include "shell/KspError.h"
#include "shell/PcmConversion.h"
#include "shell/SoundOutput.h"
#include "shell/ui/SoundFeed.h"

#include <QAudioSink>
#include <QMediaDevices>
#include <QTimer>
#include <optional>

namespace
{

QAudioFormat audioFormatOf(const PcmConversion::Format &format)
{
    QAudioFormat out;
    out.setSampleRate(format.sampleRate);
    out.setChannelCount(format.channels);
    switch (format.sampleType) {
    case PcmConversion::SampleType::UInt8:
        out.setSampleFormat(QAudioFormat::UInt8);
        break;
    case PcmConversion::SampleType::Int16:
        out.setSampleFormat(QAudioFormat::Int16);
        break;
    case PcmConversion::SampleType::Int32:
        out.setSampleFormat(QAudioFormat::Int32);
        break;
    case PcmConversion::SampleType::Float:
        out.setSampleFormat(QAudioFormat::Float);
        break;
    }
    return out;
}

// Formats Windows' shared-mode outputs commonly mix in, tried in turn when an
// output refuses the recording's own and has no converter to take it.
constexpr PcmConversion::Format CommonOutputFormats[] = {
    {48000, 2, PcmConversion::SampleType::Float},
    {44100, 2, PcmConversion::SampleType::Float},
    {48000, 2, PcmConversion::SampleType::Int16},
    {44100, 2, PcmConversion::SampleType::Int16},
};

} // namespace

AudioSinkPlayer::AudioSinkPlayer() = default;

AudioSinkPlayer::~AudioSinkPlayer()
{
    close();
}

void AudioSinkPlayer::open()
{
    close();
    m_samples.clear();
    m_soundBytes = 0;
    m_recording = Recording::read(m_fileName);
    m_open = true;
}

void AudioSinkPlayer::play()
{
    if (!m_open || m_recording.samples.isEmpty())
        return;
    stopSink();
    m_device = QMediaDevices::defaultAudioOutput();
    m_playing = true;
    m_written = 0;
    m_lastPosition = 0;
    m_sincePlay.start();
    m_sinceOutputCheck.start();
    m_sinceProgress.start();
    // Without an output the recording is not heard, which the first poll says:
    // playing it to nothing would let the child be timed on silence.
    if (m_device.isNull())
        return;
    if (startSink(m_recording.format))
        return;
    for (const PcmConversion::Format &format : CommonOutputFormats)
        if (!(format == m_recording.format) && startSink(format))
            return;
    // No format taken: the first poll finds the sink's open error.
}

bool AudioSinkPlayer::startSink(const PcmConversion::Format &format)
{
    stopSink();
    m_samples = m_recording.samplesIn(format, SoundFeed::TrailingSilenceMs);
    m_soundBytes = m_recording.soundBytesIn(format);
    const QAudioFormat audioFormat = audioFormatOf(format);
    m_sink = std::make_unique<QAudioSink>(m_device, audioFormat);
    m_sink->setBufferSize(audioFormat.bytesForDuration(SoundFeed::BufferMs * 1000));
    // Fed by us rather than pulled from a device: some of Qt's back ends
    // wait for a readyRead that a buffer in memory never sends.
    m_sinkInput = m_sink->start();
    if (!m_sinkInput || m_sink->error() == QAudio::OpenError)
        return false;
    if (!m_feedTimer) {
        m_feedTimer = std::make_unique<QTimer>();
        m_feedTimer->setInterval(SoundFeed::FeedMs);
        m_feedTimer->setTimerType(Qt::PreciseTimer);
        m_feedTimer->callOnTimeout([this] { feed(); });
    }
    feed();
    m_feedTimer->start();
    return true;
}

void AudioSinkPlayer::feed()
{
    if (!m_sink || !m_sinkInput)
        return;
    // A stream whose output is gone reports no room (or less than none);
    // writing to it then is what must not happen.
    const qint64 room = m_sink->bytesFree();
    const qint64 rest = m_samples.size() - m_written;
    const qint64 chunk = qMin(room, rest);
    if (chunk <= 0) {
        if (rest <= 0)
            m_feedTimer->stop();
        return;
    }
    const qint64 taken = m_sinkInput->write(m_samples.constData() + m_written, chunk);
    if (taken > 0)
        m_written += taken;
}

qint64 AudioSinkPlayer::consumed() const
{
    if (!m_sink)
        return 0;
    // What the sink still holds is its buffer less its room; a sink that
    // reports no sensible room has taken nothing more.
    const qint64 room = m_sink->bytesFree();
    const qint64 size = m_sink->bufferSize();
    if (room < 0 || room > size)
        return m_lastPosition;
    return qMax<qint64>(0, m_written - (size - room));
}

void AudioSinkPlayer::stopSink()
{
    if (m_feedTimer)
        m_feedTimer->stop();
    m_sinkInput = nullptr;
    if (m_sink)
        m_sink->stop();
    m_sink.reset();
}

bool AudioSinkPlayer::outputGone()
{
    if (m_device.isNull() || !m_sink)
        return true;
    const QAudio::Error error = m_sink->error();
    if (error == QAudio::OpenError || error == QAudio::IOError || error == QAudio::FatalError)
        return true;
    const qint64 position = consumed();
    if (position != m_lastPosition) {
        m_lastPosition = position;
        m_sinceProgress.start();
    } else if (m_sinceProgress.elapsed() >= SoundFeed::StalledMs) {
        return true;
    }
    if (m_sinceOutputCheck.elapsed() >= OutputCheckMs) {
        m_sinceOutputCheck.start();
        // The list is the system's own, asked afresh: headphones pulled show
        // here before a driver gets round to failing the stream.
        const QList<QAudioDevice> outputs = QMediaDevices::audioOutputs();
        return !outputs.contains(m_device);
    }
    return false;
}

void AudioSinkPlayer::lose()
{
    const bool noOutput = m_device.isNull();
    close();
    throw SoundOutputLost(noOutput ? SoundOutput::NoOutputMessage : SoundOutput::LostMessage);
}

bool AudioSinkPlayer::isStopped()
{
    if (!m_open || !m_playing)
        return true;
    if (outputGone())
        lose();
    // Heard to its end once the output has taken all of it from its buffer
    // and its length has passed since it started; the silence after it plays
    // on unwatched.
    if (consumed() >= m_soundBytes && m_sincePlay.elapsed() >= m_recording.lengthMs) {
        m_playing = false;
        return true;
    }
    return false;
}

void AudioSinkPlayer::close()
{
    stopSink();
    m_playing = false;
    m_open = false;
}
