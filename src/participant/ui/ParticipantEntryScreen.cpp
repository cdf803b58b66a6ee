#include "participant/ui/ParticipantEntryScreen.h"

#include "participant/AdministrationState.h"
#include "participant/ResultLine.h"
#include "participant/Resume.h"
#include "participant/SaveStep.h"
#include "participant/StartStep.h"
#include "participant/ui/ParticularsFields.h"
#include "shell/Clock.h"
#include "shell/KspError.h"
#include "shell/Latency.h"
#include "shell/MediaPlayer.h"
#include "shell/Paths.h"
#include "shell/ProgramFiles.h"
#include "shell/Prompts.h"
#include "shell/Services.h"
#include "shell/SoundOutput.h"
#include "shell/ui/ErrorGuard.h"
#include "shell/ui/FadeEffect.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/ProgramServices.h"
#include "shell/ui/ScreenParts.h"
#include "shell/ui/ScreenStyle.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QRadioButton>

using namespace Participant;

ParticipantEntryScreen::ParticipantEntryScreen(AdministrationSession &session)
    : KspScreen(QStringLiteral("participantEntry")), m_session(session), m_admin(session.administration())
{
    fade()->alphaStep = 180;
    fade()->maxAlpha = 255;
    guarded([this] { loadBackground(QStringLiteral("bgInvoer.jpg")); });

    ScreenStyle::caption(this, QStringLiteral("heading"), QStringLiteral("Testgegevens"), {99, 57, 210, 33},
                         29, ScreenStyle::Yellow);
    const QStringList captions = ParticularsFields::captions();
    for (int i = 0; i < captions.size(); ++i)
        ScreenStyle::caption(this, QStringLiteral("caption%1").arg(i + 2), captions[i],
                             {133, 102 + 38 * i, 212, 22}, 19, Qt::white, Qt::AlignLeft | Qt::AlignVCenter,
                             false);

    m_fields = new ParticularsFields(this);
    // The administration day is a pixel narrower here.
    const ParticularsFields::Controls fields =
        m_fields->build(this, {{360, 99}, 314, {360, 136, 314, 33}, 4, 39});
    m_codeEdit = fields.code;

    m_sexBox = fields.sexBox;
    m_girlButton = m_fields->girl();
    m_boyButton = m_fields->boy();
    // A choice of the test leader counts as a change of the particulars.
    connect(m_fields->sexButtons(), &QButtonGroup::idClicked, this, [this](int id) {
        guarded([this, id] {
            m_admin.particulars.sex = id;
            mayContinue();
        });
    });

    m_birthDayEdit = fields.birthDay;
    m_birthMonthEdit = fields.birthMonth;
    m_birthYearEdit = fields.birthYear;
    m_testDayEdit = fields.testDay;
    m_testMonthEdit = fields.testMonth;
    m_testYearEdit = fields.testYear;
    m_schoolEdit = fields.school;
    m_groupEdit = fields.group;
    m_testLeaderEdit = fields.testLeader;

    m_fields->setTabOrder({m_codeEdit, m_girlButton, m_birthDayEdit, m_birthMonthEdit, m_birthYearEdit,
                           m_schoolEdit, m_groupEdit, m_testLeaderEdit});

    for (QLineEdit *e : {m_codeEdit, m_birthDayEdit, m_birthMonthEdit, m_birthYearEdit, m_schoolEdit,
                         m_groupEdit, m_testLeaderEdit})
        connect(e, &QLineEdit::textChanged, this,
                [this, e] { guarded([this, e] { particularChanged(e); }); });
    // The program sets the administration date: it is stored, but checks nothing.
    for (QLineEdit *e : {m_testDayEdit, m_testMonthEdit, m_testYearEdit})
        connect(e, &QLineEdit::textChanged, this,
                [this, e] { *m_fields->particular(e, m_admin.particulars) = e->text(); });

    m_ageCaption = new QLabel(m_admin.ageText, this);
    m_ageCaption->setObjectName(QStringLiteral("ageCaption"));
    m_ageCaption->hide();

    auto button = [this](const QString &name, QRect geometry, auto handler) {
        auto *b = new ImageButton(this, name, geometry);
        connect(b, &ImageButton::clicked, this, [this, handler] { guarded([this, handler] { handler(); }); });
        return b;
    };
    m_saveButton = button(QStringLiteral("saveButton"), {14, 14, 40, 40}, [this] { saveAdministration(); });
    m_saveButton->setToolTip(QStringLiteral("Bestand opslaan"));
    m_exitButton = button(QStringLiteral("exitButton"), {744, 14, 40, 40}, [this] { goBack(); });
    m_exitButton->setToolTip(QStringLiteral("Opslaan en teruggaan"));
    m_mainMenuButton =
        button(QStringLiteral("mainMenuButton"), {134, 429, 209, 130}, [this] { goToMainMenu(); });
    m_startButton = button(QStringLiteral("startButton"), {452, 429, 209, 130}, [this] { startTest(); });
    m_continueButton =
        button(QStringLiteral("continueButton"), {452, 429, 209, 130}, [this] { continueAdministration(); });
    m_continueButton->setEnabled(false);
    m_continueButton->hide();
    guarded([this] {
        m_saveButton->setLook(ButtonLook::Save);
        m_exitButton->setLook(ButtonLook::Back);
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
    if (QString *field = m_fields->particular(e, m_admin.particulars))
        *field = e->text();
    m_fields->moveOnWhenFull(e);
    mayContinue();
}

bool ParticipantEntryScreen::mayContinue()
{
    m_admin.particularsValid = false;
    const bool valid = m_admin.mayContinue(kspClock().today());
    if (valid) {
        m_ageCaption->setText(m_admin.ageText);
        m_startButton->setLook(ButtonLook::StartHighlighted);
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
    m_admin.particulars.sex = index;
}

Particulars ParticipantEntryScreen::shownParticulars() const
{
    Particulars shown;
    shown.code = m_codeEdit->text();
    shown.sex = sex();
    shown.birthDay = m_birthDayEdit->text();
    shown.birthMonth = m_birthMonthEdit->text();
    shown.birthYear = m_birthYearEdit->text();
    shown.testDay = m_testDayEdit->text();
    shown.testMonth = m_testMonthEdit->text();
    shown.testYear = m_testYearEdit->text();
    shown.school = m_schoolEdit->text();
    shown.group = m_groupEdit->text();
    shown.testLeader = m_testLeaderEdit->text();
    return shown;
}

void ParticipantEntryScreen::showParticulars()
{
    m_fields->show(m_admin.particulars);
}

void ParticipantEntryScreen::onShow()
{
    m_administrationDate = kspClock().today();
    fade()->setActive(true);
    prepareNewAdministration();
    if (!m_resumeFile.isEmpty())
        loadInterruptedAdministration();
}

void ParticipantEntryScreen::prepareNewAdministration()
{
    if (!m_administrationDate.isValid())
        m_administrationDate = kspClock().today();
    m_pendingAction = PendingAction::None;
    m_session.forgetResumedRecord();
    m_session.release();
    // The change handlers run while the fields empty, as they would when typed.
    m_admin.clear(m_administrationDate);
    m_ageCaption->setText(m_admin.ageText);
    const Particulars emptied = m_admin.particulars;
    for (QLineEdit *e : {m_codeEdit, m_birthDayEdit, m_birthMonthEdit, m_birthYearEdit, m_schoolEdit,
                         m_groupEdit, m_testLeaderEdit})
        e->clear();
    setSex(-1);
    m_testDayEdit->setText(emptied.testDay);
    m_testMonthEdit->setText(emptied.testMonth);
    m_testYearEdit->setText(emptied.testYear);
    m_codeEdit->setFocus();
    emit cleared();
    m_mainMenuButton->setLook(ButtonLook::MainMenu);
    m_startButton->setLook(ButtonLook::Start);
    m_mainMenuButton->setEnabled(true);
    m_startButton->setEnabled(true);
    m_startButton->show();
    m_continueButton->setEnabled(false);
    m_continueButton->hide();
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
    // Both subtests start at their first item.
    m_admin.fwNextItem = 1;
    m_admin.fvNextItem = 1;
    emit startPressed();

    const StartRefusal refusal = checkStart(m_admin, kspClock().today());
    if (refusal == StartRefusal::BadBirthDate)
        m_fields->focusBirthDate();
    if (refusal != StartRefusal::None)
        return;
    const bool numbered = numberAdministration(m_admin, m_session.dataFolder());
    showParticulars(); // Jan becomes Jan #2 on screen as well
    if (!numbered)
        return;
    if (!m_session.take())
        return;
    SoundOutput::warnIfMissing();
    m_pendingAction = PendingAction::Start;
    m_admin.appendFwLine();
    m_admin.appendFvLine();
    m_startButton->setLook(ButtonLook::StartPressed);
    m_mainMenuButton->setEnabled(false);
    m_latency->call();
}

void ParticipantEntryScreen::goToMainMenu()
{
    playClickSound();
    m_pendingAction = PendingAction::ReturnToMainMenu;
    m_mainMenuButton->setLook(ButtonLook::MainMenuPressed);
    m_startButton->setLook(ButtonLook::Start);
    m_continueButton->setLook(ButtonLook::Resume);
    m_latency->call();
}

void ParticipantEntryScreen::goBack()
{
    // Leaving at once: a start or continue still waiting for its latency
    // would otherwise open the instruction screen over the main menu.
    m_latency->cancel();
    m_pendingAction = PendingAction::None;
    playClickSound();
    m_startButton->setLook(ButtonLook::Start);
    leave();
}

void ParticipantEntryScreen::leave()
{
    if (!m_admin.particulars.code.isEmpty() && m_admin.particularsValid)
        saveAdministration();
    // Saved for the last time here: another computer may continue it now.
    m_session.release();
    m_mainMenuButton->setLook(ButtonLook::MainMenu);
    m_mainMenuButton->setEnabled(true);
    m_startButton->setEnabled(true);
    emit left();
    closeScreen();
}

SaveOutcome ParticipantEntryScreen::saveAdministration(std::function<void()> afterConfirmation)
{
    return m_session.save(std::move(afterConfirmation));
}

void ParticipantEntryScreen::stepLatency()
{
    m_latency->call();
}

void ParticipantEntryScreen::act()
{
    switch (m_pendingAction) {
    case PendingAction::ReturnToMainMenu:
        leave();
        break;
    case PendingAction::Start:
        emit startRequested();
        break;
    case PendingAction::Continue:
        enterResumedSubtest();
        break;
    case PendingAction::None:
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
        m_admin.particulars.sex = shownSex;
        showParticulars();
        throw;
    }
    if (result == ReadResult::WrongSubtest) {
        prepareNewAdministration();
        return result;
    }
    if (result == ReadResult::Read) {
        const int readSex = m_admin.particulars.sex;
        m_admin.particulars.sex = shownSex;
        showParticulars();
        setSex(readSex);
    }
    return result;
}

// Interrupted administrations -------------------------------------------------

void ParticipantEntryScreen::loadInterruptedAdministration()
{
    const QString chosen = m_resumeFile;
    std::optional<ResumeFiles> files;
    QString failure;
    try {
        files = loadResumeFiles(chosen, m_session.dataFolder());
    } catch (const KspError &error) {
        failure = error.message();
    }
    // Whether or not the files could be read, the screen offers to continue.
    m_startButton->setEnabled(false);
    m_startButton->hide();
    m_continueButton->setEnabled(true);
    m_continueButton->show();
    m_continueButton->setLook(ButtonLook::ResumeHighlighted);
    m_mainMenuButton->setEnabled(true);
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
    continueToday(m_admin, kspClock().today());
    // Open on another computer: the record stays for whoever may continue it.
    if (!m_session.take()) {
        prepareNewAdministration();
        return;
    }
    m_session.setResumedRecord(chosen);
    showParticulars();
    // Reading sets the sex last and without a change handler, so nothing has
    // yet checked the restored particulars: without this the age of the
    // previous child would score the next save, and leaving at once would
    // save nothing although the record is already gone.
    mayContinue();
}

void ParticipantEntryScreen::continueAdministration()
{
    SoundOutput::warnIfMissing();
    m_pendingAction = PendingAction::Continue;
    playClickSound();
    m_continueButton->setLook(ButtonLook::ResumePressed);
    emit continuePressed();
    const int n = m_admin.findCode(m_admin.particulars.code);
    if (n > 0)
        m_admin.replaceFwLine(n);
    if (n > 0)
        m_admin.replaceFvLine(m_admin.findCode(m_admin.particulars.code));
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
    programServices().closeClickPlayer();
    const std::optional<Participant::ResumeStep> step = Participant::resumeStep(m_admin.state);
    if (!step)
        return;
    m_admin.state = step->newState;
    emit continueRequested(step->instruction, step->otherSubtestDone);
}

// --- The screens around ------------------------------------------------

void ParticipantEntryScreen::offerToContinue(bool highlight)
{
    ScreenParts::setUsable(m_startButton, false, false);
    ScreenParts::setUsable(m_continueButton, true, true);
    if (highlight)
        m_continueButton->setLook(ButtonLook::ResumeHighlighted);
    m_mainMenuButton->setEnabled(true);
}
