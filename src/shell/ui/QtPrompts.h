/*
 * Answers the program's prompts with Qt dialogs that block until the user is done; a cancelled
 * file dialog gives an empty string or list.
 */
#pragma once
#include "shell/Prompts.h"

// The real dialogs: message boxes with Dutch buttons, file and print dialogs.
class QtPrompts : public Prompts
{
public:
    void message(const QString &text, MessageKind kind) override;
    Answer confirmOkCancel(const QString &text) override;
    using Prompts::askYesNo;
    // Closing the box gives NoAnswer; any defaultButton other than No preselects Yes.
    Answer askYesNo(const QString &text, const QString &caption, Answer defaultButton) override;
    QString openFile(const FileDialogOptions &options) override;
    QStringList openFiles(const FileDialogOptions &options) override;
    QString saveFile(const FileDialogOptions &options) override;
    bool printDialog(QPrinter *printer) override;
    bool openWithShell(const QString &path) override;
    bool hasProgramFor(const QString &path) override;
};
