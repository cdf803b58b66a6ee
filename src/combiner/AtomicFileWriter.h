#pragma once
// Writes a file so that it is either complete or not there at all: the bytes
// go to a temporary file beside it, every write is checked, the file is
// synced, and only then does it take the final name. Nothing is left behind
// when a write fails or the writer is dropped without commit().
#include <QString>
#include <memory>

class QTemporaryFile;

class AtomicFileWriter
{
public:
    explicit AtomicFileWriter(const QString &path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter &) = delete;
    AtomicFileWriter &operator=(const AtomicFileWriter &) = delete;

    bool open();
    // Fails, and keeps failing, once any write has failed.
    bool write(const char *data, qint64 size);
    bool write(const QByteArray &bytes) { return write(bytes.constData(), bytes.size()); }
    // Syncs, renames to the final name and syncs the folder.
    bool commit();
    // A Dutch sentence for the first failure.
    QString errorText() const { return m_error; }

private:
    bool fail(const QString &what);

    QString m_path;
    std::unique_ptr<QTemporaryFile> m_file;
    bool m_failed = false;
    QString m_error;
};
