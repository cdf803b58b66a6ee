#pragma once
// Pictures and recordings installed beside the program. Loading one that is
// missing is an error in the handler that loads it: the handler stops there.
#include <QImage>
#include <QString>

namespace ProgramFiles
{

// The folder that holds the program file, ending in a separator.
QString programFolder();
// Tests point this at the repository's assets folder.
void setProgramFolder(const QString &folder);

// programFolder() + sub + name; throws KspError when the file does not exist.
QString existingFile(const QString &sub, const QString &name);

// The message for a program file that cannot be opened.
QString cannotOpenMessage(const QString &path);

// Loads a picture; throws KspError when it is missing or unreadable.
QImage loadImage(const QString &sub, const QString &name);

} // namespace ProgramFiles
