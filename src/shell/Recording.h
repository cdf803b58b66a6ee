#pragma once
// A WAV recording read whole, as the players send it to the sound output.
#include "shell/PcmConversion.h"
#include "shell/RecordingNotHeard.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Why a recording cannot be played.
enum class RecordingFault {
    Missing,
    Unreadable,
    NotWav,
    UnknownFormat, // a sound format no output here takes and we cannot convert
    NoSound,
    CutShort,
    TooLong, // more than a recording of ours can last: a damaged header
};

// Thrown when a player is given a recording it cannot play. The child hears
// nothing of it, so a screen treats it as it treats a lost speaker.
class RecordingUnplayable : public RecordingNotHeard
{
public:
    RecordingUnplayable(const QString &path, RecordingFault fault);
    QString path() const { return m_path; }
    RecordingFault fault() const { return m_fault; }
    QString unheardMessage() const override;

    // The fault in the leader's words, as part of a sentence.
    static QString describe(RecordingFault fault);

private:
    QString m_path;
    RecordingFault m_fault;
};

struct Recording {
    QByteArray samples;
    PcmConversion::Format format;
    qint64 lengthMs = 0;

    // Throws RecordingUnplayable when the file cannot be played.
    static Recording read(const QString &path);
    // What read() would find wrong with the file, found from its header and
    // its size alone: cheap enough to run over every recording at start.
    static std::optional<RecordingFault> check(const QString &path);
    // How many bytes the recording's sound takes in format.
    qint64 soundBytesIn(const PcmConversion::Format &format) const;
    // The samples in format, followed by silence of silenceMs.
    QByteArray samplesIn(const PcmConversion::Format &format, qint64 silenceMs) const;
};
