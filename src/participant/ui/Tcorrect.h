#pragma once
// The test data correction screen: the particulars and the accuracy of every
// administered item of the report that the viewer has open, with its own copy
// of the administration. A confirmed correction is saved by the viewer, which
// redraws the report first and then asks this screen for the result files.
#include "participant/Correction.h"
#include "shell/ui/KspScreen.h"

#include <array>

class ImageButton;
class ParticularsFields;
class QComboBox;
class QLineEdit;
class QRadioButton;

class Tcorrect : public KspScreen
{
    Q_OBJECT
public:
    Tcorrect();

    Participant::Correction &correction() { return m_corr; }
    Participant::Administration &admin() { return m_corr.admin; }
    bool CorrectionPending() const { return m_corr.CorrectionPending; }
    void setCorrectionPending(bool pending) { m_corr.CorrectionPending = pending; }

    QLineEdit *Ecode, *Egebdag, *Egebmnd, *Egebjaar, *Eafndag, *Eafnmnd, *Eafnjaar, *Eschool, *Egroep, *Etl;
    QWidget *RGsekse;
    QRadioButton *RBmeisje, *RBjongen;
    ImageButton *CORRbtn, *ButtonExit;
    std::array<QComboBox *, Participant::AccuracyItems> FVitemacc{};
    std::array<QComboBox *, Participant::AccuracyItems> FWitemacc{};

    void FormShow() override;
    void CORRbtnClick();
    // Writes the corrected result files; the viewer calls it after saving the corrected report.
    Participant::CorrectedSave Opslaan1Click();
    void ButtonExitClick();
    void AccuChange(QComboBox *list);
    static void AccuColor(QComboBox *list);

private:
    void fieldChanged(QLineEdit *e);
    void showAll();
    void setSekse(int index);

    Participant::Correction m_corr;
    ParticularsFields *m_fields;
    bool m_showing = false; // the program fills the controls: lists run no change handler
};
