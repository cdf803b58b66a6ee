#include "shell/ui/QtPrompts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

static QMessageBox::Icon iconFor(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Confirmation:
        return QMessageBox::Question;
    case MessageKind::Information:
        break;
    }
    return QMessageBox::Information;
}

void QtPrompts::message(const QString &text, MessageKind kind)
{
    QMessageBox box(iconFor(kind), QApplication::applicationName(), text, QMessageBox::Ok);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

Answer QtPrompts::confirmOkCancel(const QString &text)
{
    QMessageBox box(QMessageBox::Question, QApplication::applicationName(), text,
                    QMessageBox::Ok | QMessageBox::Cancel);
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Annuleren"));
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    return box.exec() == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
}

Answer QtPrompts::askYesNo(const QString &text, const QString &caption, Answer defaultButton)
{
    QMessageBox box(QMessageBox::Question, caption.isEmpty() ? QApplication::applicationName() : caption,
                    text, QMessageBox::Yes | QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Ja"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Nee"));
    box.setDefaultButton(defaultButton == Answer::No ? QMessageBox::No : QMessageBox::Yes);
    // Without an escape button of its own the box would take "Nee" for Esc
    // and the close box; a hidden one lets them close it without an answer.
    QAbstractButton *none = box.addButton(QMessageBox::Cancel);
    none->hide();
    box.setEscapeButton(none);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
    if (box.clickedButton() == box.button(QMessageBox::Yes))
        return Answer::Yes;
    if (box.clickedButton() == box.button(QMessageBox::No))
        return Answer::No;
    return Answer::NoAnswer;
}

static void configure(QFileDialog &dialog, const FileDialogOptions &options)
{
    dialog.setWindowTitle(options.title);
    dialog.setDirectory(options.initialFolder);
    dialog.setNameFilter(qtFilterFromWindows(options.filter));
    dialog.setDefaultSuffix(options.defaultSuffix);
    if (!options.fileName.isEmpty())
        dialog.selectFile(options.fileName);
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
}

QString QtPrompts::openFile(const FileDialogOptions &options)
{
    QFileDialog dialog;
    configure(dialog, options);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QStringList QtPrompts::openFiles(const FileDialogOptions &options)
{
    QFileDialog dialog;
    configure(dialog, options);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

QString QtPrompts::saveFile(const FileDialogOptions &options)
{
    QFileDialog dialog;
    configure(dialog, options);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !options.confirmOverwrite);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

bool QtPrompts::printDialog(QPrinter *printer)
{
    QPrintDialog dialog(printer);
    return dialog.exec() == QDialog::Accepted;
}

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
// The desktop's opener (xdg-open) starts whether or not anything can open the
// file, so success can only be told from how it ends: at once with an error
// when nothing opens it, or not yet because the program it started is still
// running. A program that opens and returns quickly ends it with success.
static bool openWithXdgOpen(const QString &xdgOpen, const QString &path)
{
    auto *opener = new QProcess(qApp);
    opener->setProgram(xdgOpen);
    opener->setArguments({path});
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(opener, &QProcess::finished, opener, &QObject::deleteLater);
    QObject::connect(opener, &QProcess::errorOccurred, opener, &QObject::deleteLater);
    opener->start();
    if (!opener->waitForStarted(5000))
        return false;
    if (!opener->waitForFinished(3000))
        return true; // still running: it found a program and runs it
    return opener->exitStatus() == QProcess::NormalExit && opener->exitCode() == 0;
}
#endif

bool QtPrompts::openWithShell(const QString &path)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (!QFileInfo::exists(path))
        return false;
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!xdgOpen.isEmpty())
        return openWithXdgOpen(xdgOpen, path);
#endif
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool QtPrompts::hasProgramFor(const QString &path)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Asks the desktop's own register of default programs per file type;
    // a file type without an entry there has no program of its own.
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return false;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), type.name()});
    if (!query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return false;
    return !query.readAllStandardOutput().trimmed().isEmpty();
#else
    // The shell refuses to open a file whose type has no program, so trying
    // is the way to find out.
    Q_UNUSED(path);
    return true;
#endif
}
