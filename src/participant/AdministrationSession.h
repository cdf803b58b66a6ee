#pragma once
// The administration in hand and what goes with having it open: the lock that
// keeps a second program out of it, the resume record it was opened from, and
// the saves. The program owns one for the whole run and hands it to the
// screens that show, score, report or save the current administration; each
// of them reads and writes the same data.
#include "participant/Administration.h"
#include "participant/AdministrationLock.h"
#include "participant/SaveStep.h"

#include <functional>
#include <memory>

namespace Participant
{

class AdministrationSession
{
public:
    // dataFolder answers the data folder of the moment (empty when not configured).
    explicit AdministrationSession(std::function<QString()> dataFolder);
    ~AdministrationSession();

    Administration &administration() { return m_administration; }
    const Administration &administration() const { return m_administration; }
    QString dataFolder() const { return m_dataFolder(); }

    // How a save that wrote the data is confirmed to the test leader; done
    // runs once the confirmation is over.
    using Confirmation = std::function<void(std::function<void()> done)>;
    void setConfirmation(Confirmation confirmation) { m_confirm = std::move(confirmation); }

    // Takes the lock of the administration's name: true when it may go on;
    // false after the leader was told another program has it.
    bool take();
    // The administration is done with here: another computer may open it.
    void release();
    // The resume record this administration was restored from; it goes once
    // the data are saved again.
    void setResumedRecord(const QString &record) { m_resumedRecord = record; }
    void forgetResumedRecord() { m_resumedRecord.clear(); }

    // Saves; confirmed only when the data are on disk. afterConfirmation runs
    // once the confirmation is over, or at once when there is none.
    SaveOutcome save(std::function<void()> afterConfirmation = {});
    // The silent save after a scored item or entry (see writeAdministrationSilently).
    bool saveSilently();

private:
    void dropResumedRecord();

    Administration m_administration;
    std::function<QString()> m_dataFolder;
    Confirmation m_confirm;
    QString m_resumedRecord;
    // Held from the start or resumption until the administration is let go of.
    std::unique_ptr<AdministrationLock> m_lock;
};

} // namespace Participant
