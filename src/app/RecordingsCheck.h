#pragma once
// Every recording the program plays, checked at start as the players will
// take it: a test leader learns of a missing or damaged one before a child
// sits down, not when its item comes and the child hears nothing.
#include "shell/Recording.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace RecordingsCheck
{

struct Damaged {
    QString file; // below the program folder, with forward slashes
    RecordingFault fault;
};

// The recordings below the program folder, in the order they are met.
QStringList programRecordings();
// Those of them that cannot be played, with why.
QList<Damaged> damagedRecordings(const QString &programFolder);
// The warning the leader sees for them.
QString warning(const QList<Damaged> &damaged);

} // namespace RecordingsCheck
