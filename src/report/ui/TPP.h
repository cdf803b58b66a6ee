#pragma once
// The report preview of a new administration ("Afdrukvoorbeeld"): generates
// the report page, shows it zoomed, prints it, and on closing stores it as
// page file and PDF before the administration's data are saved again.
#include "report/ReportPage.h"
#include "shell/ui/KspScreen.h"

class ImageButton;
class PrintPreview;
class QComboBox;
class QPrinter;
class QPushButton;

class TPP : public KspScreen
{
    Q_OBJECT
public:
    TPP();
    ~TPP() override;

    QWidget *Toolbar;
    ImageButton *PRbtn;
    QLabel *ZoomLabel;
    QComboBox *ZoomComboBox;
    QPushButton *RzButton1;
    ImageButton *ButtonExit;
    ::PrintPreview *PrintPreview;

    // The administration date text dd-mm-yyyy the file names use.
    QString Edit1;
    bool GeneratePending = true;
    // The logos drawn on the page.
    Report::ReportPictures pictures;
    // The scores of the page drawn last.
    Scoring::ReportScores scores;

    static const QString JobTitle;
    static const QString PdfInfoCaption;
    static QString PdfInfoMessage(const QString &trpath);
    static const QString E001Message;

    // File names in the report folder; empty when trpath is not configured.
    static QString ReportFileName(const QString &trpath, const QString &code, const QString &date);
    static QString PdfFileName(const QString &trpath, const QString &code, const QString &date);

    void FormCreate();
    void FormActivate() override;
    void GenerateReport();
    void DrawReport();
    void ZoomComboBoxChange(int index);
    void PrintPreviewZoomChange();
    void PrintButtonClick();
    void RzButton1Click();
    void Exitclick();

    // The print button is usable: a printer is installed and there is a page.
    bool printable() const;

    // Tests replace the printer the print button uses.
    std::function<QPrinter *()> makePrinter;

private:
    void updatePrintButton();
    std::unique_ptr<QPrinter> m_printer;
};
