#pragma once
// The report preview of a new administration ("Afdrukvoorbeeld"): generates
// the report page, shows it zoomed, prints it, and on closing stores it as
// page file and PDF before the administration's data are saved again.
#include "participant/AdministrationSession.h"
#include "report/ReportPage.h"
#include "shell/ui/KspScreen.h"

#include <functional>

class ImageButton;
class PrintPreview;
class QComboBox;
class QPrinter;
class QPushButton;

class ReportPreviewScreen : public KspScreen
{
    Q_OBJECT
public:
    // The report shows, and its closing saves, the session's administration.
    explicit ReportPreviewScreen(Participant::AdministrationSession &session);
    ~ReportPreviewScreen() override;

    // The administration date text dd-mm-yyyy the file names use.
    QString administrationDateText() const { return m_administrationDateText; }
    // The next activation draws the report anew.
    bool generatePending() const { return m_generatePending; }
    // The scores of the page drawn last.
    const Scoring::ReportScores &scores() const { return m_scores; }

    static const QString JobTitle;
    static const QString PdfInfoCaption;
    static QString PdfInfoMessage(const QString &trpath);
    static const QString E001Message;

    // File names in the report folder; empty when trpath is not configured.
    static QString reportFileName(const QString &trpath, const QString &code, const QString &date);
    static QString pdfFileName(const QString &trpath, const QString &code, const QString &date);

    void prepareWindow();
    void onActivate() override;
    void generateReport();
    void drawReport();
    void zoomChosen(int index);
    void showZoom();
    void print();
    void showPdfInfo();
    void closeReport();

    // The print button is usable: a printer is installed and there is a page.
    bool printable() const;

    // Tests replace the printer the print button uses.
    void setPrinterFactory(std::function<QPrinter *()> makePrinter)
    {
        m_makePrinter = std::move(makePrinter);
    }

signals:
    // The report is closing: stored, and its data saved again.
    void closing();

private:
    QWidget *m_toolbar;
    ImageButton *m_printButton;
    QLabel *m_zoomCaption;
    QComboBox *m_zoomList;
    QPushButton *m_pdfInfoButton;
    ImageButton *m_exitButton;
    ::PrintPreview *m_preview;
    QString m_administrationDateText;
    bool m_generatePending = true;
    // The logos drawn on the page.
    Report::ReportPictures m_pictures;
    Scoring::ReportScores m_scores;
    std::function<QPrinter *()> m_makePrinter;
    void updatePrintButton();
    std::unique_ptr<QPrinter> m_printer;
    Participant::AdministrationSession &m_session;
};
