#pragma once
// Setbouwer's main window: choose a subtest, add the first lines of result
// files, edit and delete lines, save and reopen the combined file, and
// write the SPSS syntax with the lines embedded.
#include "shell/Prompts.h"

#include <QMainWindow>

class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class SetbouwerAboutBox;
class SetbouwerSavedOverlay;

class SetbouwerWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit SetbouwerWindow(QWidget *parent = nullptr);

    // Controls, named as the handlers below refer to them.
    QGroupBox *subtestBox;
    QRadioButton *fvRadio;
    QRadioButton *fwRadio;
    QLabel *Label1;
    QPushButton *addFilesButton;
    QPushButton *saveCombinedButton;
    QPushButton *syntaxButton;
    QPushButton *deleteLineButton;
    // " Maak SPSS-databestand": the data set the syntax would make, ready to open.
    QPushButton *dataFileButton;
    QPlainTextEdit *linesEdit;
    QAction *newAction;
    QAction *openAction;
    QAction *saveAction;
    QAction *saveAsAction;
    QAction *savFileAction;
    QAction *csvFileAction;
    QAction *quitAction;
    QAction *helpAction;
    QAction *aboutAction;
    SetbouwerSavedOverlay *savedOverlay;
    SetbouwerAboutBox *aboutBox;

    // The chosen subtest: the radio group's item index (-1 none, 0 FV, 1 FW).
    int chosenSubtest() const;
    QString currentFile;
    QString openedFile;
    bool fileOpened = false;
    int selectedLine = 0;
    bool lineSelected = false;

    // The combined data as lines.
    QStringList lines() const;

    // Handlers, as wired.
    void prepareWindow();
    void newCombinedFile();
    void openCombinedFile();
    void saveCombinedFile();
    void saveCombinedFileAs();
    void quit();
    void showHelp();
    void showAbout();
    void subtestChosen();
    void selectLine();
    void addFiles();
    void saveCombined();
    void writeSyntax();
    void deleteLine();
    void writeDataFileClicked();
    void writeSavFile();
    void writeCsvFile();
    void linesChanged();
    void lineClicked();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Sets the radio group's item index; like a click, it prepares the add dialog.
    void setSubtest(int subtest);
    void clearLines();
    void saveAs();
    QString dataPath() const;
    // Replaces the shown lines; a change of the data (linesChanged) follows.
    void setLines(const QStringList &lines);
    void writeAndConfirm(const QString &path, const QStringList &lines);
    // The data-file button and menu items need the same data as the syntax button.
    void followSyntaxButton();
    void writeDataFile(bool sav);

    QButtonGroup *m_subtestButtons;
    FileDialogOptions m_addDialog;
};
