#pragma once
// The phoneme-deletion test phase: three examples and twelve items, fifteen
// entries, each played in two parts. The stopwatch starts once part b has
// ended; the leader stops it and marks the answer Goed or Fout. Time and
// accuracy go into the entry screen's FW table.
#include "shell/ui/KspScreen.h"

#include <QStringList>
#include <memory>

class ClickLabel;
class ImageButton;
class Latency;
class MediaPlayer;
class QTimer;
class TChronometre;

class TFWtfase : public KspScreen
{
    Q_OBJECT
public:
    TFWtfase();
    ~TFWtfase() override;

    ImageButton *BtnA, *BtnB, *ButtonStptime, *GoedBt, *FoutBt, *ButtonOT, *ButtonFinish;
    ClickLabel *Label1, *Label2, *Label3, *Label4;
    QLabel *Label5; // the running time
    QTimer *Timer1;
    TChronometre *Chrono2;

    // Set by the screens that prepare an administration (entry screen, follow-on
    // prompt, resume); the entry number itself lives in the administration (ItemNrFW).
    int ItemCount = 15;
    bool OtherSubtestDone = false;
    // 0 ready, 1 part b playing, 2 stopwatch running, 3 stopped, 4 scored.
    int ItemState = 0;
    int PrevState = 0;
    bool PartAPlayed = false;
    QString ItemTime;
    bool StopOnce = false;
    int LatencyAction = 0; // 1 interrupt, 2 finish
    QString AudioFolder;
    QStringList Descriptions;

    // The entry to play next, 1..15; 16 once the last entry is stopped.
    int &ItemNr();

    using KeyHandler = void (TFWtfase::*)(QChar);
    KeyHandler OnKeyPress = &TFWtfase::ItemKeyPress;
    void ItemKeyPress(QChar key);
    void TimerKeyPress(QChar key);
    void GoedFoutPress(QChar key);

    void FormShow() override;
    // Prepares the phase for its next showing: ready for entry ItemNr.
    void InitFase();
    void BtnAClick();
    void BtnBClick();
    void ZegDeel(int n, char part);
    void Timer1Timer();
    void StopTimerClick();
    void RGscoreClick(bool goed);
    void GoedBtClick();
    void FoutBtClick();
    void OnderbrekenClick();
    void FWvoltooien();
    void LatencyStep();

    MediaPlayer *MP1() const { return m_mp1.get(); }
    Latency *latency() const { return m_latency; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setCaptions();
    void act();
    void timeAgain(const QString &why);
    void playStopSound();

    std::unique_ptr<MediaPlayer> m_mp1;
    Latency *m_latency;
    bool m_polling = false;
    QString m_lastPollError;
};
