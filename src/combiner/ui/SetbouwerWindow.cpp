/*
 * Gathers the first lines of result files in an editable text area and saves or exports them.
 * Choosing a subtest leads through subtestChosen to selectLine, which asks for files and appends
 * their lines; the text area holds the data, and the save and export handlers read it back through
 * lines(). A change of the text reveals the action buttons, and the data-file button and menu
 * items follow the syntax button through an event filter. The open file, the file to save to and
 * the clicked line are kept beside the text, so opening a file or starting anew must reset them
 * with it.
 */
#include "combiner/ui/SetbouwerWindow.h"

#include "combiner/CombinedData.h"
#include "combiner/CombinerDialogs.h"
#include "combiner/DataFiles.h"
#include "combiner/PseudonymKey.h"
#include "combiner/SpssSyntax.h"
#include "combiner/ui/SetbouwerAboutBox.h"
#include "combiner/ui/SetbouwerGlyphs.h"
#include "combiner/ui/SetbouwerSavedOverlay.h"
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
#include <QMenu>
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
using Participant::Subtest;

namespace
{

// Buttons start hidden, so each one stays out of sight until a handler shows it. The geometry is
// in fixed coordinates of the parent, since no layout places these buttons.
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

// Icon and "glyph" property are set together here, so that the property keeps telling which
// picture is shown; a button given its icon directly would leave the property behind.
void setGlyph(QPushButton *button, const QString &key)
{
    button->setIcon(SetbouwerGlyphs::glyph(key));
    // Which picture a button shows is not readable from a QIcon; tests read this.
    button->setProperty("glyph", key);
}

} // namespace

// Builds the widgets at fixed positions, wires them to the handlers and fixes the window size
// last, when the menu bar and the central widget are there to be measured. The handlers rely on
// every member widget made here, so nothing may trigger them before this is done.
SetbouwerWindow::SetbouwerWindow(QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("setbouwerWindow"));
    setWindowTitle(QStringLiteral("Setbouwer"));
    setFont(SetbouwerGlyphs::tahoma(11));

    auto *client = new QWidget(this);
    client->setFixedSize(785, 598);
    setCentralWidget(client);
    // Ties the window to its layout's size hint, so the user cannot drag it larger than the fixed
    // client area with the menu bar above it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    m_subtestBox = new QGroupBox(QStringLiteral("Selecteer een subtest"), client);
    m_subtestBox->setObjectName(QStringLiteral("subtestBox"));
    m_subtestBox->setGeometry(8, 8, 193, 74);
    m_subtestBox->setFont(ScreenStyle::captionFont(15));
    m_fvRadio = new QRadioButton(Participant::subtestCamelName(Subtest::FV), m_subtestBox);
    m_fvRadio->setGeometry(10, 24, 178, 20);
    m_fwRadio = new QRadioButton(Participant::subtestCamelName(Subtest::FW), m_subtestBox);
    m_fwRadio->setGeometry(10, 48, 178, 20);
    m_fvRadio->setObjectName(QStringLiteral("fvRadio"));
    m_fwRadio->setObjectName(QStringLiteral("fwRadio"));
    // The group is there for its idClicked signal and for switching exclusiveness off, which
    // setSubtest needs to leave both radio buttons unchecked. The ids are left to Qt, as
    // chosenSubtest looks at the radio buttons themselves.
    m_subtestButtons = new QButtonGroup(this);
    m_subtestButtons->addButton(m_fvRadio);
    m_subtestButtons->addButton(m_fwRadio);

    // The caption has the same top left corner as the subtest box, (8, 8), so the handlers show
    // one and hide the other.
    m_subtestCaption = new QLabel(client);
    m_subtestCaption->setObjectName(QStringLiteral("subtestCaption"));
    m_subtestCaption->setGeometry(8, 8, 170, 41);
    m_subtestCaption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_subtestCaption->setFont(SetbouwerGlyphs::tahoma(16, true));
    QPalette labelPalette = m_subtestCaption->palette();
    labelPalette.setColor(QPalette::WindowText, QColor(128, 0, 0));
    m_subtestCaption->setPalette(labelPalette);
    m_subtestCaption->hide();

    // This button overlaps the subtest box, which runs down to y 82 while the button starts at y
    // 41. It may therefore appear only when the box is hidden, as selectLine and openCombinedFile
    // see to.
    m_addFilesButton = makeButton(client, QStringLiteral("addFilesButton"),
                                  QStringLiteral(" Bestanden Toevoegen "), {24, 41, 184, 41});
    m_deleteLineButton = makeButton(client, QStringLiteral("deleteLineButton"),
                                    QStringLiteral(" Regel Verwijderen"), {218, 41, 163, 41});
    m_saveCombinedButton = makeButton(client, QStringLiteral("saveCombinedButton"),
                                      QStringLiteral(" Maak Combinatiebestand"), {390, 41, 200, 41});
    m_syntaxButton = makeButton(client, QStringLiteral("syntaxButton"), QStringLiteral(" Maak SPSS-syntax"),
                                {599, 41, 162, 41});
    // The row of buttons is full: the data file goes below the text area, under the syntax button.
    m_dataFileButton = makeButton(client, QStringLiteral("dataFileButton"),
                                  QStringLiteral(" Maak SPSS-databestand"), {561, 557, 200, 38});
    setGlyph(m_dataFileButton, QStringLiteral("datafile"));
    m_overviewButton = makeButton(client, QStringLiteral("overviewButton"),
                                  QStringLiteral(" Groepsoverzicht"), {24, 557, 200, 38});
    // Undoes the hiding by makeButton: the group overview works on files of its own choice and
    // does not wait for lines in the text area.
    m_overviewButton->show();

    m_linesEdit = new QPlainTextEdit(client);
    m_linesEdit->setObjectName(QStringLiteral("linesEdit"));
    m_linesEdit->setGeometry(24, 97, 737, 456);
    m_linesEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_linesEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_linesEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_linesEdit->viewport()->setCursor(Qt::PointingHandCursor);
    // The filter goes on the viewport because a scroll area receives its mouse events there; on
    // the text area itself the clicks would not be seen.
    m_linesEdit->viewport()->installEventFilter(this);

    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    m_newAction = file->addAction(QStringLiteral("&Nieuw"));
    m_newAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    m_openAction = file->addAction(QStringLiteral("&Open..."));
    m_openAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    m_saveAction = file->addAction(QStringLiteral("&Opslaan"));
    m_saveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // Saving stays off until selectLine or openCombinedFile has run, and newCombinedFile turns it
    // off again.
    m_saveAction->setEnabled(false);
    m_saveAsAction = file->addAction(QStringLiteral("Opslaan &Als..."));
    m_saveAsAction->setEnabled(false);
    m_savFileAction = file->addAction(QStringLiteral("Maak SPSS-&databestand..."));
    m_csvFileAction = file->addAction(QStringLiteral("Maak &CSV-bestand..."));
    m_pseudonymSavAction =
        file->addAction(QStringLiteral("Maak SPSS-databestand zonder persoonsgegevens..."));
    m_pseudonymCsvAction = file->addAction(QStringLiteral("Maak CSV-bestand zonder persoonsgegevens..."));
    // The button offers what the menu does, so research data without names
    // are as near at hand as the full ones.
    auto *dataFileMenu = new QMenu(m_dataFileButton);
    dataFileMenu->setObjectName(QStringLiteral("dataFileMenu"));
    dataFileMenu->addActions({m_savFileAction, m_pseudonymSavAction, m_csvFileAction, m_pseudonymCsvAction});
    // A push button with a menu opens it when pressed, so no clicked handler is wired for this
    // one. The menu holds the same QAction objects as the File menu: enabling or wiring an action
    // once counts for both places.
    m_dataFileButton->setMenu(dataFileMenu);
    m_overviewAction = file->addAction(QStringLiteral("&Groepsoverzicht..."));
    file->addSeparator();
    m_quitAction = file->addAction(QStringLiteral("Af&sluiten"));
    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    m_helpAction = help->addAction(QStringLiteral("&Setbouwer Help"));
    m_aboutAction = help->addAction(QStringLiteral("&about..."));

    m_savedOverlay = new SetbouwerSavedOverlay(this);
    m_aboutBox = new SetbouwerAboutBox(this);
    m_savedOverlay->setObjectName(QStringLiteral("savedOverlay"));
    m_aboutBox->setObjectName(QStringLiteral("aboutBox"));
    m_newAction->setObjectName(QStringLiteral("newAction"));
    m_openAction->setObjectName(QStringLiteral("openAction"));
    m_saveAction->setObjectName(QStringLiteral("saveAction"));
    m_saveAsAction->setObjectName(QStringLiteral("saveAsAction"));
    m_savFileAction->setObjectName(QStringLiteral("savFileAction"));
    m_csvFileAction->setObjectName(QStringLiteral("csvFileAction"));
    m_overviewAction->setObjectName(QStringLiteral("overviewAction"));
    m_pseudonymSavAction->setObjectName(QStringLiteral("pseudonymSavAction"));
    m_pseudonymCsvAction->setObjectName(QStringLiteral("pseudonymCsvAction"));
    m_quitAction->setObjectName(QStringLiteral("quitAction"));
    m_helpAction->setObjectName(QStringLiteral("helpAction"));
    m_aboutAction->setObjectName(QStringLiteral("aboutAction"));

    // Connects a signal to a handler without arguments, dropping what the signal carries, such as
    // the checked flag of clicked. Each handler runs inside guarded, so an exception it throws
    // arrives there before it can reach Qt's event loop.
    auto wire = [this](auto *sender, auto signal, void (SetbouwerWindow::*handler)()) {
        connect(sender, signal, this, [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    // QButtonGroup raises idClicked for a click by the user, not for setChecked. That is why
    // setSubtest has to call subtestChosen itself.
    connect(m_subtestButtons, &QButtonGroup::idClicked, this,
            [this] { guarded([this] { subtestChosen(); }); });
    wire(m_addFilesButton, &QPushButton::clicked, &SetbouwerWindow::addFiles);
    wire(m_saveCombinedButton, &QPushButton::clicked, &SetbouwerWindow::saveCombined);
    wire(m_syntaxButton, &QPushButton::clicked, &SetbouwerWindow::writeSyntax);
    wire(m_deleteLineButton, &QPushButton::clicked, &SetbouwerWindow::deleteLine);
    wire(m_savFileAction, &QAction::triggered, &SetbouwerWindow::writeSavFile);
    wire(m_csvFileAction, &QAction::triggered, &SetbouwerWindow::writeCsvFile);
    wire(m_overviewButton, &QPushButton::clicked, &SetbouwerWindow::chooseGroupOverviewFiles);
    wire(m_overviewAction, &QAction::triggered, &SetbouwerWindow::chooseGroupOverviewFiles);
    wire(m_pseudonymSavAction, &QAction::triggered, &SetbouwerWindow::writePseudonymisedSavFile);
    wire(m_pseudonymCsvAction, &QAction::triggered, &SetbouwerWindow::writePseudonymisedCsvFile);
    // QWidget has no signal for being enabled, shown or hidden, so the events of the syntax button
    // are watched instead. The call after it brings the followers in step with the state the
    // button already has, for which no event will come any more.
    m_syntaxButton->installEventFilter(this);
    followSyntaxButton();
    wire(m_linesEdit, &QPlainTextEdit::textChanged, &SetbouwerWindow::linesChanged);
    wire(m_newAction, &QAction::triggered, &SetbouwerWindow::newCombinedFile);
    wire(m_openAction, &QAction::triggered, &SetbouwerWindow::openCombinedFile);
    wire(m_saveAction, &QAction::triggered, &SetbouwerWindow::saveCombinedFile);
    wire(m_saveAsAction, &QAction::triggered, &SetbouwerWindow::saveCombinedFileAs);
    wire(m_quitAction, &QAction::triggered, &SetbouwerWindow::quit);
    wire(m_helpAction, &QAction::triggered, &SetbouwerWindow::showHelp);
    wire(m_aboutAction, &QAction::triggered, &SetbouwerWindow::showAbout);

    // The window manager decides on the title bar's buttons when the window
    // is first mapped: fixed at that moment, its size leaves no maximise
    // button (a size fixed only while showing leaves one that does nothing).
    layout()->activate();
    setFixedSize(sizeHint());
}

// Reads the radio buttons directly. Neither is checked at the start, after newCombinedFile and
// after a cancelled first file dialog; the result is then empty.
std::optional<Subtest> SetbouwerWindow::chosenSubtest() const
{
    if (m_fvRadio->isChecked())
        return Subtest::FV;
    if (m_fwRadio->isChecked())
        return Subtest::FW;
    return std::nullopt;
}

Subtest SetbouwerWindow::subtestOfLines() const
{
    // Lines typed before any choice count as phoneme deletion, as the lines
    // of an opened file do unless the first one is of phoneme exchange.
    return chosenSubtest().value_or(Subtest::FW);
}

QStringList SetbouwerWindow::lines() const
{
    // The raw text: the plain-text view would turn a non-breaking space
    // (0xA0 in a result file) into an ordinary one.
    QString text = m_linesEdit->document()->toRawText();
    // The raw text parts its lines with the Unicode separators U+2029 and U+2028 instead of
    // newlines. Both are turned into newlines, so that linesFromText sees the line ends the user
    // sees.
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return linesFromText(text);
}

QString SetbouwerWindow::dataPath() const
{
    // The folder is not kept in the window: each dialog asks for it anew, so a changed setting
    // counts from the next dialog on.
    return readDataPath();
}

void SetbouwerWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Going on then would move the window and, through prepareWindow, empty the text the
    // user was working on.
    if (event->spontaneous())
        return;
    // Moves the window by the distance between its own centre and that of the screen area free of
    // task bars. With the screen centre at (960, 520), the frame centre at (500, 430) and the
    // window at (100, 100), it goes to (560, 190).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - frameGeometry().center() + pos());
    guarded([this] { prepareWindow(); });
}

bool SetbouwerWindow::eventFilter(QObject *watched, QEvent *event)
{
    // These three events cover each change of the two states that followSyntaxButton copies. The
    // event itself is passed on below, so the syntax button still handles it.
    if (watched == m_syntaxButton &&
        (event->type() == QEvent::EnabledChange || event->type() == QEvent::ShowToParent ||
         event->type() == QEvent::HideToParent))
        followSyntaxButton();
    if (watched == m_linesEdit->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // After the text area has placed the caret under the mouse.
        const bool handled = QMainWindow::eventFilter(watched, event);
        // The base class's answer is kept and returned after the line has been selected, so this
        // filter does not swallow the release itself.
        guarded([this] { lineClicked(); });
        return handled;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Puts the buttons and the text in the state without data. Disabling the syntax button also
// disables the data-file button and its menu items, through eventFilter. The add and delete
// buttons get no picture here, because theirs depends on the subtest and is set in subtestChosen.
void SetbouwerWindow::prepareWindow()
{
    m_saveCombinedButton->hide();
    m_saveCombinedButton->setEnabled(false);
    m_syntaxButton->hide();
    m_syntaxButton->setEnabled(false);
    m_deleteLineButton->hide();
    m_deleteLineButton->setEnabled(false);
    setGlyph(m_saveCombinedButton, QStringLiteral("save"));
    setGlyph(m_syntaxButton, QStringLiteral("syntax"));
    clearLines();
}

void SetbouwerWindow::clearLines()
{
    // Emptying the data here is no change by the user.
    const QSignalBlocker blocker(m_linesEdit);
    m_linesEdit->clear();
    // A line number from before the clearing means nothing in the next text, so deleteLine must
    // not find it still marked as selected.
    m_lineSelected = false;
}

void SetbouwerWindow::setSubtest(std::optional<Subtest> subtest)
{
    if (subtest) {
        (*subtest == Subtest::FV ? m_fvRadio : m_fwRadio)->setChecked(true);
    } else {
        // An exclusive group refuses to uncheck its checked button. It is made non-exclusive just
        // long enough to clear both, and exclusive again so that the next click leaves one choice.
        m_subtestButtons->setExclusive(false);
        m_fvRadio->setChecked(false);
        m_fwRadio->setChecked(false);
        m_subtestButtons->setExclusive(true);
    }
    subtestChosen();
}

// Prepares the add dialog, the pictures and the caption for the chosen subtest. Unless a combined
// file is open, it then goes straight on to the file dialog, so a click on a radio button ends in
// selectLine.
void SetbouwerWindow::subtestChosen()
{
    const std::optional<Subtest> subtest = chosenSubtest();
    // Also ends the round trip of an undone choice: selectLine calls setSubtest with nothing,
    // which comes back here and must not open the dialog again.
    if (!subtest)
        return;
    m_addDialog = addDialogOptions(*subtest, dataPath());
    const QString code = Participant::subtestCode(*subtest);
    setGlyph(m_addFilesButton, QStringLiteral("add") + code);
    setGlyph(m_deleteLineButton, QStringLiteral("delete") + code);
    m_subtestCaption->setText(u' ' + Participant::subtestCamelName(*subtest));
    // The caption sizes itself to its text, whatever face stands in for Tahoma.
    m_subtestCaption->resize(qMax(170, m_subtestCaption->sizeHint().width()), 41);
    if (!m_fileOpened)
        selectLine();
}

// Asks for result files and adds their first lines below the lines already there, both for the
// first choice of a subtest and for later additions. Afterwards the subtest is settled: its box
// makes way for the caption and the add button.
void SetbouwerWindow::selectLine()
{
    const QStringList files = prompts().openFiles(m_addDialog);
    if (files.isEmpty()) {
        // Right after the choice, with no data yet, the choice is undone.
        if (!m_subtestBox->isHidden())
            setSubtest(std::nullopt);
        return;
    }
    // Later additions start in the data folder; the options made in subtestChosen hold for the
    // first dialog. A new choice of subtest makes them afresh.
    m_addDialog.initialFolder = Paths::join(dataPath(), Folders::Data);

    QStringList combined = lines();
    const qsizetype before = combined.size();
    QString failure;
    // An error is held back so that the lines read before it are not lost. If 5 lines were there
    // and 2 more were added before a file failed, the text area gets all 7 and the message follows
    // at the end.
    try {
        appendFirstLines(combined, files);
    } catch (const KspError &error) {
        failure = error.message();
    }
    if (combined.size() > before) {
        setLines(combined);
        m_linesEdit->moveCursor(QTextCursor::End);
    }
    // The buttons follow the data also when a file could not be read.
    m_saveCombinedButton->setEnabled(true);
    // Through eventFilter this enables the data-file button and the export actions as well.
    m_syntaxButton->setEnabled(true);
    m_subtestBox->setEnabled(false);
    m_subtestBox->hide();
    m_subtestCaption->show();
    m_addFilesButton->show();
    m_saveAction->setEnabled(true);
    m_saveAsAction->setEnabled(true);
    if (!failure.isEmpty())
        throw KspError(failure);
}

void SetbouwerWindow::addFiles()
{
    selectLine();
}

// Runs on each change of the text, whether typed, pasted or set by setLines, and may run
// repeatedly without harm, as it just shows and enables. The add button is enabled but not shown
// here, since its place may still be taken by the subtest box.
void SetbouwerWindow::linesChanged()
{
    m_addFilesButton->setEnabled(true);
    for (QPushButton *button : {m_saveCombinedButton, m_syntaxButton, m_deleteLineButton}) {
        button->show();
        button->setEnabled(true);
    }
}

void SetbouwerWindow::lineClicked()
{
    QTextCursor cursor = m_linesEdit->textCursor();
    const QTextBlock block = cursor.block();
    cursor.setPosition(block.position());
    // The length of a block counts its closing separator, so one is taken off to select just the
    // text. A block at position 20 with length 11 is selected from 20 to 30, which is 10
    // characters.
    cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    m_linesEdit->setTextCursor(cursor);
    // blockNumber counts from 0, as removeAt in deleteLine does: a click on the third line stores
    // 2.
    m_selectedLine = block.blockNumber();
    m_lineSelected = true;
}

// Removes the line clicked last by rebuilding the whole text without it. The selection is dropped
// afterwards, so a second press does nothing until another line is clicked.
void SetbouwerWindow::deleteLine()
{
    if (m_lineSelected) {
        QStringList combined = lines();
        // The text can be edited between the click and this button, so the stored number may lie
        // past the last line by now.
        if (m_selectedLine >= 0 && m_selectedLine < combined.size()) {
            // Replacing the text sends the view back to the top, so the scroll position is put
            // back afterwards; the bar limits it to its new range.
            const int scroll = m_linesEdit->verticalScrollBar()->value();
            combined.removeAt(m_selectedLine);
            setLines(combined);
            m_linesEdit->verticalScrollBar()->setValue(scroll);
        }
    }
    m_lineSelected = false;
}

void SetbouwerWindow::setLines(const QStringList &combined)
{
    // setPlainText also clears the undo history, so a deletion or an addition of files cannot be
    // undone with the keyboard.
    m_linesEdit->setPlainText(textFromLines(combined));
}

void SetbouwerWindow::writeAndConfirm(const QString &path, const QStringList &fileLines)
{
    // If writing throws, the confirmation is skipped and the error goes on to the caller.
    TextFile::writeLines(path, fileLines);
    m_savedOverlay->showModal();
}

// Asks for a name and writes the lines there. The proposal builds on the file opened last and on
// today's date.
void SetbouwerWindow::saveAs()
{
    const QString path = prompts().saveFile(
        saveCombinedOptions(subtestOfLines(), m_openedFile, dataPath(), kspClock().today()));
    if (path.isEmpty())
        return;
    writeCombined(path, lines());
    // Set after the write has succeeded, so that a failed one does not make later saves go to a
    // file that was not written. m_openedFile stays as it is, because it tells what was opened,
    // not what was saved.
    m_currentFile = path;
    m_savedOverlay->showModal();
}

void SetbouwerWindow::saveCombined()
{
    saveAs();
}

void SetbouwerWindow::saveCombinedFileAs()
{
    saveAs();
}

void SetbouwerWindow::saveCombinedFile()
{
    // New data have no file yet, so the first save asks for a name; later ones overwrite the same
    // file without asking.
    if (m_currentFile.isEmpty()) {
        saveAs();
        return;
    }
    writeCombined(m_currentFile, lines());
    m_savedOverlay->showModal();
}

void SetbouwerWindow::openCombinedFile()
{
    // The shown data stay until another file has really been read: a
    // cancelled dialog or an unreadable file must not leave an empty text
    // that "writeAdministration" would then write over the current file.
    const QString path = prompts().openFile(openCombinedOptions(dataPath()));
    if (path.isEmpty())
        return;
    const QStringList loaded = readCombined(path);

    clearLines();
    setLines(loaded);
    // Called directly as well, so that the buttons appear without relying on the signal that
    // setLines raises.
    linesChanged();
    m_openedFile = path;
    m_currentFile = path;
    m_syntaxButton->setEnabled(true);
    // Must come before setSubtest: that ends in subtestChosen, which would otherwise open the
    // dialog for adding files on top of the file just opened.
    m_fileOpened = true;
    m_saveAction->setEnabled(true);
    m_saveAsAction->setEnabled(true);
    setSubtest(detectSubtest(loaded));
    m_subtestBox->hide();
    m_addFilesButton->show();
    m_subtestCaption->show();
}

// Returns the window to its first state. Both file names are cleared, so the next save asks for a
// name and its proposal no longer builds on the earlier file. The key file chosen last is kept for
// the next export.
void SetbouwerWindow::newCombinedFile()
{
    prepareWindow();
    m_subtestCaption->hide();
    // Cleared before the choice is undone, so that the next click on a subtest opens the file
    // dialog again.
    m_fileOpened = false;
    clearLines();
    m_currentFile.clear();
    m_subtestBox->show();
    m_subtestBox->setEnabled(true);
    setSubtest(std::nullopt);
    m_addFilesButton->hide();
    m_saveCombinedButton->setEnabled(false);
    m_syntaxButton->setEnabled(false);
    m_openedFile.clear();
    m_saveAction->setEnabled(false);
    m_saveAsAction->setEnabled(false);
}

void SetbouwerWindow::quit()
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

// Tries the web archive first and the plain page second. Each step falls through to the next when
// the file is missing or cannot be opened, and the message with the file's path is the last
// resort.
void SetbouwerWindow::showHelp()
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
    // At least one of the two files exists here, so the message has a path to show; the plain page
    // is preferred, as a browser can open it.
    prompts().message(QStringLiteral("De help kan niet worden geopend: op deze computer is geen programma "
                                     "gevonden dat het helpbestand kan tonen. U kunt het helpbestand zelf "
                                     "openen in een webbrowser: ") +
                          QDir::toNativeSeparators(html.isEmpty() ? mht : html),
                      MessageKind::Warning);
}

void SetbouwerWindow::showAbout()
{
    m_aboutBox->showModal();
}

void SetbouwerWindow::writeSyntax()
{
    const Subtest subtest = subtestOfLines();
    const QStringList data = lines();
    // An empty answer means that the lines are accepted. The check and the making of the syntax
    // both come before the file dialog, so the user is not asked for a name in vain.
    if (const QString refused = refusedDataLine(subtest, data); !refused.isEmpty()) {
        prompts().message(refused, MessageKind::Error);
        return;
    }
    const QStringList syntax = makeSyntax(subtest, data);
    const QString path = prompts().saveFile(saveSyntaxOptions(subtest, dataPath(), kspClock().today()));
    if (path.isEmpty())
        return;
    writeAndConfirm(path, syntax);
}

// Copies the state of the syntax button to the controls that need the same data. isHidden asks for
// the button's own setting, which is right even while the window itself is not on the screen,
// where isVisible would say no.
void SetbouwerWindow::followSyntaxButton()
{
    m_dataFileButton->setHidden(m_syntaxButton->isHidden());
    m_dataFileButton->setEnabled(m_syntaxButton->isEnabled());
    m_savFileAction->setEnabled(m_syntaxButton->isEnabled());
    m_csvFileAction->setEnabled(m_syntaxButton->isEnabled());
    m_pseudonymSavAction->setEnabled(m_syntaxButton->isEnabled());
    m_pseudonymCsvAction->setEnabled(m_syntaxButton->isEnabled());
}

// Serves the four exports: sav chooses between SPSS and CSV, pseudonymise between full data and
// data without particulars. Cancelling either dialog returns before anything is written.
void SetbouwerWindow::writeDataFile(bool sav, bool pseudonymise)
{
    const Subtest subtest = subtestOfLines();
    const QStringList data = lines();
    // Lines that are no result lines of the subtest are reported before a
    // name is asked: such a file is never written, not even in part.
    DataSet set = makeDataSet(subtest, data);
    FileDialogOptions options = sav ? saveSavOptions(subtest, dataPath(), kspClock().today())
                                    : saveCsvOptions(subtest, dataPath(), kspClock().today());
    if (pseudonymise)
        options.title = sav ? QStringLiteral("SPSS-databestand zonder persoonsgegevens opslaan als...")
                            : QStringLiteral("CSV-bestand zonder persoonsgegevens opslaan als...");
    const QString path = prompts().saveFile(options);
    if (path.isEmpty())
        return;
    if (!pseudonymise) {
        if (sav)
            writeSav(path, set);
        else
            writeCsv(path, set);
    } else {
        const QString keyPath = prompts().saveFile(keyFileOptions(dataPath(), m_keyFile));
        if (keyPath.isEmpty())
            return;
        // Checked before the key is read: a key there must not even be created.
        if (const QString refusal = keyLocationRefusal(keyPath, path); !refusal.isEmpty())
            throw KspError(refusal);
        // The order matters: the key is loaded, used to make the pseudonymised set, and then
        // handed to writeWithKey together with the finished contents. This set replaces the full
        // one made above, so the names in that one do not reach the file.
        PseudonymKey key = PseudonymKey::load(keyPath);
        set = pseudonymisedDataSet(subtest, data, key);
        writeWithKey(path, sav ? savBytes(set, path) : csvText(set), keyPath, key);
        // Remembered after the write has succeeded, so a refused location or a failed export is
        // not proposed the next time.
        m_keyFile = keyPath;
    }
    m_savedOverlay->showModal();
    // The warnings belong to the set that was written, which for a pseudonymised export is the
    // second one. They do not stop the export and follow the confirmation.
    if (!set.warnings.isEmpty()) {
        constexpr qsizetype Shown = 10;
        QString text = QStringLiteral("Het bestand is opgeslagen. Let op, bij deze gegevens:\n\n") +
                       set.warnings.mid(0, Shown).join(u'\n');
        // Long lists are cut to keep the message readable: 13 warnings give 10 lines and "... en
        // nog 3.", while exactly 10 give no closing line.
        if (set.warnings.size() > Shown)
            text += QStringLiteral("\n... en nog %1.").arg(set.warnings.size() - Shown);
        prompts().message(text, MessageKind::Warning);
    }
}

void SetbouwerWindow::writeSavFile()
{
    writeDataFile(true);
}

void SetbouwerWindow::writeCsvFile()
{
    writeDataFile(false);
}

void SetbouwerWindow::chooseGroupOverviewFiles()
{
    const QStringList files = prompts().openFiles(groupOverviewOptions(dataPath()));
    // A cancelled dialog gives an empty list, and then no overview is requested.
    if (!files.isEmpty())
        emit groupOverviewRequested(files);
}

void SetbouwerWindow::writePseudonymisedSavFile()
{
    writeDataFile(true, true);
}

void SetbouwerWindow::writePseudonymisedCsvFile()
{
    writeDataFile(false, true);
}
