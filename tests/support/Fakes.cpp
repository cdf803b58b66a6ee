/*
 * Stands in for the clock, the question boxes and the sound player, so that tests run without a
 * user or a speaker. FakeServices puts the fakes into the shared services() and takes them out
 * again when it is destroyed. The prompts log what was asked and answer from queues that a test
 * fills beforehand; the players keep static lists, through which a test reaches players that the
 * program made itself.
 */
#include "support/Fakes.h"

#include "shell/Recording.h"
#include "shell/Services.h"
#include "shell/SoundOutput.h"

#include <algorithm>

#include <stdexcept>

void FakeClock::advanceMs(qint64 ms)
{
    // Time does not run backwards: a test that wants that steps the wall clock.
    if (ms < 0)
        throw std::logic_error("FakeClock::advanceMs: real time only moves forward");
    current = current.addMSecs(ms);
    // Both clocks move by the same step, but steady counts in nanoseconds: 5 ms adds 5,000,000.
    steady += ms * 1'000'000;
}

static Asked record(const QString &kind, const QString &text, const FileDialogOptions &options = {},
                    MessageKind messageKind = MessageKind::Information)
{
    Asked entry;
    entry.kind = kind;
    entry.text = text;
    entry.options = options;
    entry.messageKind = messageKind;
    return entry;
}

void FakePrompts::message(const QString &text, MessageKind kind)
{
    asked.append(record(QStringLiteral("message"), text, {}, kind));
}

Answer FakePrompts::confirmOkCancel(const QString &text)
{
    asked.append(record(QStringLiteral("okcancel"), text, {}, MessageKind::Confirmation));
    // With nothing queued the box is agreed to. The queue is shared with askYesNo, so answers must
    // be queued in the order in which the boxes of both sorts appear.
    const Answer answer = answers.isEmpty() ? Answer::Ok : answers.dequeue();
    // The real box has OK and Annuleren, and Esc or its close box is Annuleren.
    if (answer != Answer::Ok && answer != Answer::Cancel)
        qFatal("FakePrompts: an OK/Annuleren box cannot answer %d", int(answer));
    return answer;
}

Answer FakePrompts::askYesNo(const QString &text, const QString &caption, Answer defaultButton)
{
    {
        Asked entry = record(QStringLiteral("yesno"), text, {}, MessageKind::Confirmation);
        entry.caption = caption;
        entry.defaultButton = defaultButton;
        asked.append(entry);
    }
    const Answer answer = answers.isEmpty() ? Answer::Yes : answers.dequeue();
    // The real box has Ja and Nee, and Esc or its close box gives no answer.
    if (answer != Answer::Yes && answer != Answer::No && answer != Answer::NoAnswer)
        qFatal("FakePrompts: a Ja/Nee box cannot answer %d", int(answer));
    return answer;
}

QString FakePrompts::openFile(const FileDialogOptions &options)
{
    asked.append(record(QStringLiteral("open"), options.title, options));
    // An empty path, as from a cancelled dialog, when nothing is queued. saveFile takes from the
    // same queue, so the order of open and save dialogs matters.
    return files.isEmpty() ? QString() : files.dequeue();
}

QStringList FakePrompts::openFiles(const FileDialogOptions &options)
{
    asked.append(record(QStringLiteral("openmany"), options.title, options));
    return fileLists.isEmpty() ? QStringList() : fileLists.dequeue();
}

QString FakePrompts::saveFile(const FileDialogOptions &options)
{
    asked.append(record(QStringLiteral("save"), options.title, options));
    return files.isEmpty() ? QString() : files.dequeue();
}

bool FakePrompts::printDialog(QPrinter *)
{
    asked.append(record(QStringLiteral("print"), {}));
    return printAnswer;
}

static bool endsInOneOf(const QString &path, const QStringList &endings)
{
    return std::any_of(endings.begin(), endings.end(),
                       [&path](const QString &e) { return path.endsWith(e); });
}

bool FakePrompts::openWithShell(const QString &path)
{
    asked.append(record(QStringLiteral("shell"), path, {}));
    // Only the end of the path counts, and case matters: ".mht" in unopenable stops "help.mht" but
    // not "help.MHT".
    return !endsInOneOf(path, unopenable);
}

bool FakePrompts::hasProgramFor(const QString &path)
{
    // Unlike openWithShell, this leaves no entry in asked, since the user sees nothing of it.
    return !endsInOneOf(path, unopenable);
}

QStringList FakePrompts::texts() const
{
    QStringList out;
    for (const Asked &a : asked)
        out << a.text;
    return out;
}

QStringList FakePrompts::messages() const
{
    QStringList out;
    for (const Asked &a : asked)
        if (a.kind == u"message")
            out << a.text;
    return out;
}

FakeMediaPlayer::FakeMediaPlayer()
{
    // Pairs with the removal in the destructor, so all() holds no pointer to a player that is
    // gone.
    all().append(this);
}
FakeMediaPlayer::~FakeMediaPlayer()
{
    all().removeAll(this);
}

void FakeMediaPlayer::open()
{
    // Closing first means that a refused file leaves the player closed, even if an earlier one was
    // open in it.
    close();
    // Judged as the real players judge it, so a damaged recording is refused
    // here exactly where it would be refused on a real speaker.
    if (const std::optional<RecordingFault> fault = Recording::check(m_fileName))
        throw RecordingUnplayable(m_fileName, *fault);
    m_open = true;
}

void FakeMediaPlayer::play()
{
    if (!m_open)
        return;
    played().append(m_fileName);
    // With endAtOnce the file still counts as played, but isStopped is true from the first call.
    m_playing = !endAtOnce();
}

bool FakeMediaPlayer::isStopped()
{
    if (m_outputLost) {
        // Closing clears m_outputLost as well, so the loss is thrown once; the next call simply
        // returns true.
        close();
        throw SoundOutputLost();
    }
    return !m_open || !m_playing;
}

void FakeMediaPlayer::close()
{
    m_open = false;
    m_playing = false;
    m_outputLost = false;
}

QList<FakeMediaPlayer *> &FakeMediaPlayer::all()
{
    // Built on first use and shared by all players, whichever source file calls first.
    static QList<FakeMediaPlayer *> players;
    return players;
}

QStringList &FakeMediaPlayer::played()
{
    static QStringList files;
    return files;
}

bool &FakeMediaPlayer::endAtOnce()
{
    static bool value = false;
    return value;
}

void FakeMediaPlayer::finishAll()
{
    for (FakeMediaPlayer *player : all())
        player->finish();
}

void FakeMediaPlayer::loseOutputAll()
{
    for (FakeMediaPlayer *player : all())
        player->loseOutput();
}

FakeServices::FakeServices()
{
    // services() now points into this object, so it must live as long as the code under test uses
    // them. Only one should exist at a time, because the destructor clears services() whoever
    // filled it.
    services().clock = &clock;
    services().prompts = &prompts;
    services().makePlayer = [] { return std::make_unique<FakeMediaPlayer>(); };
    // These statics outlive a test, so what the last one played or set is wiped here. all() needs
    // no clearing, as players remove themselves.
    FakeMediaPlayer::played().clear();
    FakeMediaPlayer::endAtOnce() = false;
}

FakeServices::~FakeServices()
{
    services() = Services{};
}
