// What the check of every recording at start costs (each file opened, its
// header read and judged as a player would), next to the least any check of
// the files' contents costs: opening each and reading its first bytes.
#include "QtBenchmarkMain.h"
#include "app/RecordingsCheck.h"
#include "shell/Paths.h"

#include <QFile>

namespace
{

QString programFolder()
{
    return QStringLiteral(KSP_SOURCE_DIR "/assets");
}

void RecordingsCheckAtStart(benchmark::State &state)
{
    for (auto _ : state) {
        const QList<RecordingsCheck::Damaged> damaged = RecordingsCheck::damagedRecordings(programFolder());
        if (!damaged.isEmpty())
            state.SkipWithError("a recording of the repository is damaged");
        benchmark::DoNotOptimize(damaged);
    }
}

void OpenAndReadEveryRecordingsFirstBytes(benchmark::State &state)
{
    const QStringList files = RecordingsCheck::programRecordings();
    for (auto _ : state) {
        for (const QString &file : files) {
            QFile f(Paths::join(programFolder(), file));
            if (!f.open(QIODevice::ReadOnly))
                state.SkipWithError("a recording cannot be opened");
            benchmark::DoNotOptimize(f.read(12));
        }
    }
}

} // namespace

BENCHMARK(RecordingsCheckAtStart)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(0.3);
BENCHMARK(OpenAndReadEveryRecordingsFirstBytes)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(0.3);

KSP_QT_BENCHMARK_MAIN()
