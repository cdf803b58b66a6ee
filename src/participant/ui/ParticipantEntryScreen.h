#pragma once
// The participant-entry screen: the particulars of the administration it is
// given, the start of a new administration and the continuation of an
// interrupted one. What follows it is not its business: it says what the
// test leader did through its signals.
#include "participant/AdministrationSession.h"
#include "participant/Subtest.h"
#include "shell/ui/KspScreen.h"

#include <QDate>
#include <functional>
#include <memory>

class ImageButton;
class Latency;
class MediaPlayer;
class ParticularsFields;
class QLineEdit;
class QRadioButton;

class ParticipantEntryScreen : public KspScreen
{
    Q_OBJECT
public:
    explicit ParticipantEntryScreen(Participant::AdministrationSession &session);
    ~ParticipantEntryScreen() override;

    // The interrupted administration the next showing restores; empty for a
    // new administration.
    void setResumeFile(const QString &file) { m_resumeFile = file; }

    Participant::Administration &admin() { return m_admin; }

    // What the latency will do once it has run.
    enum class PendingAction { None, ReturnToMainMenu, Start, Continue };
    PendingAction pendingAction() const { return m_pendingAction; }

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
    // Saves the administration; confirmed only when the data are on disk.
    // afterConfirmation runs once the confirmation has gone, or at once when none is shown.
    Participant::SaveOutcome saveAdministration(std::function<void()> afterConfirmation = {});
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

    Latency *latency() const { return m_latency; }

signals:
    // The screen was emptied for a new administration.
    void cleared();
    // START was pressed (whether or not the particulars then allow the start).
    void startPressed();
    // The start was accepted and its latency has run: the first subtest begins.
    void startRequested();
    // Continuing an interrupted administration was pressed.
    void continuePressed();
    // Its latency has run: subtest continues, the other one given or not.
    void continueRequested(Participant::Subtest subtest, bool otherSubtestDone);
    // The test leader leaves for the main menu; the administration was saved and let go of.
    void left();

private:
    void act();
    void leave();
    void enterResumedSubtest();
    void playSound(const QString &name);
    Participant::ReadResult readLine(Participant::Subtest subtest, int n);

    QLineEdit *m_codeEdit, *m_birthDayEdit, *m_birthMonthEdit, *m_birthYearEdit, *m_testDayEdit,
        *m_testMonthEdit, *m_testYearEdit, *m_schoolEdit, *m_groupEdit, *m_testLeaderEdit;
    QWidget *m_sexBox;
    QRadioButton *m_girlButton, *m_boyButton;
    QLabel *m_ageCaption; // hidden: the age text
    ImageButton *m_saveButton, *m_exitButton, *m_mainMenuButton, *m_startButton, *m_continueButton;
    QString m_resumeFile;
    // Today's date, taken each time the screen is shown.
    QDate m_administrationDate;
    PendingAction m_pendingAction = PendingAction::None;

    Participant::AdministrationSession &m_session;
    Participant::Administration &m_admin;
    std::unique_ptr<MediaPlayer> m_player;
    Latency *m_latency;
    ParticularsFields *m_fields;
};
