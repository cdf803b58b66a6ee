#pragma once
// The completion screen: on to the report, or back to the main menu.
#include "shell/ui/KspScreen.h"

class ImageButton;
class Latency;

class TKSPfinish : public KspScreen
{
    Q_OBJECT
public:
    TKSPfinish();

    QLabel *Label1, *Label2, *Label4;
    ImageButton *ButtonHM, *ButtonTR, *ButtonExit;
    int LatencyAction = 0; // 1 back to the main menu

    void FormShow() override;
    void InitFinish();
    void ShowReportOpened();
    void AfdrukkenClick();
    void HMclick();
    void Exitclick();
    void LatencyStep();
    Latency *latency() const { return m_latency; }

private:
    void act();
    Latency *m_latency;
};
