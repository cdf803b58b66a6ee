#pragma once
// Every path the programs build: a root, sub-folders and a file name joined
// with exactly one separator. An empty root means "not configured" and gives
// an empty path, which every writer refuses, so nothing is ever written at the
// root of the file system.
#include <QString>
#include <QStringList>

namespace Paths
{

// Joins root and parts with exactly one "/" between them; empty when root is empty.
QString join(const QString &root, const QStringList &parts);
inline QString join(const QString &root, const QString &part)
{
    return join(root, QStringList{part});
}

// The root as a folder text ending in one separator; empty for an empty root.
QString folder(const QString &root);

// True when name can be used as one file-name component inside its folder on
// Windows, macOS and Linux alike: no path separators, no "..", none of
// : * ? " < > |, no control characters, no trailing dot or space, no device
// name (CON, NUL, COM1, ...), at most 255 bytes.
bool isSafeFileName(const QString &name);

// True for a name Windows opens as a device in every folder, whatever
// extension follows: CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM0-9, LPT0-9.
bool isReservedDeviceName(const QString &name);

// The message shown when a name would leave its folder; control characters in
// the name are shown as "?".
QString unsafeNameMessage(const QString &name);

// Throws KspError(unsafeNameMessage) when !isSafeFileName(name).
void requireSafeFileName(const QString &name);

} // namespace Paths

// Sub-folder and file names that both programs build.
namespace Folders
{
inline const QString Data = QStringLiteral("Data");
inline const QString Incomplete = QStringLiteral("Incomplete afnames");
inline const QString Combined = QStringLiteral("Setbouwer/Combined KSP-Datafiles");
inline const QString Syntax = QStringLiteral("Setbouwer/SPSS-syntaxfiles");
inline const QString Pdf = QStringLiteral("PDF");
inline const QString Graphics = QStringLiteral("Graphics");
inline const QString Buttons = QStringLiteral("Graphics/Buttons");
inline const QString Audio = QStringLiteral("Audio");
inline const QString AudioFV = QStringLiteral("Audio/FV");
inline const QString AudioFW = QStringLiteral("Audio/FW");
} // namespace Folders
