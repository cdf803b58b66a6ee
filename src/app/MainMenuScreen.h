#pragma once
// The main menu: the hub every screen returns to. It owns the program and
// data folders and the click sound, and offers the reset every screen calls
// when it brings the test leader back here.
#include "shell/ui/KspScreen.h"

#include <memory>

class ImageButton;
class Latency;
class MediaPlayer;
class QMenu;
class QSystemTrayIcon;
class TaskBarMenu;

class MainMenuScreen : public KspScreen
{
    Q_OBJECT
public:
    MainMenuScreen();
    ~MainMenuScreen() override;

    QString programFolder() const { return m_programFolder; }
    // Empty when datapath is not configured.
    QString dataFolder() const { return m_dataFolder; }
    QString audioRoot() const { return m_audioRoot; }
    // The button last chosen since the menu showed: 0 none, 1 new, 2 resume, 3 stored report.
    int menuChoice() const { return m_menuChoice; }
    bool resumeRequested() const { return m_resumeRequested; }

    void reset();
    void playClickSound();
    void askAndQuit();
    void quitWithGoodbye();
    void showAbout();
    void startNewAdministration();
    void resumeAdministration();
    void openStoredReport();
    void stepLatency();

    MediaPlayer *player() const { return m_clickPlayer.get(); }
    Latency *latency() const { return m_latency; }
    QMenu *trayMenu() const { return m_trayMenu; }
    TaskBarMenu *taskBarMenu() const { return m_taskBarMenu; }
    QSystemTrayIcon *trayIcon() const { return m_tray; }

    void onShow() override;

private:
    // Tests find them by object name: newButton, resumeButton, storedReportButton, exitButton,
    // aboutButton, goodbyeCaption.
    ImageButton *m_newButton, *m_resumeButton, *m_storedReportButton, *m_exitButton, *m_aboutButton;
    QLabel *m_goodbye;

    void createTrayIcon();
    void act();

    QString m_programFolder;
    QString m_dataFolder;
    QString m_audioRoot;
    int m_menuChoice = 0;
    bool m_resumeRequested = false;
    std::unique_ptr<MediaPlayer> m_clickPlayer;
    Latency *m_latency;
    QMenu *m_trayMenu;
    TaskBarMenu *m_taskBarMenu = nullptr;
    QSystemTrayIcon *m_tray = nullptr;
    bool m_leaving = false;
};
