#pragma once
// The participant-entry screen: the hub of an administration. It shows the
// particulars and holds the administration's data (the Administration) for
// the whole run; every other screen reaches that data through here.
#include "participant/Administration.h"
#include "participant/AdministrationLock.h"
#include "participant/SaveStep.h"
#include "shell/ui/KspScreen.h"

#include <QDate>
#include <functional>
#include <memory>

class ImageButton;
class Latency;
class MediaPlayer;
class EntryFlow;
class ParticularsFields;
class SavedOverlay;
class QLineEdit;
class QRadioButton;

class ParticipantEntryScreen : public KspScreen
{
    Q_OBJECT
public:
    ParticipantEntryScreen();
    ~ParticipantEntryScreen() override;

    // The interrupted administration chosen in the main menu's resume dialog.
    void setResumeFile(const QString &file) { m_resumeFile = file; }

    Participant::Administration &admin() { return m_admin; }

    // 1 back to the main menu, 2 start, 3 continue: what the latency will do.
    int pendingAction() const { return m_pendingAction; }

    void onShow() override;
    // Empties the screen for a new administration.
    void prepareNewAdministration();
    // The save sound, played when the save overlay closes.
    void playSaveSound();
    void playClickSound();

    // Validity of the particulars; sets particularsValid, the age and the start picture.
    bool mayContinue();
    void particularChanged(QLineEdit *edit);
    void startTest();
    void goToMainMenu();
    void goBack();
    // Saves the administration; the overlay only when the data are on disk.
    // afterOverlay runs once the overlay has closed, or at once when none is shown.
    Participant::SaveOutcome saveAdministration(std::function<void()> afterOverlay = {});
    // The silent save after a scored item or entry (see Participant::saveSilently).
    bool saveSilently();
    // The administration is done with here: another computer may open it.
    void releaseAdministration() { m_lock.reset(); }
    void stepLatency();

    // Restores the interrupted administration chosen in resumeFile.
    void loadInterruptedAdministration();
    // continueButton: continues the restored or interrupted administration.
    void continueAdministration();

    // Reading a stored line into the screen: the fields that change run their
    // change handler, the sex is chosen last without one.
    Participant::ReadResult readFvLine(int n);
    Participant::ReadResult readFwLine(int n);

    // The particulars as the fields show them.
    Participant::Particulars shownParticulars() const;
    // Shows the administration's particulars in the fields.
    void showParticulars();
    int sex() const;
    void setSex(int index);

    MediaPlayer *player() const { return m_player.get(); }

    // After an interrupt: continuing takes the place of starting, and the way
    // back to the main menu opens; highlight shows continuing in red.
    void offerToContinue(bool highlight);

    // The screens around, set once by the top layer before the screen is shown.
    void setFlow(EntryFlow *flow);
    void setSavedOverlay(SavedOverlay *overlay);
    Latency *latency() const { return m_latency; }

private:
    void act();
    void leave();
    void enterResumedSubtest();
    void playSound(const QString &name);
    // Removes the record a resumption was opened from, once the data are saved again.
    void dropResumedRecord();
    Participant::ReadResult readLine(Participant::Subtest subtest, int n);
    // The test phases and instruction screens for a new administration.
    void resetSubtestScreens();
    void prepareSubtestScreens();

    QLineEdit *m_codeEdit, *m_birthDayEdit, *m_birthMonthEdit, *m_birthYearEdit, *m_testDayEdit,
        *m_testMonthEdit, *m_testYearEdit, *m_schoolEdit, *m_groupEdit, *m_testLeaderEdit;
    QWidget *m_sexBox;
    QRadioButton *m_girlButton, *m_boyButton;
    QLabel *m_ageCaption; // hidden: the age text
    ImageButton *m_saveButton, *m_exitButton, *m_mainMenuButton, *m_startButton, *m_continueButton;
    QString m_resumeFile;
    // Today's date, taken each time the screen is shown.
    QDate m_administrationDate;
    int m_pendingAction = 0;

    Participant::Administration m_admin;
    std::unique_ptr<MediaPlayer> m_player;
    Latency *m_latency;
    ParticularsFields *m_fields;
    bool m_inChange = false;
    EntryFlow *m_flow = nullptr;
    SavedOverlay *m_savedOverlay = nullptr;
    QString m_resumedRecord;
    // Held from the start or resumption until the administration is let go of.
    std::unique_ptr<Participant::AdministrationLock> m_lock;
};
