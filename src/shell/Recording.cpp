/*
 * Judges WAV files and reads them into memory, then hands their sound out in the format an output
 * asks for. Recording::read and Recording::check both go through inspect(), which yields either a
 * layout with its sample format or a fault; read() throws that fault as RecordingUnplayable,
 * check() returns it. Only read() goes on to load the samples. The conversion to another format
 * happens later, on each call of samplesIn().
 */
#include "shell/Recording.h"

#include "shell/RecordingLength.h"
#include "shell/WavFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <variant>

namespace
{

// Recordings are seconds long: a header that claims more than this is
// damaged, and reading it whole would only cost memory.
constexpr qint64 LargestRecordingBytes = 64 * 1024 * 1024;

std::optional<PcmConversion::SampleType> sampleTypeOf(const WavFile::Layout &layout)
{
    using PcmConversion::SampleType;
    // The width alone does not settle the type: 32 bits can be float or integer, and float of
    // another width has no counterpart in PcmConversion.
    if (layout.sampleType == WavFile::SampleType::Float)
        return layout.bitsPerSample == 32 ? std::optional(SampleType::Float) : std::nullopt;
    switch (layout.bitsPerSample) {
    case 8:
        return SampleType::UInt8;
    case 16:
        return SampleType::Int16;
    case 32:
        return SampleType::Int32;
    default:
        return std::nullopt;
    }
}

RecordingFault faultOf(WavFile::Fault fault)
{
    switch (fault) {
    case WavFile::Fault::UnknownFormat:
        return RecordingFault::UnknownFormat;
    case WavFile::Fault::NoSound:
        return RecordingFault::NoSound;
    case WavFile::Fault::CutShort:
        return RecordingFault::CutShort;
    case WavFile::Fault::NotWav:
        // Leaves the switch for the shared return below, which also catches a value outside the
        // enum.
        break;
    }
    return RecordingFault::NotWav;
}

// Where the sound lies in the file, together with the format its samples have once read.
struct Playable {
    WavFile::Layout layout;
    PcmConversion::Format format;
};

// The one judgement of a recording, for the players and for the check at
// start alike: what they play is exactly what the check let through.
std::variant<Playable, RecordingFault> inspect(QFile &file)
{
    // Existence is looked up only after opening fails, to tell a missing file from one that is
    // there but refuses to open.
    if (!file.open(QIODevice::ReadOnly))
        return QFileInfo::exists(file.fileName()) ? RecordingFault::Unreadable : RecordingFault::Missing;
    const WavFile::Reading reading = WavFile::read(file);
    if (!reading.layout)
        return faultOf(reading.fault.value_or(WavFile::Fault::NotWav));
    const WavFile::Layout &layout = *reading.layout;
    const std::optional<PcmConversion::SampleType> sampleType = sampleTypeOf(layout);
    if (!sampleType)
        return RecordingFault::UnknownFormat;
    // Both limits are needed. At 8000 bytes a second 64 MB would last over two hours, so only the
    // time limit stops a slow format early; at 1,536,000 bytes a second the size limit is reached
    // after about 44 seconds, long before ten minutes.
    if (layout.dataBytes > LargestRecordingBytes || layout.lengthMs() > RecordingLength::LongestMs)
        return RecordingFault::TooLong;
    return Playable{layout, {int(layout.sampleRate), layout.channels, *sampleType}};
}

QString whatIsWrong(const QString &path, RecordingFault fault)
{
    return QStringLiteral("Opname niet af te spelen! Het bestand \"%1\" %2.")
        .arg(QDir::toNativeSeparators(path), RecordingUnplayable::describe(fault));
}

} // namespace

RecordingUnplayable::RecordingUnplayable(const QString &path, RecordingFault fault)
    : RecordingNotHeard(whatIsWrong(path, fault) +
                        QStringLiteral(" Installeer KSP opnieuw om de opnames te herstellen.")),
      m_path(path), m_fault(fault)
{
}

// Starts with the same sentence as the constructor's text; only the advice after it differs.
QString RecordingUnplayable::unheardMessage() const
{
    return whatIsWrong(m_path, m_fault) +
           QStringLiteral(" Het kind heeft deze opname niet gehoord; er is niets van bewaard. Onderbreek de "
                          "testafname en installeer KSP opnieuw om de opnames te herstellen; daarna kunt u "
                          "de afname hervatten.");
}

QString RecordingUnplayable::describe(RecordingFault fault)
{
    switch (fault) {
    case RecordingFault::Missing:
        return QStringLiteral("ontbreekt");
    case RecordingFault::Unreadable:
        return QStringLiteral("kan niet worden gelezen");
    case RecordingFault::NotWav:
        return QStringLiteral("is beschadigd: het is geen geldig WAV-bestand");
    case RecordingFault::UnknownFormat:
        return QStringLiteral("heeft een geluidsindeling die KSP niet kan afspelen");
    case RecordingFault::NoSound:
        return QStringLiteral("is beschadigd: er zit geen geluid in");
    case RecordingFault::CutShort:
        return QStringLiteral("is beschadigd: het eind van de opname ontbreekt");
    case RecordingFault::TooLong:
        return QStringLiteral("is beschadigd: het geeft een onmogelijke lengte op");
    }
    // Reached only by a value outside the enum. As the switch has no default, compilers can warn
    // when a new fault gets no text here.
    return {};
}

Recording Recording::read(const QString &path)
{
    QFile file(path);
    const std::variant<Playable, RecordingFault> found = inspect(file);
    if (const auto *fault = std::get_if<RecordingFault>(&found))
        throw RecordingUnplayable(path, *fault);
    const Playable &playable = std::get<Playable>(found);
    Recording out;
    // The file may change between its header and its sound: what is read
    // must be all the header promised.
    if (!file.seek(playable.layout.dataOffset))
        throw RecordingUnplayable(path, RecordingFault::Unreadable);
    out.samples = file.read(playable.layout.dataBytes);
    // A read that stops early or fails gives fewer bytes than asked for, so comparing the sizes
    // covers both.
    if (out.samples.size() != playable.layout.dataBytes)
        throw RecordingUnplayable(path, RecordingFault::CutShort);
    out.format = playable.format;
    out.lengthMs = playable.layout.lengthMs();
    return out;
}

// Leaves the samples unread, so a file that changes after this check can still make read() throw.
std::optional<RecordingFault> Recording::check(const QString &path)
{
    QFile file(path);
    const std::variant<Playable, RecordingFault> found = inspect(file);
    if (const auto *fault = std::get_if<RecordingFault>(&found))
        return *fault;
    return std::nullopt;
}

qint64 Recording::soundBytesIn(const PcmConversion::Format &to) const
{
    // A Recording that was never filled has rate 0, which the division below could not take.
    if (samples.isEmpty() || format.sampleRate <= 0)
        return 0;
    if (to == format)
        return samples.size();
    // As PcmConversion::convert counts its frames.
    const qint64 frames = samples.size() / format.bytesPerFrame();
    // Multiplies before dividing to keep the fraction until the end: 100 frames at 22050 Hz become
    // 100 * 48000 / 22050 = 217 frames at 48000 Hz, where dividing first would give 0. The bytes
    // are counted last, so the result is whole frames.
    return frames * to.sampleRate / format.sampleRate * to.bytesPerFrame();
}

QByteArray Recording::samplesIn(const PcmConversion::Format &to, qint64 silenceMs) const
{
    QByteArray out = PcmConversion::convert(samples, format, to);
    // For example, 250 ms at 44100 Hz is 11025 frames.
    const qint64 silentFrames = qint64(to.sampleRate) * silenceMs / 1000;
    // Unsigned 8-bit samples rest at the middle of their range, 0x80; zero bytes there would be
    // full deflection. In the other types zero is silence.
    const char silence = to.sampleType == PcmConversion::SampleType::UInt8 ? char(0x80) : char(0);
    out.append(QByteArray(silentFrames * to.bytesPerFrame(), silence));
    return out;
}
