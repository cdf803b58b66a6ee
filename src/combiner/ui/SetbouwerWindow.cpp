#include "combiner/ui/SetbouwerWindow.h"

#include "combiner/CombinedData.h"
#include "combiner/CombinerDialogs.h"
#include "combiner/DataFiles.h"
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

void setGlyph(QPushButton *button, const QString &key)
{
    button->setIcon(SetbouwerGlyphs::glyph(key));
    // Which picture a button shows is not readable from a QIcon; tests read this.
    button->setProperty("glyph", key);
}

} // namespace

SetbouwerWindow::SetbouwerWindow(QWidget *parent)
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

    subtestBox = new QGroupBox(QStringLiteral("Selecteer een subtest"), client);
    subtestBox->setObjectName(QStringLiteral("rg1"));
    subtestBox->setGeometry(8, 8, 193, 74);
    subtestBox->setFont(ScreenStyle::captionFont(15));
    fvRadio = new QRadioButton(QStringLiteral("FoneemVerwisseling"), subtestBox);
    fvRadio->setGeometry(10, 24, 178, 20);
    fwRadio = new QRadioButton(QStringLiteral("FoneemWeglating"), subtestBox);
    fwRadio->setGeometry(10, 48, 178, 20);
    m_subtestButtons = new QButtonGroup(this);
    m_subtestButtons->addButton(fvRadio, SubtestFV);
    m_subtestButtons->addButton(fwRadio, SubtestFW);

    Label1 = new QLabel(client);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 8, 170, 41);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setFont(SetbouwerGlyphs::tahoma(16, true));
    QPalette labelPalette = Label1->palette();
    labelPalette.setColor(QPalette::WindowText, QColor(128, 0, 0));
    Label1->setPalette(labelPalette);
    Label1->hide();

    addFilesButton = makeButton(client, QStringLiteral("BitBtn1"), QStringLiteral(" Bestanden Toevoegen "),
                         {24, 41, 184, 41});
    deleteLineButton = makeButton(client, QStringLiteral("BitBtn4"), QStringLiteral(" Regel Verwijderen"),
                         {218, 41, 163, 41});
    saveCombinedButton = makeButton(client, QStringLiteral("BitBtn2"),
                                    QStringLiteral(" Maak Combinatiebestand"), {390, 41, 200, 41});
    syntaxButton = makeButton(client, QStringLiteral("BitBtn3"), QStringLiteral(" Maak SPSS-syntax"),
                         {599, 41, 162, 41});
    // The row of buttons is full: the data file goes below the text area, under the syntax button.
    dataFileButton = makeButton(client, QStringLiteral("BitBtn5"), QStringLiteral(" Maak SPSS-databestand"),
                         {561, 557, 200, 38});
    setGlyph(dataFileButton, QStringLiteral("datafile"));

    linesEdit = new QPlainTextEdit(client);
    linesEdit->setObjectName(QStringLiteral("memo"));
    linesEdit->setGeometry(24, 97, 737, 456);
    linesEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    linesEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    linesEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    linesEdit->viewport()->setCursor(Qt::PointingHandCursor);
    linesEdit->viewport()->installEventFilter(this);

    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    newAction = file->addAction(QStringLiteral("&Nieuw"));
    newAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    openAction = file->addAction(QStringLiteral("&Open..."));
    openAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    saveAction = file->addAction(QStringLiteral("&Opslaan"));
    saveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    saveAction->setEnabled(false);
    saveAsAction = file->addAction(QStringLiteral("Opslaan &Als..."));
    saveAsAction->setEnabled(false);
    savFileAction = file->addAction(QStringLiteral("Maak SPSS-&databestand..."));
    csvFileAction = file->addAction(QStringLiteral("Maak &CSV-bestand..."));
    file->addSeparator();
    quitAction = file->addAction(QStringLiteral("Af&sluiten"));
    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    helpAction = help->addAction(QStringLiteral("&Setbouwer Help"));
    aboutAction = help->addAction(QStringLiteral("&about..."));

    savedOverlay = new SetbouwerSavedOverlay(this);
    aboutBox = new SetbouwerAboutBox(this);

    auto wire = [this](auto *sender, auto signal, void (SetbouwerWindow::*handler)()) {
        connect(sender, signal, this, [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    connect(m_subtestButtons, &QButtonGroup::idClicked, this,
            [this] { guarded([this] { subtestChosen(); }); });
    wire(addFilesButton, &QPushButton::clicked, &SetbouwerWindow::addFiles);
    wire(saveCombinedButton, &QPushButton::clicked, &SetbouwerWindow::saveCombined);
    wire(syntaxButton, &QPushButton::clicked, &SetbouwerWindow::writeSyntax);
    wire(deleteLineButton, &QPushButton::clicked, &SetbouwerWindow::deleteLine);
    wire(dataFileButton, &QPushButton::clicked, &SetbouwerWindow::writeDataFileClicked);
    wire(savFileAction, &QAction::triggered, &SetbouwerWindow::writeSavFile);
    wire(csvFileAction, &QAction::triggered, &SetbouwerWindow::writeCsvFile);
    syntaxButton->installEventFilter(this);
    followSyntaxButton();
    wire(linesEdit, &QPlainTextEdit::textChanged, &SetbouwerWindow::linesChanged);
    wire(newAction, &QAction::triggered, &SetbouwerWindow::newCombinedFile);
    wire(openAction, &QAction::triggered, &SetbouwerWindow::openCombinedFile);
    wire(saveAction, &QAction::triggered, &SetbouwerWindow::saveCombinedFile);
    wire(saveAsAction, &QAction::triggered, &SetbouwerWindow::saveCombinedFileAs);
    wire(quitAction, &QAction::triggered, &SetbouwerWindow::quit);
    wire(helpAction, &QAction::triggered, &SetbouwerWindow::showHelp);
    wire(aboutAction, &QAction::triggered, &SetbouwerWindow::showAbout);

    // The window manager decides on the title bar's buttons when the window
    // is first mapped: fixed at that moment, its size leaves no maximise
    // button (a size fixed only while showing leaves one that does nothing).
    layout()->activate();
    setFixedSize(sizeHint());
}

int SetbouwerWindow::chosenSubtest() const
{
    return m_subtestButtons->checkedId();
}

QStringList SetbouwerWindow::lines() const
{
    // The raw text: the plain-text view would turn a non-breaking space
    // (0xA0 in a result file) into an ordinary one.
    QString text = linesEdit->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return linesFromText(text);
}

QString SetbouwerWindow::dataPath() const
{
    return readDataPath();
}

void SetbouwerWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (event->spontaneous())
        return;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - frameGeometry().center() + pos());
    guarded([this] { prepareWindow(); });
}

bool SetbouwerWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == syntaxButton &&
        (event->type() == QEvent::EnabledChange || event->type() == QEvent::ShowToParent ||
         event->type() == QEvent::HideToParent))
        followSyntaxButton();
    if (watched == linesEdit->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // After the text area has placed the caret under the mouse.
        const bool handled = QMainWindow::eventFilter(watched, event);
        guarded([this] { lineClicked(); });
        return handled;
    }
    return QMainWindow::eventFilter(watched, event);
}

void SetbouwerWindow::prepareWindow()
{
    saveCombinedButton->hide();
    saveCombinedButton->setEnabled(false);
    syntaxButton->hide();
    syntaxButton->setEnabled(false);
    deleteLineButton->hide();
    deleteLineButton->setEnabled(false);
    setGlyph(saveCombinedButton, QStringLiteral("save"));
    setGlyph(syntaxButton, QStringLiteral("syntax"));
    clearLines();
}

void SetbouwerWindow::clearLines()
{
    // Emptying the data here is no change by the user.
    const QSignalBlocker blocker(linesEdit);
    linesEdit->clear();
    lineSelected = false;
}

void SetbouwerWindow::setSubtest(int subtest)
{
    if (subtest == SubtestFV || subtest == SubtestFW) {
        m_subtestButtons->button(subtest)->setChecked(true);
    } else {
        m_subtestButtons->setExclusive(false);
        fvRadio->setChecked(false);
        fwRadio->setChecked(false);
        m_subtestButtons->setExclusive(true);
    }
    subtestChosen();
}

void SetbouwerWindow::subtestChosen()
{
    const int subtest = chosenSubtest();
    if (subtest != SubtestFV && subtest != SubtestFW)
        return;
    m_addDialog = addDialogOptions(subtest, dataPath());
    const QString code = subtest == SubtestFV ? QStringLiteral("FV") : QStringLiteral("FW");
    setGlyph(addFilesButton, QStringLiteral("add") + code);
    setGlyph(deleteLineButton, QStringLiteral("delete") + code);
    Label1->setText(subtest == SubtestFV ? QStringLiteral(" FoneemVerwisseling")
                                         : QStringLiteral(" FoneemWeglating"));
    // The caption sizes itself to its text, whatever face stands in for Tahoma.
    Label1->resize(qMax(170, Label1->sizeHint().width()), 41);
    if (!fileOpened)
        selectLine();
}

void SetbouwerWindow::selectLine()
{
    const QStringList files = prompts().openFiles(m_addDialog);
    if (files.isEmpty()) {
        // Right after the choice, with no data yet, the choice is undone.
        if (!subtestBox->isHidden())
            setSubtest(SubtestNone);
        return;
    }
    m_addDialog.initialFolder = Paths::join(dataPath(), Folders::Data);

    QStringList combined = lines();
    const qsizetype before = combined.size();
    QString failure;
    try {
        appendFirstLines(combined, files);
    } catch (const KspError &error) {
        failure = error.message();
    }
    if (combined.size() > before) {
        setLines(combined);
        linesEdit->moveCursor(QTextCursor::End);
    }
    // The buttons follow the data also when a file could not be read.
    saveCombinedButton->setEnabled(true);
    syntaxButton->setEnabled(true);
    subtestBox->setEnabled(false);
    subtestBox->hide();
    Label1->show();
    addFilesButton->show();
    saveAction->setEnabled(true);
    saveAsAction->setEnabled(true);
    if (!failure.isEmpty())
        throw KspError(failure);
}

void SetbouwerWindow::addFiles()
{
    selectLine();
}

void SetbouwerWindow::linesChanged()
{
    addFilesButton->setEnabled(true);
    for (QPushButton *button : {saveCombinedButton, syntaxButton, deleteLineButton}) {
        button->show();
        button->setEnabled(true);
    }
}

void SetbouwerWindow::lineClicked()
{
    QTextCursor cursor = linesEdit->textCursor();
    const QTextBlock block = cursor.block();
    cursor.setPosition(block.position());
    cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    linesEdit->setTextCursor(cursor);
    selectedLine = block.blockNumber();
    lineSelected = true;
}

void SetbouwerWindow::deleteLine()
{
    if (lineSelected) {
        QStringList combined = lines();
        if (selectedLine >= 0 && selectedLine < combined.size()) {
            const int scroll = linesEdit->verticalScrollBar()->value();
            combined.removeAt(selectedLine);
            setLines(combined);
            linesEdit->verticalScrollBar()->setValue(scroll);
        }
    }
    lineSelected = false;
}

void SetbouwerWindow::setLines(const QStringList &combined)
{
    linesEdit->setPlainText(textFromLines(combined));
}

void SetbouwerWindow::writeAndConfirm(const QString &path, const QStringList &fileLines)
{
    TextFile::writeLines(path, fileLines);
    savedOverlay->showModal();
}

void SetbouwerWindow::saveAs()
{
    const QString path =
        prompts().saveFile(saveCombinedOptions(chosenSubtest(), openedFile, dataPath(), kspClock().today()));
    if (path.isEmpty())
        return;
    writeCombined(path, lines());
    currentFile = path;
    savedOverlay->showModal();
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
    if (currentFile.isEmpty()) {
        saveAs();
        return;
    }
    writeCombined(currentFile, lines());
    savedOverlay->showModal();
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
    linesChanged();
    openedFile = path;
    currentFile = path;
    syntaxButton->setEnabled(true);
    fileOpened = true;
    saveAction->setEnabled(true);
    saveAsAction->setEnabled(true);
    setSubtest(detectSubtest(loaded));
    subtestBox->hide();
    addFilesButton->show();
    Label1->show();
}

void SetbouwerWindow::newCombinedFile()
{
    prepareWindow();
    Label1->hide();
    fileOpened = false;
    clearLines();
    currentFile.clear();
    subtestBox->show();
    subtestBox->setEnabled(true);
    setSubtest(SubtestNone);
    addFilesButton->hide();
    saveCombinedButton->setEnabled(false);
    syntaxButton->setEnabled(false);
    openedFile.clear();
    saveAction->setEnabled(false);
    saveAsAction->setEnabled(false);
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
    prompts().message(QStringLiteral("De help kan niet worden geopend: op deze computer is geen programma "
                                     "gevonden dat het helpbestand kan tonen. U kunt het helpbestand zelf "
                                     "openen in een webbrowser: ") +
                          QDir::toNativeSeparators(html.isEmpty() ? mht : html),
                      MessageKind::Warning);
}

void SetbouwerWindow::showAbout()
{
    aboutBox->showModal();
}

void SetbouwerWindow::writeSyntax()
{
    const int subtest = chosenSubtest();
    const QStringList data = lines();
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

void SetbouwerWindow::followSyntaxButton()
{
    dataFileButton->setHidden(syntaxButton->isHidden());
    dataFileButton->setEnabled(syntaxButton->isEnabled());
    savFileAction->setEnabled(syntaxButton->isEnabled());
    csvFileAction->setEnabled(syntaxButton->isEnabled());
}

void SetbouwerWindow::writeDataFile(bool sav)
{
    const int subtest = chosenSubtest();
    // Lines that are no result lines of the subtest are reported before a
    // name is asked: such a file is never written, not even in part.
    const DataSet set = makeDataSet(subtest, lines());
    const QString path =
        prompts().saveFile(sav ? saveSavOptions(subtest, dataPath(), kspClock().today())
                               : saveCsvOptions(subtest, dataPath(), kspClock().today()));
    if (path.isEmpty())
        return;
    if (sav)
        writeSav(path, set);
    else
        writeCsv(path, set);
    savedOverlay->showModal();
    if (!set.warnings.isEmpty()) {
        constexpr qsizetype Shown = 10;
        QString text = QStringLiteral("Het bestand is opgeslagen. Let op, bij deze gegevens:\n\n") +
                       set.warnings.mid(0, Shown).join(u'\n');
        if (set.warnings.size() > Shown)
            text += QStringLiteral("\n... en nog %1.").arg(set.warnings.size() - Shown);
        prompts().message(text, MessageKind::Warning);
    }
}

void SetbouwerWindow::writeDataFileClicked()
{
    writeDataFile(true);
}

void SetbouwerWindow::writeSavFile()
{
    writeDataFile(true);
}

void SetbouwerWindow::writeCsvFile()
{
    writeDataFile(false);
}
