#pragma once
// The completion screen: on to the report, or back to the main menu.
#include "shell/ui/KspScreen.h"

class ImageButton;
class Latency;

class CompletionScreen : public KspScreen
{
    Q_OBJECT
public:
    CompletionScreen();

    void onShow() override;
    void resetCompletion();
    void showReportOpened();
    // The report has closed: back to the main menu, or out of the program.
    void offerWayBack();
    void openReport();
    void goToMainMenu();
    void quitProgram();
    void stepLatency();
    Latency *latency() const { return m_latency; }

signals:
    // TESTRAPPORT: the report follows.
    void reportRequested();
    // HOOFDMENU was pressed; once the latency has run, mainMenuRequested
    // follows and this screen's showing ends with every showing of the administration.
    void mainMenuPressed();
    void mainMenuRequested();
    // The red cross: the program asks whether to close.
    void quitPressed();

private:
    void act();
    Latency *m_latency;
    // "TESTFASE COMPLEET" or "KLAAR!", the hint below it, and the hint at the way back.
    QLabel *m_heading, *m_hint, *m_mainMenuHint;
    ImageButton *m_mainMenuButton, *m_reportButton, *m_exitButton;
    bool m_mainMenuPending = false;
};
