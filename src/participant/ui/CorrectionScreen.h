#pragma once
// The test data correction screen: the particulars and the accuracy of every
// administered item of the report that the viewer has open, with its own copy
// of the administration. A confirmed correction is saved by the viewer, which
// redraws the report first and then asks this screen for the result files.
#include "participant/Correction.h"
#include "shell/ui/KspScreen.h"

#include <array>
#include <functional>

class ImageButton;
class ParticularsFields;
class QComboBox;
class QLineEdit;
class QRadioButton;

class CorrectionScreen : public KspScreen
{
    Q_OBJECT
public:
    CorrectionScreen();

    Participant::Correction &correction() { return m_correction; }
    Participant::Administration &admin() { return m_correction.admin; }
    bool correctionPending() const { return m_correction.correctionPending; }
    void setCorrectionPending(bool pending) { m_correction.correctionPending = pending; }

    // The administration name (code_dd-mm-yyyy) of the report whose data the next showing loads.
    void setReportName(const QString &reportName) { m_reportName = reportName; }
    // Runs when the test leader has confirmed a correction: the viewer saves it.
    void setOnConfirmed(std::function<void()> onConfirmed) { m_onConfirmed = std::move(onConfirmed); }

    void onShow() override;
    void confirmCorrection();
    // Writes the corrected result files; the viewer calls it after saving the corrected report.
    Participant::CorrectedSave saveCorrection();
    void leave();
    // The correction button's idle picture, once the viewer has dealt with the showing.
    void resetCorrectionButton();
    void accuracyChosen(QComboBox *list);
    static void colourAccuracyList(QComboBox *list);

private:
    void fieldChanged(QLineEdit *e);
    void showAll();
    void setSex(int index);

    Participant::Correction m_correction;
    QString m_reportName;
    std::function<void()> m_onConfirmed;
    ParticularsFields *m_fields;
    QLineEdit *m_codeEdit, *m_birthDayEdit, *m_birthMonthEdit, *m_birthYearEdit, *m_testDayEdit,
        *m_testMonthEdit, *m_testYearEdit, *m_schoolEdit, *m_groupEdit, *m_testLeaderEdit;
    QWidget *m_sexBox;
    QRadioButton *m_girlButton, *m_boyButton;
    ImageButton *m_correctionButton, *m_exitButton;
    std::array<QComboBox *, Participant::AccuracyItems> m_fvAccuracyLists{};
    std::array<QComboBox *, Participant::AccuracyItems> m_fwAccuracyLists{};
    bool m_showing = false; // the program fills the controls: lists run no change handler
};
