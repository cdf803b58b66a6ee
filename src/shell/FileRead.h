#pragma once
// Every file the programs read comes from a folder anyone can write to, or is
// picked by the user: it may be a device, a pipe or far larger than anything
// we write. Readers therefore take regular files only, and never more bytes
// than the kind of file can hold.
#include <QByteArray>
#include <QString>

namespace FileRead
{

// What each kind of file may hold. Result files and resume records hold a
// few short lines; a combined file one line per participant.
constexpr qint64 TextLimit = 1024 * 1024;
constexpr qint64 CombinedLimit = 64LL * 1024 * 1024;

// The whole file. Throws KspError with a Dutch message when path is not a
// regular file, cannot be opened or read, or holds more than maxBytes.
QByteArray readAll(const QString &path, qint64 maxBytes);

// At most maxBytes from the start of the file (fewer when it is shorter);
// *more is set when the file goes on after them. Throws as readAll.
QByteArray readHead(const QString &path, qint64 maxBytes, bool *more = nullptr);

// The messages, for callers that check before reading.
QString notRegularMessage(const QString &path);
QString tooLargeMessage(const QString &path, qint64 maxBytes);

} // namespace FileRead
