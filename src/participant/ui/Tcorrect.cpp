/*
 * Lets the user edit a stored report's particulars and item scores, then hands a confirmed
 * correction to the report viewer. The controls and m_corr are kept in step both ways: showAll
 * copies the model into the controls, and the change handlers write edits straight back. While
 * showAll runs, m_showing keeps the lists and the focus from reacting as if the user were typing.
 * FormShow loads the report, CORRbtnClick checks and confirms the edits and activates the viewer,
 * and Opslaan1Click later writes the result files from the same model.
 */
#include "participant/ui/Tcorrect.h"

#include "participant/ui/ParticularsFields.h"
#include "report/ui/TTRO.h"
#include "shell/Clock.h"
#include "shell/Prompts.h"
#include "shell/Services.h"
#include "shell/ui/ErrorGuard.h"
#include "shell/ui/Forms.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/ScreenStyle.h"
#include "shell/ui/TAlphaShowHide.h"
#include "shell/ui/TKSPMAINForm.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>

using namespace Participant;

namespace
{

// The style rule names this one object, so the border and black background do not spread to
// children that are QFrames too, as a QLabel is. The object name and the selector must stay equal,
// or the rule matches nothing.
QFrame *panel(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setGeometry(geometry);
    frame->setFrameShape(QFrame::Box);
    frame->setStyleSheet(
        QStringLiteral("QFrame#%1 { border: 1px solid #808080; background: black; }").arg(name));
    return frame;
}

} // namespace

Tcorrect::Tcorrect() : KspScreen(QStringLiteral("correct"))
{
    fade()->DeltaAlpha = 250;
    fade()->MaxAlpha = 255;
    setWindowTitle(QStringLiteral("Testgegevens Wijzigen"));
    Background()->setGeometry(0, 0, 800, 70);
    guarded([this] { loadBackground(QStringLiteral("blk.jpg")); });
    ScreenStyle::caption(this, QStringLiteral("Title"), QStringLiteral("Testgegevens Wijzigen"),
                         {170, 18, 500, 34}, 24, ScreenStyle::Yellow);

    CORRbtn = new ImageButton(this, QStringLiteral("CORRbtn"), {16, 10, 137, 52});
    connect(CORRbtn, &ImageButton::clicked, this, [this] { guarded([this] { CORRbtnClick(); }); });
    ButtonExit = new ImageButton(this, QStringLiteral("ButtonExit"), {744, 14, 40, 40});
    ButtonExit->setToolTip(QStringLiteral("Afdrukvenster sluiten"));
    connect(ButtonExit, &ImageButton::clicked, this, [this] { guarded([this] { ButtonExitClick(); }); });
    guarded([this] {
        CORRbtn->loadPicture(QStringLiteral("BtnWZNoff.gif"));
        ButtonExit->loadPicture(QStringLiteral("BtnExit.gif"));
    });

    QFrame *particulars = panel(this, QStringLiteral("ParticularsPanel"), {48, 83, 705, 275});
    const QStringList captions = ParticularsFields::captions();
    // Rows lie 38 pixels apart from y = 8: caption index 2 lands at 8 + 38 * 2 = 84, the y of the
    // birth date fields below. The edits carry their own literal positions, so a moved row must be
    // changed in both places.
    for (int i = 0; i < captions.size(); ++i)
        ScreenStyle::caption(particulars, QStringLiteral("Caption%1").arg(i + 1), captions[i],
                             {8, 8 + 38 * i, 220, 30}, 19, Qt::white, Qt::AlignLeft | Qt::AlignVCenter,
                             false);

    m_fields = new ParticularsFields(this);
    Ecode = m_fields->edit(particulars, QStringLiteral("Ecode"), {235, 8, 452, 30});
    RGsekse = m_fields->sexGroup(particulars, {235, 46, 314, 30}, 2);
    RBmeisje = m_fields->meisje();
    RBjongen = m_fields->jongen();
    // idClicked comes from user clicks and not from setChecked, so a choice made by the program
    // reaches the model through setSekse instead.
    connect(m_fields->sexButtons(), &QButtonGroup::idClicked, this,
            [this](int id) { m_corr.admin.p.sekse = id; });

    Egebdag = m_fields->edit(particulars, QStringLiteral("Egebdag"), {235, 84, 40, 30});
    Egebmnd = m_fields->edit(particulars, QStringLiteral("Egebmnd"), {285, 84, 40, 30});
    Egebjaar = m_fields->edit(particulars, QStringLiteral("Egebjaar"), {335, 84, 61, 30});
    Eafndag = m_fields->edit(particulars, QStringLiteral("Eafndag"), {235, 122, 40, 30});
    Eafnmnd = m_fields->edit(particulars, QStringLiteral("Eafnmnd"), {285, 122, 40, 30});
    Eafnjaar = m_fields->edit(particulars, QStringLiteral("Eafnjaar"), {335, 122, 61, 30});
    Eschool = m_fields->edit(particulars, QStringLiteral("Eschool"), {235, 160, 452, 30});
    Egroep = m_fields->edit(particulars, QStringLiteral("Egroep"), {235, 198, 40, 30});
    Etl = m_fields->edit(particulars, QStringLiteral("Etl"), {235, 236, 452, 30});

    // The birth year comes before the month here.
    m_fields->setTabOrder({Ecode, Egebdag, Egebjaar, Egebmnd, Egroep, Eschool, Etl, RBmeisje});

    // textChanged fires for setText as well as for typing, so filling the screen also runs
    // fieldChanged for every edit whose text changes.
    for (QLineEdit *e : {Ecode, Egebdag, Egebmnd, Egebjaar, Eafndag, Eafnmnd, Eafnjaar, Eschool, Egroep, Etl})
        connect(e, &QLineEdit::textChanged, this, [this, e] { guarded([this, e] { fieldChanged(e); }); });

    QFrame *scores = panel(this, QStringLiteral("ScorePanel"), {48, 364, 705, 228});
    auto grid = [this, scores](Subtest subtest, const QString &title, int top) {
        const QString prefix = subtest == Subtest::FV ? QStringLiteral("FV") : QStringLiteral("FW");
        ScreenStyle::caption(scores, prefix + QStringLiteral("Caption"), title, {22, top, 660, 24}, 17,
                             Qt::white, Qt::AlignLeft | Qt::AlignVCenter, false);
        auto &lists = subtest == Subtest::FV ? FVitemacc : FWitemacc;
        // Items count from 1 in names and captions, while the array counts from 0. Item 3 gets
        // left = 22 + 55 * 2 = 132 and is stored in lists[2].
        for (int k = 1; k <= AccuracyItems; ++k) {
            const int left = 22 + 55 * (k - 1);
            ScreenStyle::caption(scores, prefix + QStringLiteral("ItemCaption%1").arg(k),
                                 QStringLiteral("Item %1").arg(k), {left, top + 28, 55, 20}, 12, Qt::white,
                                 Qt::AlignCenter, false);
            auto *list = new QComboBox(scores);
            list->setObjectName(prefix + QStringLiteral("item%1acc").arg(k));
            list->setGeometry(left + 4, top + 50, 47, 30);
            list->addItems({QStringLiteral("F"), QStringLiteral("G")});
            list->setFont(ScreenStyle::captionFont(15));
            // Adding entries to an empty combo box selects the first one, which would show "F" for
            // an unscored item. Clearing it before the connect also keeps AccuChange from running
            // during construction.
            list->setCurrentIndex(-1);
            connect(list, &QComboBox::currentIndexChanged, this, [this, list] {
                if (!m_showing)
                    guarded([this, list] { AccuChange(list); });
            });
            lists[k - 1] = list;
        }
    };
    grid(Subtest::FW, QStringLiteral("FoneemWeglating - testitem goed (G) of fout (F)"), 8);
    grid(Subtest::FV, QStringLiteral("FoneemVerwisseling - testitem goed (G) of fout (F)"), 116);
}

// Cleans the text first, then stores it, then moves the focus. Each cleaning step that changes the
// text returns at once, because the change signal has already run this handler for the new text.
void Tcorrect::fieldChanged(QLineEdit *e)
{
    if (ParticularsFields::dropPastedSeparators(e))
        return; // the clean text runs this handler again
    // School and test leader keep 12 characters, also when the text comes from a stored line.
    if ((e == Eschool || e == Etl) && e->text().size() > CorrectedTextLimit) {
        // setText re-enters this handler with the shortened text, and that inner call stores it in
        // the model. The cursor is then put at the end of the text that was kept.
        e->setText(Correction::keepTwelve(e->text()));
        e->setCursorPosition(CorrectedTextLimit);
        return;
    }
    // This also runs while showAll fills the fields, so the model takes over text that was
    // shortened on the way in.
    if (QString *field = m_fields->particular(e, m_corr.admin.p))
        *field = e->text();
    // Moving the focus is meant for typing; without this return, filling a complete date would
    // make the focus jump between fields.
    if (m_showing)
        return;
    if (e == Ecode || e == Egebdag || e == Egebmnd || e == Egebjaar)
        m_fields->moveOnWhenFull(e);
}

// Sets button and model together, since a programmatic choice does not trigger the idClicked
// connection.
void Tcorrect::setSekse(int index)
{
    m_fields->setSekse(index);
    m_corr.admin.p.sekse = index;
}

// Index 0 is "F" and turns red; every other index turns green, including -1, where the list shows
// no text. Both palette roles are set because styles differ in which one they use for the closed
// list.
void Tcorrect::AccuColor(QComboBox *list)
{
    const QColor colour = list->currentIndex() == 0 ? QColor(Qt::red) : QColor(0, 160, 0);
    QPalette pal = list->palette();
    pal.setColor(QPalette::ButtonText, colour);
    pal.setColor(QPalette::Text, colour);
    list->setPalette(pal);
}

void Tcorrect::showAll()
{
    m_showing = true;
    // A copy is needed: filling the fields fires fieldChanged, which writes into m_corr.admin.p
    // while the values are still being read.
    const Particulars p = m_corr.admin.p;
    m_fields->show(p);
    setSekse(p.sekse);
    for (Subtest subtest : {Subtest::FV, Subtest::FW}) {
        const auto &lists = subtest == Subtest::FV ? FVitemacc : FWitemacc;
        const auto &choices = m_corr.choices(subtest);
        for (int k = 0; k < AccuracyItems; ++k) {
            lists[k]->setCurrentIndex(choices[k].choice);
            lists[k]->setEnabled(choices[k].enabled);
            AccuColor(lists[k]);
        }
    }
    m_showing = false;
}

void Tcorrect::FormShow()
{
    // The old report is cleared and the empty state shown before loading, so a failed load cannot
    // leave the previous participant's data on screen.
    m_corr.clear();
    m_corr.CorrectionPending = false;
    showAll();
    Ecode->setFocus();
    CORRbtn->loadPicture(QStringLiteral("BtnWZNoff.gif"));
    // A missing file is reported by the error guard; what was read stays on screen.
    try {
        m_corr.load(forms().KSPMAINForm->DataFolder, forms().TRO->ReportName);
    } catch (...) {
        showAll();
        throw;
    }
    showAll();
    Ecode->setFocus();
}

// Finds the list by pointer in both subtests and passes its 1-based item number to the model. The
// focus then goes to Ecode, so further keys no longer change the score just chosen.
void Tcorrect::AccuChange(QComboBox *list)
{
    for (Subtest subtest : {Subtest::FV, Subtest::FW}) {
        const auto &lists = subtest == Subtest::FV ? FVitemacc : FWitemacc;
        for (int k = 1; k <= AccuracyItems; ++k) {
            if (lists[k - 1] == list)
                m_corr.setChoice(subtest, k, list->currentIndex());
        }
    }
    AccuColor(list);
    Ecode->setFocus();
}

// Checks the edits against today's date, asks for confirmation and then activates the viewer.
// Nothing is written to disk in this method itself; refusing the question leaves the edits in the
// model and the screen open.
void Tcorrect::CORRbtnClick()
{
    forms().KSPMAINForm->PlayClickSound();
    CORRbtn->loadPicture(QStringLiteral("BtnWZNon.gif"));
    const CheckOutcome outcome = m_corr.CheckEdits(kspClock().today());
    if (outcome == CheckOutcome::BadBirthDate) {
        CORRbtn->loadPicture(QStringLiteral("BtnWZNoff.gif"));
        m_fields->focusBirthDate();
    }
    // This is the gate for every outcome of CheckEdits: the birth date branch above only resets
    // the picture and places the focus, and does not return.
    if (!m_corr.admin.InvoerGeldig)
        return;
    if (prompts().confirmOkCancel(CorrectionQuestion) != Answer::Ok)
        return;
    // Must be set before FormActivate is called below, because the viewer can learn of the waiting
    // correction through this flag.
    m_corr.CorrectionPending = true;
    // This screen ends once the viewer has saved; the viewer, active again,
    // then shows the corrected page.
    setModalResult(mrOk);
    TTRO *viewer = forms().TRO;
    viewer->StartPending = false;
    viewer->FormActivate();
}

// Uses the same data folder that FormShow loaded from.
CorrectedSave Tcorrect::Opslaan1Click()
{
    return m_corr.Opslaan1Click(forms().KSPMAINForm->DataFolder);
}

void Tcorrect::ButtonExitClick()
{
    forms().KSPMAINForm->PlayClickSound();
    Close();
}
