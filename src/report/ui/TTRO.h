#pragma once
// The saved-report viewer.
#include "shell/ui/KspScreen.h"

class ImageButton;

class TTRO : public KspScreen
{
    Q_OBJECT
public:
    TTRO();
    bool StartPending = true;
    QString ReportTitle;
    QString ReportName;
    ImageButton *CORRbtn = nullptr;
    void FormActivate() override {}
};
