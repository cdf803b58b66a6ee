#pragma once
// The saved-report viewer: opens a stored report page file, shows and prints
// it, writes its PDF when that is missing, and offers the correction of the
// report's test data, after which it draws the report again from the
// corrected data and stores it under "_gecorrigeerd" names.
#include "participant/Correction.h"
#include "report/ReportPage.h"
#include "shell/ui/KspScreen.h"

class EmfWriter;
class ImageButton;
class PrintPreview;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class StoredReportViewer : public KspScreen
{
    Q_OBJECT
public:
    // correction is what the correction screen loads and the leader corrects.
    explicit StoredReportViewer(Participant::Correction &correction);

    // The next activation shows the start page and offers the open dialog.
    bool startPending() const { return m_startPending; }
    // "KSP-rapport - " and the full path of the opened file: the print job title.
    QString reportTitle() const { return m_reportTitle; }
    // The administration name of the opened report (code_dd-mm-yyyy); the correction screen loads it.
    QString reportName() const { return m_reportName; }

    // The scores of the last report drawn from corrected data.
    const Report::ReportOutcome &reportOutcome() const { return m_outcome; }

    void prepareWindow();
    void onActivate() override;
    void generatePage();
    void autostart();
    void openReportFile();
    void openCorrection();
    void print();
    void showPdfInfo();
    void closeReport();
    void zoomChosen(int index);
    // Opens a stored report page file as the open dialog does.
    void openReportPath(const QString &path);
    // One click on an entry of the child's other reports opens that report.
    void otherReportClicked(QListWidgetItem *item);
    // The page files the list of the child's other reports offers, oldest first.
    QStringList otherReports() const;

    void drawStartPage(EmfWriter &page);

    // The correction screen's showing has ended.
    void correctionClosed();
    // A correction was confirmed: the page is drawn from the corrected data and stored.
    void showCorrection();

signals:
    // The leader asked to correct the test data of reportName.
    void correctionRequested(const QString &reportName);
    // The viewer closes; the main menu follows.
    void left();

private:
    void openSequence();
    void saveCorrection();
    void updatePrintButton();
    void showZoom();
    // Fills the list of the child's other reports; the preview narrows beside it.
    void showOtherReports();
    Report::ReportInput viewerInput() const;

    QWidget *m_toolbar;
    ImageButton *m_openButton, *m_printButton, *m_correctionButton, *m_exitButton;
    QComboBox *m_zoomList;
    QPushButton *m_pdfInfoButton;
    ::PrintPreview *m_preview;
    QLabel *m_otherReportsCaption;
    QListWidget *m_otherReports;
    bool m_startPending = true;
    QString m_reportTitle;
    QString m_reportName;
    Participant::Correction &m_correction;
    Report::ReportPictures m_pictures;
    Report::ReportOutcome m_outcome;
    // The page shows the corrected data: later activations draw it again.
    bool m_showsCorrection = false;
};

// Shown when the corrected report cannot be stored in the report folder.
inline const QString E001Message = QStringLiteral(
    "Foutmelding E001: incorrect ingesteld datapad. Kies een alternatieve locatie voor het testrapport!");
