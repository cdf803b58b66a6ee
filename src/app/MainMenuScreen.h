#pragma once
// The main menu: the hub every screen returns to. It owns the program and
// data folders and the click sound, and offers the reset that readies it
// whenever the test leader comes back here.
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
    // The button last chosen since the menu showed.
    enum class Choice { None, NewAdministration, Resume, StoredReport };
    Choice menuChoice() const { return m_menuChoice; }

    void reset();
    void playClickSound();
    void askAndQuit();
    void quitWithGoodbye();
    void showAbout();
    void startNewAdministration();
    void resumeAdministration();
    void openStoredReport();
    // The stored-report viewer's showing has ended.
    void storedReportClosed();
    void stepLatency();

    MediaPlayer *player() const { return m_clickPlayer.get(); }
    Latency *latency() const { return m_latency; }
    QMenu *trayMenu() const { return m_trayMenu; }
    TaskBarMenu *taskBarMenu() const { return m_taskBarMenu; }
    QSystemTrayIcon *trayIcon() const { return m_tray; }

    void onShow() override;

signals:
    // NIEUWE TESTAFNAME was pressed: an empty administration is wanted now,
    // the subtest choice once the latency has run (newAdministrationRequested).
    void newAdministrationPressed();
    void newAdministrationRequested();
    // TESTAFNAME HERVATTEN was pressed; once the latency has run and the
    // leader has chosen a resume file, resumeRequested follows.
    void resumePressed();
    void resumeRequested(const QString &resumeFile);
    void storedReportRequested();
    void aboutRequested();
    // The leader confirmed closing the program: every showing above the menu
    // ends now, and the menu says goodbye.
    void quitConfirmed();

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
    Choice m_menuChoice = Choice::None;
    std::unique_ptr<MediaPlayer> m_clickPlayer;
    Latency *m_latency;
    QMenu *m_trayMenu;
    TaskBarMenu *m_taskBarMenu = nullptr;
    QSystemTrayIcon *m_tray = nullptr;
    bool m_leaving = false;
};
