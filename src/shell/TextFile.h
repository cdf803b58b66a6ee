#pragma once
// Text files are exchanged with existing installations and with SPSS on
// Windows: Windows-1252, CR LF after every line, no BOM, on every platform.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace TextFile
{

QByteArray encode1252(const QString &text);
QString decode1252(const QByteArray &bytes);

// Splits on CR LF, lone LF or lone CR; a final line end does not make an extra empty line.
QStringList splitLines(const QString &text);

// Reads the whole file; throws KspError with a Dutch message when it cannot be
// opened, is no regular file or holds more than maxBytes.
QStringList readLines(const QString &path, qint64 maxBytes = 1024 * 1024);

// The bytes of a text file: every line in Windows-1252 followed by CR LF.
QByteArray encodeLines(const QStringList &lines);

// Writes every line followed by CR LF through AtomicFile (the old file or the
// new one survives a crash or a full disk, never a torn one). Throws KspError
// when the file cannot be written.
void writeLines(const QString &path, const QStringList &lines);

// Same, without throwing: returns false and fills *error.
bool tryWriteLines(const QString &path, const QStringList &lines, QString *error = nullptr);

} // namespace TextFile
