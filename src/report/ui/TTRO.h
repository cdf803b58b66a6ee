#pragma once
// The saved-report viewer: opens a stored report page file, shows and prints
// it, writes its PDF when that is missing, and offers the correction of the
// report's test data, after which it draws the report again from the
// corrected data and stores it under "_gecorrigeerd" names.
#include "report/ReportPage.h"
#include "shell/ui/KspScreen.h"

class EmfWriter;
class ImageButton;
class PrintPreview;
class QComboBox;
class QLabel;
class QPushButton;

class TTRO : public KspScreen
{
    Q_OBJECT
public:
    TTRO();

    // The next activation shows the start page and offers the open dialog.
    bool StartPending = true;
    // "KSP-rapport - " and the full path of the opened file: the print job title.
    QString ReportTitle;
    // The administration name of the opened report (code_dd-mm-yyyy); the correction screen loads it.
    QString ReportName;

    QWidget *Toolbar;
    ImageButton *LOADbtn, *PRbtn, *CORRbtn, *ButtonExit;
    QComboBox *ZoomComboBox;
    QPushButton *RzButton1;
    ::PrintPreview *PrintPreview;

    // The scores of the last report drawn from corrected data.
    const Report::ReportOutcome &reportOutcome() const { return m_outcome; }

    void FormCreate();
    void FormActivate() override;
    void GenerateViewerPage();
    void Autostart();
    void LoadButtonClick();
    void CORRbtnClick();
    void PrintButtonClick();
    void RzButton1Click();
    void Exitclick();
    void ZoomComboBoxChange(int index);

    void DrawStartPage(EmfWriter &page);

private:
    void openSequence();
    void saveCorrection();
    void updatePrintButton();
    void PrintPreviewZoomChange();
    Report::ReportInput viewerInput() const;

    Report::ReportPictures m_pictures;
    Report::ReportOutcome m_outcome;
    // The page shows the corrected data: later activations draw it again.
    bool m_showsCorrection = false;
};

// Shown when the corrected report cannot be stored in the report folder.
inline const QString E001Message = QStringLiteral(
    "Foutmelding E001: incorrect ingesteld datapad. Kies een alternatieve locatie voor het testrapport!");
