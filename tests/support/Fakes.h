#pragma once
// Test doubles for the platform seams: a clock the test sets, dialogs whose
// answers are scripted and whose questions are recorded word for word, and
// a sound player whose recordings end when the test says so.
#include "shell/Clock.h"
#include "shell/MediaPlayer.h"
#include "shell/Prompts.h"

#include <QDateTime>
#include <QList>
#include <QQueue>
#include <QStringList>

// Real time passes with advanceMs (both clocks move, forward only, as they do);
// setting `current` or stepWallClockMs moves the wall clock alone, as a user
// setting the clock, a time server or a daylight-saving change does.
class FakeClock : public Clock
{
public:
    QDateTime current{QDate(2026, 3, 5), QTime(10, 0)};
    qint64 steady = 1'000'000'000;
    QDateTime now() const override { return current; }
    qint64 steadyNs() const override { return steady; }
    void advanceMs(qint64 ms);
    void stepWallClockMs(qint64 ms) { current = current.addMSecs(ms); }
};

struct Asked {
    QString kind; // "message", "okcancel", "yesno", "open", "openmany", "save", "print", "shell"
    QString text; // message text, or the dialog's title
    FileDialogOptions options;
    MessageKind messageKind = MessageKind::Information;
    QString caption;                    // question boxes: the caption asked for (empty: the program's name)
    Answer defaultButton = Answer::Yes; // question boxes: the button Enter presses
};

class FakePrompts : public Prompts
{
public:
    QList<Asked> asked;
    // confirmOkCancel: Ok or Cancel (default Ok); askYesNo: Yes, No or NoAnswer (default Yes).
    QQueue<Answer> answers;
    QQueue<QString> files;         // for openFile / saveFile; default "" (cancelled)
    QQueue<QStringList> fileLists; // for openFiles
    bool printAnswer = false;
    // Paths ending in one of these: no program is set for them, and opening
    // them fails (e.g. ".mht", or "/PDF" for a folder without a file manager).
    QStringList unopenable;

    void message(const QString &text, MessageKind kind) override;
    Answer confirmOkCancel(const QString &text) override;
    using Prompts::askYesNo;
    Answer askYesNo(const QString &text, const QString &caption, Answer defaultButton) override;
    QString openFile(const FileDialogOptions &options) override;
    QStringList openFiles(const FileDialogOptions &options) override;
    QString saveFile(const FileDialogOptions &options) override;
    bool printDialog(QPrinter *printer) override;
    bool openWithShell(const QString &path) override;
    bool hasProgramFor(const QString &path) override;

    QStringList texts() const;
    QStringList messages() const; // texts of message boxes only
};

class FakeMediaPlayer : public MediaPlayer
{
public:
    FakeMediaPlayer();
    ~FakeMediaPlayer() override;
    void setFileName(const QString &path) override { m_fileName = path; }
    QString fileName() const override { return m_fileName; }
    void open() override;
    void play() override;
    // After the output was lost mid-recording: closed, and SoundOutputLost once.
    bool isStopped() override;
    bool isOpen() const override { return m_open; }
    void close() override;
    // Ends the recording now.
    void finish() { m_playing = false; }
    // The sound output goes away: a recording playing now is reported lost at
    // the next poll, as the real player reports it.
    void loseOutput() { m_outputLost = m_open && m_playing; }

    // Every player alive, and every file any player started, in order.
    static QList<FakeMediaPlayer *> &all();
    static QStringList &played();
    // When true, recordings end the moment they start.
    static bool &endAtOnce();
    // Ends every recording that is playing.
    static void finishAll();
    // The one speaker goes away under every player.
    static void loseOutputAll();

private:
    QString m_fileName;
    bool m_open = false;
    bool m_playing = false;
    bool m_outputLost = false;
};

// Installs the fakes as the program's services for the life of the object.
class FakeServices
{
public:
    FakeServices();
    ~FakeServices();
    FakeClock clock;
    FakePrompts prompts;
};
