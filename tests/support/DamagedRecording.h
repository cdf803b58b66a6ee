#pragma once
// The ways a recording of the program folder is found damaged on a test
// leader's computer, made from one of the program's own recordings.
#include "shell/Recording.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>

namespace DamagedRecording
{

enum class Damage {
    SpoiledHeader, // its first four bytes overwritten
    NoData,        // its sound cut to nothing
    CutShort,      // half its sound gone, the header unchanged
    UnknownFormat, // 24-bit samples, which no player here takes
};

struct Kind {
    const char *name;
    Damage damage;
    RecordingFault fault; // what the program must find
};

// Every kind, for a table of cases.
QList<Kind> kinds();

// wav (a plain 44-byte-header WAV file) damaged so. Empty when wav has another header.
QByteArray damaged(const QByteArray &wav, Damage damage);

} // namespace DamagedRecording

Q_DECLARE_METATYPE(RecordingFault)
