#pragma once
// The test data correction screen: the particulars and the accuracy of every
// administered item of the report that the viewer has open, in a correction
// of its own (not the administration in hand). A confirmed correction is
// saved by the viewer, which redraws the report first and then writes the
// corrected result files.
#include "participant/Correction.h"
#include "shell/ui/KspScreen.h"

#include <array>

class ImageButton;
class ParticularsFields;
class QComboBox;
class QLineEdit;
class QRadioButton;

class CorrectionScreen : public KspScreen
{
    Q_OBJECT
public:
    explicit CorrectionScreen(Participant::Correction &correction);

    Participant::Correction &correction() { return m_correction; }
    Participant::Administration &admin() { return m_correction.admin; }
    bool correctionPending() const { return m_correction.correctionPending; }
    void setCorrectionPending(bool pending) { m_correction.correctionPending = pending; }

    // The administration name (code_dd-mm-yyyy) of the report whose data the next showing loads.
    void setReportName(const QString &reportName) { m_reportName = reportName; }

    void onShow() override;
    void confirmCorrection();
    void leave();
    // The correction button's idle picture, once the viewer has dealt with the showing.
    void resetCorrectionButton();
    void accuracyChosen(QComboBox *list);
    static void colourAccuracyList(QComboBox *list);

signals:
    // The test leader confirmed a correction; the screen's showing ends.
    void confirmed();

private:
    void fieldChanged(QLineEdit *e);
    void showAll();
    void setSex(int index);

    Participant::Correction &m_correction;
    QString m_reportName;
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
