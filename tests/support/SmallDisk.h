#pragma once
// A real file system that fills up: a 64 KiB tmpfs mounted on a temporary
// folder. Mounting needs root (as in CI); elsewhere mounted() is false and
// the test skips itself.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class SmallDisk
{
public:
    explicit SmallDisk(const QByteArray &size = "64k");
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    // Takes every free byte with a filler file; true when the disk is full.
    bool fill();
    // Gives the space back.
    void empty();

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};
