/*
 * Shows the stored particulars and item answers of one report and lets the test leader change
 * them. The controls write straight into the shared m_correction as they change, so confirming
 * copies nothing: it checks the data, asks the question, sets correctionPending and emits
 * confirmed. Each showing starts in onShow, which clears the correction, loads the report named by
 * setReportName and fills the controls through showAll. While showAll runs, m_showing keeps the
 * answer lists from reporting a choice and the focus from moving.
 */
#include "participant/ui/CorrectionScreen.h"

#include "participant/AdministrationLock.h"
#include "participant/ui/ParticularsFields.h"
#include "shell/Clock.h"
#include "shell/Prompts.h"
#include "shell/Services.h"
#include "shell/ui/ErrorGuard.h"
#include "shell/ui/FadeEffect.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/ProgramServices.h"
#include "shell/ui/ScreenStyle.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>

using namespace Participant;

namespace
{

QFrame *panel(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setGeometry(geometry);
    frame->setFrameShape(QFrame::Box);
    // The selector names this one frame. A bare QFrame rule would also reach labels inside it,
    // because QLabel derives from QFrame, and draw a border round each.
    frame->setStyleSheet(
        QStringLiteral("QFrame#%1 { border: 1px solid #808080; background: black; }").arg(name));
    return frame;
}

} // namespace

CorrectionScreen::CorrectionScreen(Participant::Correction &correction)
    : KspScreen(QStringLiteral("correction")), m_correction(correction)
{
    fade()->alphaStep = 250;
    fade()->maxAlpha = 255;
    setWindowTitle(QStringLiteral("Testgegevens Wijzigen"));
    background()->setGeometry(0, 0, 800, 70);
    // Runs under the guard so that an error in loading the picture does not escape from the
    // constructor.
    guarded([this] { loadBackground(QStringLiteral("blk.jpg")); });
    ScreenStyle::caption(this, QStringLiteral("title"), QStringLiteral("Testgegevens Wijzigen"),
                         {170, 18, 500, 34}, 24, ScreenStyle::Yellow);

    m_correctionButton = new ImageButton(this, QStringLiteral("correctionButton"), {16, 10, 137, 52});
    connect(m_correctionButton, &ImageButton::clicked, this,
            [this] { guarded([this] { confirmCorrection(); }); });
    m_exitButton = new ImageButton(this, QStringLiteral("exitButton"), {744, 14, 40, 40});
    m_exitButton->setToolTip(QStringLiteral("Afdrukvenster sluiten"));
    connect(m_exitButton, &ImageButton::clicked, this, [this] { guarded([this] { leave(); }); });
    guarded([this] {
        m_correctionButton->setLook(ButtonLook::Correction);
        m_exitButton->setLook(ButtonLook::Exit);
    });

    QFrame *particulars = panel(this, QStringLiteral("particularsPanel"), {48, 83, 705, 275});
    const QStringList captions = ParticularsFields::captions();
    // Rows are 38 pixels apart: the third caption (i = 2) starts at 8 + 76 = 84.
    for (int i = 0; i < captions.size(); ++i)
        ScreenStyle::caption(particulars, QStringLiteral("caption%1").arg(i + 1), captions[i],
                             {8, 8 + 38 * i, 220, 30}, 19, Qt::white, Qt::AlignLeft | Qt::AlignVCenter,
                             false);

    m_fields = new ParticularsFields(this);
    const ParticularsFields::Controls fields =
        m_fields->build(particulars, {{235, 8}, 452, {235, 46, 314, 30}, 2});
    m_codeEdit = fields.code;
    m_sexBox = fields.sexBox;
    m_girlButton = m_fields->girl();
    m_boyButton = m_fields->boy();
    // idClicked comes only from a click, not from setChecked, which is why setSex has to store the
    // sex itself.
    connect(m_fields->sexButtons(), &QButtonGroup::idClicked, this,
            [this](int id) { m_correction.admin.particulars.sex = id; });

    m_birthDayEdit = fields.birthDay;
    m_birthMonthEdit = fields.birthMonth;
    m_birthYearEdit = fields.birthYear;
    m_testDayEdit = fields.testDay;
    m_testMonthEdit = fields.testMonth;
    m_testYearEdit = fields.testYear;
    m_schoolEdit = fields.school;
    m_groupEdit = fields.group;
    m_testLeaderEdit = fields.testLeader;

    // The birth year comes before the month here.
    m_fields->setTabOrder({m_codeEdit, m_birthDayEdit, m_birthYearEdit, m_birthMonthEdit, m_groupEdit,
                           m_schoolEdit, m_testLeaderEdit, m_girlButton});

    // Connected after the fields are built, so building them writes nothing into the correction.
    // The test date fields are included: their changes are stored as well.
    for (QLineEdit *e : {m_codeEdit, m_birthDayEdit, m_birthMonthEdit, m_birthYearEdit, m_testDayEdit,
                         m_testMonthEdit, m_testYearEdit, m_schoolEdit, m_groupEdit, m_testLeaderEdit})
        connect(e, &QLineEdit::textChanged, this, [this, e] { guarded([this, e] { fieldChanged(e); }); });

    QFrame *scores = panel(this, QStringLiteral("scorePanel"), {48, 364, 705, 228});
    // Builds one row of answer lists and files them under their subtest. The item number k counts
    // from 1, the array from 0. For k = 3 the column starts at 22 + 110 = 132 and its list at 136.
    auto grid = [this, scores](Subtest subtest, const QString &title, int top) {
        const QString prefix = subtest == Subtest::FV ? QStringLiteral("FV") : QStringLiteral("FW");
        ScreenStyle::caption(scores, prefix.toLower() + QStringLiteral("Caption"), title, {22, top, 660, 24},
                             17, Qt::white, Qt::AlignLeft | Qt::AlignVCenter, false);
        auto &lists = subtest == Subtest::FV ? m_fvAccuracyLists : m_fwAccuracyLists;
        for (int k = 1; k <= AccuracyItems; ++k) {
            const int left = 22 + 55 * (k - 1);
            ScreenStyle::caption(scores, prefix.toLower() + QStringLiteral("ItemCaption%1").arg(k),
                                 QStringLiteral("Item %1").arg(k), {left, top + 28, 55, 20}, 12, Qt::white,
                                 Qt::AlignCenter, false);
            auto *list = new QComboBox(scores);
            list->setObjectName(prefix.toLower() + QStringLiteral("AccuracyList%1").arg(k));
            list->setGeometry(left + 4, top + 50, 47, 30);
            // The order matters: the index itself is stored as the choice, so F is 0 and G is 1.
            list->addItems({QStringLiteral("F"), QStringLiteral("G")});
            list->setFont(ScreenStyle::captionFont(15));
            // Adding items to an empty list selects the first one, which would show F for an item
            // without an answer. This happens before the connection below, so no choice is stored.
            list->setCurrentIndex(-1);
            connect(list, &QComboBox::currentIndexChanged, this, [this, list] {
                if (!m_showing)
                    guarded([this, list] { accuracyChosen(list); });
            });
            lists[k - 1] = list;
        }
    };
    grid(Subtest::FW, QStringLiteral("FoneemWeglating - testitem goed (G) of fout (F)"), 8);
    grid(Subtest::FV, QStringLiteral("FoneemVerwisseling - testitem goed (G) of fout (F)"), 116);
}

void CorrectionScreen::fieldChanged(QLineEdit *e)
{
    // A call that cleans the text has already caused a new run of this handler, so the rest must
    // not go on with this one.
    if (ParticularsFields::dropPastedSeparators(e))
        return; // the clean text runs this handler again
    // School and test leader keep 12 characters, also when the text comes from a stored line.
    if ((e == m_schoolEdit || e == m_testLeaderEdit) && e->text().size() > CorrectedTextLimit) {
        // setText starts this handler again with the shortened text, and that inner run stores it.
        // A stored school name of 15 characters thus reaches the correction as 12 even if nobody
        // types.
        e->setText(Correction::keepTwelve(e->text()));
        e->setCursorPosition(CorrectedTextLimit);
        return;
    }
    // Stored before the m_showing test, so that text shortened while the screen is being filled
    // also lands in the correction.
    if (QString *field = m_fields->particular(e, m_correction.admin.particulars))
        *field = e->text();
    if (m_showing)
        return;
    // Only typing in the code and birth date moves the focus on; the other fields wait for the
    // test leader.
    if (e == m_codeEdit || e == m_birthDayEdit || e == m_birthMonthEdit || e == m_birthYearEdit)
        m_fields->moveOnWhenFull(e);
}

void CorrectionScreen::setSex(int index)
{
    m_fields->setSex(index);
    m_correction.admin.particulars.sex = index;
}

void CorrectionScreen::colourAccuracyList(QComboBox *list)
{
    // Index 0 (F) turns red. Every other index turns green, also -1, where the list has no text to
    // colour.
    const QColor colour = list->currentIndex() == 0 ? QColor(Qt::red) : QColor(0, 160, 0);
    QPalette pal = list->palette();
    pal.setColor(QPalette::ButtonText, colour);
    pal.setColor(QPalette::Text, colour);
    list->setPalette(pal);
}

void CorrectionScreen::showAll()
{
    m_showing = true;
    // A copy is needed: filling a field runs fieldChanged, which writes into the same particulars
    // while the remaining fields are still to be shown.
    const Particulars p = m_correction.admin.particulars;
    m_fields->show(p);
    setSex(p.sex);
    for (Subtest subtest : {Subtest::FV, Subtest::FW}) {
        const auto &lists = subtest == Subtest::FV ? m_fvAccuracyLists : m_fwAccuracyLists;
        const auto &choices = m_correction.choices(subtest);
        for (int k = 0; k < AccuracyItems; ++k) {
            // This emits currentIndexChanged when the index differs. With m_showing set the
            // handler ignores it, so accuracyChosen neither writes the choice back nor takes the
            // focus; the colour is therefore set here.
            lists[k]->setCurrentIndex(choices[k].choice);
            lists[k]->setEnabled(choices[k].enabled);
            colourAccuracyList(lists[k]);
        }
    }
    m_showing = false;
}

void CorrectionScreen::onShow()
{
    // The pending mark of an earlier showing is dropped along with its data, and the emptied
    // controls are shown before the load, so no particulars of the previous report remain on
    // screen.
    m_correction.clear();
    m_correction.correctionPending = false;
    showAll();
    m_codeEdit->setFocus();
    m_correctionButton->setLook(ButtonLook::Correction);
    // A missing file is reported by the error guard; what was read stays on screen.
    try {
        m_correction.load(programServices().dataFolder(), m_reportName);
    } catch (...) {
        // Shows the part that was read before the failure, then passes the error on to the caller.
        showAll();
        throw;
    }
    showAll();
    m_codeEdit->setFocus();
}

void CorrectionScreen::accuracyChosen(QComboBox *list)
{
    // A list does not know its subtest or item, so both rows are searched for the pointer. The
    // fifth FW list, for example, is found at index 4 and stored as item 5.
    for (Subtest subtest : {Subtest::FV, Subtest::FW}) {
        const auto &lists = subtest == Subtest::FV ? m_fvAccuracyLists : m_fwAccuracyLists;
        for (int k = 1; k <= AccuracyItems; ++k) {
            if (lists[k - 1] == list)
                m_correction.setChoice(subtest, k, list->currentIndex());
        }
    }
    colourAccuracyList(list);
    // Takes the focus off the list, so that the next key press does not change the answer just
    // chosen.
    m_codeEdit->setFocus();
}

void CorrectionScreen::confirmCorrection()
{
    programServices().playClickSound();
    m_correctionButton->setLook(ButtonLook::CorrectionPressed);
    // The check gets today's date from the program clock. Its outcome only decides where the focus
    // goes; whether the correction may continue is read from particularsValid below.
    const CheckOutcome outcome = m_correction.checkParticulars(kspClock().today());
    if (outcome == CheckOutcome::BadBirthDate) {
        m_correctionButton->setLook(ButtonLook::Correction);
        m_fields->focusBirthDate();
    }
    if (!m_correction.admin.particularsValid)
        return;
    // Any answer but Ok ends here with the screen still open, nothing marked as pending and the
    // edits kept in the correction.
    if (prompts().confirmOkCancel(CorrectionQuestion) != Answer::Ok)
        return;
    // Set before the signal, because a directly connected receiver runs inside the emit and may
    // ask correctionPending at once.
    m_correction.correctionPending = true;
    // This screen ends once the viewer has saved; the viewer, active again,
    // then shows the corrected page.
    setModalResult(ModalResult::Ok);
    emit confirmed();
}

void CorrectionScreen::resetCorrectionButton()
{
    m_correctionButton->setLook(ButtonLook::Correction);
}

// Asks nothing and does not set correctionPending. Edits made so far stay in the correction until
// the next onShow clears it.
void CorrectionScreen::leave()
{
    programServices().playClickSound();
    closeScreen();
}
