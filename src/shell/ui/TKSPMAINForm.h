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
class TTaskBarMenu;

class TKSPMAINForm : public KspScreen
{
    Q_OBJECT
public:
    TKSPMAINForm();
    ~TKSPMAINForm() override;

    QString ProgramFolder;
    QString DataFolder; // empty when datapath is not configured
    QString AudioRoot;
    int MenuChoice = 0;
    int ResumeRequested = 0;

    void KSPMainInitialize();
    void PlayClickSound();
    void Exit1Click();
    void FileExit1Execute();
    void HelpAbout1Execute();
    void KSPchoiceExecute();
    void ButtonTHClick();
    void ButtonTROClick();
    void LatencyStep();

    MediaPlayer *MP1() const { return m_mp1.get(); }
    Latency *latency() const { return m_latency; }
    QMenu *PopupMenu1() const { return m_popup; }
    TTaskBarMenu *TaskBarMenu1() const { return m_taskBarMenu; }
    QSystemTrayIcon *trayIcon() const { return m_tray; }

    ImageButton *ButtonNT, *ButtonTH, *ButtonTRO, *ButtonExit, *About;
    QLabel *Label1;

    void FormShow() override;


private:
    void Formcreate();
    void act();

    std::unique_ptr<MediaPlayer> m_mp1;
    Latency *m_latency;
    QMenu *m_popup;
    TTaskBarMenu *m_taskBarMenu = nullptr;
    QSystemTrayIcon *m_tray = nullptr;
    bool m_leaving = false;
};
