#pragma once
// A WAV recording read whole, as the players send it to the sound output.
#include "shell/PcmConversion.h"

#include <QByteArray>
#include <QString>

struct Recording {
    QByteArray samples; // empty for a file that is no WAV recording we can play
    PcmConversion::Format format;
    qint64 lengthMs = 0;

    // Throws KspError when the file cannot be read; a file that reads but is
    // no plain WAV recording of a sample type we play comes back empty, and
    // plays as ended.
    static Recording read(const QString &path);
    // How many bytes the recording's sound takes in format.
    qint64 soundBytesIn(const PcmConversion::Format &format) const;
    // The samples in format, followed by silence of silenceMs.
    QByteArray samplesIn(const PcmConversion::Format &format, qint64 silenceMs) const;
};
