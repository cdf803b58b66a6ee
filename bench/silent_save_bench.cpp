// How long the silent save after a scored item takes (three files written to
// temporaries, each flushed to the disk, renamed, both folders synced), next
// to the least a durable write of the same bytes costs: one plain write and
// fsync per file. Run it on the disk the data folder lives on.
#include "QtBenchmarkMain.h"
#include "participant/Administration.h"
#include "participant/SaveStep.h"
#include "shell/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

namespace
{

// A data folder with many other children's result files beside ours, as a
// school's data folder has after some years.
struct dataFolder {
    QTemporaryDir dir{QDir::currentPath() + QStringLiteral("/ksp-bench-XXXXXX")};
    dataFolder()
    {
        QDir root(dir.path());
        root.mkpath(QStringLiteral("Data"));
        root.mkpath(QStringLiteral("Incomplete afnames"));
        const int others = qEnvironmentVariableIntValue("KSP_BENCH_OTHER_FILES");
        for (int i = 0; i < (others > 0 ? others : 2000); ++i) {
            QFile f(
                root.filePath(QStringLiteral("Data/L%1_10-05-2011_FV.vda").arg(i, 5, 10, QLatin1Char('0'))));
            f.open(QIODevice::WriteOnly);
            f.write("L;FV;jongen;15;03;2003;10;05;2011;School;5;TL1;12;3\r\n");
        }
    }
    QString path() const { return dir.path(); }
};

dataFolder &folder()
{
    static dataFolder f;
    return f;
}

Participant::Administration midSubtest()
{
    Participant::Administration a;
    a.clear(QDate(2011, 3, 5));
    a.state = Participant::AdministrationState::FvFirst;
    a.particulars.code = QStringLiteral("Jan");
    a.particulars.sex = 1;
    a.particulars.birthDay = QStringLiteral("15");
    a.particulars.birthMonth = QStringLiteral("03");
    a.particulars.birthYear = QStringLiteral("2003");
    a.particulars.school = QStringLiteral("De Klimop");
    a.particulars.group = QStringLiteral("5");
    a.particulars.testLeader = QStringLiteral("Els");
    a.mayContinue(QDate(2011, 3, 5));
    a.administrationName = a.administrationNameFor(a.particulars.code);
    a.identityLines = {a.administrationName, QStringLiteral("0")};
    a.appendFwLine();
    a.appendFvLine();
    for (int row = 0; row < 6; ++row)
        a.fvItemScores[row] = {QString::number(20 + row), QStringLiteral("1")};
    a.fvNextItem = 7;
    a.fvLastItem = QStringLiteral("6");
    return a;
}

void SilentSave(benchmark::State &state)
{
    const QString data = folder().path();
    Participant::Administration a = midSubtest();
    for (auto _ : state) {
        if (!Participant::writeAdministrationSilently(a, data))
            state.SkipWithError("the silent save failed");
    }
}

void PlainWriteAndFsync(benchmark::State &state)
{
    const QString data = folder().path();
    Participant::Administration a = midSubtest();
    a.rebuildLines();
    const QList<QPair<QString, QByteArray>> files{
        {data + QStringLiteral("/Incomplete afnames/Ref.kta"), TextFile::encodeLines(a.identityLines)},
        {data + QStringLiteral("/Data/Ref_FW.wda"), TextFile::encodeLines(a.fwResultLines)},
        {data + QStringLiteral("/Data/Ref_FV.vda"), TextFile::encodeLines(a.fvResultLines)}};
    for (auto _ : state) {
        for (const auto &[path, bytes] : files) {
            const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size() ||
                ::fsync(fd) != 0)
                state.SkipWithError("the plain write failed");
            if (fd >= 0)
                ::close(fd);
        }
    }
}

} // namespace

BENCHMARK(SilentSave)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(PlainWriteAndFsync)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);

KSP_QT_BENCHMARK_MAIN()
