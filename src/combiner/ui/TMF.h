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
class TSetbouwerAboutBox;
class TSetbouwerMessage;

class TMF : public QMainWindow
{
    Q_OBJECT
public:
    explicit TMF(QWidget *parent = nullptr);

    // Controls, named as the handlers below refer to them.
    QGroupBox *rg1;
    QRadioButton *rgFV;
    QRadioButton *rgFW;
    QLabel *Label1;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;
    QPushButton *BitBtn3;
    QPushButton *BitBtn4;
    // " Maak SPSS-databestand": the data set the syntax would make, ready to open.
    QPushButton *BitBtn5;
    QPlainTextEdit *memo;
    QAction *New1;
    QAction *Open1;
    QAction *Save1;
    QAction *SaveAs1;
    QAction *SavFile1;
    QAction *CsvFile1;
    QAction *Exit1;
    QAction *Contents1;
    QAction *About1;
    TSetbouwerMessage *message;
    TSetbouwerAboutBox *AboutBox;

    // The chosen subtest: the radio group's item index (-1 none, 0 FV, 1 FW).
    int Subtest() const;
    QString CurrentFile;
    QString OpenedFile;
    bool FileOpened = false;
    int SelectedLine = 0;
    bool LineSelected = false;

    // The combined data as lines.
    QStringList lines() const;

    // Handlers, as wired.
    void Formshow();
    void New1Click();
    void Open1Click();
    void Save1Click();
    void SaveAs1Click();
    void Exit1Click();
    void Contents1Click();
    void AboutClick();
    void RGScoreclick();
    void selecteer();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void SavFile1Click();
    void CsvFile1Click();
    void memoChange();
    void Memo1Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Sets the radio group's item index; like a click, it prepares the add dialog.
    void setSubtest(int subtest);
    void ResetMemos();
    void OpslaanAls();
    QString LeesDatapath() const;
    // Replaces the shown lines; a change of the data (memoChange) follows.
    void setLines(const QStringList &lines);
    void writeAndConfirm(const QString &path, const QStringList &lines);
    // The data-file button and menu items need the same data as the syntax button.
    void followSyntaxButton();
    void writeDataFile(bool sav);

    QButtonGroup *m_rgButtons;
    FileDialogOptions m_addDialog;
};
