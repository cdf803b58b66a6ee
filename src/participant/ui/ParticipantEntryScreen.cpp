#include "participant/ui/ParticipantEntryScreen.h"

#include "participant/AdministrationState.h"
#include "participant/ResultLine.h"
#include "participant/Resume.h"
#include "participant/SaveStep.h"
#include "participant/StartStep.h"
#include "participant/ui/EntryFlow.h"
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
#include "shell/ui/FadeEffect.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/ProgramFlow.h"
#include "shell/ui/SavedOverlay.h"
#include "shell/ui/ScreenParts.h"
#include "shell/ui/ScreenStyle.h"

#include <QButtonGroup>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>

using namespace Participant;

ParticipantEntryScreen::ParticipantEntryScreen() : KspScreen(QStringLiteral("KSPinvoer"))
{
    fade()->alphaStep = 180;
    fade()->maxAlpha = 255;
    guarded([this] { loadBackground(QStringLiteral("bgInvoer.jpg")); });

    ScreenStyle::caption(this, QStringLiteral("Label1"), QStringLiteral("Testgegevens"), {99, 57, 210, 33},
                         29, ScreenStyle::Yellow);
    const QStringList captions = ParticularsFields::captions();
    for (int i = 0; i < captions.size(); ++i)
        ScreenStyle::caption(this, QStringLiteral("Caption%1").arg(i + 2), captions[i],
                             {133, 102 + 38 * i, 212, 22}, 19, Qt::white, Qt::AlignLeft | Qt::AlignVCenter,
                             false);

    m_fields = new ParticularsFields(this);
    codeEdit = m_fields->edit(this, QStringLiteral("Ecode"), {360, 99, 314, 30});

    sexBox = m_fields->sexGroup(this, {360, 136, 161, 33}, 6);
    girlButton = m_fields->girl();
    boyButton = m_fields->boy();
    sexBox->setAutoFillBackground(true);
    QPalette black = sexBox->palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::WindowText, Qt::white);
    for (QWidget *w : std::initializer_list<QWidget *>{sexBox, girlButton, boyButton})
        w->setPalette(black);
    // A choice of the test leader counts as a change of the particulars.
    connect(m_fields->sexButtons(), &QButtonGroup::idClicked, this, [this](int id) {
        guarded([this, id] {
            m_admin.p.sex = id;
            mayContinue();
        });
    });

    birthDayEdit = m_fields->edit(this, QStringLiteral("Egebdag"), {360, 175, 40, 30});
    birthMonthEdit = m_fields->edit(this, QStringLiteral("Egebmnd"), {410, 175, 40, 30});
    birthYearEdit = m_fields->edit(this, QStringLiteral("Egebjaar"), {460, 175, 61, 30});
    testDayEdit = m_fields->edit(this, QStringLiteral("Eafndag"), {360, 213, 39, 30});
    testMonthEdit = m_fields->edit(this, QStringLiteral("Eafnmnd"), {410, 213, 40, 30});
    testYearEdit = m_fields->edit(this, QStringLiteral("Eafnjaar"), {460, 213, 61, 30});
    schoolEdit = m_fields->edit(this, QStringLiteral("Eschool"), {360, 251, 314, 30});
    groupEdit = m_fields->edit(this, QStringLiteral("Egroep"), {360, 289, 40, 30});
    testLeaderEdit = m_fields->edit(this, QStringLiteral("Etl"), {360, 327, 314, 30});

    m_fields->setTabOrder({codeEdit, girlButton, birthDayEdit, birthMonthEdit, birthYearEdit, schoolEdit,
                           groupEdit, testLeaderEdit});

    for (QLineEdit *e :
         {codeEdit, birthDayEdit, birthMonthEdit, birthYearEdit, schoolEdit, groupEdit, testLeaderEdit})
        connect(e, &QLineEdit::textChanged, this,
                [this, e] { guarded([this, e] { particularChanged(e); }); });
    // The program sets the administration date: it is stored, but checks nothing.
    for (QLineEdit *e : {testDayEdit, testMonthEdit, testYearEdit})
        connect(e, &QLineEdit::textChanged, this,
                [this, e] { *m_fields->particular(e, m_admin.p) = e->text(); });

    ageLabel = new QLabel(m_admin.ageText, this);
    ageLabel->setObjectName(QStringLiteral("Leeftijd"));
    ageLabel->hide();

    auto button = [this](const QString &name, QRect geometry, auto handler) {
        auto *b = new ImageButton(this, name, geometry);
        connect(b, &ImageButton::clicked, this, [this, handler] { guarded([this, handler] { handler(); }); });
        return b;
    };
    saveButton = button(QStringLiteral("Filesave"), {14, 14, 40, 40}, [this] { saveAdministration(); });
    saveButton->setToolTip(QStringLiteral("Bestand opslaan"));
    exitButton = button(QStringLiteral("ButtonExit"), {744, 14, 40, 40}, [this] { goBack(); });
    exitButton->setToolTip(QStringLiteral("Opslaan en teruggaan"));
    mainMenuButton = button(QStringLiteral("ButtonNP"), {134, 429, 209, 130}, [this] { goToMainMenu(); });
    startButton = button(QStringLiteral("ButtonST"), {452, 429, 209, 130}, [this] { startTest(); });
    continueButton =
        button(QStringLiteral("ButtonContin"), {452, 429, 209, 130}, [this] { continueAdministration(); });
    continueButton->setEnabled(false);
    continueButton->hide();
    guarded([this] {
        saveButton->loadPicture(QStringLiteral("BtnSave.gif"));
        exitButton->loadPicture(QStringLiteral("BtnTerug.gif"));
    });

    m_latency = new ::Latency(this);
    m_latency->setAction([this] { guarded([this] { act(); }); });
    m_player = makePlayer();
}

ParticipantEntryScreen::~ParticipantEntryScreen() = default;

void ParticipantEntryScreen::particularChanged(QLineEdit *e)
{
    if (ParticularsFields::dropPastedSeparators(e))
        return; // the clean text runs this handler again
    if (QString *field = m_fields->particular(e, m_admin.p))
        *field = e->text();
    m_fields->moveOnWhenFull(e);
    mayContinue();
}

bool ParticipantEntryScreen::mayContinue()
{
    m_admin.particularsValid = false;
    const bool valid = m_admin.mayContinue(kspClock().today());
    if (valid) {
        ageLabel->setText(m_admin.ageText);
        startButton->loadPicture(QStringLiteral("BtnSTred.gif"));
    }
    return valid;
}

int ParticipantEntryScreen::sex() const
{
    return m_fields->sex();
}

void ParticipantEntryScreen::setSex(int index)
{
    m_fields->setSex(index);
    m_admin.p.sex = index;
}

Particulars ParticipantEntryScreen::shownParticulars() const
{
    Particulars shown;
    shown.code = codeEdit->text();
    shown.sex = sex();
    shown.birthDay = birthDayEdit->text();
    shown.birthMonth = birthMonthEdit->text();
    shown.birthYear = birthYearEdit->text();
    shown.testDay = testDayEdit->text();
    shown.testMonth = testMonthEdit->text();
    shown.testYear = testYearEdit->text();
    shown.school = schoolEdit->text();
    shown.group = groupEdit->text();
    shown.testLeader = testLeaderEdit->text();
    return shown;
}

void ParticipantEntryScreen::showParticulars()
{
    m_fields->show(m_admin.p);
}

void ParticipantEntryScreen::onShow()
{
    administrationDate = kspClock().today();
    fade()->setActive(true);
    prepareNewAdministration();
    if (m_flow->resumeRequested())
        loadInterruptedAdministration();
}

void ParticipantEntryScreen::prepareNewAdministration()
{
    if (!administrationDate.isValid())
        administrationDate = kspClock().today();
    pendingAction = 0;
    m_resumedRecord.clear();
    // The change handlers run while the fields empty, as they would when typed.
    m_admin.clear(administrationDate);
    ageLabel->setText(m_admin.ageText);
    const Particulars emptied = m_admin.p;
    for (QLineEdit *e :
         {codeEdit, birthDayEdit, birthMonthEdit, birthYearEdit, schoolEdit, groupEdit, testLeaderEdit})
        e->clear();
    setSex(-1);
    testDayEdit->setText(emptied.testDay);
    testMonthEdit->setText(emptied.testMonth);
    testYearEdit->setText(emptied.testYear);
    codeEdit->setFocus();
    resetSubtestScreens();
    mainMenuButton->loadPicture(QStringLiteral("BtnHMoff.gif"));
    startButton->loadPicture(QStringLiteral("BtnSToff.gif"));
    mainMenuButton->setEnabled(true);
    startButton->setEnabled(true);
    startButton->show();
    continueButton->setEnabled(false);
    continueButton->hide();
}

void ParticipantEntryScreen::playSound(const QString &name)
{
    if (!m_player)
        m_player = makePlayer();
    m_player->setFileName(ProgramFiles::existingFile(Folders::Audio, name));
    m_player->open();
    m_player->play();
}

void ParticipantEntryScreen::playClickSound()
{
    playSound(QStringLiteral("start.wav"));
}
void ParticipantEntryScreen::playSaveSound()
{
    playSound(QStringLiteral("Save.wav"));
}

void ParticipantEntryScreen::startTest()
{
    playClickSound();
    m_flow->hideSubtestChoice();
    prepareSubtestScreens();

    const StartRefusal refusal = checkStart(m_admin, kspClock().today());
    if (refusal == StartRefusal::BadBirthDate)
        m_fields->focusBirthDate();
    if (refusal != StartRefusal::None)
        return;
    const bool numbered = numberAdministration(m_admin, programFlow().dataFolder());
    showParticulars(); // Jan becomes Jan #2 on screen as well
    if (!numbered)
        return;
    pendingAction = 2;
    m_admin.appendFwLine();
    m_admin.appendFvLine();
    startButton->loadPicture(QStringLiteral("BtnSTon.gif"));
    mainMenuButton->setEnabled(false);
    m_latency->call();
}

void ParticipantEntryScreen::goToMainMenu()
{
    playClickSound();
    pendingAction = 1;
    mainMenuButton->loadPicture(QStringLiteral("BtnHMon.gif"));
    startButton->loadPicture(QStringLiteral("BtnSToff.gif"));
    continueButton->loadPicture(QStringLiteral("BtnTHoff.gif"));
    m_latency->call();
}

void ParticipantEntryScreen::goBack()
{
    // Leaving at once: a start or continue still waiting for its latency
    // would otherwise open the instruction screen over the main menu.
    m_latency->cancel();
    pendingAction = 0;
    playClickSound();
    startButton->loadPicture(QStringLiteral("BtnSToff.gif"));
    leave();
}

void ParticipantEntryScreen::leave()
{
    if (!m_admin.p.code.isEmpty() && m_admin.particularsValid)
        saveAdministration();
    programFlow().returnToMainMenu();
    mainMenuButton->loadPicture(QStringLiteral("BtnHMoff.gif"));
    mainMenuButton->setEnabled(true);
    startButton->setEnabled(true);
    m_flow->closeSubtestChoice();
    closeScreen();
}

void ParticipantEntryScreen::dropResumedRecord()
{
    if (m_resumedRecord.isEmpty())
        return;
    const QString written =
        Paths::join(programFlow().dataFolder(),
                    {Folders::Incomplete, m_admin.administrationName + QStringLiteral(".kta")});
    // Resumed on the day it was made, the record is the file just written.
    if (QFileInfo(m_resumedRecord).absoluteFilePath() != QFileInfo(written).absoluteFilePath())
        QFile::remove(m_resumedRecord);
    m_resumedRecord.clear();
}

bool ParticipantEntryScreen::saveSilently()
{
    const bool written = Participant::writeAdministrationSilently(m_admin, programFlow().dataFolder());
    if (written)
        dropResumedRecord();
    return written;
}

SaveOutcome ParticipantEntryScreen::saveAdministration(std::function<void()> afterOverlay)
{
    const SaveOutcome outcome = writeAdministration(m_admin, programFlow().dataFolder());
    if (dataWritten(outcome))
        dropResumedRecord();
    // The confirmation is only true once the data are on disk.
    if (dataWritten(outcome))
        m_savedOverlay->showModal([afterOverlay](ModalResult) {
            if (afterOverlay)
                afterOverlay();
        });
    else if (afterOverlay)
        afterOverlay();
    return outcome;
}

void ParticipantEntryScreen::stepLatency()
{
    m_latency->call();
}

void ParticipantEntryScreen::act()
{
    switch (pendingAction) {
    case 1:
        leave();
        break;
    case 2:
        m_flow->startSubtest(m_flow->chosenSubtest());
        break;
    case 3:
        enterResumedSubtest();
        break;
    default:
        break;
    }
}

ReadResult ParticipantEntryScreen::readFvLine(int n)
{
    return readLine(Subtest::FV, n);
}
ReadResult ParticipantEntryScreen::readFwLine(int n)
{
    return readLine(Subtest::FW, n);
}

ReadResult ParticipantEntryScreen::readLine(Subtest subtest, int n)
{
    // The fields change before the sex is chosen, so their change handlers
    // still see the sex shown before the line was read.
    const int shownSex = sex();
    ReadResult result = ReadResult::Nothing;
    try {
        result = subtest == Subtest::FV ? m_admin.readFvLine(n) : m_admin.readFwLine(n);
    } catch (...) {
        m_admin.p.sex = shownSex;
        showParticulars();
        throw;
    }
    if (result == ReadResult::WrongSubtest) {
        prepareNewAdministration();
        return result;
    }
    if (result == ReadResult::Read) {
        const int readSex = m_admin.p.sex;
        m_admin.p.sex = shownSex;
        showParticulars();
        setSex(readSex);
    }
    return result;
}

// Interrupted administrations -------------------------------------------------

void ParticipantEntryScreen::loadInterruptedAdministration()
{
    const QString chosen = resumeFile;
    std::optional<ResumeFiles> files;
    QString failure;
    try {
        files = loadResumeFiles(chosen, programFlow().dataFolder());
    } catch (const KspError &error) {
        failure = error.message();
    }
    // Whether or not the files could be read, the screen offers to continue.
    startButton->setEnabled(false);
    startButton->hide();
    continueButton->setEnabled(true);
    continueButton->show();
    continueButton->loadPicture(QStringLiteral("BtnTHred.gif"));
    mainMenuButton->setEnabled(true);
    if (!files)
        throw KspError(failure); // the record stays for another attempt
    m_admin.identityLines = files->identityLines;
    m_admin.fwResultLines = files->fwResultLines;
    m_admin.fvResultLines = files->fvResultLines;
    // The FV line is read last, so its Testfase is the one that stands. A line
    // of the wrong subtest empties the screen; its record is kept.
    if (readFwLine(int(m_admin.fwResultLines.size())) == ReadResult::WrongSubtest)
        return;
    if (readFvLine(int(m_admin.fvResultLines.size())) == ReadResult::WrongSubtest)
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
    mayContinue();
}

void ParticipantEntryScreen::continueAdministration()
{
    m_flow->hideSubtestChoice();
    pendingAction = 3;
    playClickSound();
    continueButton->loadPicture(QStringLiteral("BtnTHon.gif"));
    m_flow->prepareToContinue();
    const int n = m_admin.findCode(m_admin.p.code);
    if (n > 0)
        m_admin.replaceFwLine(n);
    if (n > 0)
        m_admin.replaceFvLine(m_admin.findCode(m_admin.p.code));
    // Armed last: a second press acts at once, after the screens above were prepared.
    m_latency->call();
}

void ParticipantEntryScreen::enterResumedSubtest()
{
    // Nothing was restored (the files could not be read): whatever was
    // administered now could never be saved.
    if (!hasLinesToContinue(m_admin))
        return;
    m_admin.particularsValid = true;
    programFlow().closeClickPlayer();
    const std::optional<Participant::ResumeStep> step = Participant::resumeStep(m_admin.state);
    if (!step)
        return;
    m_admin.state = step->newState;
    m_flow->continueSubtest(step->instruction, step->otherSubtestDone);
}

// --- The screens around ------------------------------------------------

void ParticipantEntryScreen::offerToContinue(bool highlight)
{
    ScreenParts::setUsable(startButton, false, false);
    ScreenParts::setUsable(continueButton, true, true);
    if (highlight)
        continueButton->loadPicture(QStringLiteral("BtnTHred.gif"));
    mainMenuButton->setEnabled(true);
}

void ParticipantEntryScreen::setFlow(EntryFlow *flow)
{
    m_flow = flow;
}

void ParticipantEntryScreen::setSavedOverlay(SavedOverlay *overlay)
{
    m_savedOverlay = overlay;
}

void ParticipantEntryScreen::resetSubtestScreens()
{
    if (m_flow)
        m_flow->resetSubtestScreens();
}

void ParticipantEntryScreen::prepareSubtestScreens()
{
    m_admin.fwNextItem = 1;
    m_admin.fvNextItem = 1;
    m_flow->prepareSubtestScreens();
}
