#pragma once
// The phoneme-exchange test phase: per item the leader plays the recording,
// the stopwatch starts once it has ended, the leader stops it when the child
// has answered and marks the answer Goed or Fout. Time and accuracy go into
// the entry screen's FV table.
#include "shell/ui/KspScreen.h"

#include <QStringList>
#include <memory>

class ClickLabel;
class ImageButton;
class Latency;
class MediaPlayer;
class QTimer;
class TChronometre;

class TFVtfase : public KspScreen
{
    Q_OBJECT
public:
    TFVtfase();
    ~TFVtfase() override;

    ImageButton *ButtonItem, *ButtonStptime, *GoedBt, *FoutBt, *ButtonOT, *ButtonFinish;
    ClickLabel *Label1, *Label2, *Label3;
    QLabel *Label4; // the running time
    QTimer *Timer1;
    TChronometre *Chrono1;

    // Set by the screens that prepare an administration (entry screen, follow-on
    // prompt, resume); the item number itself lives in the administration (ItemNrFV).
    int ItemCount = 12;
    bool OtherSubtestDone = false;
    // 0 ready, 1 recording playing, 2 stopwatch running, 3 stopped (until the next item plays).
    int ItemState = 0;
    // The state seen at the last poll that found the player stopped: the
    // stopwatch starts at the second such poll after the recording.
    int PrevState = 0;
    QString ItemTime;
    bool StopOnce = false;
    int LatencyAction = 0; // 1 interrupt, 2 finish
    QString AudioFolder;
    QStringList Stimuli;

    // The item to play next, 1..12; 13 once the last item is stopped.
    int &ItemNr();

    // The screen's one key handler; the phase swaps it as the item moves on.
    using KeyHandler = void (TFVtfase::*)(QChar);
    KeyHandler OnKeyPress = &TFVtfase::ItemKeyPress;
    void ItemKeyPress(QChar key);
    void TimerKeyPress(QChar key);
    void GoedFoutPress(QChar key);

    void FormShow() override;
    // Prepares the phase for its next showing: ready for item ItemNr.
    void InitFase();
    void ItemClick();
    void ZegTekst(int n);
    void Timer1Timer();
    void StopTimerClick();
    void RGscoreClick(bool goed);
    void GoedBtClick();
    void FoutBtClick();
    void OnderbrekenClick();
    void FVvoltooien();
    void LatencyStep();

    MediaPlayer *MP2() const { return m_mp2.get(); }
    Latency *latency() const { return m_latency; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void act();
    void timeAgain(const QString &why);
    void playStopSound();

    std::unique_ptr<MediaPlayer> m_mp2;
    Latency *m_latency;
    bool m_polling = false;
    QString m_lastPollError;
};
