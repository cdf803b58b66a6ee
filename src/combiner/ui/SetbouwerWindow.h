#pragma once
// Setbouwer's main window: choose a subtest, add the first lines of result
// files, edit and delete lines, save and reopen the combined file, and
// write the SPSS syntax with the lines embedded.
#include "participant/Subtest.h"
#include "shell/Prompts.h"

#include <QMainWindow>

#include <optional>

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

    // The chosen subtest; empty while none is chosen.
    std::optional<Participant::Subtest> chosenSubtest() const;
    // The combined file the lines were saved to or opened from last; empty for a new one.
    QString currentFile() const { return m_currentFile; }
    // The combined file opened last; the save dialogs start from it.
    QString openedFile() const { return m_openedFile; }
    bool fileOpened() const { return m_fileOpened; }
    // The line clicked last, numbered from 1, while a line is selected.
    int selectedLine() const { return m_selectedLine; }
    bool lineSelected() const { return m_lineSelected; }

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
    void writeSavFile();
    void writeCsvFile();
    // "Groepsoverzicht": asks for the result files of a group and hands them on.
    void chooseGroupOverviewFiles();
    // The same data without names, with their key file.
    void writePseudonymisedSavFile();
    void writePseudonymisedCsvFile();
    void linesChanged();
    void lineClicked();

signals:
    // The leader chose result files for a group overview. The overview is a
    // report, which this window does not draw: the program shows it.
    void groupOverviewRequested(const QStringList &files);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Checks the subtest's radio button, or none; like a click, it prepares the add dialog.
    void setSubtest(std::optional<Participant::Subtest> subtest);
    // The subtest the shown lines are saved and converted as.
    Participant::Subtest subtestOfLines() const;
    void clearLines();
    void saveAs();
    QString dataPath() const;
    // Replaces the shown lines; a change of the data (linesChanged) follows.
    void setLines(const QStringList &lines);
    void writeAndConfirm(const QString &path, const QStringList &lines);
    // The data-file button and menu items need the same data as the syntax button.
    void followSyntaxButton();
    void writeDataFile(bool sav, bool pseudonymise = false);

    QGroupBox *m_subtestBox;
    QRadioButton *m_fvRadio;
    QRadioButton *m_fwRadio;
    // The chosen subtest's name, in the place of the radio group once lines are added.
    QLabel *m_subtestCaption;
    QPushButton *m_addFilesButton;
    QPushButton *m_saveCombinedButton;
    QPushButton *m_syntaxButton;
    QPushButton *m_deleteLineButton;
    // " Maak SPSS-databestand": the data set the syntax would make, ready to
    // open; its menu offers it with or without the children's particulars.
    QPushButton *m_dataFileButton;
    // "Groepsoverzicht": needs no subtest and no lines, so it is always there.
    QPushButton *m_overviewButton;
    QPlainTextEdit *m_linesEdit;
    QAction *m_newAction;
    QAction *m_openAction;
    QAction *m_saveAction;
    QAction *m_saveAsAction;
    QAction *m_savFileAction;
    QAction *m_csvFileAction;
    QAction *m_overviewAction;
    QAction *m_pseudonymSavAction;
    QAction *m_pseudonymCsvAction;
    QAction *m_quitAction;
    QAction *m_helpAction;
    QAction *m_aboutAction;
    SetbouwerSavedOverlay *m_savedOverlay;
    SetbouwerAboutBox *m_aboutBox;
    QString m_currentFile;
    QString m_openedFile;
    bool m_fileOpened = false;
    int m_selectedLine = 0;
    bool m_lineSelected = false;
    QButtonGroup *m_subtestButtons;
    FileDialogOptions m_addDialog;
    // The key file chosen last, proposed again so that the next export reuses it.
    QString m_keyFile;
};
