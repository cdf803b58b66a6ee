#pragma once
// The one way the programs write files. A crash, a power cut or a full disk
// must leave each file either as it was or complete with its new content,
// never torn or empty, and a failure must be noticed before anything is
// replaced:
//
//  1. every file of one save goes to a new temporary beside it; every write
//     is checked and the temporary is flushed to the disk and closed;
//  2. only when all temporaries are complete are they renamed over their
//     files, one after another;
//  3. then each folder involved is synced, so the renames survive a power cut.
//
// When a step before the renames fails, no file is replaced and every
// temporary is removed. Temporaries that a crash left behind in the folders
// written to (ours, and those of the platform's save-file class) are removed
// at the next write.
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace AtomicFile
{

struct Entry {
    QString path;
    QByteArray data;
};

// Writes all entries as one save. On failure returns false and sets *error to
// a Dutch message that names the file.
bool writeAll(const QList<Entry> &files, QString *error = nullptr);

// One file.
bool write(const QString &path, const QByteArray &data, QString *error = nullptr);

// The same, throwing KspError.
void writeAllOrThrow(const QList<Entry> &files);
void writeOrThrow(const QString &path, const QByteArray &data);

// The message of a file that could not be written.
QString cannotWriteMessage(const QString &path);

// Whether name is a temporary of this writer, or one the platform's
// save-file class leaves behind for target (target's name + "." + six letters
// or digits of mixed kinds: "backup" is nobody's temporary).
bool isOurTemporary(const QString &name);
bool isLeftoverOf(const QString &name, const QString &targetName);

// Test seam: the steps of a write, and a hook that may make one fail. The
// hook returns 0 to let the step run, or an errno value (ENOSPC, EIO, ...)
// that the step then fails with; a failing Write step has written half of
// its bytes first, as a disk that fills up would.
enum class Step { Create, Write, Sync, Close, Rename, SyncFolder };
using FaultHook = std::function<int(Step step, const QString &path)>;
void setFaultHook(FaultHook hook);

} // namespace AtomicFile
