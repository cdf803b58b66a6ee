#include "participant/ui/TKSPinvoer.h"

#include "administration/ui/TFVin.h"
#include "administration/ui/TFVtfase.h"
#include "administration/ui/TFWin.h"
#include "administration/ui/TFWtfase.h"
#include "participant/ResultLine.h"
#include "participant/Resume.h"
#include "participant/SaveStep.h"
#include "participant/StartStep.h"
#include "participant/Testfase.h"
#include "participant/ui/ParticularsFields.h"
#include "shell/Clock.h"
#include "shell/KspError.h"
#include "shell/Latency.h"
#include "shell/MediaPlayer.h"
#include "shell/Paths.h"
#include "shell/ProgramFiles.h"
#include "shell/Prompts.h"
#include "shell/Services.h"
#include "shell/ui/ErrorGuard.h"
#include "shell/ui/Forms.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/ScreenStyle.h"
#include "shell/ui/TAlphaShowHide.h"
#include "shell/ui/TKSPMAINForm.h"
#include "shell/ui/TKSPkeuze.h"
#include "shell/ui/Tmessage.h"

#include <QButtonGroup>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>

using namespace Participant;

TKSPinvoer::TKSPinvoer() : KspScreen(QStringLiteral("KSPinvoer"))
{
    fade()->DeltaAlpha = 180;
    fade()->MaxAlpha = 255;
    guarded([this] { loadBackground(QStringLiteral("bgInvoer.jpg")); });

    ScreenStyle::caption(this, QStringLiteral("Label1"), QStringLiteral("Testgegevens"), {99, 57, 210, 33},
                         29, ScreenStyle::Yellow);
    const QStringList captions = ParticularsFields::captions();
    for (int i = 0; i < captions.size(); ++i)
        ScreenStyle::caption(this, QStringLiteral("Caption%1").arg(i + 2), captions[i],
                             {133, 102 + 38 * i, 212, 22}, 19, Qt::white, Qt::AlignLeft | Qt::AlignVCenter,
                             false);

    m_fields = new ParticularsFields(this);
    Ecode = m_fields->edit(this, QStringLiteral("Ecode"), {360, 99, 314, 30});

    RGsekse = m_fields->sexGroup(this, {360, 136, 314, 33}, 4);
    RBmeisje = m_fields->meisje();
    RBjongen = m_fields->jongen();
    // A choice of the test leader counts as a change of the particulars.
    connect(m_fields->sexButtons(), &QButtonGroup::idClicked, this, [this](int id) {
        guarded([this, id] {
            m_admin.p.sekse = id;
            MayContinue();
        });
    });

    Egebdag = m_fields->edit(this, QStringLiteral("Egebdag"), {360, 175, 40, 30});
    Egebmnd = m_fields->edit(this, QStringLiteral("Egebmnd"), {410, 175, 40, 30});
    Egebjaar = m_fields->edit(this, QStringLiteral("Egebjaar"), {460, 175, 61, 30});
    Eafndag = m_fields->edit(this, QStringLiteral("Eafndag"), {360, 213, 39, 30});
    Eafnmnd = m_fields->edit(this, QStringLiteral("Eafnmnd"), {410, 213, 40, 30});
    Eafnjaar = m_fields->edit(this, QStringLiteral("Eafnjaar"), {460, 213, 61, 30});
    Eschool = m_fields->edit(this, QStringLiteral("Eschool"), {360, 251, 314, 30});
    Egroep = m_fields->edit(this, QStringLiteral("Egroep"), {360, 289, 40, 30});
    Etl = m_fields->edit(this, QStringLiteral("Etl"), {360, 327, 314, 30});

    m_fields->setTabOrder({Ecode, RBmeisje, Egebdag, Egebmnd, Egebjaar, Eschool, Egroep, Etl});

    for (QLineEdit *e : {Ecode, Egebdag, Egebmnd, Egebjaar, Eschool, Egroep, Etl})
        connect(e, &QLineEdit::textChanged, this, [this, e] { guarded([this, e] { Edit1Change(e); }); });
    // The program sets the administration date: it is stored, but checks nothing.
    for (QLineEdit *e : {Eafndag, Eafnmnd, Eafnjaar})
        connect(e, &QLineEdit::textChanged, this,
                [this, e] { *m_fields->particular(e, m_admin.p) = e->text(); });

    Leeftijd = new QLabel(m_admin.LeeftijdText, this);
    Leeftijd->setObjectName(QStringLiteral("Leeftijd"));
    Leeftijd->hide();

    auto button = [this](const QString &name, QRect geometry, auto handler) {
        auto *b = new ImageButton(this, name, geometry);
        connect(b, &ImageButton::clicked, this, [this, handler] { guarded([this, handler] { handler(); }); });
        return b;
    };
    Filesave = button(QStringLiteral("Filesave"), {14, 14, 40, 40}, [this] { Opslaan1Click(); });
    Filesave->setToolTip(QStringLiteral("Bestand opslaan"));
    ButtonExit = button(QStringLiteral("ButtonExit"), {744, 14, 40, 40}, [this] { PrevPage(); });
    ButtonExit->setToolTip(QStringLiteral("Opslaan en teruggaan"));
    ButtonNP = button(QStringLiteral("ButtonNP"), {134, 429, 209, 130}, [this] { NPExecute(); });
    ButtonST = button(QStringLiteral("ButtonST"), {452, 429, 209, 130}, [this] { STExecute(); });
    ButtonContin = button(QStringLiteral("ButtonContin"), {452, 429, 209, 130}, [this] { KnContinClick(); });
    ButtonContin->setEnabled(false);
    ButtonContin->hide();
    guarded([this] {
        Filesave->loadPicture(QStringLiteral("BtnSave.gif"));
        ButtonExit->loadPicture(QStringLiteral("BtnTerug.gif"));
    });

    m_latency = new ::Latency(this);
    m_latency->setAction([this] { guarded([this] { act(); }); });
    m_player = makePlayer();
}

TKSPinvoer::~TKSPinvoer() = default;

void TKSPinvoer::Edit1Change(QLineEdit *e)
{
    if (ParticularsFields::dropPastedSeparators(e))
        return; // the clean text runs this handler again
    if (QString *field = m_fields->particular(e, m_admin.p))
        *field = e->text();
    m_fields->moveOnWhenFull(e);
    MayContinue();
}

bool TKSPinvoer::MayContinue()
{
    m_admin.InvoerGeldig = false;
    const bool valid = m_admin.MayContinue(kspClock().today());
    if (valid) {
        Leeftijd->setText(m_admin.LeeftijdText);
        ButtonST->loadPicture(QStringLiteral("BtnSTred.gif"));
    }
    return valid;
}

int TKSPinvoer::sekse() const
{
    return m_fields->sekse();
}

void TKSPinvoer::setSekse(int index)
{
    m_fields->setSekse(index);
    m_admin.p.sekse = index;
}

void TKSPinvoer::showParticulars()
{
    m_fields->show(m_admin.p);
}

void TKSPinvoer::FormShow()
{
    Afnamedatum = kspClock().today();
    fade()->setActive(true);
    NieuweInvoer();
    if (forms().KSPMAINForm->ResumeRequested == 1)
        HervatAfname();
}

void TKSPinvoer::NieuweInvoer()
{
    if (!Afnamedatum.isValid())
        Afnamedatum = kspClock().today();
    LatencyAction = 0;
    m_resumedRecord.clear();
    // The change handlers run while the fields empty, as they would when typed.
    m_admin.clear(Afnamedatum);
    Leeftijd->setText(m_admin.LeeftijdText);
    const Particulars emptied = m_admin.p;
    for (QLineEdit *e : {Ecode, Egebdag, Egebmnd, Egebjaar, Eschool, Egroep, Etl})
        e->clear();
    setSekse(-1);
    Eafndag->setText(emptied.Eafndag);
    Eafnmnd->setText(emptied.Eafnmnd);
    Eafnjaar->setText(emptied.Eafnjaar);
    Ecode->setFocus();
    resetAdministrationScreens();
    ButtonNP->loadPicture(QStringLiteral("BtnHMoff.gif"));
    ButtonST->loadPicture(QStringLiteral("BtnSToff.gif"));
    ButtonNP->setEnabled(true);
    ButtonST->setEnabled(true);
    ButtonST->show();
    ButtonContin->setEnabled(false);
    ButtonContin->hide();
}

void TKSPinvoer::playSound(const QString &name)
{
    if (!m_player)
        m_player = makePlayer();
    m_player->setFileName(ProgramFiles::existingFile(Folders::Audio, name));
    m_player->open();
    m_player->play();
}

void TKSPinvoer::PlayClickSound()
{
    playSound(QStringLiteral("start.wav"));
}
void TKSPinvoer::PlaySaveSound()
{
    playSound(QStringLiteral("Save.wav"));
}

void TKSPinvoer::STExecute()
{
    PlayClickSound();
    forms().KSPkeuze->Hide();
    prepareTestPhases();

    const StartRefusal refusal = checkStart(m_admin, kspClock().today());
    if (refusal == StartRefusal::BadBirthDate)
        m_fields->focusBirthDate();
    if (refusal != StartRefusal::None)
        return;
    const bool numbered = numberAdministration(m_admin, forms().KSPMAINForm->DataFolder);
    showParticulars(); // Jan becomes Jan #2 on screen as well
    if (!numbered)
        return;
    LatencyAction = 2;
    m_admin.VoegRegelToeFW();
    m_admin.VoegRegelToeFV();
    ButtonST->loadPicture(QStringLiteral("BtnSTon.gif"));
    ButtonNP->setEnabled(false);
    m_latency->call();
}

void TKSPinvoer::NPExecute()
{
    PlayClickSound();
    LatencyAction = 1;
    ButtonNP->loadPicture(QStringLiteral("BtnHMon.gif"));
    ButtonST->loadPicture(QStringLiteral("BtnSToff.gif"));
    ButtonContin->loadPicture(QStringLiteral("BtnTHoff.gif"));
    m_latency->call();
}

void TKSPinvoer::PrevPage()
{
    // Leaving at once: a start or continue still waiting for its latency
    // would otherwise open the instruction screen over the main menu.
    m_latency->cancel();
    LatencyAction = 0;
    PlayClickSound();
    ButtonST->loadPicture(QStringLiteral("BtnSToff.gif"));
    leave();
}

void TKSPinvoer::leave()
{
    if (!m_admin.p.Ecode.isEmpty() && m_admin.InvoerGeldig)
        Opslaan1Click();
    forms().KSPMAINForm->KSPMainInitialize();
    ButtonNP->loadPicture(QStringLiteral("BtnHMoff.gif"));
    ButtonNP->setEnabled(true);
    ButtonST->setEnabled(true);
    forms().KSPkeuze->Close();
    forms().KSPkeuze->Hide();
    Close();
}

void TKSPinvoer::dropResumedRecord()
{
    if (m_resumedRecord.isEmpty())
        return;
    const QString written = Paths::join(forms().KSPMAINForm->DataFolder,
                                        {Folders::Incomplete, m_admin.AfnameNaam + QStringLiteral(".kta")});
    // Resumed on the day it was made, the record is the file just written.
    if (QFileInfo(m_resumedRecord).absoluteFilePath() != QFileInfo(written).absoluteFilePath())
        QFile::remove(m_resumedRecord);
    m_resumedRecord.clear();
}

bool TKSPinvoer::OpslaanStil()
{
    const bool written = Participant::OpslaanStil(m_admin, forms().KSPMAINForm->DataFolder);
    if (written)
        dropResumedRecord();
    return written;
}

SaveOutcome TKSPinvoer::Opslaan1Click(std::function<void()> afterOverlay)
{
    const SaveOutcome outcome = Opslaan(m_admin, forms().KSPMAINForm->DataFolder);
    if (dataWritten(outcome))
        dropResumedRecord();
    // The confirmation is only true once the data are on disk.
    if (dataWritten(outcome))
        forms().message->ShowModal([afterOverlay](ModalResult) {
            if (afterOverlay)
                afterOverlay();
        });
    else if (afterOverlay)
        afterOverlay();
    return outcome;
}

void TKSPinvoer::LatencyStep()
{
    m_latency->call();
}

void TKSPinvoer::act()
{
    switch (LatencyAction) {
    case 1:
        leave();
        break;
    case 2:
        forms().FVtfase->ItemState = 0;
        forms().FWtfase->ItemState = 0;
        if (forms().KSPkeuze->ChosenSubtest == 1)
            forms().FVin->ShowModal();
        else
            forms().FWin->ShowModal();
        break;
    case 3:
        continueAdministration();
        break;
    default:
        break;
    }
}

ReadResult TKSPinvoer::LeesRegelFV(int n)
{
    return readLine(Subtest::FV, n);
}
ReadResult TKSPinvoer::LeesRegelFW(int n)
{
    return readLine(Subtest::FW, n);
}

ReadResult TKSPinvoer::readLine(Subtest subtest, int n)
{
    // The fields change before the sex is chosen, so their change handlers
    // still see the sex shown before the line was read.
    const int shownSekse = sekse();
    ReadResult result = ReadResult::Nothing;
    try {
        result = subtest == Subtest::FV ? m_admin.LeesRegelFV(n) : m_admin.LeesRegelFW(n);
    } catch (...) {
        m_admin.p.sekse = shownSekse;
        showParticulars();
        throw;
    }
    if (result == ReadResult::WrongSubtest) {
        NieuweInvoer();
        return result;
    }
    if (result == ReadResult::Read) {
        const int readSekse = m_admin.p.sekse;
        m_admin.p.sekse = shownSekse;
        showParticulars();
        setSekse(readSekse);
    }
    return result;
}

// Interrupted administrations -------------------------------------------------

void TKSPinvoer::HervatAfname()
{
    const QString chosen = OpenDialogFileName;
    std::optional<ResumeFiles> files;
    QString failure;
    try {
        files = loadResumeFiles(chosen, forms().KSPMAINForm->DataFolder);
    } catch (const KspError &error) {
        failure = error.message();
    }
    // Whether or not the files could be read, the screen offers to continue.
    ButtonST->setEnabled(false);
    ButtonST->hide();
    ButtonContin->setEnabled(true);
    ButtonContin->show();
    ButtonContin->loadPicture(QStringLiteral("BtnTHred.gif"));
    ButtonNP->setEnabled(true);
    if (!files)
        throw KspError(failure); // the record stays for another attempt
    m_admin.MemoCom = files->MemoCom;
    m_admin.MdataFW = files->MdataFW;
    m_admin.MdataFV = files->MdataFV;
    // The FV line is read last, so its Testfase is the one that stands. A line
    // of the wrong subtest empties the screen; its record is kept.
    if (LeesRegelFW(int(m_admin.MdataFW.size())) == ReadResult::WrongSubtest)
        return;
    if (LeesRegelFV(int(m_admin.MdataFV.size())) == ReadResult::WrongSubtest)
        return;
    // The record goes once the restored administration is saved again (under
    // today's name): until then it is the only way back to these results.
    m_resumedRecord = chosen;
    continueToday(m_admin, kspClock().today());
    showParticulars();
    // Reading sets the sex last and without a change handler, so nothing has
    // yet checked the restored particulars: without this the age of the
    // previous child would score the next save, and leaving at once would
    // save nothing although the record is already gone.
    MayContinue();
}

void TKSPinvoer::KnContinClick()
{
    forms().KSPkeuze->Hide();
    LatencyAction = 3;
    PlayClickSound();
    ButtonContin->loadPicture(QStringLiteral("BtnTHon.gif"));
    for (auto [io, ot] : {std::pair{forms().FVin->ButtonIO, forms().FVin->ButtonOT},
                          std::pair{forms().FWin->ButtonIO, forms().FWin->ButtonOT}}) {
        io->loadPicture(QStringLiteral("BtnTHred.gif"));
        ot->setEnabled(true);
        ot->loadPicture(QStringLiteral("BtnOToff.gif"));
    }
    forms().FWtfase->BtnA->setEnabled(true);
    forms().FWtfase->ItemState = 0;
    const int n = m_admin.ZoekCode(m_admin.p.Ecode);
    if (n > 0)
        m_admin.VervangRegelFW(n);
    forms().FVtfase->ButtonItem->setEnabled(true);
    forms().FVtfase->OnKeyPress = &TFVtfase::ItemKeyPress;
    forms().FVtfase->ItemState = 0;
    if (n > 0)
        m_admin.VervangRegelFV(m_admin.ZoekCode(m_admin.p.Ecode));
    // Armed last: a second press acts at once, after the screens above were prepared.
    m_latency->call();
}

void TKSPinvoer::continueAdministration()
{
    // Nothing was restored (the files could not be read): whatever was
    // administered now could never be saved.
    if (!hasLinesToContinue(m_admin))
        return;
    m_admin.InvoerGeldig = true;
    if (MediaPlayer *mp1 = forms().KSPMAINForm->MP1())
        mp1->close();
    const std::optional<Testfase::ResumeStep> step = Testfase::resumeDispatch(m_admin.Testfase);
    if (!step)
        return;
    m_admin.Testfase = step->newTestfase;
    if (step->instruction == Subtest::FV) {
        forms().FVtfase->OtherSubtestDone = step->OtherSubtestDone;
        forms().FVin->ShowModal();
    } else {
        forms().FWtfase->OtherSubtestDone = step->OtherSubtestDone;
        forms().FWin->ShowModal();
    }
}

// --- Test phases and instruction screens ---------------------------------

void TKSPinvoer::resetAdministrationScreens()
{
    KspForms &f = forms();
    if (f.FVin)
        f.FVin->InitIntro();
    if (f.FWin)
        f.FWin->InitIntro();
    if (f.FVtfase) {
        f.FVtfase->InitFase();
        f.FVtfase->ItemState = 0;
    }
    if (f.FWtfase) {
        f.FWtfase->InitFase();
        f.FWtfase->ItemState = 0;
    }
}

void TKSPinvoer::prepareTestPhases()
{
    // Both subtests start at their first item, and neither has been given yet.
    KspForms &f = forms();
    f.FWtfase->OtherSubtestDone = false;
    f.FWtfase->BtnA->setEnabled(true);
    f.FWtfase->ItemCount = 15;
    m_admin.ItemNrFW = 1;
    f.FWin->Int1->setEnabled(true);
    f.FVtfase->OtherSubtestDone = false;
    f.FVtfase->ButtonItem->setEnabled(true);
    f.FVtfase->OnKeyPress = &TFVtfase::ItemKeyPress;
    f.FVtfase->ItemCount = 12;
    m_admin.ItemNrFV = 1;
    f.FVin->Int1->setEnabled(true);
}
