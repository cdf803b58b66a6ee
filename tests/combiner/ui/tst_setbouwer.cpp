// Setbouwer as a user works with it: choose a subtest, add result files,
// pick and delete lines, save, reopen, start over and make the SPSS syntax,
// with every dialog scripted and every file checked on disk.
#include "combiner/CombinedData.h"
#include "combiner/DataFiles.h"
#include "combiner/PseudonymKey.h"
#include "combiner/ui/SetbouwerAboutBox.h"
#include "combiner/ui/SetbouwerSavedOverlay.h"
#include "combiner/ui/SetbouwerWindow.h"
#include "shell/Latency.h"
#include "shell/ui/FadeEffect.h"
#include "support/Fakes.h"
#include "support/ScreenChildren.h"
#include "support/TempInstall.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

using Participant::Subtest;
// Makes the enum known to Qt's metatype system, on which addColumn<Subtest>() and QFETCH rely in
// the data-driven tests. The macro specialises a template of Qt's own and therefore has to stand
// outside the namespace below.
Q_DECLARE_METATYPE(Participant::Subtest)

namespace
{

// Two time and accuracy pairs after the fourteen fixed fields, then a score with a decimal comma:
// 14 + 4 + 1 = 19 fields. FV2 has one pair and no score, 16 fields. FV3 has one pair and a score,
// 17 fields, and its accented letter makes the encoding of a saved file visible.
const QString FV1 = QStringLiteral("Jan;FV;jongen;15;03;2003;10;05;2011;Zuid;5;TL1;12;3;23;1;41;0;9,4");
const QString FV2 = QStringLiteral("Els;FV;meisje;01;02;2004;10;05;2011;Zuid;5;TL1;4;1;30;1");
const QString FV3 = QStringLiteral("José;FV;jongen;29;02;2004;28;02;2011;Noord;3;TL2;12;3;25;1;19");
const QString FW1 = QStringLiteral("Jan;FW;jongen;15;03;2003;10;05;2011;Zuid;5;TL1;15;4;40;1;12,3");

// The offscreen platform cannot show window opacity and says so at every
// step of a fade; the fade itself is checked through the component's log.
QtMessageHandler previousHandler = nullptr;
// Drops messages that begin with this one text and hands the rest to the handler that was
// installed before, so other warnings still reach the test log.
void quietOffscreen(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.startsWith(QStringLiteral("This plugin does not support")))
        return;
    previousHandler(type, context, text);
}

// The expected content of a saved file. An accented letter becomes one byte, an empty entry
// becomes a bare CR LF, and an empty list gives no bytes at all.
QByteArray bytesOf(const QStringList &lines)
{
    QByteArray out;
    for (const QString &line : lines)
        out += line.toLatin1() + "\r\n";
    return out;
}

// A file that cannot be opened yields a marker instead of an empty array. Otherwise a missing file
// would look the same as an existing file of zero bytes.
QByteArray readBytes(const QString &path)
{
    // Opened without the Text flag, so CR LF reaches the comparison as it stands on disk.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

} // namespace

// Each test function runs between init() and cleanup() and so gets its own fakes, folders and
// window. Dialog answers are queued before the action that opens the dialog, and the checks then
// read the window's state, the log of prompts and the files written. A queue that is empty when a
// dialog opens stands for the user pressing Cancel.
class TestSetbouwer : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeServices> fakes;
    // The folders the window works in for one test. They have to outlive the window, which is why
    // cleanup() deletes the window first.
    std::unique_ptr<TempInstall> install;
    // Created in init() and deleted by hand in cleanup(). It has no parent that would delete it.
    SetbouwerWindow *mf = nullptr;

    // Single file names are answered from `files` and multiple selections from `fileLists`, both
    // in the order queued. Messages are logged in `asked` beside the dialogs, so a count of
    // `asked` includes them.
    FakePrompts &prompts() { return fakes->prompts; }
    QString dataFile(const QString &name) const
    {
        return install->dataFolder() + QStringLiteral("/Data/") + name;
    }
    // The folder that the open and save dialogs of combined files are expected to start in.
    QString combinedFile(const QString &name) const
    {
        return install->dataFolder() + QStringLiteral("/Setbouwer/Combined KSP-Datafiles/") + name;
    }
    // Syntax files and the exported .sav and .csv files share this folder.
    QString syntaxFile(const QString &name) const
    {
        return install->dataFolder() + QStringLiteral("/Setbouwer/SPSS-syntaxfiles/") + name;
    }
    // Writes the bytes as given, without line end conversion, and replaces what was there. It
    // returns the path so that a call can stand where a file name is needed. QFile creates no
    // folders, so the folder must exist already.
    QString writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
    // A result file in the data folder whose first line is `line`.
    QString resultFile(const QString &name, const QString &line)
    {
        // The second line is bait. If more than the first line of a result file were taken, "not
        // read" would turn up in the window's lines and the comparisons would fail.
        return writeFile(dataFile(name), line.toLatin1() + "\r\nnot read\r\n");
    }
    // Writes the three files anew and returns their paths in the order FV1, FV2, FV3. Tests that
    // need fewer take a part of the list with mid().
    QStringList threeFV()
    {
        return {resultFile(QStringLiteral("Jan_10-05-2011_FV.vda"), FV1),
                resultFile(QStringLiteral("Els_10-05-2011_FV.vda"), FV2),
                resultFile(QStringLiteral("Jose_28-02-2011_FV.vda"), FV3)};
    }

    void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    // Clicks in the text area on line n, as a user picks a line.
    void clickLine(int n)
    {
        // Lines are counted from 0 here, as the document's blocks are. A QVERIFY that fails inside
        // a helper leaves just the helper; the calling test is marked as failed but runs on.
        const QTextBlock block = childOf<QPlainTextEdit>(mf, "linesEdit")->document()->findBlockByNumber(n);
        QVERIFY(block.isValid());
        QTextCursor cursor(block);
        // cursorRect() speaks in coordinates of the viewport, so the click below goes to the
        // viewport and not to the edit itself. Two pixels to the right of the cursor puts the
        // point inside the line's text.
        const QPoint at =
            childOf<QPlainTextEdit>(mf, "linesEdit")->cursorRect(cursor).center() + QPoint(2, 0);
        QTest::mouseClick(childOf<QPlainTextEdit>(mf, "linesEdit")->viewport(), Qt::LeftButton, {}, at);
    }
    // Chooses a subtest and answers the add dialog with these files.
    void choose(QRadioButton *radio, const QStringList &files)
    {
        // The answer has to be waiting before the click, since choosing a subtest opens the add
        // dialog at once, within the click.
        prompts().fileLists.enqueue(files);
        click(radio);
    }
    // The state of a fresh window, which must also be reached again by cancelling the first choice
    // and by Nieuw. The empty optional, the two unchecked radio buttons and the hidden caption all
    // have to agree.
    void checkStartState()
    {
        QVERIFY(!childOf<QGroupBox>(mf, "subtestBox")->isHidden());
        // Checked beside isHidden() because a chosen subtest both hides and disables the box; both
        // must be undone to get back here.
        QVERIFY(childOf<QGroupBox>(mf, "subtestBox")->isEnabled());
        QCOMPARE(mf->chosenSubtest(), std::optional<Subtest>());
        QVERIFY(!childOf<QRadioButton>(mf, "fvRadio")->isChecked() &&
                !childOf<QRadioButton>(mf, "fwRadio")->isChecked());
        QVERIFY(childOf<QLabel>(mf, "subtestCaption")->isHidden());
        // isHidden() looks at the button's own state, while isVisible() would also be false just
        // because a parent is not shown.
        for (QPushButton *b :
             {childOf<QPushButton>(mf, "addFilesButton"), childOf<QPushButton>(mf, "saveCombinedButton"),
              childOf<QPushButton>(mf, "syntaxButton"), childOf<QPushButton>(mf, "deleteLineButton")})
            QVERIFY2(b->isHidden(), qPrintable(b->objectName()));
        QVERIFY(!childOf<QAction>(mf, "saveAction")->isEnabled());
        QVERIFY(!childOf<QAction>(mf, "saveAsAction")->isEnabled());
        QVERIFY(childOf<QPlainTextEdit>(mf, "linesEdit")->toPlainText().isEmpty());
        QVERIFY(mf->currentFile().isEmpty());
        QVERIFY(mf->openedFile().isEmpty());
        QVERIFY(!mf->fileOpened());
    }
    // Refers to an entry inside the log. The next prompt adds to that log and may move its
    // entries, so callers finish with the reference before they cause another prompt, or take a
    // copy.
    const Asked &lastAsked() { return prompts().asked.last(); }
    // Clicks the data-file button and, in the menu it opens, chooses the
    // item that stands for this action, as a user does with the keyboard.
    void pickFromDataFileButton(const char *actionName)
    {
        // Fetched before the click, because the click does not return until the menu has closed
        // again.
        QMenu *menu = childOf<QMenu>(mf, "dataFileMenu");
        QAction *action = childOf<QAction>(mf, actionName);
        bool picked = false;
        // The menu runs its own loop once it is open; the pick happens inside it.
        std::function<void()> pick = [&] {
            // The first call may come before the menu has appeared. It then tries again every 10
            // ms, from within whichever event loop is running.
            if (!menu->isVisible()) {
                QTimer::singleShot(10, menu, pick);
                return;
            }
            // Makes the item current and presses Return, the keyboard route, so no position inside
            // the menu is needed.
            menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Return);
            picked = true;
        };
        // Has to be scheduled before the click: the line after the click is reached when the menu
        // is already closed. With the menu as context object, the call is dropped if the menu is
        // destroyed first.
        QTimer::singleShot(0, menu, pick);
        click(childOf<QPushButton>(mf, "dataFileButton"));
        // Tells a menu that opened and got its key press from a click that returned without
        // opening one. In the second case no action would have run, and later checks would fail
        // for an unclear reason.
        QVERIFY(picked);
        QVERIFY(!menu->isVisible());
    }

private slots:
    // Runs once, before the first init(). The Dutch default locale has to be in place before a
    // window is made, so that dates and decimal commas do not depend on the machine.
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
        // The returned handler is kept because quietOffscreen() forwards to it.
        previousHandler = qInstallMessageHandler(quietOffscreen);
    }

    // The fakes are made first, so that the window meets the scripted services and the fixed clock
    // from its construction on. The temporary folders follow, and the window comes last.
    void init()
    {
        fakes = std::make_unique<FakeServices>();
        // The date that shows up in the proposed file names: 14 December 2010 becomes
        // "_14-12-2010".
        fakes->clock.current = QDateTime(QDate(2010, 12, 14), QTime(9, 30));
        install = std::make_unique<TempInstall>();
        mf = new SetbouwerWindow;
        mf->show();
        // Mouse clicks and cursor rectangles need a window that has been laid out and shown;
        // without the wait, positions could still be wrong.
        QVERIFY(QTest::qWaitForWindowExposed(mf));
    }

    void cleanup()
    {
        // The reverse order of init(): the window goes while its folders and services still exist.
        // QtTest calls cleanup() after a failed test as well, so nothing is carried over into the
        // next one.
        delete mf;
        mf = nullptr;
        install.reset();
        fakes.reset();
    }

    // Uses a window of its own, because the one from init() has been shown already and the
    // question is what holds before the first show().
    void titleBarOffersSystemMenuAndMinimiseOnly()
    {
        // Window managers choose the title bar's buttons when the window is
        // mapped: its size must be fixed before it is first shown.
        SetbouwerWindow fresh;
        QVERIFY(!fresh.isVisible());
        // Equal minimum and maximum sizes are what makes a Qt window impossible to resize. The
        // actual size must match them too, or the window would change size when it is shown.
        QCOMPARE(fresh.minimumSize(), fresh.maximumSize());
        QCOMPARE(fresh.size(), fresh.minimumSize());
        const Qt::WindowFlags flags = fresh.windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint)); // only the buttons asked for
    }

    // Adds the texts and the size to the start state that checkStartState() covers.
    void startsWithOnlyTheSubtestChoiceAndTheTextArea()
    {
        checkStartState();
        QCOMPARE(mf->windowTitle(), QStringLiteral("Setbouwer"));
        QCOMPARE(mf->centralWidget()->size(), QSize(785, 598));
        QCOMPARE(childOf<QGroupBox>(mf, "subtestBox")->title(), QStringLiteral("Selecteer een subtest"));
        QCOMPARE(childOf<QRadioButton>(mf, "fvRadio")->text(), QStringLiteral("FoneemVerwisseling"));
        QCOMPARE(childOf<QRadioButton>(mf, "fwRadio")->text(), QStringLiteral("FoneemWeglating"));
        QCOMPARE(childOf<QPushButton>(mf, "addFilesButton")->text(), QStringLiteral(" Bestanden Toevoegen "));
        QCOMPARE(childOf<QPushButton>(mf, "deleteLineButton")->text(), QStringLiteral(" Regel Verwijderen"));
        QCOMPARE(childOf<QPushButton>(mf, "saveCombinedButton")->text(),
                 QStringLiteral(" Maak Combinatiebestand"));
        QCOMPARE(childOf<QPushButton>(mf, "syntaxButton")->text(), QStringLiteral(" Maak SPSS-syntax"));
        QCOMPARE(childOf<QPlainTextEdit>(mf, "linesEdit")->lineWrapMode(), QPlainTextEdit::NoWrap);
        // Starting up must not open a dialog or show a message by itself.
        QVERIFY(prompts().asked.isEmpty());
    }

    // The ampersand is part of the expected text: it marks the letter that works with Alt, so
    // moving it changes the keyboard use of the menu.
    void menuItemsAndShortcuts()
    {
        QCOMPARE(childOf<QAction>(mf, "newAction")->text(), QStringLiteral("&Nieuw"));
        QCOMPARE(childOf<QAction>(mf, "newAction")->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
        QCOMPARE(childOf<QAction>(mf, "openAction")->text(), QStringLiteral("&Open..."));
        QCOMPARE(childOf<QAction>(mf, "openAction")->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
        QCOMPARE(childOf<QAction>(mf, "saveAction")->text(), QStringLiteral("&Opslaan"));
        QCOMPARE(childOf<QAction>(mf, "saveAction")->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
        QCOMPARE(childOf<QAction>(mf, "saveAsAction")->text(), QStringLiteral("Opslaan &Als..."));
        QCOMPARE(childOf<QAction>(mf, "quitAction")->text(), QStringLiteral("Af&sluiten"));
        QCOMPARE(childOf<QAction>(mf, "helpAction")->text(), QStringLiteral("&Setbouwer Help"));
        QCOMPARE(childOf<QAction>(mf, "aboutAction")->text(), QStringLiteral("&about..."));
    }

    // One row for each subtest. `label` is the caption with its leading space, `suffix` and
    // `filter` are what the add dialog must offer, and `code` is the ending of the glyph names
    // that differ by subtest.
    void choosingASubtestAddsTheFirstLinesInTheDialogsOrder_data()
    {
        QTest::addColumn<Subtest>("subtest");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("code");
        QTest::newRow("FV") << Subtest::FV << " FoneemVerwisseling"
                            << "vda"
                            << "FV-datafiles *.vda|*.vda"
                            << "FV";
        QTest::newRow("FW") << Subtest::FW << " FoneemWeglating"
                            << "wda"
                            << "FW-datafiles *.wda|*.wda"
                            << "FW";
    }

    void choosingASubtestAddsTheFirstLinesInTheDialogsOrder()
    {
        QFETCH(Subtest, subtest);
        QFETCH(QString, label);
        QFETCH(QString, suffix);
        QFETCH(QString, filter);
        QFETCH(QString, code);
        // The same FV files serve for both rows.
        const QStringList files = threeFV();
        // Nothing is checked: FV lines under FW are taken as they are, and a file twice gives two lines.
        choose(subtest == Subtest::FV ? childOf<QRadioButton>(mf, "fvRadio")
                                      : childOf<QRadioButton>(mf, "fwRadio"),
               {files.at(2), files.at(0), files.at(1), files.at(0)});

        // Choosing a subtest leads to the add dialog and to nothing else, so the log holds a
        // single entry.
        QCOMPARE(prompts().asked.size(), 1);
        const Asked &asked = lastAsked();
        QCOMPARE(asked.kind, QStringLiteral("openmany"));
        QCOMPARE(asked.text, QStringLiteral("Selecteer toe te voegen databestanden..."));
        QCOMPARE(asked.options.initialFolder, install->dataFolder() + QStringLiteral("/Data"));
        QCOMPARE(asked.options.defaultSuffix, suffix);
        QCOMPARE(asked.options.filter, filter);

        // The files went in as third, first, second, first, so the lines must come back in that
        // order. Sorted or deduplicated input would show here.
        QCOMPARE(mf->lines(), (QStringList{FV3, FV1, FV2, FV1}));
        QCOMPARE(mf->chosenSubtest(), std::optional(subtest));
        QCOMPARE(childOf<QLabel>(mf, "subtestCaption")->text(), label);
        QVERIFY(!childOf<QLabel>(mf, "subtestCaption")->isHidden());
        QVERIFY(childOf<QGroupBox>(mf, "subtestBox")->isHidden());
        // The radio buttons are put out of reach as well as out of sight, so the subtest cannot be
        // changed while lines are present.
        QVERIFY(!childOf<QGroupBox>(mf, "subtestBox")->isEnabled());
        for (QPushButton *b :
             {childOf<QPushButton>(mf, "addFilesButton"), childOf<QPushButton>(mf, "saveCombinedButton"),
              childOf<QPushButton>(mf, "syntaxButton"), childOf<QPushButton>(mf, "deleteLineButton")}) {
            QVERIFY2(!b->isHidden(), qPrintable(b->objectName()));
            QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
        }
        QVERIFY(childOf<QAction>(mf, "saveAction")->isEnabled());
        QVERIFY(childOf<QAction>(mf, "saveAsAction")->isEnabled());
        // Adding and deleting have a glyph for each subtest, such as "addFV" and "deleteFV", while
        // saving and syntax use the same one for both.
        QCOMPARE(childOf<QPushButton>(mf, "addFilesButton")->property("glyph").toString(),
                 QStringLiteral("add") + code);
        QCOMPARE(childOf<QPushButton>(mf, "deleteLineButton")->property("glyph").toString(),
                 QStringLiteral("delete") + code);
        QCOMPARE(childOf<QPushButton>(mf, "saveCombinedButton")->property("glyph").toString(),
                 QStringLiteral("save"));
        QCOMPARE(childOf<QPushButton>(mf, "syntaxButton")->property("glyph").toString(),
                 QStringLiteral("syntax"));
    }

    // A file of zero bytes counts as a file with an empty first line. It keeps its place in the
    // list, so four files give four lines, also when the empty one comes last.
    void anEmptyResultFileAddsAnEmptyLine()
    {
        const QString empty = writeFile(dataFile(QStringLiteral("leeg_FV.vda")), QByteArray());
        const QStringList files = threeFV();
        choose(childOf<QRadioButton>(mf, "fvRadio"), {files.at(0), empty, files.at(1), empty});
        QCOMPARE(mf->lines(), (QStringList{FV1, QString(), FV2, QString()}));

        prompts().files.enqueue(combinedFile(QStringLiteral("c.txt")));
        click(childOf<QPushButton>(mf, "saveCombinedButton"));
        // The file ends with CR LF twice in a row: once for FV2 and once for the empty line after
        // it. A writer that dropped trailing empty lines would lose the second.
        QCOMPARE(readBytes(combinedFile(QStringLiteral("c.txt"))), bytesOf({FV1, QString(), FV2, QString()}));
    }

    // Two of these bytes are easily lost on the way through the text area. QPlainTextEdit gives a
    // non-breaking space back as an ordinary one in toPlainText(), and 0x9A is a letter in
    // Windows-1252 but a control code in Latin-1.
    void theSavedLinesAreTheResultFilesBytes()
    {
        // Windows-1252 letters and a non-breaking space come back byte for byte.
        const QByteArray line("Jos\xe9;FV;jongen;15;03;2003;10;05;2011;De\xa0Linde;5;M\x9a;12;3;23;1;9,4");
        // The same path is added twice, so the check covers a line with such bytes both as the
        // first and as a later line.
        const QString path = writeFile(dataFile(QStringLiteral("j.vda")), line + "\r\n");
        choose(childOf<QRadioButton>(mf, "fvRadio"), {path, path});
        prompts().files.enqueue(combinedFile(QStringLiteral("c.txt")));
        click(childOf<QPushButton>(mf, "saveCombinedButton"));
        QCOMPARE(readBytes(combinedFile(QStringLiteral("c.txt"))), line + "\r\n" + line + "\r\n");
    }

    // One empty line and no lines at all look the same in the text area, yet they are different
    // data. lines() must return one empty string here, and the saved file must hold one CR LF.
    void onlyAnEmptyResultFileStillGivesOneLine()
    {
        const QString empty = writeFile(dataFile(QStringLiteral("leeg_FV.vda")), QByteArray());
        choose(childOf<QRadioButton>(mf, "fvRadio"), {empty});
        QCOMPARE(mf->lines(), QStringList{QString()});
        QVERIFY(!childOf<QPushButton>(mf, "saveCombinedButton")->isHidden());
        prompts().files.enqueue(combinedFile(QStringLiteral("c.txt")));
        click(childOf<QPushButton>(mf, "saveCombinedButton"));
        QCOMPARE(readBytes(combinedFile(QStringLiteral("c.txt"))), QByteArray("\r\n"));
    }

    // Cancelling the dialog that follows the choice takes the choice back completely, since no
    // lines came with it.
    void cancellingRightAfterTheChoiceClearsItAndAllowsANewChoice()
    {
        click(childOf<QRadioButton>(mf, "fvRadio")); // no files scripted: the dialog is cancelled
        QCOMPARE(prompts().asked.size(), 1);
        checkStartState();

        // The same radio button has to work a second time. That the log now counts two entries
        // proves that the dialog opened again.
        choose(childOf<QRadioButton>(mf, "fvRadio"), threeFV().mid(0, 1));
        QCOMPARE(prompts().asked.size(), 2);
        QCOMPARE(lastAsked().kind, QStringLiteral("openmany"));
        QCOMPARE(mf->lines(), QStringList{FV1});
        QCOMPARE(mf->chosenSubtest(), std::optional(Subtest::FV));
    }

    // Here the dialog is cancelled while lines are present, so the subtest, the caption and the
    // lines must stay. The counterpart above, without lines, returns to the start.
    void cancellingBestandenToevoegenOnExistingDataChangesNothing()
    {
        choose(childOf<QRadioButton>(mf, "fwRadio"), threeFV().mid(0, 2));
        click(childOf<QPushButton>(mf, "addFilesButton")); // cancelled
        QCOMPARE(prompts().asked.size(), 2);
        // The second dialog still belongs to FW, although the lines in the window are FV lines:
        // the subtest follows the choice made and not the content.
        QCOMPARE(lastAsked().options.defaultSuffix, QStringLiteral("wda"));
        QCOMPARE(mf->lines(), (QStringList{FV1, FV2}));
        QCOMPARE(mf->chosenSubtest(), std::optional(Subtest::FW));
        QCOMPARE(childOf<QLabel>(mf, "subtestCaption")->text(), QStringLiteral(" FoneemWeglating"));
        QVERIFY(childOf<QGroupBox>(mf, "subtestBox")->isHidden());
    }

    // The new lines come after the existing one and keep the dialog's order between them, so FV1
    // is followed by FV3 and FV2.
    void bestandenToevoegenAppendsAfterTheLinesThere()
    {
        const QStringList files = threeFV();
        choose(childOf<QRadioButton>(mf, "fvRadio"), {files.at(0)});
        prompts().fileLists.enqueue({files.at(2), files.at(1)});
        click(childOf<QPushButton>(mf, "addFilesButton"));
        QCOMPARE(mf->lines(), (QStringList{FV1, FV3, FV2}));
    }

    // The middle file of three does not exist. The first line stays, and reading stops there: the
    // third file is good, but its line is not added.
    void anUnreadableResultFileKeepsTheLinesBeforeItAndIsReported()
    {
        const QStringList files = threeFV();
        const QString missing = dataFile(QStringLiteral("weg_FV.vda"));
        choose(childOf<QRadioButton>(mf, "fvRadio"), {files.at(0), missing, files.at(1)});
        QCOMPARE(mf->lines(), QStringList{FV1});
        QCOMPARE(prompts().messages().size(), 1);
        // The path is compared in the form with the platform's own separators, as it is shown to
        // the user.
        QVERIFY2(prompts().messages().first().contains(QDir::toNativeSeparators(missing)),
                 qPrintable(prompts().messages().first()));
        // The buttons still follow: more files can be added and the lines saved.
        QVERIFY(childOf<QGroupBox>(mf, "subtestBox")->isHidden());
        QVERIFY(!childOf<QPushButton>(mf, "addFilesButton")->isHidden());
        QVERIFY(childOf<QAction>(mf, "saveAction")->isEnabled());
    }

    // Three rules are followed here: without a picked line the button does nothing, a click in the
    // text picks a whole line, and deleting ends the pick.
    void deletingNeedsAPickedLineEachTime()
    {
        choose(childOf<QRadioButton>(mf, "fvRadio"), threeFV());
        // No line has been picked yet, so all three lines must remain, even though the text cursor
        // stands somewhere in the text.
        click(childOf<QPushButton>(mf, "deleteLineButton"));
        QCOMPARE(mf->lines(), (QStringList{FV1, FV2, FV3}));

        clickLine(1);
        QVERIFY(mf->lineSelected());
        QCOMPARE(mf->selectedLine(), 1);
        // The pick is visible to the user as a selection that covers the whole line.
        QCOMPARE(childOf<QPlainTextEdit>(mf, "linesEdit")->textCursor().selectedText(), FV2);
        click(childOf<QPushButton>(mf, "deleteLineButton"));
        QCOMPARE(mf->lines(), (QStringList{FV1, FV3}));
        QVERIFY(!mf->lineSelected());

        // A second press right after the first must not take the line that moved up into the gap.
        click(childOf<QPushButton>(mf, "deleteLineButton"));
        QCOMPARE(mf->lines(), (QStringList{FV1, FV3}));

        clickLine(1);
        click(childOf<QPushButton>(mf, "deleteLineButton"));
        QCOMPARE(mf->lines(), QStringList{FV1});
        clickLine(0);
        click(childOf<QPushButton>(mf, "deleteLineButton"));
        // After the last line has gone the list is empty, not a list with one empty line.
        QCOMPARE(mf->lines(), QStringList{});
    }

    // The buttons have to follow the text itself and not just the add dialog. The button for
    // adding files is left out of the list, since no subtest has been chosen.
    void typingIsAChangeOfTheData()
    {
        childOf<QPlainTextEdit>(mf, "linesEdit")->setFocus();
        QTest::keyClicks(childOf<QPlainTextEdit>(mf, "linesEdit"), QStringLiteral("Piet;FV;jongen"));
        QCOMPARE(mf->lines(), QStringList{QStringLiteral("Piet;FV;jongen")});
        for (QPushButton *b :
             {childOf<QPushButton>(mf, "saveCombinedButton"), childOf<QPushButton>(mf, "syntaxButton"),
              childOf<QPushButton>(mf, "deleteLineButton")})
            QVERIFY2(!b->isHidden() && b->isEnabled(), qPrintable(b->objectName()));
    }

    // Without a choice the saving routes fall back on FW for the proposed name and the template,
    // while chosenSubtest() stays empty.
    void linesTypedBeforeAnyChoiceAreTakenAsPhonemeDeletion()
    {
        childOf<QPlainTextEdit>(mf, "linesEdit")->setFocus();
        QTest::keyClicks(childOf<QPlainTextEdit>(mf, "linesEdit"), FW1);
        QCOMPARE(mf->chosenSubtest(), std::optional<Subtest>());

        // No answer is queued, so nothing is saved, but the proposed name is in the log and shows
        // which subtest was assumed.
        click(childOf<QPushButton>(mf, "saveCombinedButton")); // cancelled
        QCOMPARE(lastAsked().kind, QStringLiteral("save"));
        QCOMPARE(lastAsked().options.fileName, QStringLiteral("Foneemweglating_14-12-2010"));

        const QString target = syntaxFile(QStringLiteral("getypt.sps"));
        prompts().files.enqueue(target);
        click(childOf<QPushButton>(mf, "syntaxButton"));
        QCOMPARE(lastAsked().options.fileName, QStringLiteral("Foneemweglating_14-12-2010"));
        const QByteArray syntax = readBytes(target);
        QVERIFY(syntax.contains("FWoef01tij(F4.1)\r\n"));
        // The typed line stands directly between the two markers, with nothing before or after it.
        QVERIFY(syntax.contains("BEGIN DATA\r\n" + FW1.toLatin1() + "\r\nEND DATA.\r\n"));
    }

    // Saving under a new name covers the dialog, the bytes on disk, the current file and the
    // confirmation box, and must leave the subtest as it was.
    void saveAsProposesTheSubtestsNameAndKeepsTheSubtest()
    {
        choose(childOf<QRadioButton>(mf, "fvRadio"), threeFV());
        const QString target = combinedFile(QStringLiteral("groep5.txt"));
        prompts().files.enqueue(target);
        click(childOf<QPushButton>(mf, "saveCombinedButton"));
        const Asked &asked = lastAsked();
        QCOMPARE(asked.kind, QStringLiteral("save"));
        QCOMPARE(asked.text, QStringLiteral("Combinatiebestand opslaan als..."));
        QCOMPARE(asked.options.initialFolder,
                 install->dataFolder() + QStringLiteral("/Setbouwer/Combined KSP-Datafiles"));
        QCOMPARE(asked.options.fileName, QStringLiteral("Foneemverwisseling_14-12-2010"));
        QCOMPARE(asked.options.defaultSuffix, QStringLiteral("txt"));
        QCOMPARE(asked.options.filter, QStringLiteral("tekstbestand *.txt|*.txt"));

        // Spelled out by hand instead of built with bytesOf(), so that the encoding and the line
        // ends are pinned without help from a function that might share a mistake.
        QCOMPARE(readBytes(target),
                 QByteArray("Jan;FV;jongen;15;03;2003;10;05;2011;Zuid;5;TL1;12;3;23;1;41;0;9,4\r\n"
                            "Els;FV;meisje;01;02;2004;10;05;2011;Zuid;5;TL1;4;1;30;1\r\n"
                            "Jos\xe9;FV;jongen;29;02;2004;28;02;2011;Noord;3;TL2;12;3;25;1;19\r\n"));
        QCOMPARE(mf->currentFile(), target);
        QVERIFY(childOf<SetbouwerSavedOverlay>(mf, "savedOverlay")->isVisible());
        // The box's corners are cut off the window itself, so a desktop without
        // compositing does not draw them black.
        const QRegion shape = childOf<SetbouwerSavedOverlay>(mf, "savedOverlay")->mask();
        // The corner pixels must lie outside the mask, while the middle of the top edge, one pixel
        // down, must lie inside. Together they tell rounded corners from a mask that is too small
        // or missing.
        const QRect box = childOf<SetbouwerSavedOverlay>(mf, "savedOverlay")->rect();
        QVERIFY(shape.contains(box.center()));
        QVERIFY(shape.contains(QPoint(box.center().x(), 1)));
        for (const QPoint corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()})
            QVERIFY(!shape.contains(corner));
        QCOMPARE(mf->chosenSubtest(), std::optional(Subtest::FV));

        // The syntax made afterwards is still the FV one.
        prompts().files.enqueue(syntaxFile(QStringLiteral("fv.sps")));
        click(childOf<QPushButton>(mf, "syntaxButton"));
        // The proposal is built from the subtest and the date again, and not from the combined
        // file that was just saved as groep5.txt.
        QCOMPARE(lastAsked().options.fileName, QStringLiteral("Foneemverwisseling_14-12-2010"));
        QVERIFY(readBytes(syntaxFile(QStringLiteral("fv.sps"))).contains("FVitem12acc(F1)\r\n"));
    }

    // Cancelling leaves no trace: no current file, no confirmation box and an empty folder.
    void cancellingSaveAsWritesNothing()
    {
        choose(childOf<QRadioButton>(mf, "fwRadio"), threeFV().mid(0, 1));
        click(childOf<QPushButton>(mf, "saveCombinedButton"));
        QCOMPARE(lastAsked().options.fileName, QStringLiteral("Foneemweglating_14-12-2010"));
        QVERIFY(mf->currentFile().isEmpty());
        QVERIFY(!childOf<SetbouwerSavedOverlay>(mf, "savedOverlay")->isVisible());
        QVERIFY(QDir(install->dataFolder() + QStringLiteral("/Setbouwer/Combined KSP-Datafiles"))
                    .entryList(QDir::Files)
                    .isEmpty());
    }

    // Opslaan acts as Opslaan Als until a save has succeeded. A cancelled attempt does not count,
    // so the second trigger asks again.
    void opslaanAsksForANameUntilThereIsACurrentFile()
    {
        choose(childOf<QRadioButton>(mf, "fvRadio"), threeFV().mid(0, 2));
        childOf<QAction>(mf, "saveAction")->trigger(); // cancelled
        QCOMPARE(lastAsked().kind, QStringLiteral("save"));
        QVERIFY(mf->currentFile().isEmpty());

        const QString target = combinedFile(QStringLiteral("c.txt"));
        prompts().files.enqueue(target);
        childOf<QAction>(mf, "saveAction")->trigger();
        QCOMPARE(mf->currentFile(), target);
        QCOMPARE(readBytes(target), bytesOf({FV1, FV2}));

        // Counted after the first real save. Equality afterwards proves that the next Opslaan
        // wrote without a dialog.
        const int askedBefore = prompts().asked.size();
        clickLine(0);
        click(childOf<QPushButton>(mf, "deleteLineButton"));
        childOf<QAction>(mf, "saveAction")->trigger();
        QCOMPARE(prompts().asked.size(), askedBefore);
        // The file now holds fewer lines than before. A write that did not cut off the old content
        // would leave remains of it behind the new line.
        QCOMPARE(readBytes(target), bytesOf({FV2}));
    }

    // The folder "geen map" does not exist, so the write fails after a name was chosen. The file
    // must not become the current one, since a later Opslaan would then aim at a file that was not
    // written.
    void aFailedWriteIsReportedWithoutTheOverlay()
    {
        choose(childOf<QRadioButton>(mf, "fvRadio"), threeFV().mid(0, 1));
        prompts().files.enqueue(install->root() + QStringLiteral("/geen map/c.txt"));
        click(childOf<QPushButton>(mf, "saveCombinedButton"));
        QCOMPARE(prompts().messages().size(), 1);
        QVERIFY(mf->currentFile().isEmpty());
        QVERIFY(!childOf<SetbouwerSavedOverlay>(mf, "savedOverlay")->isVisible());

        prompts().files.enqueue(install->root() + QStringLiteral("/geen map/s.sps"));
        click(childOf<QPushButton>(mf, "syntaxButton"));
        // Messages add up over the test, so two means one for each failed write.
        QCOMPARE(prompts().messages().size(), 2);
        QVERIFY(!childOf<SetbouwerSavedOverlay>(mf, "savedOverlay")->isVisible());
    }

    // In the first two rows the second line belongs to the other subtest, which shows that the
    // first line decides. "FV;Jan" has the code at the start, without a semicolon before it, so it
    // does not contain ";FV;" and is taken as FW. An empty file falls to FW as well.
    void openingDetectsTheSubtestFromTheFirstLine_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<Subtest>("subtest");
        QTest::addColumn<QString>("label");
        QTest::newRow("FV") << QByteArray("Jan;FV;jongen\r\nPiet;FW;x\r\n") << Subtest::FV
                            << " FoneemVerwisseling";
        QTest::newRow("FW") << QByteArray("Jan;FW;jongen\r\nPiet;FV;x\r\n") << Subtest::FW
                            << " FoneemWeglating";
        QTest::newRow("no ;FV;") << QByteArray("FV;Jan\r\n") << Subtest::FW << " FoneemWeglating";
        QTest::newRow("empty") << QByteArray() << Subtest::FW << " FoneemWeglating";
    }

    void openingDetectsTheSubtestFromTheFirstLine()
    {
        QFETCH(QByteArray, content);
        QFETCH(Subtest, subtest);
        QFETCH(QString, label);
        const QString path = writeFile(combinedFile(QStringLiteral("oud.txt")), content);
        prompts().files.enqueue(path);
        childOf<QAction>(mf, "openAction")->trigger();

        QCOMPARE(prompts().asked.size(), 1); // no add dialog follows
        const Asked &asked = lastAsked();
        QCOMPARE(asked.kind, QStringLiteral("open"));
        QCOMPARE(asked.text, QStringLiteral("Bestaand databestand openen"));
        QCOMPARE(asked.options.initialFolder,
                 install->dataFolder() + QStringLiteral("/Setbouwer/Combined KSP-Datafiles"));
        QCOMPARE(asked.options.defaultSuffix, QStringLiteral("txt"));
        QCOMPARE(asked.options.filter, QStringLiteral("textbestanden *.txt|*.txt|alle bestanden *.*|*.*"));

        // The text area separates lines with a bare LF, so the expected content is converted
        // first. The line end after the last line is still there, as an empty line at the bottom.
        QCOMPARE(childOf<QPlainTextEdit>(mf, "linesEdit")->toPlainText().toLatin1(),
                 QByteArray(content).replace("\r\n", "\n"));
        QCOMPARE(mf->chosenSubtest(), std::optional(subtest));
        QCOMPARE(childOf<QLabel>(mf, "subtestCaption")->text(), label);
        QVERIFY(!childOf<QLabel>(mf, "subtestCaption")->isHidden());
        QVERIFY(!childOf<QPushButton>(mf, "addFilesButton")->isHidden());
        QVERIFY(!childOf<QPushButton>(mf, "syntaxButton")->isHidden() &&
                childOf<QPushButton>(mf, "syntaxButton")->isEnabled());
        QVERIFY(childOf<QGroupBox>(mf, "subtestBox")->isHidden());
        QVERIFY(mf->fileOpened());
        QCOMPARE(mf->currentFile(), path);
        // currentFile() and openedFile() hold the same path right after opening. The first is also
        // set by saving under a name; after Nieuw both are empty.
        QCOMPARE(mf->openedFile(), path);
        QVERIFY(childOf<QAction>(mf, "saveAction")->isEnabled());
        QVERIFY(childOf<QAction>(mf, "saveAsAction")->isEnabled());
        QCOMPARE(childOf<QPushButton>(mf, "addFilesButton")->property("glyph").toString(),
                 subtest == Subtest::FV ? QStringLiteral("addFV") : QStringLiteral("addFW"));

        // Adding to an opened file uses the detected subtest's dialog.
        click(childOf<QPushButton>(mf, "addFilesButton"));
        // No files are queued, so this dialog is cancelled, but its settings have been logged by
        // then.
        QCOMPARE(lastAsked().options.defaultSuffix,
                 subtest == Subtest::FV ? QStringLiteral("vda") : QStringLiteral("wda"));
    }

    // Guards against saving to the file that was opened first. Only b.txt may change, and it must
    // hold b's remaining line and not a mixture of the two files.
    void openingAThenBThenOpslaanWritesBsLinesToB()
    {
        const QString a = writeFile(combinedFile(QStringLiteral("a.txt")), bytesOf({FV1, FV2}));
        const QString b = writeFile(combinedFile(QStringLiteral("b.txt")), bytesOf({FV3, FV1}));
        prompts().files.enqueue(a);
        childOf<QAction>(mf, "openAction")->trigger();
        prompts().files.enqueue(b);
        childOf<QAction>(mf, "openAction")->trigger();
        QCOMPARE(mf->lines(), (QStringList{FV3, FV1}));
        clickLine(1);
        click(childOf<QPushButton>(mf, "deleteLineButton"));
        childOf<QAction>(mf, "saveAction")->trigger();
        QCOMPARE(readBytes(b), bytesOf({FV3}));
        QCOMPARE(readBytes(a), bytesOf({FV1, FV2}));
        QVERIFY(childOf<SetbouwerSavedOverlay>(mf, "savedOverlay")->isVisible());
    }

    // With a file open the proposal is its full path. Without one it is the name made of the
    // subtest and the date.
    void saveAsAfterOpeningProposesTheOpenedFile()
    {
        const QString a = writeFile(combinedFile(QStringLiteral("a.txt")), bytesOf({FW1}));
        prompts().files.enqueue(a);
        childOf<QAction>(mf, "openAction")->trigger();
        childOf<QAction>(mf, "saveAsAction")->trigger(); // cancelled
        QCOMPARE(lastAsked().options.fileName, a);
        QCOMPARE(mf->currentFile(), a);
    }

    // The current file was set by saving here, not by opening. A cancelled open must leave it in
    // place, so that the next Opslaan still goes to the same file.
    void cancellingOpenKeepsTheDataAndTheCurrentFile()
    {
        choose(childOf<QRadioButton>(mf, "fvRadio"), threeFV().mid(0, 2));
        const QString target = combinedFile(QStringLiteral("c.txt"));
        prompts().files.enqueue(target);
        click(childOf<QPushButton>(mf, "saveCombinedButton"));
        childOf<QAction>(mf, "openAction")->trigger(); // cancelled
        QCOMPARE(mf->lines(), (QStringList{FV1, FV2}));
        QCOMPARE(mf->currentFile(), target);
        childOf<QAction>(mf, "saveAction")->trigger();
        QCOMPARE(readBytes(target), bytesOf({FV1, FV2}));
    }

#ifdef Q_OS_UNIX
    // Limited to Unix, because the path has to exist for the test to mean anything. A check that a
    // file exists would let it pass; what counts is whether it is a regular file.
    void aDeviceIsNeitherOpenedNorAdded()
    {
        const QString a = writeFile(combinedFile(QStringLiteral("a.txt")), bytesOf({FV1, FV2}));
        prompts().files.enqueue(a);
        childOf<QAction>(mf, "openAction")->trigger();
        // Read without bound, /dev/zero grew until the program was killed.
        prompts().files.enqueue(QStringLiteral("/dev/zero"));
        childOf<QAction>(mf, "openAction")->trigger();
        const QString refused = QStringLiteral("\"/dev/zero\" is geen gewoon bestand en wordt niet gelezen.");
        QCOMPARE(prompts().messages(), QStringList{refused});
        QCOMPARE(mf->currentFile(), a);
        QCOMPARE(mf->lines(), (QStringList{FV1, FV2}));
        prompts().fileLists.enqueue({QStringLiteral("/dev/zero")});
        click(childOf<QPushButton>(mf, "addFilesButton"));
        // The add route refuses with the same text as the open route, which gives the second copy
        // of the message.
        QCOMPARE(prompts().messages(), (QStringList{refused, refused}));
        QCOMPARE(mf->lines(), (QStringList{FV1, FV2}));
    }
#endif

    void dataThatAreNoResultLinesGiveNoSyntax()
    {
        // SPSS would run the lines after "END DATA." as commands.
        const QString evil =
            writeFile(combinedFile(QStringLiteral("evil.txt")),
                      bytesOf({FV1, QStringLiteral("END DATA."), QStringLiteral("HOST COMMAND=['x'].")}));
        // The first line is a good FV line, so the file opens as FV and the second line is the
        // first one that can be refused.
        prompts().files.enqueue(evil);
        childOf<QAction>(mf, "openAction")->trigger();
        const qsizetype askedBefore = prompts().asked.size();
        // This answer must stay unused. If a save dialog did open, it would be accepted and the
        // file would exist, which the check below would notice.
        prompts().files.enqueue(syntaxFile(QStringLiteral("evil.sps")));
        click(childOf<QPushButton>(mf, "syntaxButton"));
        QCOMPARE(prompts().messages(),
                 QStringList{QStringLiteral(
                     "Regel 2 van de data is geen resultaatregel van de FoneemVerwisselingtest "
                     "(1 velden, een resultaatregel heeft er minstens 14). Er is geen "
                     "SPSS-syntax gemaakt.")});
        QCOMPARE(prompts().asked.size(), askedBefore + 1); // the message only: no save dialog
        QVERIFY(!QFile::exists(syntaxFile(QStringLiteral("evil.sps"))));
        QVERIFY(!childOf<SetbouwerSavedOverlay>(mf, "savedOverlay")->isVisible());
    }

    // Two ways in which opening can fail: nothing stands at the path, or a folder does.
    void anUnreadableCombinedFileIsReportedAndDoesNotBecomeTheCurrentFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "weg.txt";
        QTest::newRow("a folder") << "map.txt";
    }

    void anUnreadableCombinedFileIsReportedAndDoesNotBecomeTheCurrentFile()
    {
        QFETCH(QString, name);
        // Made for both rows, although just one of them uses it. The name ends in .txt, so the
        // suffix gives no hint that it is a folder.
        QDir().mkpath(combinedFile(QStringLiteral("map.txt")));
        const QString a = writeFile(combinedFile(QStringLiteral("a.txt")), bytesOf({FV1, FV2}));
        prompts().files.enqueue(a);
        childOf<QAction>(mf, "openAction")->trigger();

        const QString bad = combinedFile(name);
        prompts().files.enqueue(bad);
        childOf<QAction>(mf, "openAction")->trigger();
        QCOMPARE(prompts().messages().size(), 1);
        // Either way of writing the separators is accepted, since the two failures may report the
        // path differently.
        QVERIFY2(prompts().messages().first().contains(QDir::toNativeSeparators(bad)) ||
                     prompts().messages().first().contains(bad),
                 qPrintable(prompts().messages().first()));
        QCOMPARE(mf->currentFile(), a);
        QCOMPARE(mf->openedFile(), a);
        QCOMPARE(mf->lines(), (QStringList{FV1, FV2}));

        // The real risk is in the next save: had the failed file become current, the lines of
        // a.txt would go to the wrong place.
        childOf<QAction>(mf, "saveAction")->trigger();
        QCOMPARE(readBytes(a), bytesOf({FV1, FV2}));
        // False both when nothing exists at the path and when a folder does, so one check serves
        // both rows.
        QVERIFY(!QFileInfo(bad).isFile());
    }

    // Nieuw has to forget the opened file as well as the lines. A line is picked first, so that a
    // leftover pick would show too.
    void nieuwReturnsToTheStart()
    {
        const QString a = writeFile(combinedFile(QStringLiteral("a.txt")), bytesOf({FV1, FV2}));
        prompts().files.enqueue(a);
        childOf<QAction>(mf, "openAction")->trigger();
        clickLine(0);
        childOf<QAction>(mf, "newAction")->trigger();
        checkStartState();
        QVERIFY(!mf->lineSelected());

        // A new choice leads into the add dialog again (no longer an opened file).
        choose(childOf<QRadioButton>(mf, "fwRadio"), threeFV().mid(2, 1));
        QCOMPARE(lastAsked().kind, QStringLiteral("openmany"));
        QCOMPARE(mf->lines(), QStringList{FV3});
        childOf<QAction>(mf, "saveAsAction")->trigger(); // cancelled
        // The dated name instead of the path of a.txt shows that the window no longer ties the new
        // lines to the old file.
        QCOMPARE(lastAsked().options.fileName, QStringLiteral("Foneemweglating_14-12-2010"));
        QCOMPARE(readBytes(a), bytesOf({FV1, FV2}));
    }

    // The first attempt is cancelled and the second one saved, so the test also shows that an
    // abandoned attempt leaves nothing behind in the later result.
    void syntaxHoldsTheLinesOnceBetweenBeginAndEndData()
    {
        choose(childOf<QRadioButton>(mf, "fvRadio"), threeFV());
        click(childOf<QPushButton>(mf, "syntaxButton")); // cancelled
        const Asked &asked = lastAsked();
        QCOMPARE(asked.kind, QStringLiteral("save"));
        QCOMPARE(asked.text, QStringLiteral("SPSS-syntax opslaan als..."));
        QCOMPARE(asked.options.initialFolder,
                 install->dataFolder() + QStringLiteral("/Setbouwer/SPSS-syntaxfiles"));
        QCOMPARE(asked.options.fileName, QStringLiteral("Foneemverwisseling_14-12-2010"));
        QCOMPARE(asked.options.defaultSuffix, QStringLiteral("sps"));
        QCOMPARE(asked.options.filter, QStringLiteral("SPSS-syntaxbestand *.sps|*.sps"));
        QVERIFY(!childOf<SetbouwerSavedOverlay>(mf, "savedOverlay")->isVisible());

        const QString target = syntaxFile(QStringLiteral("fv.sps"));
        prompts().files.enqueue(target);
        click(childOf<QPushButton>(mf, "syntaxButton"));
        const QByteArray bytes = readBytes(target);
        QVERIFY(bytes.endsWith("\r\n"));
        // The last CR LF is cut off before splitting, so there is no empty piece at the end and
        // the count is exact: 78 template lines + 3 data lines = 81. The other lines keep their
        // CR, which the comparisons below include.
        const QList<QByteArray> lines = bytes.left(bytes.size() - 2).split('\n');
        QCOMPARE(lines.size(), 81);
        QCOMPARE(lines.at(41), QByteArray("BEGIN DATA\r"));
        QCOMPARE(lines.at(42), FV1.toLatin1() + '\r');
        QCOMPARE(lines.at(43), FV2.toLatin1() + '\r');
        QCOMPARE(lines.at(44), FV3.toLatin1() + '\r');
        QCOMPARE(lines.at(45), QByteArray("END DATA.\r"));
        // A line that occurs twice would mean that data had been added to lines kept from an
        // earlier attempt.
        QCOMPARE(bytes.count(FV1.toLatin1()), 1);
        QVERIFY(childOf<SetbouwerSavedOverlay>(mf, "savedOverlay")->isVisible());
    }

    // The subtest comes from the opened file's first line here and not from a radio button, and it
    // must reach both the proposed name and the template.
    void syntaxOfAnOpenedDeletionFileUsesTheDeletionTemplate()
    {
        const QString a = writeFile(combinedFile(QStringLiteral("fw.txt")), bytesOf({FW1}));
        prompts().files.enqueue(a);
        childOf<QAction>(mf, "openAction")->trigger();
        const QString target = syntaxFile(QStringLiteral("fw.sps"));
        prompts().files.enqueue(target);
        click(childOf<QPushButton>(mf, "syntaxButton"));
        QCOMPARE(lastAsked().options.fileName, QStringLiteral("Foneemweglating_14-12-2010"));
        const QList<QByteArray> lines = readBytes(target).split('\n');
        QCOMPARE(lines.size(), 86 + 1); // 85 template lines and one data line, then the final line end
        // The FW template has BEGIN DATA at index 47, six places later than the FV template,
        // because of the fields for the examples.
        QCOMPARE(lines.at(47), QByteArray("BEGIN DATA\r"));
        QCOMPARE(lines.at(48), FW1.toLatin1() + '\r');
        QCOMPARE(lines.at(49), QByteArray("END DATA.\r"));
    }

    // The export button and the four export actions appear and disappear together with the lines,
    // as the syntax button does.
    void theDataFileControlsFollowTheSyntaxButton()
    {
        QCOMPARE(childOf<QPushButton>(mf, "dataFileButton")->text(),
                 QStringLiteral(" Maak SPSS-databestand"));
        QCOMPARE(childOf<QAction>(mf, "savFileAction")->text(), QStringLiteral("Maak SPSS-&databestand..."));
        QCOMPARE(childOf<QAction>(mf, "csvFileAction")->text(), QStringLiteral("Maak &CSV-bestand..."));
        // The button offers the same four as the menu, without names among them.
        QStringList offered;
        for (const QAction *a : childOf<QPushButton>(mf, "dataFileButton")->menu()->actions())
            offered << a->text();
        QCOMPARE(offered, (QStringList{QStringLiteral("Maak SPSS-&databestand..."),
                                       QStringLiteral("Maak SPSS-databestand zonder persoonsgegevens..."),
                                       QStringLiteral("Maak &CSV-bestand..."),
                                       QStringLiteral("Maak CSV-bestand zonder persoonsgegevens...")}));
        QVERIFY(childOf<QPushButton>(mf, "dataFileButton")->isHidden());
        for (const char *action :
             {"savFileAction", "csvFileAction", "pseudonymSavAction", "pseudonymCsvAction"})
            QVERIFY2(!childOf<QAction>(mf, action)->isEnabled(), action);
        // The button must fit above the lower edge of the window's content and stay clear of the
        // text area. The window has a fixed size, so an overlap could not be cured by making it
        // larger.
        QVERIFY(childOf<QPushButton>(mf, "dataFileButton")->geometry().bottom() <
                mf->centralWidget()->height());
        QVERIFY(!childOf<QPushButton>(mf, "dataFileButton")
                     ->geometry()
                     .intersects(childOf<QPlainTextEdit>(mf, "linesEdit")->geometry()));

        choose(childOf<QRadioButton>(mf, "fvRadio"), threeFV());
        QVERIFY(!childOf<QPushButton>(mf, "dataFileButton")->isHidden() &&
                childOf<QPushButton>(mf, "dataFileButton")->isEnabled());
        // All four are tested by name, because a forgotten one would remain grey in the menu while
        // the button itself works.
        for (const char *action :
             {"savFileAction", "csvFileAction", "pseudonymSavAction", "pseudonymCsvAction"})
            QVERIFY2(childOf<QAction>(mf, action)->isEnabled(), action);
        QCOMPARE(childOf<QPushButton>(mf, "dataFileButton")->property("glyph").toString(),
                 QStringLiteral("datafile"));

        childOf<QAction>(mf, "newAction")->trigger();
        QVERIFY(childOf<QPushButton>(mf, "dataFileButton")->isHidden());
        for (const char *action :
             {"savFileAction", "csvFileAction", "pseudonymSavAction", "pseudonymCsvAction"})
            QVERIFY2(!childOf<QAction>(mf, action)->isEnabled(), action);
    }

    // The export goes through the button's menu and is expected in the syntax folder, under the
    // same proposed name as the syntax, with "sav" as its suffix.
    void theDataFileButtonWritesAnSpssSystemFileBesideTheSyntax()
    {
        choose(childOf<QRadioButton>(mf, "fvRadio"), threeFV());
        pickFromDataFileButton("savFileAction"); // cancelled
        // A copy, because the log grows again with the second pick further on.
        const Asked asked = lastAsked();
        QCOMPARE(asked.kind, QStringLiteral("save"));
        QCOMPARE(asked.text, QStringLiteral("SPSS-databestand opslaan als..."));
        QCOMPARE(asked.options.initialFolder,
                 install->dataFolder() + QStringLiteral("/Setbouwer/SPSS-syntaxfiles"));
        QCOMPARE(asked.options.fileName, QStringLiteral("Foneemverwisseling_14-12-2010"));
        QCOMPARE(asked.options.defaultSuffix, QStringLiteral("sav"));
        QCOMPARE(asked.options.filter, QStringLiteral("SPSS-databestand *.sav|*.sav"));
        QVERIFY(!childOf<SetbouwerSavedOverlay>(mf, "savedOverlay")->isVisible());

        const QString target = syntaxFile(QStringLiteral("fv.sav"));
        prompts().files.enqueue(target);
        pickFromDataFileButton("savFileAction");
        // Whether .sav files can be written depends on the build, so both outcomes are described.
        // Without the writer one message must appear and no file.
        if (!Combiner::savAvailable()) {
            // A build without the SPSS writer says so and points to CSV.
            QCOMPARE(prompts().messages().size(), 1);
            QVERIFY(prompts().messages().first().contains(QStringLiteral("Maak een CSV-bestand")));
            QVERIFY(!QFile::exists(target));
            QVERIFY(!childOf<SetbouwerSavedOverlay>(mf, "savedOverlay")->isVisible());
            return;
        }
        const QByteArray bytes = readBytes(target);
        // "$FL2" is the mark an SPSS system file starts with. The labels looked for after it are
        // the same texts that the FV syntax sets with Variable Labels.
        QVERIFY(bytes.startsWith("$FL2"));
        QVERIFY(bytes.contains("Leeftijd in maanden"));
        QVERIFY(bytes.contains("Totaaltijd FoneemVerwisseling over 12 items (seconden)"));
        QVERIFY(childOf<SetbouwerSavedOverlay>(mf, "savedOverlay")->isVisible());
        QVERIFY(prompts().messages().isEmpty());
    }

    // Starts from an opened file and uses the menu action directly, so the other route to an
    // export is covered too.
    void theCsvMenuItemWritesTheSameDataSet()
    {
        const QString a = writeFile(combinedFile(QStringLiteral("fw.txt")), bytesOf({FW1}));
        prompts().files.enqueue(a);
        childOf<QAction>(mf, "openAction")->trigger();
        const QString target = syntaxFile(QStringLiteral("fw.csv"));
        prompts().files.enqueue(target);
        childOf<QAction>(mf, "csvFileAction")->trigger();
        QCOMPARE(lastAsked().text, QStringLiteral("CSV-bestand opslaan als..."));
        QCOMPARE(lastAsked().options.fileName, QStringLiteral("Foneemweglating_14-12-2010"));
        QCOMPARE(lastAsked().options.defaultSuffix, QStringLiteral("csv"));
        const QByteArray bytes = readBytes(target);
        // The file must be exactly what the library functions give for the same lines; the window
        // adds nothing of its own.
        QCOMPARE(bytes, Combiner::csvText(Combiner::makeDataSet(Subtest::FW, {FW1})));
        QVERIFY(bytes.startsWith("Naam,Test,Geslacht,School,Groep,Testleider,FWitem01tij,"));
        // FW1 has a single pair, and by the order of the fields that pair belongs to the first
        // example, FWoef01. The examples have no columns in the export, so the first item column
        // after the test leader is empty and two commas follow TL1.
        QVERIFY(bytes.contains("\r\nJan,FW,jongen,Zuid,5,TL1,,"));
        QVERIFY(childOf<SetbouwerSavedOverlay>(mf, "savedOverlay")->isVisible());
    }

    // Adding an FW line to FV data is allowed, as the lines are not checked at that point. The
    // export is where the mixture is found.
    void mixedDataAreRefusedBeforeANameIsAsked()
    {
        choose(childOf<QRadioButton>(mf, "fvRadio"), threeFV().mid(0, 1));
        prompts().fileLists.enqueue({resultFile(QStringLiteral("Jan_10-05-2011_FW.wda"), FW1)});
        click(childOf<QPushButton>(mf, "addFilesButton"));
        const qsizetype askedBefore = prompts().asked.size();
        // Queued so that a save dialog opened by mistake would lead to a file, which the check
        // further on would find.
        prompts().files.enqueue(syntaxFile(QStringLiteral("mixed.sav")));
        pickFromDataFileButton("savFileAction");
        QCOMPARE(prompts().messages(),
                 QStringList{QStringLiteral("Regel 2 van het combinatiebestand is niet van de "
                                            "Foneemverwisselingtest (Test is \"FW\"). Een combinatiebestand "
                                            "bevat de regels van één subtest.")});
        QCOMPARE(prompts().asked.size(), askedBefore + 1); // the message only
        QVERIFY(!QFile::exists(syntaxFile(QStringLiteral("mixed.sav"))));
        QVERIFY(!childOf<SetbouwerSavedOverlay>(mf, "savedOverlay")->isVisible());
    }

    // The folder does not exist. With the SPSS writer the failure comes from the file itself,
    // without it from the missing writer, and the first words of the message differ accordingly.
    void aFailedDataFileWriteIsReportedWithoutTheOverlay()
    {
        choose(childOf<QRadioButton>(mf, "fvRadio"), threeFV().mid(0, 1));
        prompts().files.enqueue(install->root() + QStringLiteral("/geen map/d.sav"));
        pickFromDataFileButton("savFileAction");
        QCOMPARE(prompts().messages().size(), 1);
        QVERIFY(prompts().messages().first().startsWith(Combiner::savAvailable()
                                                            ? QStringLiteral("Kan bestand")
                                                            : QStringLiteral("Kan het SPSS-databestand")));
        QVERIFY(!childOf<SetbouwerSavedOverlay>(mf, "savedOverlay")->isVisible());
    }

    void anOldKeyWhosePseudonymWouldCoverTwoChildrenIsRefusedAndNothingWritten()
    {
        // A second Jan, a year older, in the same school.
        QString otherJan = FV1;
        // The replacement covers the date of birth and the test date in one go. The code and the
        // school stay equal, so the year of birth is what tells the two children apart.
        otherJan.replace(QStringLiteral("15;03;2003;10;05;2011"), QStringLiteral("15;03;2002;11;05;2011"));
        choose(childOf<QRadioButton>(mf, "fvRadio"),
               {resultFile(QStringLiteral("Jan_10-05-2011_FV.vda"), FV1),
                resultFile(QStringLiteral("Jan_11-05-2011_FV.vda"), otherJan)});
        const QString key = install->dataFolder() + QStringLiteral("/Setbouwer/Sleutelbestand.csv");
        // The old key knows a single pseudonym for this code. Applied to both rows it would merge
        // two children into one, and the data file would not show it.
        const QByteArray oldKey = "Soort,Pseudoniem,Origineel\r\nNaam,PABCDEFGH,Jan\r\n";
        writeFile(key, oldKey);
        const QString data = syntaxFile(QStringLiteral("onderzoek.csv"));
        // The answers are used in order: the name of the data file is asked first, then that of
        // the key.
        prompts().files.enqueue(data);
        prompts().files.enqueue(key);
        pickFromDataFileButton("pseudonymCsvAction");

        QCOMPARE(prompts().messages().size(), 1);
        const QString message = prompts().messages().first();
        // The message has to give the user enough to find the rows: the code, the pseudonym and
        // both dates of birth, the earlier one first.
        for (const QString &said :
             {QStringLiteral("\"Jan\""), QStringLiteral("PABCDEFGH"),
              QStringLiteral("15-03-2002 en 15-03-2003"), QStringLiteral("niets geschreven")})
            QVERIFY2(message.contains(said), qPrintable(message));
        QVERIFY(!QFile::exists(data));
        // The key is compared byte for byte, because a refusal that still added entries to it
        // would affect later exports.
        QCOMPARE(readBytes(key), oldKey);
        QVERIFY(!childOf<SetbouwerSavedOverlay>(mf, "savedOverlay")->isVisible());
    }

    // Two exports with one key file. The first creates the key, the second must reuse it, so that
    // a child has the same pseudonym in both data files.
    void dataWithoutParticularsAreWrittenWithTheirKeyFile()
    {
        choose(childOf<QRadioButton>(mf, "fvRadio"), threeFV());
        const QString data = syntaxFile(QStringLiteral("onderzoek.csv"));
        const QString key = install->dataFolder() + QStringLiteral("/Setbouwer/Sleutelbestand.csv");
        prompts().files.enqueue(data);
        prompts().files.enqueue(key);
        pickFromDataFileButton("pseudonymCsvAction");
        QCOMPARE(prompts().asked.size(), 3); // the add dialog, the two names, nothing more
        // Copied, since more prompts follow in this test. Index 0 is the add dialog from choosing
        // the subtest.
        const Asked dataDialog = prompts().asked.at(1);
        QCOMPARE(dataDialog.text, QStringLiteral("CSV-bestand zonder persoonsgegevens opslaan als..."));
        QCOMPARE(dataDialog.options.fileName, QStringLiteral("Foneemverwisseling_14-12-2010"));
        const Asked keyDialog = prompts().asked.at(2);
        QCOMPARE(keyDialog.kind, QStringLiteral("save"));
        QCOMPARE(keyDialog.text, QStringLiteral("Sleutelbestand opslaan of aanvullen..."));
        QCOMPARE(keyDialog.options.initialFolder, install->dataFolder() + QStringLiteral("/Setbouwer"));
        QCOMPARE(keyDialog.options.fileName, QStringLiteral("Sleutelbestand"));
        QCOMPARE(keyDialog.options.filter, QStringLiteral("Sleutelbestand *.csv|*.csv"));
        QVERIFY(!keyDialog.options.confirmOverwrite); // an existing key is extended, not replaced
        QVERIFY(childOf<SetbouwerSavedOverlay>(mf, "savedOverlay")->isVisible());
        QVERIFY(prompts().messages().isEmpty());

        // Each row's pseudonym leads back to the code on the same line, through the key.
        const Combiner::PseudonymKey first = Combiner::PseudonymKey::load(key);
        QCOMPARE(first.entries().size(), 3 + 2 + 2); // three children, two schools, two test leaders
        const QList<QByteArray> rows = readBytes(data).split('\n');
        const QStringList codes{QStringLiteral("Jan"), QStringLiteral("Els"), QStringLiteral("José")};
        for (int i = 0; i < 3; ++i) {
            // Row 0 holds the column names, so the first child is in row 1. The pseudonym stands
            // in the first column, where the ordinary export has Naam.
            const QString pseudonym = QString::fromUtf8(rows.at(i + 1).split(',').first());
            QCOMPARE(first.originalOf(Combiner::PseudonymKey::Kind::Child, pseudonym), codes.at(i));
        }
        // None of them can be part of a pseudonym, which has no lower case, 0 or 1.
        for (const char *particular : {"Jan", "Els", "Jos", "Zuid", "Noord", "TL1", "2003", "2004"})
            QVERIFY2(!readBytes(data).contains(particular), particular);

        // The next export proposes the same key and keeps every pseudonym.
        const QString sav = syntaxFile(QStringLiteral("onderzoek.sav"));
        prompts().files.enqueue(sav);
        prompts().files.enqueue(key);
        childOf<QAction>(mf, "pseudonymSavAction")->trigger();
        // The second time the full path of the key is proposed instead of the general name, which
        // makes it easy to keep using the same key.
        QCOMPARE(prompts().asked.last().options.fileName, key);
        if (Combiner::savAvailable()) {
            QVERIFY(readBytes(sav).startsWith("$FL2"));
            // A pseudonym from the first export has to be present in the second file, which would
            // not be so if new ones had been drawn.
            QVERIFY(readBytes(sav).contains(first.entries().first().pseudonym.toLatin1()));
            QVERIFY(!readBytes(sav).contains("Jan"));
        }
        // The second export brought no new children, schools or test leaders, so the key file must
        // be the same as after the first.
        QCOMPARE(readBytes(key), first.toCsv());
    }

    // Three attempts that must all end without a data file: a key in the data's own folder, a key
    // with a faulty entry, and a cancelled key dialog.
    void aKeyBesideTheDataOrADamagedKeyIsRefusedAndNothingWritten()
    {
        choose(childOf<QRadioButton>(mf, "fvRadio"), threeFV().mid(0, 1));
        const QString data = syntaxFile(QStringLiteral("onderzoek.csv"));
        prompts().files.enqueue(data);
        // The same folder as the data file. Whoever received that folder would get the pseudonyms
        // together with their originals.
        prompts().files.enqueue(syntaxFile(QStringLiteral("sleutel.csv")));
        childOf<QAction>(mf, "pseudonymCsvAction")->trigger();
        QCOMPARE(prompts().messages().size(), 1);
        QVERIFY(prompts().messages().first().startsWith(
            QStringLiteral("Het sleutelbestand mag niet in de map van het databestand staan")));

        // The original "=1+1" begins like a spreadsheet formula. The file must be refused as a
        // whole and left as it is, neither repaired nor extended.
        const QString damaged = writeFile(install->dataFolder() + QStringLiteral("/Setbouwer/oud.csv"),
                                          "Soort,Pseudoniem,Origineel\r\nNaam,PABCDEFGH,=1+1\r\n");
        prompts().files.enqueue(data);
        prompts().files.enqueue(damaged);
        childOf<QAction>(mf, "pseudonymCsvAction")->trigger();
        QCOMPARE(prompts().messages().size(), 2);
        QVERIFY(prompts().messages().last().contains(QStringLiteral("wordt niet gebruikt")));
        QCOMPARE(readBytes(damaged), QByteArray("Soort,Pseudoniem,Origineel\r\nNaam,PABCDEFGH,=1+1\r\n"));

        // Cancelling the key's dialog writes nothing either.
        prompts().files.enqueue(data);
        childOf<QAction>(mf, "pseudonymCsvAction")->trigger();
        QCOMPARE(prompts().asked.last().text, QStringLiteral("Sleutelbestand opslaan of aanvullen..."));

        // Holds for all three attempts together, since they were given the same data path.
        QVERIFY(!QFile::exists(data));
        QVERIFY(!QFile::exists(syntaxFile(QStringLiteral("sleutel.csv"))));
        QVERIFY(!childOf<SetbouwerSavedOverlay>(mf, "savedOverlay")->isVisible());
    }

    void fieldsThatAreNoNumbersAreListedAfterSaving()
    {
        QString line = FV1;
        // A point instead of the decimal comma makes the last field unreadable as a number under
        // the Dutch notation used in the data.
        line.replace(QStringLiteral(";9,4"), QStringLiteral(";9.4"));
        choose(childOf<QRadioButton>(mf, "fvRadio"),
               {resultFile(QStringLiteral("Jan_10-05-2011_FV.vda"), line)});
        const QString target = syntaxFile(QStringLiteral("p.csv"));
        prompts().files.enqueue(target);
        childOf<QAction>(mf, "csvFileAction")->trigger();
        // The export goes through in spite of the bad field. The value is left out, and the
        // message afterwards says where.
        QVERIFY(QFile::exists(target));
        QCOMPARE(prompts().messages().size(), 1);
        // The name follows from the position: fourteen fixed fields, two pairs in fields 15 to 18,
        // and the bad value in field 19, which is where the time of the third item stands.
        QVERIFY(prompts().messages().first().endsWith(
            QStringLiteral("Regel 1, FVitem03tij: \"9.4\" is geen getal; de waarde ontbreekt.")));
    }

    void theOverlayFadesInStaysOneSecondAndCloses()
    {
        choose(childOf<QRadioButton>(mf, "fvRadio"), threeFV().mid(0, 1));
        // Cleared so that the log starts with this fade and can be compared as a whole.
        childOf<SetbouwerSavedOverlay>(mf, "savedOverlay")->fade()->clearLog();
        prompts().files.enqueue(combinedFile(QStringLiteral("c.txt")));
        // Started before the click, so the measured time includes the fade as well as the second
        // that the box stays.
        QElapsedTimer shown;
        shown.start();
        click(childOf<QPushButton>(mf, "saveCombinedButton"));
        QVERIFY(childOf<SetbouwerSavedOverlay>(mf, "savedOverlay")->isVisible());
        QCOMPARE(childOf<SetbouwerSavedOverlay>(mf, "savedOverlay")->size(), QSize(170, 77));
        QTRY_COMPARE(childOf<SetbouwerSavedOverlay>(mf, "savedOverlay")->fade()->alpha(), 175);
        // Alpha starts at 0, logged twice, and rises in steps of 5 to 175: 2 + 35 = 37 entries.
        QList<int> fadeIn{0, 0};
        for (int v = 5; v <= 175; v += 5)
            fadeIn << v;
        QCOMPARE(childOf<SetbouwerSavedOverlay>(mf, "savedOverlay")->fade()->alphaLog(), fadeIn);
        // The fade counts from 0 to 255 and the window's opacity from 0 to 1, so 175 comes down to
        // about 0.69.
        QCOMPARE(childOf<SetbouwerSavedOverlay>(mf, "savedOverlay")->windowOpacity(), 175 / 255.0);

        QTRY_VERIFY_WITH_TIMEOUT(!childOf<SetbouwerSavedOverlay>(mf, "savedOverlay")->isVisible(), 2000);
        // Slightly less than one second, to allow for timers that fire a little early. The timeout
        // above sets the upper limit.
        QVERIFY2(shown.elapsed() >= 950, qPrintable(QString::number(shown.elapsed())));
        // The box closed by itself and not through a button, which is reported as Cancel. The fade
        // is back at 0 by then, ready for a next showing.
        QCOMPARE(childOf<SetbouwerSavedOverlay>(mf, "savedOverlay")->modalResult(), ModalResult::Cancel);
        QCOMPARE(childOf<SetbouwerSavedOverlay>(mf, "savedOverlay")->fade()->alphaLog().last(), 0);
    }

    void helpOpensHelpMhtFromTheWorkingFolder()
    {
        // The working folder belongs to the whole process. It is put back before the checks,
        // because a failing check leaves the function at once and would leave the later tests in a
        // folder that has been removed.
        const QString previous = QDir::currentPath();
        QTemporaryDir work;
        writeFile(work.filePath(QStringLiteral("help.mht")), "MIME-Version: 1.0\r\n");
        QDir::setCurrent(work.path());
        childOf<QAction>(mf, "helpAction")->trigger();
        QDir::setCurrent(previous);
        QCOMPARE(lastAsked().kind, QStringLiteral("shell"));
        // An absolute path is handed over, so the program that opens the file does not depend on
        // the working folder.
        QCOMPARE(lastAsked().text, QDir(work.path()).absoluteFilePath(QStringLiteral("help.mht")));
    }

    // The working folder is empty here, which forces the second place to look.
    void helpElsewhereFallsBackToTheCopyBesideTheProgram()
    {
        const QString previous = QDir::currentPath();
        QTemporaryDir work;
        QDir::setCurrent(work.path());
        childOf<QAction>(mf, "helpAction")->trigger();
        QDir::setCurrent(previous);
        const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/help.mht");
        // Whether a help file stands beside the test program depends on the build. If there is
        // none, a message naming the file must appear instead of a request to the desktop.
        if (QFileInfo(beside).isFile()) {
            QCOMPARE(lastAsked().kind, QStringLiteral("shell"));
            QCOMPARE(lastAsked().text, beside);
        } else {
            QCOMPARE(prompts().messages().size(), 1);
            QVERIFY(prompts().messages().first().contains(QStringLiteral("help.mht")));
        }
    }

    // The three steps of the help: the .mht file, then the web page, then a message. A suffix
    // listed in `unopenable` stands for a kind of file that no program on the computer can open.
    void helpWithoutAProgramForMhtOpensThePlainWebPage_data()
    {
        QTest::addColumn<QStringList>("unopenable");
        QTest::addColumn<QString>("opened"); // file name handed to the desktop last; empty: none
        QTest::addColumn<bool>("toldWhere"); // a message says where the help file is
        QTest::newRow("mht has a program") << QStringList{} << QStringLiteral("help.mht") << false;
        QTest::newRow("no program for mht")
            << QStringList{QStringLiteral(".mht")} << QStringLiteral("help.html") << false;
        QTest::newRow("nothing opens either") << QStringList{QStringLiteral(".mht"), QStringLiteral(".html")}
                                              << QStringLiteral("help.html") << true;
    }

    void helpWithoutAProgramForMhtOpensThePlainWebPage()
    {
        QFETCH(QStringList, unopenable);
        QFETCH(QString, opened);
        QFETCH(bool, toldWhere);
        const QString previous = QDir::currentPath();
        QTemporaryDir work;
        // Both files are present in each row, so the choice between them depends on what can be
        // opened and not on what exists.
        writeFile(work.filePath(QStringLiteral("help.mht")), "MIME-Version: 1.0\r\n");
        writeFile(work.filePath(QStringLiteral("help.html")), "<!DOCTYPE html>\r\n");
        prompts().unopenable = unopenable;
        QDir::setCurrent(work.path());
        childOf<QAction>(mf, "helpAction")->trigger();
        QDir::setCurrent(previous);
        QCOMPARE(lastAsked().kind, toldWhere ? QStringLiteral("message") : QStringLiteral("shell"));
        QStringList shell;
        for (const Asked &a : prompts().asked)
            if (a.kind == u"shell")
                shell << QFileInfo(a.text).fileName();
        // value() gives an empty string for an index outside the list, also for -1 when nothing
        // was handed over, where last() would not be allowed.
        QCOMPARE(shell.value(shell.size() - 1), opened);
        // When no program handles .mht, that file must not appear in the log at all: the web page
        // is taken at once, without first offering a file that cannot be opened.
        QVERIFY(!shell.contains(QStringLiteral("help.mht")) || !unopenable.contains(QStringLiteral(".mht")));
        if (toldWhere) {
            QCOMPARE(prompts().messages(),
                     QStringList{
                         QStringLiteral("De help kan niet worden geopend: op deze computer is geen programma "
                                        "gevonden dat het helpbestand kan tonen. U kunt het helpbestand zelf "
                                        "openen in een webbrowser: ") +
                         QDir::toNativeSeparators(
                             QDir(work.path()).absoluteFilePath(QStringLiteral("help.html")))});
            // The user can still open the file by hand, so this is a warning that says where it
            // is.
            QCOMPARE(prompts().asked.last().messageKind, MessageKind::Warning);
        } else {
            QVERIFY(prompts().messages().isEmpty());
        }
    }

    // The window does not make the overview itself. It asks for files and passes them on in a
    // signal, which the spy records.
    void groupOverviewAsksForResultFilesOfBothSubtestsAndHandsThemOn()
    {
        // There from the start: it needs no subtest and no lines.
        QVERIFY(childOf<QPushButton>(mf, "overviewButton")->isVisible());
        QCOMPARE(childOf<QPushButton>(mf, "overviewButton")->text(), QStringLiteral(" Groepsoverzicht"));
        QSignalSpy requested(mf, &SetbouwerWindow::groupOverviewRequested);
        const QStringList files{resultFile(QStringLiteral("Jan_10-05-2011_FV.vda"), FV1),
                                resultFile(QStringLiteral("Jan_10-05-2011_FW.wda"), FW1)};
        prompts().fileLists.enqueue(files);
        click(childOf<QPushButton>(mf, "overviewButton"));
        QCOMPARE(requested.size(), 1);
        // The first argument of the signal is the list of files, complete and in the order of the
        // dialog, with both subtests in it.
        QCOMPARE(requested[0][0].toStringList(), files);
        const Asked &asked = prompts().asked.last();
        QCOMPARE(asked.kind, QStringLiteral("openmany"));
        QCOMPARE(asked.options.filter, QStringLiteral("Resultaatbestanden (*.vda, *.wda)|*.vda;*.wda"));
        // Compared as folders and not as text, so a different way of writing the same path does
        // not matter.
        QVERIFY(QDir(asked.options.initialFolder) == QDir(install->dataFolder() + QStringLiteral("/Data")));

        // Cancelled: nothing is asked of the overview; the menu item asks the same.
        childOf<QAction>(mf, "overviewAction")->trigger();
        QCOMPARE(prompts().asked.last().kind, QStringLiteral("openmany"));
        // Still one signal, the one from the button: a cancelled dialog must not send an empty
        // list.
        QCOMPARE(requested.size(), 1);
        // The chosen result files go to the overview alone and leave the window's own data
        // untouched.
        QVERIFY(childOf<QPlainTextEdit>(mf, "linesEdit")->toPlainText().isEmpty());
    }

    void theAboutBoxFadesInAndClosesWithOk()
    {
        // trigger() returns while the box is open, so the box does not hold up the caller with an
        // event loop of its own. That is what allows the checks below to follow the fade.
        childOf<QAction>(mf, "aboutAction")->trigger();
        SetbouwerAboutBox *box = childOf<SetbouwerAboutBox>(mf, "aboutBox");
        QVERIFY(box->isVisible());
        QCOMPARE(box->windowTitle(), QStringLiteral("Programma-informatie"));
        QCOMPARE(box->size(), QSize(296, 247));
        QCOMPARE(box->findChild<QLabel *>(QStringLiteral("productName"))->text(),
                 QStringLiteral("Productnaam: KSP - Setbouwer"));
        QCOMPARE(box->findChild<QLabel *>(QStringLiteral("version"))->text(),
                 QStringLiteral("Version: 1.0.1.1"));
        // Waits for the end of the fade, which stops at 230 of 255 and so leaves the box slightly
        // transparent.
        QTRY_COMPARE(box->fade()->alpha(), 230);
        QCOMPARE(box->fade()->alphaLog().size(), 2 + 115); // 0 on showing, then 0, 2, 4 ... 230
        // As the default button, OK also answers to Return.
        QVERIFY(childOf<QPushButton>(box, "okButton")->isDefault());
        click(childOf<QPushButton>(box, "okButton"));
        QVERIFY(!box->isVisible());
        // Closing puts the fade back to 0, so a later showing does not start with the box at full
        // strength.
        QCOMPARE(box->fade()->alpha(), 0);
    }
};

// Supplies main() with a QApplication and runs the private slots as tests. The class with Q_OBJECT
// is defined in this source file and not in a header, so the code moc generates for it has to be
// included below; without it the program would not link.
QTEST_MAIN(TestSetbouwer)
#include "tst_setbouwer.moc"
