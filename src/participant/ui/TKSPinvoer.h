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
class ParticularsFields;
class QLineEdit;
class QRadioButton;

class TKSPinvoer : public KspScreen
{
    Q_OBJECT
public:
    TKSPinvoer();
    ~TKSPinvoer() override;

    // The interrupted administration chosen in the main menu's resume dialog.
    QString OpenDialogFileName;

    Participant::Administration &admin() { return m_admin; }

    // Today's date, taken each time the screen is shown.
    QDate Afnamedatum;
    int LatencyAction = 0; // 1 back to the main menu, 2 start, 3 continue

    QLineEdit *Ecode, *Egebdag, *Egebmnd, *Egebjaar, *Eafndag, *Eafnmnd, *Eafnjaar, *Eschool, *Egroep, *Etl;
    QWidget *RGsekse;
    QRadioButton *RBmeisje, *RBjongen;
    QLabel *Leeftijd; // hidden: the age text
    ImageButton *Filesave, *ButtonExit, *ButtonNP, *ButtonST, *ButtonContin;

    void FormShow() override;
    // Empties the screen for a new administration.
    void NieuweInvoer();
    // The save sound, played when the save overlay closes.
    void PlaySaveSound();
    void PlayClickSound();

    // Validity of the particulars; sets InvoerGeldig, the age and the start picture.
    bool MayContinue();
    void Edit1Change(QLineEdit *edit);
    void STExecute();
    void NPExecute();
    void PrevPage();
    // Saves the administration; the overlay only when the data are on disk.
    // afterOverlay runs once the overlay has closed, or at once when none is shown.
    Participant::SaveOutcome Opslaan1Click(std::function<void()> afterOverlay = {});
    // The silent save after a scored item or entry (see Participant::OpslaanStil).
    // The administration is done with here: another computer may open it.
    void releaseAdministration() { m_lock.reset(); }
    bool OpslaanStil();
    void LatencyStep();

    // Restores the interrupted administration chosen in OpenDialogFileName.
    void HervatAfname();
    // ButtonContin: continues the restored or interrupted administration.
    void KnContinClick();

    // Reading a stored line into the screen: the fields that change run their
    // change handler, the sex is chosen last without one.
    Participant::ReadResult LeesRegelFV(int n);
    Participant::ReadResult LeesRegelFW(int n);

    // Shows the administration's particulars in the fields.
    void showParticulars();
    int sekse() const;
    void setSekse(int index);

    MediaPlayer *MPGeg() const { return m_player.get(); }
    Latency *latency() const { return m_latency; }

private:
    void act();
    void leave();
    void continueAdministration();
    void playSound(const QString &name);
    // Removes the record a resumption was opened from, once the data are saved again.
    void dropResumedRecord();
    Participant::ReadResult readLine(Participant::Subtest subtest, int n);
    // The test phases and instruction screens for a new administration.
    void resetAdministrationScreens();
    void prepareTestPhases();

    Participant::Administration m_admin;
    std::unique_ptr<MediaPlayer> m_player;
    Latency *m_latency;
    ParticularsFields *m_fields;
    bool m_inChange = false;
    QString m_resumedRecord;
    // Held from the start or resumption until the administration is let go of.
    std::unique_ptr<Participant::AdministrationLock> m_lock;
};
