#pragma once
// What every fuzz target needs: silent seams (a message is dropped, every
// dialog is cancelled, the date is fixed), a scratch folder, and writing the
// input to a file so the readers see it exactly as a user's file.
#include "shell/Clock.h"
#include "shell/Prompts.h"
#include "shell/Services.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace fuzz
{

class SilentPrompts : public Prompts
{
public:
    void message(const QString &, MessageKind) override {}
    Answer confirmOkCancel(const QString &) override { return Answer::Cancel; }
    Answer askYesNo(const QString &, const QString &, Answer) override { return Answer::No; }
    QString openFile(const FileDialogOptions &) override { return {}; }
    QStringList openFiles(const FileDialogOptions &) override { return {}; }
    QString saveFile(const FileDialogOptions &) override { return {}; }
    bool printDialog(QPrinter *) override { return false; }
    bool openWithShell(const QString &) override { return false; }
    bool hasProgramFor(const QString &) override { return false; }
};

class FixedClock : public Clock
{
public:
    QDateTime now() const override { return QDateTime(QDate(2011, 5, 10), QTime(10, 0)); }
    qint64 steadyNs() const override { return 0; }
};

// Installs the seams once; returns a scratch folder that lives for the whole run.
inline const QTemporaryDir &setUp()
{
    static SilentPrompts prompts;
    static FixedClock clock;
    static QTemporaryDir scratch;
    services().prompts = &prompts;
    services().clock = &clock;
    return scratch;
}

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Writes content to path; false when the file system refuses the name (too long).
inline bool tryWriteFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

inline QString writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        std::abort(); // the harness, not the code under test, failed
    return path;
}

// Splits the input at the first n occurrences of a marker line, so one input
// can hold several files.
inline QList<QByteArray> parts(const QByteArray &input, int n)
{
    QList<QByteArray> out;
    QByteArray rest = input;
    for (int i = 0; i < n; ++i) {
        const qsizetype at = rest.indexOf("\n----\n");
        if (at < 0)
            break;
        out.append(rest.left(at));
        rest = rest.mid(at + 6);
    }
    out.append(rest);
    while (out.size() < n + 1)
        out.append(QByteArray());
    return out;
}

} // namespace fuzz
