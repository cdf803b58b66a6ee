#pragma once
// The saved-report viewer: opens a stored report page file, shows and prints
// it, writes its PDF when that is missing, and offers the correction of the
// report's test data, after which it draws the report again from the
// corrected data and stores it under "_gecorrigeerd" names.
#include "shell/ui/KspScreen.h"

class ImageButton;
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

    ImageButton *LOADbtn, *PRbtn, *CORRbtn, *ButtonExit;
    QPushButton *RzButton1;

    void FormCreate();
    void FormActivate() override;
    void LoadButtonClick();
    void CORRbtnClick();
    void PrintButtonClick();
    void RzButton1Click();
    void Exitclick();

private:
    void openSequence();
};
