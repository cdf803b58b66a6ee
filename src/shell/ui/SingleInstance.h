#pragma once
// One running copy of a program per user and settings: a second start asks
// the running one to come to the front and ends. A double click on the icon,
// or a second click during a slow start, must not open a second program on
// the same data folder.
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Claim {
        Running,     // this process is the one that runs
        HandedOver,  // another one runs and has come to the front
        OtherSilent, // another one holds the claim but did not answer
    };

    // program: the program's own short name ("KSP", "Setbouwer").
    explicit SingleInstance(const QString &program);
    ~SingleInstance() override;

    // Call once, before anything is shown. Anything but Running: end at once.
    Claim claim();

    // The name the running copy is found by: the program, the user and the
    // user's settings folder, so a test or a second settings folder is
    // another "user".
    static QString serverName(const QString &program);

    // Raises and activates the program's windows, the modal one last.
    static void bringWindowsToFront();

signals:
    // A second start asked for the front; the answer is sent once handled.
    void activationRequested();

private:
    bool askRunningCopy();
    bool listen();

    QString m_name;
    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
};
