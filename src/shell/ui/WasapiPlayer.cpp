/*
 * Plays a recording through a shared-mode audio stream after converting it to the endpoint's mix
 * format. open reads the file; play opens a new stream, fills its buffer and starts it, and a
 * timer then calls feed to top the buffer up. Failures in play and feed are only noted in
 * m_failed, so the caller has to poll isStopped, which also feeds and throws SoundOutputLost.
 * Counts of written and consumed frames show how far the endpoint has come and start at zero with
 * each new stream.
 */
#include "shell/ui/WasapiPlayer.h"

#include <QtGlobal>

#ifdef Q_OS_WIN

#include "shell/SoundOutput.h"
#include "shell/ui/SoundFeed.h"

#include <QTimer>
#include <audioclient.h>
#include <cstring>
#include <mmdeviceapi.h>
#include <objbase.h>
#include <optional>
#include <wrl/client.h>

using Microsoft::WRL::ComPtr;

struct WasapiPlayer::Stream {
    ComPtr<IAudioClient> client;
    ComPtr<IAudioRenderClient> render;
    UINT32 bufferFrames = 0;
    PcmConversion::Format format;
    bool started = false;
};

namespace
{

// The sub-formats of WAVE_FORMAT_EXTENSIBLE: the plain format tag in the
// first field of the base GUID the format tags share.
GUID subFormat(DWORD tag)
{
    return {tag, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
}

// The endpoint's mix format as samples we can write; none for one we do not
// (shared mode mixes in 32-bit float almost everywhere).
std::optional<PcmConversion::Format> formatOf(const WAVEFORMATEX &mix)
{
    using PcmConversion::SampleType;
    bool isFloat = mix.wFormatTag == WAVE_FORMAT_IEEE_FLOAT;
    bool isPcm = mix.wFormatTag == WAVE_FORMAT_PCM;
    // The extensible header carries 22 bytes beyond WAVEFORMATEX, so a smaller cbSize means there
    // is no sub-format to read.
    if (mix.wFormatTag == WAVE_FORMAT_EXTENSIBLE && mix.cbSize >= 22) {
        const auto &ext = reinterpret_cast<const WAVEFORMATEXTENSIBLE &>(mix);
        isFloat = IsEqualGUID(ext.SubFormat, subFormat(WAVE_FORMAT_IEEE_FLOAT));
        isPcm = IsEqualGUID(ext.SubFormat, subFormat(WAVE_FORMAT_PCM));
    }
    PcmConversion::Format format;
    format.sampleRate = int(mix.nSamplesPerSec);
    format.channels = mix.nChannels;
    if (isFloat && mix.wBitsPerSample == 32)
        format.sampleType = SampleType::Float;
    else if (isPcm && mix.wBitsPerSample == 16)
        format.sampleType = SampleType::Int16;
    else if (isPcm && mix.wBitsPerSample == 32)
        format.sampleType = SampleType::Int32;
    else if (isPcm && mix.wBitsPerSample == 8)
        format.sampleType = SampleType::UInt8;
    else
        return std::nullopt;
    // The frame size has to match as well, because feed copies whole frames: two channels of
    // 32-bit float take 2 × 4 = 8 bytes.
    if (format.channels == 0 || format.sampleRate <= 0 || mix.nBlockAlign != format.bytesPerFrame())
        return std::nullopt;
    return format;
}

} // namespace

WasapiPlayer::WasapiPlayer()
{
    // The GUI thread is usually initialised already; a thread that is not
    // gets its apartment here and gives it back with the player.
    const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // Success includes a thread already initialised in the same mode, and each success needs its
    // own CoUninitialize. A thread in another mode fails here and must not be uninitialised by the
    // player.
    m_comInitialised = SUCCEEDED(hr);
}

WasapiPlayer::~WasapiPlayer()
{
    // Releases the stream's COM pointers before COM itself is given back below.
    close();
    m_feedTimer.reset();
    if (m_comInitialised)
        CoUninitialize();
}

void WasapiPlayer::open()
{
    close();
    m_recording = Recording::read(m_fileName);
    // Set last, so a read that throws leaves the player closed.
    m_open = true;
}

// Builds the stream in a local and hands it to m_stream only when every step has succeeded. On
// failure m_stream stays null and the COM pointers release themselves.
bool WasapiPlayer::openStream()
{
    auto stream = std::make_unique<Stream>();
    ComPtr<IMMDeviceEnumerator> enumerator;
    ComPtr<IMMDevice> device;
    if (FAILED(
            CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL, IID_PPV_ARGS(&enumerator))))
        return false;
    // None when the computer has no output at all.
    if (FAILED(enumerator->GetDefaultAudioEndpoint(eRender, eConsole, &device))) {
        m_noOutput = true;
        return false;
    }
    if (FAILED(device->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr,
                                reinterpret_cast<void **>(stream->client.GetAddressOf()))))
        return false;
    WAVEFORMATEX *mix = nullptr;
    if (FAILED(stream->client->GetMixFormat(&mix)) || !mix)
        return false;
    const std::optional<PcmConversion::Format> format = formatOf(*mix);
    constexpr REFERENCE_TIME HundredNsPerMs = 10'000;
    const HRESULT initialised =
        format ? stream->client->Initialize(AUDCLNT_SHAREMODE_SHARED, 0, SoundFeed::BufferMs * HundredNsPerMs,
                                            0, mix, nullptr)
               : E_FAIL;
    // Freed once Initialize is done with it and before the result is tested, so both outcomes
    // release it.
    CoTaskMemFree(mix);
    if (FAILED(initialised))
        return false;
    stream->format = *format;
    if (FAILED(stream->client->GetBufferSize(&stream->bufferFrames)) || stream->bufferFrames == 0)
        return false;
    if (FAILED(stream->client->GetService(__uuidof(IAudioRenderClient),
                                          reinterpret_cast<void **>(stream->render.GetAddressOf()))))
        return false;
    m_stream = std::move(stream);
    return true;
}

void WasapiPlayer::play()
{
    if (!m_open || m_recording.samples.isEmpty())
        return;
    stopStream();
    m_playing = true;
    m_failed = false;
    m_noOutput = false;
    m_writtenFrames = 0;
    m_consumedFrames = 0;
    m_sincePlay.start();
    m_sinceProgress.start();
    // A stream that cannot be opened (no output, or one that refuses) is a
    // recording not heard, which the first poll says.
    if (!openStream()) {
        m_failed = true;
        return;
    }
    const PcmConversion::Format &format = m_stream->format;
    m_samples = m_recording.samplesIn(format, SoundFeed::TrailingSilenceMs);
    m_frameBytes = format.bytesPerFrame();
    m_soundFrames = m_recording.soundBytesIn(format) / m_frameBytes;
    // Filled before Start so that the endpoint finds sound waiting when it begins.
    feed();
    if (m_failed)
        return;
    if (FAILED(m_stream->client->Start())) {
        m_failed = true;
        return;
    }
    m_stream->started = true;
    if (!m_feedTimer) {
        m_feedTimer = std::make_unique<QTimer>();
        m_feedTimer->setInterval(SoundFeed::FeedMs);
        m_feedTimer->setTimerType(Qt::PreciseTimer);
        m_feedTimer->callOnTimeout([this] { feed(); });
    }
    m_feedTimer->start();
}

void WasapiPlayer::feed()
{
    if (!m_stream || m_failed)
        return;
    UINT32 padding = 0;
    if (FAILED(m_stream->client->GetCurrentPadding(&padding)) || padding > m_stream->bufferFrames) {
        m_failed = true;
        return;
    }
    // Padding is what is queued but not yet taken: 4,800 frames written with 1,200 queued makes
    // 3,600 consumed. Only a changed count restarts the clock that isStopped checks for a stall.
    const qint64 consumed = m_writtenFrames - padding;
    if (consumed != m_consumedFrames) {
        m_consumedFrames = consumed;
        m_sinceProgress.start();
    }
    const qint64 totalFrames = m_samples.size() / m_frameBytes;
    const qint64 rest = totalFrames - m_writtenFrames;
    if (rest <= 0) {
        // The silence after the recording is through as well: done with the stream.
        if (padding == 0)
            stopStream();
        return;
    }
    // With a buffer of 4,800 frames, 1,200 queued and 1,000 left to write, 3,600 are free and
    // 1,000 go in. The padding check above keeps the unsigned subtraction from wrapping.
    const UINT32 frames = UINT32(qMin<qint64>(rest, m_stream->bufferFrames - padding));
    if (frames == 0)
        return;
    BYTE *data = nullptr;
    if (FAILED(m_stream->render->GetBuffer(frames, &data)) || !data) {
        m_failed = true;
        return;
    }
    std::memcpy(data, m_samples.constData() + m_writtenFrames * m_frameBytes, size_t(frames) * m_frameBytes);
    if (FAILED(m_stream->render->ReleaseBuffer(frames, 0))) {
        m_failed = true;
        return;
    }
    m_writtenFrames += frames;
}

// Closes before throwing, so later polls report stopped and play does nothing until open is called
// again.
void WasapiPlayer::lose()
{
    const bool noOutput = m_noOutput;
    close();
    throw SoundOutputLost(noOutput ? SoundOutput::NoOutputMessage : SoundOutput::LostMessage);
}

bool WasapiPlayer::isStopped()
{
    if (!m_open || !m_playing)
        return true;
    feed();
    if (m_failed)
        lose();
    // m_soundFrames leaves out the trailing silence, so the sound can count as taken while silence
    // is still queued.
    const bool soundTaken = m_consumedFrames >= m_soundFrames || (!m_stream && m_writtenFrames > 0);
    if (!soundTaken && m_sinceProgress.elapsed() >= SoundFeed::StalledMs)
        lose();
    // Heard to its end once the endpoint has taken all of it from the buffer
    // and its length has passed since it started.
    if (soundTaken && m_sincePlay.elapsed() >= m_recording.lengthMs) {
        // The stream is left running: the timer goes on feeding the silence until feed finds the
        // buffer empty and stops it.
        m_playing = false;
        return true;
    }
    return false;
}

// Keeps the timer object, since feed may call this from that timer's own timeout.
void WasapiPlayer::stopStream()
{
    if (m_feedTimer)
        m_feedTimer->stop();
    if (m_stream && m_stream->started)
        m_stream->client->Stop();
    m_stream.reset();
}

void WasapiPlayer::close()
{
    stopStream();
    m_playing = false;
    m_open = false;
}

#endif
