/*
 * Runs the main menu: a choice button notes its number in MenuChoice, plays the click, shows its
 * lit picture and calls m_latency, whose action act() then opens the matching screen. Button and
 * menu handlers run inside guarded. KSPMainInitialize puts the buttons and folders back in their
 * resting state, and FormShow clears the choice. Leaving goes through FileExit1Execute, which
 * shows a goodbye for a second before ending the menu's showing; Exit1Click first asks and then
 * ends all the administration screens.
 */
#include "shell/ui/TKSPMAINForm.h"

#include "participant/ui/TKSPinvoer.h"
#include "report/ui/TPP.h"
#include "report/ui/TTRO.h"
#include "shell/Latency.h"
#include "shell/MediaPlayer.h"
#include "shell/Paths.h"
#include "shell/ProgramFiles.h"
#include "shell/Prompts.h"
#include "shell/Services.h"
#include "shell/Settings.h"
#include "shell/ui/ErrorGuard.h"
#include "shell/ui/Forms.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/ScreenStyle.h"
#include "shell/ui/TAboutBox.h"
#include "shell/ui/TAlphaShowHide.h"
#include "shell/ui/TFVaft.h"
#include "shell/ui/TFWaft.h"
#include "shell/ui/TKSPfinish.h"
#include "shell/ui/TKSPkeuze.h"
#include "shell/ui/TTaskBarMenu.h"
#include "administration/ui/TFVin.h"
#include "administration/ui/TFVtfase.h"
#include "administration/ui/TFWin.h"
#include "administration/ui/TFWtfase.h"

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

#include <algorithm>

TKSPMAINForm::TKSPMAINForm() : KspScreen(QStringLiteral("KSPMAINForm"))
{
    setWindowTitle(QStringLiteral("Klankspoor"));
    // Makes a picture button whose click calls the given member function inside guarded.
    auto button = [this](const QString &name, QRect geometry, auto handler) {
        auto *b = new ImageButton(this, name, geometry);
        connect(b, &ImageButton::clicked, this, [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
        return b;
    };
    ButtonNT = button(QStringLiteral("ButtonNT"), {59, 429, 209, 130}, &TKSPMAINForm::KSPchoiceExecute);
    ButtonTH = button(QStringLiteral("ButtonTH"), {290, 429, 209, 130}, &TKSPMAINForm::ButtonTHClick);
    ButtonTRO = button(QStringLiteral("ButtonTRO"), {521, 429, 209, 130}, &TKSPMAINForm::ButtonTROClick);
    ButtonExit = button(QStringLiteral("ButtonExit"), {744, 14, 40, 40}, &TKSPMAINForm::FileExit1Execute);
    ButtonExit->setToolTip(QStringLiteral("Programma sluiten"));
    About = button(QStringLiteral("About"), {14, 14, 40, 40}, &TKSPMAINForm::HelpAbout1Execute);
    About->setToolTip(QStringLiteral("Programma-info"));

    Label1 = new QLabel(QStringLiteral("TOT ZIENS!"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(ScreenStyle::tahomaFont(27, true));
    Label1->setAlignment(Qt::AlignCenter);
    // 320, 279, 157 x 33 holds the words in Tahoma; a wider substitute face
    // widens the caption about the same centre rather than cutting its ends.
    const QFontMetrics goodbye(Label1->font());
    // Words 180 px wide give a width of 184 and a left edge of 320 + 78 - 92 = 306, so the centre
    // stays at 398.
    const int goodbyeWidth = std::max(157, goodbye.horizontalAdvance(Label1->text()) + 4);
    Label1->setGeometry(320 + 157 / 2 - goodbyeWidth / 2, 279, goodbyeWidth, std::max(33, goodbye.height()));
    QPalette pal = Label1->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    Label1->setPalette(pal);
    Label1->hide();

    m_latency = new Latency(this);
    m_latency->setAction([this] { act(); });

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    // These two entries are shown but cannot be chosen; only the closing entry acts.
    m_popup->addAction(QStringLiteral("&Vorig formaat"))->setEnabled(false);
    m_popup->addAction(QStringLiteral("&Minimaliseren"))->setEnabled(false);
    // The part after the tab is only displayed in the shortcut column; it binds no key.
    QAction *close = m_popup->addAction(QStringLiteral("Sluiten\tAlt+F4"));
    connect(close, &QAction::triggered, this, [this] { guarded([this] { Exit1Click(); }); });

    m_taskBarMenu = new TTaskBarMenu(this);
    connect(m_taskBarMenu, &TTaskBarMenu::closeRequested, this, [this] { guarded([this] { Exit1Click(); }); });

    // Comes last because it uses the popup menu, the buttons and m_latency made above.
    guarded([this] { Formcreate(); });
}

TKSPMAINForm::~TKSPMAINForm()
{
    // FormDestroy: the notification-area icon goes with the main menu.
    if (m_tray)
        m_tray->hide();
}

void TKSPMAINForm::Formcreate()
{
    m_tray = new QSystemTrayIcon(QApplication::windowIcon(), this);
    m_tray->setToolTip(QApplication::applicationDisplayName());
    m_tray->setContextMenu(m_popup);
    if (QSystemTrayIcon::isSystemTrayAvailable())
        m_tray->show();
    ProgramFolder = ProgramFiles::programFolder();
    // The closing slash lets a file name be appended directly, as PlayClickSound does.
    AudioRoot = Paths::join(ProgramFolder, Folders::Audio) + u'/';
    m_mp1 = makePlayer();
    loadBackground(QStringLiteral("blk.jpg"));
    KSPMainInitialize();
}

// Runs at start-up and again when the resume dialog is cancelled, which puts out the lit button
// and reads the data path afresh. MenuChoice is left as it is.
void TKSPMAINForm::KSPMainInitialize()
{
    ButtonTRO->loadPicture(QStringLiteral("BtnTROoff.gif"));
    ButtonTH->loadPicture(QStringLiteral("BtnTHoff.gif"));
    ButtonNT->loadPicture(QStringLiteral("BtnNToff.gif"));
    ButtonExit->loadPicture(QStringLiteral("BtnExit.gif"));
    About->loadPicture(QStringLiteral("BtnAbout.gif"));
    ButtonTRO->setEnabled(true);
    ButtonTH->setEnabled(true);
    ButtonNT->setEnabled(true);
    ProgramFolder = ProgramFiles::programFolder();
    // An empty datapath stays empty: every path built on it is refused, so
    // nothing is written at the root of the file system.
    DataFolder = Paths::folder(ReadDataPath());
    AudioRoot = Paths::join(ProgramFolder, Folders::Audio) + u'/';
    m_latency->reset();
}

void TKSPMAINForm::FormShow()
{
    loadBackground(QStringLiteral("KSPbckgr1.jpg"));
    // With 0, act() opens nothing until a button has been pressed.
    MenuChoice = 0;
    m_latency->reset();
    AudioRoot = Paths::join(ProgramFolder, Folders::Audio) + u'/';
}

// Shared by other screens, which afterwards close the same player through MP1() before they move
// on.
void TKSPMAINForm::PlayClickSound()
{
    AudioRoot = Paths::join(ProgramFolder, Folders::Audio) + u'/';
    if (!m_mp1)
        m_mp1 = makePlayer();
    m_mp1->setFileName(AudioRoot + QStringLiteral("start.wav"));
    m_mp1->open();
    m_mp1->play();
    // A player already stopped when play() returns is closed at once; one still sounding stays
    // open.
    if (m_mp1->isStopped())
        m_mp1->close();
}

void TKSPMAINForm::KSPchoiceExecute()
{
    forms().KSPinvoer->NieuweInvoer();
    // Set before m_latency is called, since act() reads it to decide what to open.
    MenuChoice = 1;
    ResumeRequested = 0;
    PlayClickSound();
    ButtonNT->loadPicture(QStringLiteral("BtnNTon.gif"));
    m_latency->call();
}

void TKSPMAINForm::ButtonTHClick()
{
    forms().KSPkeuze->Hide();
    forms().KSPinvoer->NieuweInvoer();
    MenuChoice = 2;
    // Tells a resumed administration (1) from a new one (0, set by KSPchoiceExecute).
    ResumeRequested = 1;
    PlayClickSound();
    ButtonTH->loadPicture(QStringLiteral("BtnTHon.gif"));
    m_latency->call();
}

void TKSPMAINForm::ButtonTROClick()
{
    MenuChoice = 3;
    PlayClickSound();
    ButtonTRO->loadPicture(QStringLiteral("BtnTROon.gif"));
    m_latency->call();
}

void TKSPMAINForm::LatencyStep() { m_latency->call(); }

void TKSPMAINForm::act()
{
    guarded([this] {
        switch (MenuChoice) {
        case 1:
            forms().KSPkeuze->ShowModal();
            break;
        case 2: {
            FileDialogOptions options;
            options.title = QStringLiteral("Incomplete KSP-afname openen en hervatten");
            options.initialFolder = Paths::join(DataFolder, Folders::Incomplete);
            options.defaultSuffix = QStringLiteral("kta");
            options.filter = QStringLiteral("KSP-afname *.kta|*.kta");
            options.mustExist = true;
            const QString chosen = prompts().openFile(options);
            // An empty name means the dialog was cancelled: the menu returns to rest and no screen
            // opens.
            if (chosen.isEmpty()) {
                KSPMainInitialize();
                break;
            }
            // The file name has to be in place before the screen is shown.
            forms().KSPinvoer->OpenDialogFileName = chosen;
            forms().KSPinvoer->ShowModal();
            break;
        }
        case 3:
            // The button stays lit while the report screen is up and goes dark when its showing
            // ends.
            forms().TRO->ShowModal([this](ModalResult) { ButtonTRO->loadPicture(QStringLiteral("BtnTROoff.gif")); });
            break;
        default:
            break;
        }
    });
}

void TKSPMAINForm::HelpAbout1Execute()
{
    PlayClickSound();
    forms().AboutBox->ShowModal();
}

void TKSPMAINForm::FileExit1Execute()
{
    // The goodbye lasts a second, and a second call in that time would start another timer and
    // stack another wait cursor.
    if (m_leaving)
        return;
    PlayClickSound();
    m_leaving = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (QWidget *w : {static_cast<QWidget *>(ButtonNT), static_cast<QWidget *>(ButtonTH),
                       static_cast<QWidget *>(ButtonTRO), static_cast<QWidget *>(ButtonExit),
                       static_cast<QWidget *>(About)})
        w->hide();
    Label1->setAttribute(Qt::WA_TranslucentBackground);
    Label1->show();
    Label1->raise();
    Background()->setGeometry(0, 0, 800, 600);
    guarded([this] { loadBackground(QStringLiteral("KSPsplash.jpg")); });
    // Draws the goodbye now instead of waiting for the event loop.
    repaint();
    // A timer keeps the event loop running meanwhile. The result set at the end closes the menu's
    // showing, whose continuation in TBackblack emits programEnded; the cursor is restored once
    // for the one set above.
    QTimer::singleShot(1000, this, [this] {
        Background()->hide();
        QApplication::restoreOverrideCursor();
        setModalResult(mrOk);
    });
}

// Reached from the notification-area menu and the task bar menu, so administration or report
// screens may be open. Any answer but Ok leaves everything as it was.
void TKSPMAINForm::Exit1Click()
{
    PlayClickSound();
    if (prompts().confirmOkCancel(QStringLiteral("Hiermee sluit u het KSP-afnameprogramma. Doorgaan?")) != Answer::Ok)
        return;
    KspForms &f = forms();
    const QList<KspScreen *> administration{f.FVaft, f.FWaft,     f.FVin,     f.FWin,     f.FWtfase,
                                            f.FVtfase, f.KSPinvoer, f.KSPkeuze, f.KSPfinish};
    // Hiding alone does not end a modal showing; the results given further down do that.
    for (KspScreen *screen : administration)
        screen->Hide();
    guarded([this] { loadBackground(QStringLiteral("KSPsplash.jpg")); });
    f.PP->Close();
    f.TRO->Close();
    // Every nested showing ends, innermost first; the main menu itself ends
    // when the goodbye has been shown.
    for (KspScreen *screen : {static_cast<KspScreen *>(f.KSPfinish), static_cast<KspScreen *>(f.FVaft),
                              static_cast<KspScreen *>(f.FWaft), static_cast<KspScreen *>(f.FVin),
                              static_cast<KspScreen *>(f.FWin), static_cast<KspScreen *>(f.FVtfase),
                              static_cast<KspScreen *>(f.FWtfase), static_cast<KspScreen *>(f.KSPinvoer)})
        screen->setModalResult(mrCancel);
    // act() opens KSPkeuze straight from the main menu, so it lies beneath the others and comes
    // last. It gets mrAbort where they get mrCancel.
    f.KSPkeuze->setModalResult(mrAbort);
    FileExit1Execute();
}
