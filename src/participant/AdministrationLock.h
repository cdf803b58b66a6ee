#pragma once
// An administration is written by one program at a time. The data folder may
// be a share that several computers use (a school's network drive); two
// programs that wrote the same administration's files would overwrite each
// other's results. The lock is a file beside the result files,
// Data/<administration name>.lock, held from the moment an administration is started
// or resumed until the program lets go of it.
//
// A lock left by a program that crashed must not block the next start: on the
// same computer a lock whose process is gone is taken over at once; from
// another computer, whose processes cannot be seen, a lock that has not been
// refreshed for StaleMs is. A holder therefore refreshes it every RefreshMs,
// and checks before each save that it is still the holder (a laptop that
// slept longer than StaleMs may have lost it).
//
// The file is not kept open: on Windows an open file cannot be renewed,
// removed or replaced by anyone else, which would also keep a crashed
// holder's lock on a share. Its lines are the process id, the program, the
// computer and the computer's identity, as Qt's own lock files have them.
#include <QObject>
#include <QString>

#include <memory>

class QTimer;

namespace Participant
{

class AdministrationLock : public QObject
{
public:
    static constexpr qint64 StaleMs = 5 * 60 * 1000;
    static constexpr int RefreshMs = 60 * 1000;

    enum class Outcome {
        Taken,
        HeldElsewhere, // another program holds it: nothing may be written
        NoPlace,       // no lock can be made there (no Data folder, not writable): nobody can write there
    };

    struct Attempt {
        Outcome outcome = Outcome::NoPlace;
        std::unique_ptr<AdministrationLock> lock; // set when Taken
        QString holderHost;                       // set when HeldElsewhere
    };

    static Attempt take(const QString &dataFolder, const QString &administrationName);
    static QString lockPath(const QString &dataFolder, const QString &administrationName);

    ~AdministrationLock() override;

    QString administrationName() const { return m_administrationName; }
    QString dataFolder() const { return m_dataFolder; }
    // The lock file is no longer there (removed by hand, or its folder with it).
    bool isGone() const;
    // Whether the lock file still names this program; false once another
    // program has taken it over.
    bool isHeld() const;
    // Who holds it now, when another program does.
    QString holderHost() const;
    // LockLostMessage for this lock.
    QString lostMessage() const;
    // Forgets the lock without touching its file, which is no longer ours.
    void abandon();
    // Marks the lock as alive (its file's time); the timer does this on its own.
    void refresh();

private:
    AdministrationLock(const QString &dataFolder, const QString &administrationName);

    bool m_abandoned = false;
    QString m_dataFolder;
    QString m_path;
    QString m_administrationName;
    QTimer *m_refreshTimer;
};

// "deze computer" or the holder's computer name, as the messages name it.
QString computerText(const QString &holderHost);

inline const QString HeldElsewhereMessage = QStringLiteral(
    "De testafname %1 is al geopend in een KSP-programma op %2. Twee programma's mogen niet tegelijk in "
    "dezelfde afname schrijven: er is niets opgeslagen of overschreven. Sluit de afname daar eerst af, of "
    "probeer het over enkele minuten opnieuw als dat programma niet meer draait.");
inline const QString LockLostMessage = QStringLiteral(
    "De testafname %1 is intussen geopend in een KSP-programma op %2. Om de gegevens daar niet te "
    "overschrijven, worden de gegevens van deze afname niet in de datamap opgeslagen.");

// Takes the lock of admin's name for the caller: true when it may go on
// (taken, or no lock possible there); false after HeldElsewhereMessage was
// shown. holder is released first, then receives the new lock.
bool takeOrTell(std::unique_ptr<AdministrationLock> &holder, const QString &dataFolder,
                const QString &administrationName);

// For a save: true when the data may go into the data folder. A lock file
// that has gone is taken again; one that another program holds now answers
// false, after LockLostMessage when tell is set.
bool mayWrite(std::unique_ptr<AdministrationLock> &holder, bool tell);

} // namespace Participant
