// The participant-entry screen as a test leader uses it: typing the
// particulars, the typing filters, the start step with its refusals and
// numbering, and leaving with a save.
#include "app/Backdrop.h"
#include "app/MainMenuScreen.h"
#include "app/ScreenFlow.h"
#include "app/SubtestChoiceScreen.h"
#include "participant/SaveStep.h"
#include "participant/StartStep.h"
#include "participant/TypingFilter.h"
#include "participant/ui/ParticipantEntryScreen.h"
#include "shell/TextFile.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/SavedOverlay.h"
#include "shell/ui/ScreenStack.h"
#include "support/Fakes.h"
#include "support/RunningProgram.h"
#include "support/ScreenChildren.h"
#include "support/ScreenFixture.h"
#include "support/TempInstall.h"
#include "testphase/ui/FvInstructionScreen.h"
#include "testphase/ui/FwInstructionScreen.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QTest>
#include <memory>

using namespace Participant;

// Drives the entry screen inside a running program: start() opens it by way of the main menu with
// a subtest chosen, and the tests then type, paste and click as a test leader would. They check
// the fields, the collected administration, the top of the screen stack and the files in a
// temporary install. Prompts, clock and sound are faked, and a prompt's answer is queued before
// the press that asks for it. Some steps act after a delay, so a check right after a click sees
// the state before the screen changes. entry can be used from start() on; cleanup() takes the
// program down.
class TestParticipantEntryScreen : public QObject, ScreenFixture
{
    Q_OBJECT

    void start(int chosen = 1)
    {
        // setUp() runs here and not in init(), so a test has to call start() before it touches
        // entry, install or fakes. Subtest 1 leads on to the FV instruction screen, 2 to the FW
        // one.
        setUp();
        startOnMainMenu();
        entry = screens().entry;
        chooseSubtest(chosen);
        // A failed comparison returns from start() alone; the calling test is marked as failed but
        // runs on.
        QCOMPARE(top(), static_cast<KspScreen *>(entry));
    }
    void typeJan()
    {
        // Typed key by key, so the typing filters and the passing on of the focus take part.
        // keyClicks() sends to the named field, so a focus that has moved on does not misdirect
        // the keys.
        QTest::keyClicks(childOf<QLineEdit>(entry, "codeEdit"), QStringLiteral("Jan"));
        click(childOf<QRadioButton>(entry, "boyButton"));
        QTest::keyClicks(childOf<QLineEdit>(entry, "birthDayEdit"), QStringLiteral("15"));
        QTest::keyClicks(childOf<QLineEdit>(entry, "birthMonthEdit"), QStringLiteral("03"));
        QTest::keyClicks(childOf<QLineEdit>(entry, "birthYearEdit"), QStringLiteral("2003"));
        QTest::keyClicks(childOf<QLineEdit>(entry, "schoolEdit"), QStringLiteral("Zuid"));
        QTest::keyClicks(childOf<QLineEdit>(entry, "groupEdit"), QStringLiteral("5"));
        QTest::keyClicks(childOf<QLineEdit>(entry, "testLeaderEdit"), QStringLiteral("TL1"));
    }
    QString ktaPath(const QString &name)
    {
        // The record of an unfinished administration. Its name is the code, an underscore and the
        // test date, as in Jan_05-03-2026.
        return install->dataFolder() + "/Incomplete afnames/" + name + ".kta";
    }

private slots:
    // Qt Test calls init() before and cleanup() after each test function and data row, also when a
    // check has failed, so no test inherits the running program of the one before.
    void init() { QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands)); }
    void cleanup() { tearDown(); }

    void showsAnEmptyScreenWithTodayAndIdleButtons()
    {
        start();
        QVERIFY(childOf<QLineEdit>(entry, "codeEdit")->text().isEmpty());
        // The program fills in the date and the test expects fixed numbers, so it depends on the
        // fixture's clock standing at 5 March 2026.
        QCOMPARE(childOf<QLineEdit>(entry, "testDayEdit")->text(), QStringLiteral("05"));
        QCOMPARE(childOf<QLineEdit>(entry, "testMonthEdit")->text(), QStringLiteral("03"));
        QCOMPARE(childOf<QLineEdit>(entry, "testYearEdit")->text(), QStringLiteral("2026"));
        QVERIFY(childOf<QLineEdit>(entry, "testDayEdit")->isReadOnly());
        QCOMPARE(childOf<ImageButton>(entry, "startButton")->look(), ButtonLook::Start);
        QCOMPARE(childOf<ImageButton>(entry, "mainMenuButton")->look(), ButtonLook::MainMenu);
        // The continue button takes the place of the start button after a resume; a fresh
        // administration must not offer it.
        QVERIFY(!childOf<ImageButton>(entry, "continueButton")->isVisible());
        // A field counts as full at these lengths: fullFieldsPassTheFocusOn() types exactly 30, 2
        // and 4 characters to move the focus.
        QCOMPARE(childOf<QLineEdit>(entry, "codeEdit")->maxLength(), 30);
        QCOMPARE(childOf<QLineEdit>(entry, "groupEdit")->maxLength(), 2);
        QCOMPARE(childOf<QLineEdit>(entry, "birthYearEdit")->maxLength(), 4);
        QCOMPARE(childOf<ImageButton>(entry, "saveButton")->toolTip(), QStringLiteral("Bestand opslaan"));
        QCOMPARE(childOf<ImageButton>(entry, "exitButton")->toolTip(),
                 QStringLiteral("Opslaan en teruggaan"));
    }

    void theSexChoiceBlendsWithTheScreenLikeTheFields()
    {
        start();
        // No box of its own: the screen's picture shows through, as around the fields.
        QVERIFY(!childOf<QWidget>(entry, "sexBox")->autoFillBackground());
        // Both grabs take the same rectangle, one from the screen with its children drawn and one
        // from the background alone. They can be compared as long as the background starts at the
        // screen's own top left corner.
        const QImage shown = entry->grab(childOf<QWidget>(entry, "sexBox")->geometry()).toImage();
        const QImage behind =
            entry->background()->grab(childOf<QWidget>(entry, "sexBox")->geometry()).toImage();
        // One pixel in from the top right corner, away from the start of the captions; there the
        // box must show the very colour of the picture behind it.
        QCOMPARE(shown.pixelColor(shown.width() - 2, 1), behind.pixelColor(behind.width() - 2, 1));
        // The type of the captions and fields beside it, and room for it.
        for (QRadioButton *choice :
             {childOf<QRadioButton>(entry, "girlButton"), childOf<QRadioButton>(entry, "boyButton")}) {
            QCOMPARE(choice->font().pixelSize(), childOf<QLineEdit>(entry, "codeEdit")->font().pixelSize());
            // A choice narrower than its size hint would have its caption cut off.
            QVERIFY(choice->sizeHint().width() <= choice->width());
            // right() is the last column inside the button, so in a box 100 wide the highest value
            // that passes is 99.
            QVERIFY(choice->geometry().right() < childOf<QWidget>(entry, "sexBox")->width());
        }
    }

    // Qt Test runs the function of the same name without _data once for each row. "shown" is the
    // text that must be left in the field, and an empty "message" means that no prompt may appear.
    void typingFiltersRefuseWithTheirMessages_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        // The texts are spelled out, so a change of wording in the program fails here; the paste
        // test further down compares with named constants instead.
        const QString code = QStringLiteral("Ongeldige ingave! Alleen cijfers {0 t/m 9}, letters {aA t/m zZ} "
                                            "en # ( ) - _ zijn hier toegestaan.");
        const QString digits =
            QStringLiteral("Ongeldige ingave! Alleen de cijfers 0 t/m 9 zijn hier toegestaan.");
        const QString semicolon = QStringLiteral("Ongeldige ingave! Het teken ; is hier niet toegestaan.");
        // The 1 is typed after the refused space and still arrives: a refusal drops one character
        // and leaves the field open for typing.
        QTest::newRow("space in code") << "codeEdit"
                                       << "Jan 1"
                                       << "Jan1" << code;
        QTest::newRow("semicolon in code") << "codeEdit"
                                           << "a;b"
                                           << "ab" << code;
        QTest::newRow("punctuation in code") << "codeEdit"
                                             << "Jan!"
                                             << "Jan" << code;
        // Holds a sample of all that the message allows: letters, a digit and the signs # ( ) - _.
        QTest::newRow("code accepted") << "codeEdit"
                                       << "Jan_1(b)#-"
                                       << "Jan_1(b)#-" << QString();
        QTest::newRow("letter in day") << "birthDayEdit"
                                       << "1a"
                                       << "1" << digits;
        QTest::newRow("year") << "birthYearEdit"
                              << "20x"
                              << "20" << digits;
        QTest::newRow("school") << "schoolEdit"
                                << "De;Zon"
                                << "DeZon" << semicolon;
        // The refused character comes first, so the field is still empty at the message and the 5
        // must land in it afterwards.
        QTest::newRow("group") << "groupEdit"
                               << ";5"
                               << "5" << semicolon;
        QTest::newRow("leader free text") << "testLeaderEdit"
                                          << "A. de Vries"
                                          << "A. de Vries" << QString();
    }
    void typingFiltersRefuseWithTheirMessages()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        start();
        // A misspelled object name in a row gives null here and ends the row at the check below
        // instead of crashing.
        auto *e = entry->findChild<QLineEdit *>(field);
        QVERIFY(e);
        QTest::keyClicks(e, typed);
        QCOMPARE(e->text(), shown);
        // Each refusing row holds a single refused character, so looking at the first message is
        // enough.
        if (message.isEmpty())
            QVERIFY(fakes->prompts.asked.isEmpty());
        else
            QCOMPARE(fakes->prompts.messages().first(), message);
    }

    void pastedSemicolonsAreDropped()
    {
        start();
        // insert() puts the text in without key events, so a filter that watched key presses alone
        // would let both semicolons through.
        childOf<QLineEdit>(entry, "schoolEdit")->insert(QStringLiteral("De;Zon;"));
        QCOMPARE(childOf<QLineEdit>(entry, "schoolEdit")->text(), QStringLiteral("DeZon"));
        // The result line is built from the administration and not from the field, so the cleaned
        // text has to arrive there too. A semicolon left in would split the school into two fields
        // of that line.
        QCOMPARE(entry->admin().particulars.school, QStringLiteral("DeZon"));
        childOf<QLineEdit>(entry, "testLeaderEdit")->insert(QStringLiteral(";"));
        QCOMPARE(childOf<QLineEdit>(entry, "testLeaderEdit")->text(), QString());
    }

    // A full field hands the focus on in the tab order; the radio group takes it
    // on the chosen sex, and the last field hands it back to the code.
    void fullFieldsPassTheFocusOn()
    {
        start();
        // Asks the window for its focus widget, which also works when the test window is not the
        // active one on the desktop; the application-wide focus widget would then be null.
        auto focus = [this] { return entry->window()->focusWidget(); };
        QTest::keyClicks(childOf<QLineEdit>(entry, "codeEdit"), QString(30, u'a'));
        // No sex is chosen yet, so the first button of the group gets the focus. Once boyButton is
        // chosen, the same step ends there instead.
        QCOMPARE(focus(), static_cast<QWidget *>(childOf<QRadioButton>(entry, "girlButton")));
        click(childOf<QRadioButton>(entry, "boyButton"));
        // setText() stops one short of the 30 characters, so it is the typed b that fills the
        // field and passes the focus on.
        childOf<QLineEdit>(entry, "codeEdit")->setText(QString(29, u'a'));
        QTest::keyClicks(childOf<QLineEdit>(entry, "codeEdit"), QStringLiteral("b"));
        QCOMPARE(focus(), static_cast<QWidget *>(childOf<QRadioButton>(entry, "boyButton")));
        // Field, keys, and the widget that must have the focus afterwards. The rows build on each
        // other, so their order matters: the first 1 leaves the day half full and the focus in
        // place, then the 5 makes it 15 and moves on to the month.
        const QList<std::tuple<QLineEdit *, QString, QWidget *>> steps{
            {childOf<QLineEdit>(entry, "birthDayEdit"), QStringLiteral("1"),
             childOf<QLineEdit>(entry, "birthDayEdit")},
            {childOf<QLineEdit>(entry, "birthDayEdit"), QStringLiteral("5"),
             childOf<QLineEdit>(entry, "birthMonthEdit")},
            {childOf<QLineEdit>(entry, "birthMonthEdit"), QStringLiteral("03"),
             childOf<QLineEdit>(entry, "birthYearEdit")},
            {childOf<QLineEdit>(entry, "birthYearEdit"), QStringLiteral("2003"),
             childOf<QLineEdit>(entry, "schoolEdit")},
            {childOf<QLineEdit>(entry, "schoolEdit"), QString(30, u's'),
             childOf<QLineEdit>(entry, "groupEdit")},
            {childOf<QLineEdit>(entry, "groupEdit"), QStringLiteral("5b"),
             childOf<QLineEdit>(entry, "testLeaderEdit")},
            {childOf<QLineEdit>(entry, "testLeaderEdit"), QString(30, u't'),
             childOf<QLineEdit>(entry, "codeEdit")},
        };
        for (const auto &[edit, typed, next] : steps) {
            edit->setFocus();
            QTest::keyClicks(edit, typed);
            QCOMPARE(focus(), next);
        }
    }

    void validParticularsLightTheStartButtonAndGiveTheAge()
    {
        start();
        typeJan();
        QVERIFY(entry->admin().particularsValid);
        QCOMPARE(childOf<ImageButton>(entry, "startButton")->look(), ButtonLook::StartHighlighted);
        // From 15 March 2003 to 5 March 2026 there are 22 full years and, up to 15 February 2026,
        // 11 full months; the twelfth would end on 15 March. ageMonths holds the same age as 22 *
        // 12 + 11 = 275.
        QCOMPARE(childOf<QLabel>(entry, "ageCaption")->text(), QStringLiteral("22;11"));
        QCOMPARE(entry->admin().ageMonths, 22 * 12 + 11);
    }

    void startRefusalsShowOneMessageAndKeepTheParticulars()
    {
        start();
        // Sex and birth date are missing too, but the start step stops at its first refusal. The
        // presses below show the order: code, sex, birth date.
        click(childOf<ImageButton>(entry, "startButton"));
        QCOMPARE(fakes->prompts.messages(), QStringList{NoCodeMessage});
        QTest::keyClicks(childOf<QLineEdit>(entry, "codeEdit"), QStringLiteral("Jan"));
        click(childOf<ImageButton>(entry, "startButton"));
        QCOMPARE(fakes->prompts.messages().last(), NoSexMessage);
        click(childOf<QRadioButton>(entry, "girlButton"));
        // 31 April: day and month both pass the digit filter and look right by themselves, so the
        // date has to be judged as a whole.
        QTest::keyClicks(childOf<QLineEdit>(entry, "birthDayEdit"), QStringLiteral("31"));
        QTest::keyClicks(childOf<QLineEdit>(entry, "birthMonthEdit"), QStringLiteral("04"));
        QTest::keyClicks(childOf<QLineEdit>(entry, "birthYearEdit"), QStringLiteral("2003"));
        QVERIFY(!entry->admin().particularsValid);
        click(childOf<ImageButton>(entry, "startButton"));
        QCOMPARE(fakes->prompts.messages().last(), BadBirthDateMessage);
        QCOMPARE(fakes->prompts.messages().size(), 3);
        QCOMPARE(childOf<QLineEdit>(entry, "birthDayEdit")->text(), QStringLiteral("31"));
        // A refused start must leave no line behind, because the start step looks for the code
        // among the lines and would then refuse the corrected press as well.
        QVERIFY(entry->admin().fwResultLines.isEmpty());
        // Longer than the half second between an accepted press and its effect, so a start wrongly
        // set going would have opened its screen by now.
        QTest::qWait(600);
        QCOMPARE(top(), static_cast<KspScreen *>(entry));
    }

    void startAppendsTheFirstLinesAndOpensTheChosenInstructionScreen()
    {
        start(2);
        typeJan();
        click(childOf<ImageButton>(entry, "startButton"));
        QCOMPARE(childOf<ImageButton>(entry, "startButton")->look(), ButtonLook::StartPressed);
        // The main menu button is blocked while the start is pending. exitButton keeps working,
        // which leavingBeforeTheStartActsCancelsIt() depends on.
        QVERIFY(!childOf<ImageButton>(entry, "mainMenuButton")->isEnabled());
        QCOMPARE(entry->admin().administrationName, QStringLiteral("Jan_05-03-2026"));
        // Fourteen fields: twelve of particulars, the last item given, still empty, and the phase
        // number, which is 2 because the FW subtest was chosen.
        QCOMPARE(entry->admin().fwResultLines,
                 QStringList{QStringLiteral("Jan;FW;jongen;15;03;2003;05;03;2026;Zuid;5;TL1;;2")});
        // Both subtests get their first line at the start, whichever of them is chosen.
        QCOMPARE(entry->admin().fvResultLines.size(), 1);
        // Nothing is written at the start but the lock that keeps other programs out.
        QCOMPARE(QDir(install->dataFolder() + "/Data").entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("Jan_05-03-2026.lock")});
        QCOMPARE(top(), static_cast<KspScreen *>(entry));
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(screens().fwInstruction), 5000);
        // A second press on the start button finds the code among the lines.
        fakes->prompts.asked.clear();
        // Called directly, because the entry screen now lies under the instruction screen.
        entry->startTest();
        QCOMPARE(fakes->prompts.messages(), QStringList{CodeExistsMessage});
    }

    void anEarlierAdministrationOfTodayIsNumbered()
    {
        start();
        // Written after start(), which sets up the install, and before the press, which is when
        // the start step looks for earlier records.
        TextFile::writeLines(ktaPath("Jan_05-03-2026"), {"Jan_05-03-2026", "0"});
        TextFile::writeLines(ktaPath("Jan #2_05-03-2026"), {"Jan #2_05-03-2026", "2"});
        typeJan();
        // One answer for each question, in order: No for Jan, then No for Jan #2. Jan #3 has no
        // record, so a third question does not come.
        fakes->prompts.answers.enqueue(Answer::No);
        fakes->prompts.answers.enqueue(Answer::No);
        click(childOf<ImageButton>(entry, "startButton"));
        QCOMPARE(fakes->prompts.texts(), (QStringList{ExistingQuestion, ExistingQuestion}));
        // The program puts this text in itself; the space in it is one that the field refuses from
        // the keyboard.
        QCOMPARE(childOf<QLineEdit>(entry, "codeEdit")->text(), QStringLiteral("Jan #3"));
        // The second line of a record repeats the number after the #; the plain Jan record above
        // has 0 there.
        QCOMPARE(entry->admin().identityLines, (QStringList{"Jan #3_05-03-2026", "3"}));
        QVERIFY(entry->admin().fvResultLines.first().startsWith(QStringLiteral("Jan #3;FV;")));
    }

    void leavingSavesAndShowsTheOverlay()
    {
        start();
        typeJan();
        click(childOf<ImageButton>(entry, "startButton"));
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(screens().fvInstruction), 5000);
        // The modal result closes the instruction screen, and settle() lets the stack finish the
        // return before the entry screen is looked for.
        screens().fvInstruction->setModalResult(ModalResult::Cancel);
        ScreenStack::instance().settle();
        QCOMPARE(top(), static_cast<KspScreen *>(entry));
        click(childOf<ImageButton>(entry, "exitButton"));
        QCOMPARE(top(), static_cast<KspScreen *>(screens().savedOverlay));
        // No item has been given, so the line ends in an empty last item and phase 1.
        QCOMPARE(TextFile::readLines(install->dataFolder() + "/Data/Jan_05-03-2026_FV.vda"),
                 QStringList{QStringLiteral("Jan;FV;jongen;15;03;2003;05;03;2026;Zuid;5;TL1;;1")});
        QVERIFY(QFile::exists(ktaPath("Jan_05-03-2026")));
        // After the overlay the save sound plays on the screen's own player and the menu is back.
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(screens().mainMenu), 2500);
        QVERIFY(FakeMediaPlayer::played().last().endsWith(QStringLiteral("Audio/Save.wav")));
    }

    // Without its picture the overlay still goes after its second: it must
    // never stay as an invisible modal screen that takes every click.
    void theOverlayClosesWithoutItsPicture()
    {
        start();
        // Checked, so that a picture that was moved or renamed shows up here and not as a puzzling
        // failure further down.
        QVERIFY(install->removeProgramFile(QStringLiteral("Graphics/datasaved.png")));
        typeJan();
        click(childOf<ImageButton>(entry, "startButton"));
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(screens().fvInstruction), 5000);
        screens().fvInstruction->setModalResult(ModalResult::Cancel);
        ScreenStack::instance().settle();
        click(childOf<ImageButton>(entry, "exitButton"));
        // No click helps the overlay along, so reaching the menu shows that it closed by itself.
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(screens().mainMenu), 2500);
        QVERIFY(!ScreenStack::instance().modalScreens().contains(screens().savedOverlay));
        QCOMPARE(fakes->prompts.messages().size(), 1); // the missing picture, told once
        QVERIFY(QFile::exists(ktaPath("Jan_05-03-2026")));
    }

    void aCancelledBackupShowsNoSuccess()
    {
        start();
        // Starting does not need this folder but saving does: the instruction screen still opens
        // below, and the trouble begins with the save button.
        QDir(install->dataFolder() + "/Data").removeRecursively();
        typeJan();
        click(childOf<ImageButton>(entry, "startButton"));
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(screens().fvInstruction), 5000);
        screens().fvInstruction->setModalResult(ModalResult::Cancel);
        ScreenStack::instance().settle();
        click(childOf<ImageButton>(entry, "saveButton"));
        ScreenStack::instance().settle();
        // The whole list is compared, so the start before it must have passed without a message
        // too.
        QCOMPARE(fakes->prompts.messages(), QStringList{NotSavedMessage});
        QCOMPARE(top(), static_cast<KspScreen *>(entry));
        QVERIFY(!screens().savedOverlay->isVisible());
    }

    void leavingWithAnEmptyCodeSavesNothing()
    {
        start();
        click(childOf<ImageButton>(entry, "mainMenuButton"));
        QCOMPARE(childOf<ImageButton>(entry, "mainMenuButton")->look(), ButtonLook::MainMenuPressed);
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(screens().mainMenu), 5000);
        // Without a code there is no name to save under, so leaving writes neither a result file
        // nor a record, and start.wav is the last sound where a save would end with Save.wav.
        QVERIFY(QDir(install->dataFolder() + "/Data").isEmpty());
        QVERIFY(QDir(install->dataFolder() + "/Incomplete afnames").isEmpty());
        QVERIFY(FakeMediaPlayer::played().last().endsWith(QStringLiteral("Audio/start.wav")));
    }

    // However the text arrives, a field keeps only what its typing filter allows.
    void pastedTextKeepsOnlyWhatTheFilterAllows_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("message");
        // Both characters of the line end go, no space takes their place, and the two together
        // bring one message.
        QTest::newRow("school with a line end") << "schoolEdit"
                                                << "De Klimop\r\nNoord"
                                                << "De KlimopNoord" << LineEndRefused;
        QTest::newRow("group with a line end") << "groupEdit"
                                               << "5\n"
                                               << "5" << LineEndRefused;
        // A tab shares the message for line ends, while the ordinary space in "de Vries" stays.
        QTest::newRow("leader with a tab") << "testLeaderEdit"
                                           << "A.\tde Vries"
                                           << "A.de Vries" << LineEndRefused;
        QTest::newRow("leader outside Windows-1252") << "testLeaderEdit"
                                                     << "Zo\u0151"
                                                     << "Zo" << UnstorableRefused;
        // The euro sign is in Windows-1252 but not in Latin-1, so a filter that tested for Latin-1
        // would fail this row.
        QTest::newRow("leader within Windows-1252") << "testLeaderEdit"
                                                    << "Zo\u00eb \u20ac"
                                                    << "Zo\u00eb \u20ac" << QString();
        QTest::newRow("school semicolon") << "schoolEdit"
                                          << "De;Zon"
                                          << "DeZon" << SemicolonRefused;
        // The stricter rule of the code answers here: the same character gives UnstorableRefused
        // in the test leader field.
        QTest::newRow("code outside Windows-1252") << "codeEdit"
                                                   << "Zo\u0151"
                                                   << "Zo" << CodeRefused;
        QTest::newRow("code with a space") << "codeEdit"
                                           << "Jan 1"
                                           << "Jan1" << CodeRefused;
        QTest::newRow("day with a letter") << "birthDayEdit"
                                           << "1a"
                                           << "1" << DigitsRefused;
        QTest::newRow("year with a space") << "birthYearEdit"
                                           << "20 3"
                                           << "203" << DigitsRefused;
    }
    void pastedTextKeepsOnlyWhatTheFilterAllows()
    {
        QFETCH(QString, field);
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        QFETCH(QString, message);
        start();
        auto *e = entry->findChild<QLineEdit *>(field);
        QVERIFY(e);
        // Goes through the clipboard and the paste key, a third way in beside typing and insert().
        QGuiApplication::clipboard()->setText(pasted);
        e->setFocus();
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(e->text(), kept);
        if (message.isEmpty())
            QVERIFY(fakes->prompts.asked.isEmpty());
        else
            QCOMPARE(fakes->prompts.messages(), QStringList{message});
        // What is stored is what is shown, and it keeps the line whole.
        const QString line = entry->admin().makeFvLine();
        QVERIFY(line.contains(kept));
        // Thirteen semicolons separate fourteen fields, filled or empty; one that slipped through
        // would make it fifteen.
        QCOMPARE(line.split(u';').size(), 14);
        // Results are stored as lines, so a line end inside a field would cut one administration
        // in two.
        QVERIFY(!line.contains(u'\n') && !line.contains(u'\r'));
    }

    // Esc or the close box on the existing-administration question: nothing happens.
    void theExistingAdministrationQuestionClosedWithoutAnAnswerDoesNothing()
    {
        start();
        TextFile::writeLines(ktaPath("Jan_05-03-2026"), {"Jan_05-03-2026", "0"});
        typeJan();
        // NoAnswer differs from No: No moves on to the next number, as in
        // anEarlierAdministrationOfTodayIsNumbered(), while this has to call the start off.
        fakes->prompts.answers.enqueue(Answer::NoAnswer);
        click(childOf<ImageButton>(entry, "startButton"));
        QCOMPARE(fakes->prompts.asked.last().kind, QStringLiteral("yesno"));
        QCOMPARE(childOf<QLineEdit>(entry, "codeEdit")->text(), QStringLiteral("Jan"));
        QVERIFY(entry->admin().administrationName.isEmpty());
        QVERIFY(entry->admin().identityLines.isEmpty());
        QVERIFY(entry->admin().fvResultLines.isEmpty());
        // An accepted start disables this button, so finding it enabled shows that the screen is
        // ready for use again.
        QVERIFY(childOf<ImageButton>(entry, "mainMenuButton")->isEnabled());
        QTest::qWait(700);
        settleScreens();
        QCOMPARE(top(), static_cast<KspScreen *>(entry));
        QCOMPARE(TextFile::readLines(ktaPath("Jan_05-03-2026")), (QStringList{"Jan_05-03-2026", "0"}));
    }

    // The corner button within START's half second: the instruction screen
    // must not open over the main menu afterwards.
    void leavingBeforeTheStartActsCancelsIt()
    {
        start();
        typeJan();
        click(childOf<ImageButton>(entry, "startButton"));
        // The press on start has already added the result lines, so leaving can save them although
        // the instruction screen has not opened.
        click(childOf<ImageButton>(entry, "exitButton"));
        // The save overlay outlasts the half second of the start.
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(screens().mainMenu), 2500);
        // Extra time for a start that was left pending to show itself over the menu.
        QTest::qWait(300);
        settleScreens();
        QCOMPARE(top(), static_cast<KspScreen *>(screens().mainMenu));
        QVERIFY(!screens().fvInstruction->isVisible());
    }
};

// Supplies main() with the application object that the widgets need. The .moc include after it is
// required because a class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(TestParticipantEntryScreen)
#include "tst_participantentry.moc"
