#pragma once
// Every question, message and file dialog goes through here, so a test can
// script the answers and read back word for word what the program asked.
#include <QString>
#include <QStringList>

class QPrinter;

enum class MessageKind { Information, Warning, Error, Confirmation };
// NoAnswer: a question box closed with Esc or its close box, neither "Ja" nor "Nee".
enum class Answer { Ok, Cancel, Yes, No, NoAnswer };

struct FileDialogOptions {
    QString title;
    QString initialFolder;
    QString fileName;      // proposed name for save dialogs
    QString defaultSuffix; // without the dot
    QString filter;        // Windows style: "Description|*.ext|..."
    bool mustExist = false;
    // Save dialogs ask before an existing file is chosen; not where an
    // existing file is meant to be read and extended.
    bool confirmOverwrite = true;
};

class Prompts
{
public:
    virtual ~Prompts() = default;
    // A message box with one OK button.
    virtual void message(const QString &text, MessageKind kind = MessageKind::Information) = 0;
    // A confirmation box with "OK" and "Annuleren"; Esc and the close box give Cancel.
    virtual Answer confirmOkCancel(const QString &text) = 0;
    // A question box with "Ja" and "Nee"; an empty caption shows the program's name,
    // defaultButton is the button that Enter presses. Esc and the close box
    // give NoAnswer: neither button was chosen.
    virtual Answer askYesNo(const QString &text, const QString &caption, Answer defaultButton) = 0;
    Answer askYesNo(const QString &text) { return askYesNo(text, {}, Answer::Yes); }
    // Empty when cancelled.
    virtual QString openFile(const FileDialogOptions &options) = 0;
    virtual QStringList openFiles(const FileDialogOptions &options) = 0;
    virtual QString saveFile(const FileDialogOptions &options) = 0;
    // Shows the print dialog for printer; true when the user confirmed.
    virtual bool printDialog(QPrinter *printer) = 0;
    // Opens a file or folder with the desktop's own program; false when
    // nothing on this computer could open it.
    virtual bool openWithShell(const QString &path) = 0;
    // Whether a program is set on this computer for this kind of file.
    virtual bool hasProgramFor(const QString &path) = 0;
};

// Converts a Windows dialog filter ("KSP-afname *.kta|*.kta") into Qt's form.
QString qtFilterFromWindows(const QString &filter);
