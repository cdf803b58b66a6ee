#pragma once
// What the start-up probes print when they end: milliseconds since main() and
// the peak resident memory so far, as "key value" lines on standard error.
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace Probe
{

inline QElapsedTimer &sinceMain()
{
    static QElapsedTimer timer;
    return timer;
}

inline void begin()
{
    sinceMain().start();
}

inline double ms()
{
    return sinceMain().nsecsElapsed() / 1e6;
}

// Peak resident set size in KiB, from the kernel's own account.
inline long peakRssKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Prints the figures and ends the process at once: what comes after the
// first picture (closing windows, freeing memory) is not start-up.
[[noreturn]] inline void finish(const QList<QPair<QString, double>> &marks)
{
    if (qEnvironmentVariableIsSet("KSP_PROBE_VERBOSE")) {
        for (const auto &[key, value] : marks)
            std::fprintf(stderr, "%s %.3f\n", qPrintable(key), value);
        std::fprintf(stderr, "shown_ms %.3f\npeak_rss_kib %ld\n", ms(), peakRssKiB());
    }
    // Where the memory is, mapping by mapping, for a closer look.
    const QString smaps = qEnvironmentVariable("KSP_PROBE_SMAPS");
    if (!smaps.isEmpty()) {
        QFile in(QStringLiteral("/proc/self/smaps")), out(smaps);
        if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly))
            out.write(in.readAll());
    }
    std::fflush(stderr);
    std::_Exit(0);
}

} // namespace Probe
