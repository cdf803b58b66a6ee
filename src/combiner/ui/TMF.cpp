/*
 * Runs a window that collects the first lines of result files and turns them into a combined file,
 * SPSS syntax or a data file. A click on a subtest goes through RGScoreclick to selecteer, which
 * asks for files and adds their lines to the memo; that text is the data, and saving and exporting
 * read it back through lines(). Changes of the text show the action buttons, while the data-file
 * controls copy the state of the syntax button. FileOpened, CurrentFile and LineSelected describe
 * the text from outside it, so replacing the text means setting them too.
 */
#include "combiner/ui/TMF.h"

#include "combiner/CombinedData.h"
#include "combiner/CombinerDialogs.h"
#include "combiner/DataFiles.h"
#include "combiner/SpssSyntax.h"
#include "combiner/ui/SetbouwerGlyphs.h"
#include "combiner/ui/TSetbouwerAboutBox.h"
#include "combiner/ui/TSetbouwerMessage.h"
#include "shell/Clock.h"
#include "shell/KspError.h"
#include "shell/Paths.h"
#include "shell/ProgramFiles.h"
#include "shell/Services.h"
#include "shell/Settings.h"
#include "shell/TextFile.h"
#include "shell/ui/ErrorGuard.h"
#include "shell/ui/ScreenStyle.h"

#include <QAction>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

using namespace Combiner;

namespace
{

// Makes a bold button at a fixed place in its parent and leaves it hidden; the handlers decide
// when it may be seen.
QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption, const QRect &geometry)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    button->setIconSize(QSize(24, 24));
    button->hide();
    return button;
}

// Sets the picture and its readable key in one step, so the two cannot drift apart as long as
// pictures are changed through this function.
void setGlyph(QPushButton *button, const QString &key)
{
    button->setIcon(SetbouwerGlyphs::glyph(key));
    // Which picture a button shows is not readable from a QIcon; tests read this.
    button->setProperty("glyph", key);
}

} // namespace

// Creates the widgets, connects them and then fixes the size. The connections come after the first
// texts and states are set, so building the window does not run a handler.
TMF::TMF(QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("MF"));
    setWindowTitle(QStringLiteral("Setbouwer"));
    setFont(SetbouwerGlyphs::tahoma(11));

    auto *client = new QWidget(this);
    client->setFixedSize(785, 598);
    setCentralWidget(client);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    rg1 = new QGroupBox(QStringLiteral("Selecteer een subtest"), client);
    rg1->setObjectName(QStringLiteral("rg1"));
    rg1->setGeometry(8, 8, 193, 74);
    rg1->setFont(ScreenStyle::captionFont(15));
    rgFV = new QRadioButton(QStringLiteral("FoneemVerwisseling"), rg1);
    rgFV->setGeometry(10, 24, 178, 20);
    rgFW = new QRadioButton(QStringLiteral("FoneemWeglating"), rg1);
    rgFW->setGeometry(10, 48, 178, 20);
    m_rgButtons = new QButtonGroup(this);
    // The subtest numbers serve as button ids, so checkedId gives the subtest directly and
    // setSubtest can find the button by it.
    m_rgButtons->addButton(rgFV, SubtestFV);
    m_rgButtons->addButton(rgFW, SubtestFW);

    // Label1 takes the place of the group box, at the same corner (8, 8). BitBtn1 overlaps that
    // box too, so both wait until the box is hidden.
    Label1 = new QLabel(client);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 8, 170, 41);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setFont(SetbouwerGlyphs::tahoma(16, true));
    QPalette labelPalette = Label1->palette();
    labelPalette.setColor(QPalette::WindowText, QColor(128, 0, 0));
    Label1->setPalette(labelPalette);
    Label1->hide();

    BitBtn1 = makeButton(client, QStringLiteral("BitBtn1"), QStringLiteral(" Bestanden Toevoegen "),
                         {24, 41, 184, 41});
    BitBtn4 = makeButton(client, QStringLiteral("BitBtn4"), QStringLiteral(" Regel Verwijderen"),
                         {218, 41, 163, 41});
    BitBtn2 = makeButton(client, QStringLiteral("BitBtn2"), QStringLiteral(" Maak Combinatiebestand"),
                         {390, 41, 200, 41});
    BitBtn3 = makeButton(client, QStringLiteral("BitBtn3"), QStringLiteral(" Maak SPSS-syntax"),
                         {599, 41, 162, 41});
    // The row of buttons is full: the data file goes below the text area, under the syntax button.
    BitBtn5 = makeButton(client, QStringLiteral("BitBtn5"), QStringLiteral(" Maak SPSS-databestand"),
                         {561, 557, 200, 38});
    setGlyph(BitBtn5, QStringLiteral("datafile"));

    memo = new QPlainTextEdit(client);
    memo->setObjectName(QStringLiteral("memo"));
    memo->setGeometry(24, 97, 737, 456);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->viewport()->setCursor(Qt::PointingHandCursor);
    // Mouse events of a scroll area arrive at its viewport, so the filter has to sit there to
    // notice a click on a line.
    memo->viewport()->installEventFilter(this);

    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    New1 = file->addAction(QStringLiteral("&Nieuw"));
    New1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    Open1 = file->addAction(QStringLiteral("&Open..."));
    Open1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    Save1 = file->addAction(QStringLiteral("&Opslaan"));
    Save1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    Save1->setEnabled(false);
    SaveAs1 = file->addAction(QStringLiteral("Opslaan &Als..."));
    SaveAs1->setEnabled(false);
    SavFile1 = file->addAction(QStringLiteral("Maak SPSS-&databestand..."));
    CsvFile1 = file->addAction(QStringLiteral("Maak &CSV-bestand..."));
    file->addSeparator();
    Exit1 = file->addAction(QStringLiteral("Af&sluiten"));
    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    Contents1 = help->addAction(QStringLiteral("&Setbouwer Help"));
    About1 = help->addAction(QStringLiteral("&about..."));

    message = new TSetbouwerMessage(this);
    AboutBox = new TSetbouwerAboutBox(this);

    // Binds a signal to a handler that takes no arguments. The call goes through guarded, so an
    // error thrown by a handler such as selecteer arrives there first and not in Qt's event loop.
    auto wire = [this](auto *sender, auto signal, void (TMF::*handler)()) {
        connect(sender, signal, this, [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    // Raised by the user's clicks and not by setChecked; setSubtest therefore calls RGScoreclick
    // on its own.
    connect(m_rgButtons, &QButtonGroup::idClicked, this, [this] { guarded([this] { RGScoreclick(); }); });
    wire(BitBtn1, &QPushButton::clicked, &TMF::BitBtn1Click);
    wire(BitBtn2, &QPushButton::clicked, &TMF::BitBtn2Click);
    wire(BitBtn3, &QPushButton::clicked, &TMF::BitBtn3Click);
    wire(BitBtn4, &QPushButton::clicked, &TMF::BitBtn4Click);
    wire(BitBtn5, &QPushButton::clicked, &TMF::BitBtn5Click);
    wire(SavFile1, &QAction::triggered, &TMF::SavFile1Click);
    wire(CsvFile1, &QAction::triggered, &TMF::CsvFile1Click);
    // There is no signal for a widget being enabled, shown or hidden, so the events of BitBtn3 are
    // watched. The direct call that follows copies the state it has now.
    BitBtn3->installEventFilter(this);
    followSyntaxButton();
    wire(memo, &QPlainTextEdit::textChanged, &TMF::memoChange);
    wire(New1, &QAction::triggered, &TMF::New1Click);
    wire(Open1, &QAction::triggered, &TMF::Open1Click);
    wire(Save1, &QAction::triggered, &TMF::Save1Click);
    wire(SaveAs1, &QAction::triggered, &TMF::SaveAs1Click);
    wire(Exit1, &QAction::triggered, &TMF::Exit1Click);
    wire(Contents1, &QAction::triggered, &TMF::Contents1Click);
    wire(About1, &QAction::triggered, &TMF::AboutClick);

    // The window manager decides on the title bar's buttons when the window
    // is first mapped: fixed at that moment, its size leaves no maximise
    // button (a size fixed only while showing leaves one that does nothing).
    layout()->activate();
    setFixedSize(sizeHint());
}

// QButtonGroup answers -1 while no button is checked. RGScoreclick therefore tests for the two
// known subtests and treats every other number as no choice.
int TMF::Subtest() const
{
    return m_rgButtons->checkedId();
}

QStringList TMF::lines() const
{
    // The raw text: the plain-text view would turn a non-breaking space
    // (0xA0 in a result file) into an ordinary one.
    QString text = memo->document()->toRawText();
    // Raw text marks line ends with U+2029 and U+2028. They become newlines here, because
    // linesFromText is given ordinary text with newlines.
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return linesFromText(text);
}

QString TMF::LeesDatapath() const
{
    return ReadDataPath();
}

void TMF::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // An event from the window system, such as restoring a minimised window, must stop here:
    // Formshow would empty the memo with the user's lines in it.
    if (event->spontaneous())
        return;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - frameGeometry().center() + pos());
    guarded([this] { Formshow(); });
}

bool TMF::eventFilter(QObject *watched, QEvent *event)
{
    // Together these events report each change in what followSyntaxButton copies, whichever
    // handler caused it, so the handlers need to set BitBtn3 alone.
    if (watched == BitBtn3 &&
        (event->type() == QEvent::EnabledChange || event->type() == QEvent::ShowToParent ||
         event->type() == QEvent::HideToParent))
        followSyntaxButton();
    if (watched == memo->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // After the text area has placed the caret under the mouse.
        const bool handled = QMainWindow::eventFilter(watched, event);
        // Runs before the release is passed on; the base class's answer is returned unchanged, so
        // the text area still gets the event unless the base class stops it.
        guarded([this] { Memo1Click(); });
        return handled;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Brings the window in the state without data, both when it is shown and for New1Click. BitBtn1
// and BitBtn4 get their pictures in RGScoreclick, since those differ per subtest.
void TMF::Formshow()
{
    BitBtn2->hide();
    BitBtn2->setEnabled(false);
    BitBtn3->hide();
    BitBtn3->setEnabled(false);
    BitBtn4->hide();
    BitBtn4->setEnabled(false);
    setGlyph(BitBtn2, QStringLiteral("save"));
    setGlyph(BitBtn3, QStringLiteral("syntax"));
    ResetMemos();
}

void TMF::ResetMemos()
{
    // Emptying the data here is no change by the user.
    const QSignalBlocker blocker(memo);
    memo->clear();
    // The remembered line belonged to the old text; left set, BitBtn4Click could remove a line
    // from the new one that nobody clicked.
    LineSelected = false;
}

// Checks one radio button, or neither for a number that is not one of the two subtests, and then
// acts as a click would.
void TMF::setSubtest(int subtest)
{
    if (subtest == SubtestFV || subtest == SubtestFW) {
        m_rgButtons->button(subtest)->setChecked(true);
    } else {
        // As long as the group is exclusive, its checked button cannot be unchecked, so
        // exclusiveness is lifted for the two calls and restored for the next choice.
        m_rgButtons->setExclusive(false);
        rgFV->setChecked(false);
        rgFW->setChecked(false);
        m_rgButtons->setExclusive(true);
    }
    RGScoreclick();
}

// Fits the add dialog, pictures and caption to the subtest. With no combined file open it
// continues with the file dialog, so choosing a subtest and adding the first files are one action.
void TMF::RGScoreclick()
{
    const int subtest = Subtest();
    // Stops here when selecteer undoes a choice through setSubtest, which otherwise would bring
    // the same dialog up again.
    if (subtest != SubtestFV && subtest != SubtestFW)
        return;
    m_addDialog = addDialogOptions(subtest, LeesDatapath());
    const QString code = subtest == SubtestFV ? QStringLiteral("FV") : QStringLiteral("FW");
    // The key joins the action and the subtest: phoneme exchange gives "addFV" and "deleteFV",
    // phoneme deletion "addFW" and "deleteFW".
    setGlyph(BitBtn1, QStringLiteral("add") + code);
    setGlyph(BitBtn4, QStringLiteral("delete") + code);
    Label1->setText(subtest == SubtestFV ? QStringLiteral(" FoneemVerwisseling")
                                         : QStringLiteral(" FoneemWeglating"));
    // The caption sizes itself to its text, whatever face stands in for Tahoma.
    Label1->resize(qMax(170, Label1->sizeHint().width()), 41);
    if (!FileOpened)
        selecteer();
}

void TMF::selecteer()
{
    const QStringList files = prompts().openFiles(m_addDialog);
    if (files.isEmpty()) {
        // Right after the choice, with no data yet, the choice is undone.
        if (!rg1->isHidden())
            setSubtest(SubtestNone);
        return;
    }
    m_addDialog.initialFolder = Paths::join(LeesDatapath(), Folders::Data);

    QStringList combined = lines();
    const qsizetype before = combined.size();
    QString failure;
    // Lines added before a file fails are kept. With 3 lines present and 4 read before the error,
    // the memo shows 7, and the error is reported when the window is up to date.
    try {
        appendFirstLines(combined, files);
    } catch (const KspError &error) {
        failure = error.message();
    }
    // When nothing was added the text is left alone, which spares the caret, the scroll position
    // and the undo history.
    if (combined.size() > before) {
        setLines(combined);
        memo->moveCursor(QTextCursor::End);
    }
    // The buttons follow the data also when a file could not be read.
    BitBtn2->setEnabled(true);
    // The change of state reaches BitBtn5 and the two export actions through eventFilter.
    BitBtn3->setEnabled(true);
    rg1->setEnabled(false);
    rg1->hide();
    Label1->show();
    BitBtn1->show();
    Save1->setEnabled(true);
    SaveAs1->setEnabled(true);
    if (!failure.isEmpty())
        throw KspError(failure);
}

void TMF::BitBtn1Click()
{
    selecteer();
}

// Follows each change of the text, typed or set by the program. It does not show BitBtn1, because
// the subtest box may still be standing in its place.
void TMF::memoChange()
{
    BitBtn1->setEnabled(true);
    for (QPushButton *button : {BitBtn2, BitBtn3, BitBtn4}) {
        button->show();
        button->setEnabled(true);
    }
}

void TMF::Memo1Click()
{
    QTextCursor cursor = memo->textCursor();
    const QTextBlock block = cursor.block();
    cursor.setPosition(block.position());
    // Leaves out the block's closing separator, which its length includes: position 12 with length
    // 9 selects 12 to 20, the 8 characters of the line.
    cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    memo->setTextCursor(cursor);
    // Counted from 0, so it can be used as an index in the list from lines(): the first line is 0.
    SelectedLine = block.blockNumber();
    LineSelected = true;
}

// Takes the clicked line out of the list and sets the text again. LineSelected is cleared in every
// case, so each deletion needs its own click.
void TMF::BitBtn4Click()
{
    if (LineSelected) {
        QStringList combined = lines();
        // Typing after the click can shorten the text, so the number is checked against the lines
        // there are now.
        if (SelectedLine >= 0 && SelectedLine < combined.size()) {
            // Setting the text moves the view to the top; the old scroll value is restored so the
            // user stays near the removed line.
            const int scroll = memo->verticalScrollBar()->value();
            combined.removeAt(SelectedLine);
            setLines(combined);
            memo->verticalScrollBar()->setValue(scroll);
        }
    }
    LineSelected = false;
}

void TMF::setLines(const QStringList &combined)
{
    memo->setPlainText(textFromLines(combined));
}

void TMF::writeAndConfirm(const QString &path, const QStringList &fileLines)
{
    TextFile::writeLines(path, fileLines);
    // Reached when the write did not throw, so the confirmation is not shown for a failed one.
    message->ShowModal();
}

void TMF::OpslaanAls()
{
    const QString path =
        prompts().saveFile(saveCombinedOptions(Subtest(), OpenedFile, LeesDatapath(), kspClock().today()));
    if (path.isEmpty())
        return;
    writeCombined(path, lines());
    // Changed after the write, so a failure leaves Save1Click pointing at the earlier file.
    // OpenedFile is not touched, and later proposals still start from it.
    CurrentFile = path;
    message->ShowModal();
}

void TMF::BitBtn2Click()
{
    OpslaanAls();
}

void TMF::SaveAs1Click()
{
    OpslaanAls();
}

void TMF::Save1Click()
{
    // Without a file yet, saving becomes saving under a name; after that the same file is written
    // again without a dialog.
    if (CurrentFile.isEmpty()) {
        OpslaanAls();
        return;
    }
    writeCombined(CurrentFile, lines());
    message->ShowModal();
}

void TMF::Open1Click()
{
    // The shown data stay until another file has really been read: a
    // cancelled dialog or an unreadable file must not leave an empty text
    // that "Opslaan" would then write over the current file.
    const QString path = prompts().openFile(openCombinedOptions(LeesDatapath()));
    if (path.isEmpty())
        return;
    const QStringList loaded = readCombined(path);

    ResetMemos();
    setLines(loaded);
    memoChange();
    OpenedFile = path;
    CurrentFile = path;
    BitBtn3->setEnabled(true);
    // Has to be set before setSubtest, as RGScoreclick opens the add dialog while FileOpened is
    // false.
    FileOpened = true;
    Save1->setEnabled(true);
    SaveAs1->setEnabled(true);
    setSubtest(detectSubtest(loaded));
    rg1->hide();
    BitBtn1->show();
    Label1->show();
}

// Starts over: the text, both file names and the subtest are cleared, and the group box returns in
// place of the caption. FileOpened goes back to false, so the next choice of a subtest asks for
// files again.
void TMF::New1Click()
{
    Formshow();
    Label1->hide();
    FileOpened = false;
    ResetMemos();
    CurrentFile.clear();
    rg1->show();
    rg1->setEnabled(true);
    setSubtest(SubtestNone);
    BitBtn1->hide();
    BitBtn2->setEnabled(false);
    BitBtn3->setEnabled(false);
    OpenedFile.clear();
    Save1->setEnabled(false);
    SaveAs1->setEnabled(false);
}

void TMF::Exit1Click()
{
    close();
}

// The help file in the working folder, as installed shortcuts start the
// program there; a program started from elsewhere still finds the copy beside
// it. Empty when there is neither.
static QString findHelpFile(const QString &name)
{
    const QString here = QDir::current().absoluteFilePath(name);
    if (QFileInfo(here).isFile())
        return here;
    const QString beside = Paths::join(QCoreApplication::applicationDirPath(), name);
    return QFileInfo(beside).isFile() ? beside : QString();
}

// Goes from the web archive to the plain page to a message, moving on when a file is missing or no
// program opens it. The message names the plain page if there is one.
void TMF::Contents1Click()
{
    const QString mht = findHelpFile(QStringLiteral("help.mht"));
    const QString html = findHelpFile(QStringLiteral("help.html"));
    if (mht.isEmpty() && html.isEmpty())
        throw KspError(ProgramFiles::cannotOpenMessage(QStringLiteral("./help.mht")));
    // Many desktops have no program for web archives (.mht); the same help
    // as a plain web page opens in any browser.
    if (!mht.isEmpty() && prompts().hasProgramFor(mht) && prompts().openWithShell(mht))
        return;
    if (!html.isEmpty() && prompts().openWithShell(html))
        return;
    prompts().message(QStringLiteral("De help kan niet worden geopend: op deze computer is geen programma "
                                     "gevonden dat het helpbestand kan tonen. U kunt het helpbestand zelf "
                                     "openen in een webbrowser: ") +
                          QDir::toNativeSeparators(html.isEmpty() ? mht : html),
                      MessageKind::Warning);
}

void TMF::AboutClick()
{
    AboutBox->ShowModal();
}

void TMF::BitBtn3Click()
{
    const int subtest = Subtest();
    const QStringList data = lines();
    // Refused lines end the action before a name is asked; an empty text from refusedDataLine
    // means that there is nothing to refuse.
    if (const QString refused = refusedDataLine(subtest, data); !refused.isEmpty()) {
        prompts().message(refused, MessageKind::Error);
        return;
    }
    const QStringList syntax = MaakSyntax(subtest, data);
    const QString path = prompts().saveFile(saveSyntaxOptions(subtest, LeesDatapath(), kspClock().today()));
    if (path.isEmpty())
        return;
    writeAndConfirm(path, syntax);
}

// BitBtn5 and the export actions need the same data as BitBtn3 and copy its state. isHidden looks
// at the button's own setting, so the copy is right before the window is on the screen too.
void TMF::followSyntaxButton()
{
    BitBtn5->setHidden(BitBtn3->isHidden());
    BitBtn5->setEnabled(BitBtn3->isEnabled());
    SavFile1->setEnabled(BitBtn3->isEnabled());
    CsvFile1->setEnabled(BitBtn3->isEnabled());
}

// Makes the data set, asks for a name and writes it as SPSS or CSV. The set is made once and used
// for both the file and the warnings, so the two belong to the same lines.
void TMF::writeDataFile(bool sav)
{
    const int subtest = Subtest();
    // Lines that are no result lines of the subtest are reported before a
    // name is asked: such a file is never written, not even in part.
    const DataSet set = MaakDataSet(subtest, lines());
    const QString path =
        prompts().saveFile(sav ? saveSavOptions(subtest, LeesDatapath(), kspClock().today())
                               : saveCsvOptions(subtest, LeesDatapath(), kspClock().today()));
    if (path.isEmpty())
        return;
    if (sav)
        writeSav(path, set);
    else
        writeCsv(path, set);
    message->ShowModal();
    // Warnings leave the written file as it is and are shown after the confirmation. At most 10
    // are listed: 12 warnings end with "... en nog 2.".
    if (!set.warnings.isEmpty()) {
        constexpr qsizetype Shown = 10;
        QString text = QStringLiteral("Het bestand is opgeslagen. Let op, bij deze gegevens:\n\n") +
                       set.warnings.mid(0, Shown).join(u'\n');
        if (set.warnings.size() > Shown)
            text += QStringLiteral("\n... en nog %1.").arg(set.warnings.size() - Shown);
        prompts().message(text, MessageKind::Warning);
    }
}

void TMF::BitBtn5Click()
{
    writeDataFile(true);
}

void TMF::SavFile1Click()
{
    writeDataFile(true);
}

void TMF::CsvFile1Click()
{
    writeDataFile(false);
}
