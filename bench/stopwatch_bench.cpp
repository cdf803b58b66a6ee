// Where the stopwatch of the phoneme-exchange test phase starts, relative to the
// end of the item's recording, with the real poll timer and the real clock.
// A stand-in player ends each recording at a chosen moment between two polls
// (the poll timer is restarted just before the item is played, so its ticks
// fall at known moments); the documented rule starts the stopwatch at the
// second poll that finds the recording ended. Prints, over all trials, the
// start relative to the recording's end and relative to that second poll.
//   bench_stopwatch [trials] [--coarse]
// --coarse polls with a coarse timer instead, for comparison.
#include "app/ScreenFlow.h"
#include "participant/ui/ParticipantEntryScreen.h"
#include "shell/Clock.h"
#include "shell/MediaPlayer.h"
#include "shell/Prompts.h"
#include "shell/Services.h"
#include "testphase/Stopwatch.h"
#include "testphase/ui/FvTestScreen.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{

constexpr qint64 Ms = 1'000'000;
SystemClock g_clock;

// When the recording being played ends (steady clock, ns).
qint64 g_recordingEnd = 0;

// Ends recordings of items at g_recordingEnd; every other sound at once.
class TimedPlayer : public MediaPlayer
{
public:
    void setFileName(const QString &path) override { m_file = path; }
    QString fileName() const override { return m_file; }
    void open() override { m_open = true; }
    void play() override { m_end = m_file.contains(QStringLiteral("FVi")) ? g_recordingEnd : 0; }
    bool isStopped() override { return !m_open || g_clock.steadyNs() >= m_end; }
    bool isOpen() const override { return m_open; }
    void close() override { m_open = false; }

private:
    QString m_file;
    bool m_open = false;
    qint64 m_end = 0;
};

// Nothing may be asked during the run: anything asked is printed and counts as a failure.
class Unasked : public Prompts
{
public:
    int asked = 0;
    void message(const QString &text, MessageKind) override { note(text); }
    Answer confirmOkCancel(const QString &text) override { return note(text), Answer::Ok; }
    using Prompts::askYesNo;
    Answer askYesNo(const QString &text, const QString &, Answer) override { return note(text), Answer::Yes; }
    QString openFile(const FileDialogOptions &) override { return note(QStringLiteral("open")), QString(); }
    QStringList openFiles(const FileDialogOptions &) override
    {
        return note(QStringLiteral("open")), QStringList();
    }
    QString saveFile(const FileDialogOptions &) override { return note(QStringLiteral("save")), QString(); }
    bool printDialog(QPrinter *) override { return note(QStringLiteral("print")), false; }
    bool openWithShell(const QString &) override { return note(QStringLiteral("shell")), false; }
    bool hasProgramFor(const QString &) override { return false; }

private:
    void note(const QString &text)
    {
        ++asked;
        std::fprintf(stderr, "asked: %s\n", qPrintable(text));
    }
};

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    const double pos = p / 100.0 * double(v.size() - 1);
    const size_t lo = size_t(pos);
    const size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (pos - double(lo));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int trials = 300;
    bool coarse = false;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == u"--coarse")
            coarse = true;
        else
            trials = a.toInt();
    }
    if (trials < 2) {
        std::fprintf(stderr, "usage: bench_stopwatch [trials] [--coarse]\n");
        return 2;
    }

    Unasked prompts;
    services().clock = &g_clock;
    services().prompts = &prompts;
    services().makePlayer = [] { return std::make_unique<TimedPlayer>(); };
    createAllScreens();
    FvTestScreen *phase = screens().fvTest;
    QTimer *pollTimer = phase->findChild<QTimer *>(QStringLiteral("pollTimer"));
    if (!pollTimer) {
        std::fprintf(stderr, "the test phase has no poll timer\n");
        return 2;
    }
    if (coarse)
        pollTimer->setTimerType(Qt::CoarseTimer);

    std::vector<double> afterEnd, afterSecondPoll;
    qint64 secondPoll = 0;
    bool waiting = false;
    QRandomGenerator random(20261215);

    auto nextTrial = [&] {
        if (phase->itemNr() > phase->itemCount()) {
            phase->itemNr() = 1;
            phase->resetTestScreen();
        }
        // Polls fall at t0 + 100 ms, + 200 ms, ...; the recording ends between
        // the third and the fourth, so the fourth finds it ended and the fifth
        // (t0 + 500 ms) is the second poll, where the stopwatch must start.
        pollTimer->start();
        const qint64 t0 = g_clock.steadyNs();
        g_recordingEnd =
            t0 + 300 * Ms + qint64(10 + random.bounded(80)) * Ms + qint64(random.bounded(1'000'000));
        secondPoll = t0 + 500 * Ms;
        waiting = true;
        phase->playItem();
    };
    QObject::connect(pollTimer, &QTimer::timeout, &app, [&] {
        // Runs after the phase's own poll, which was connected first.
        if (!waiting || !phase->stopwatch()->isRunning())
            return;
        waiting = false;
        const qint64 start = phase->stopwatch()->startSteadyNs();
        afterEnd.push_back(double(start - g_recordingEnd) / Ms);
        afterSecondPoll.push_back(double(start - secondPoll) / Ms);
        phase->stopStopwatch();
        phase->score(true);
        if (int(afterEnd.size()) >= trials)
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
        else
            QTimer::singleShot(0, &app, nextTrial);
    });
    QTimer::singleShot(0, &app, nextTrial);
    QApplication::exec();

    std::printf("%d trials, %s poll timer\n", trials, coarse ? "coarse" : "precise");
    std::printf(
        "stopwatch start after the recording's end: min %.2f  p1 %.2f  median %.2f  p99 %.2f  max %.2f ms\n",
        *std::min_element(afterEnd.begin(), afterEnd.end()), percentile(afterEnd, 1),
        percentile(afterEnd, 50), percentile(afterEnd, 99),
        *std::max_element(afterEnd.begin(), afterEnd.end()));
    std::printf("stopwatch start after the second poll's moment: p1 %.3f  median %.3f  p99 %.3f ms\n",
                percentile(afterSecondPoll, 1), percentile(afterSecondPoll, 50),
                percentile(afterSecondPoll, 99));
    std::printf("spread (p99 - p1) around the second poll: %.3f ms  (goal <= 2)\n",
                percentile(afterSecondPoll, 99) - percentile(afterSecondPoll, 1));
    const long outside =
        std::count_if(afterEnd.begin(), afterEnd.end(), [](double v) { return v < 100 || v > 200; });
    std::printf("starts outside 100-200 ms after the end: %ld\n", outside);
    destroyAllScreens();
    return prompts.asked == 0 ? 0 : 1;
}
