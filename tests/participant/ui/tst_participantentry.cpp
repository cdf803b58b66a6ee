// The participant-entry screen as a test leader uses it: typing the
// particulars, the typing filters, the start step with its refusals and
// numbering, and leaving with a save.
#include "administration/ui/FvInstructionScreen.h"
#include "administration/ui/FwInstructionScreen.h"
#include "participant/SaveStep.h"
#include "participant/StartStep.h"
#include "participant/TypingFilter.h"
#include "participant/ui/ParticipantEntryScreen.h"
#include "shell/TextFile.h"
#include "app/ScreenRegistry.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/ScreenStack.h"
#include "app/Backdrop.h"
#include "app/MainMenuScreen.h"
#include "app/SubtestChoiceScreen.h"
#include "shell/ui/SavedOverlay.h"
#include "support/Fakes.h"
#include "support/RunningProgram.h"
#include "support/TempInstall.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QTest>
#include <memory>

using namespace Participant;

class TestParticipantEntryScreen : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeServices> fakes;
    std::unique_ptr<TempInstall> install;
    ParticipantEntryScreen *invoer = nullptr;

    void start(int chosen = 1)
    {
        fakes = std::make_unique<FakeServices>();
        install = std::make_unique<TempInstall>();
        startOnMainMenu();
        invoer = screens().entry;
        screens().subtestChoice->chosenSubtest = chosen;
        invoer->admin().state = Participant::stateFromNumber(chosen);
        screens().subtestChoice->showModal();
        invoer->showModal();
        ScreenStack::instance().settle();
        QCOMPARE(top(), static_cast<KspScreen *>(invoer));
    }
    KspScreen *top() { return topScreen(); }
    void click(QWidget *w) { clickOn(w); }
    void typeJan()
    {
        QTest::keyClicks(invoer->codeEdit, QStringLiteral("Jan"));
        click(invoer->boyButton);
        QTest::keyClicks(invoer->birthDayEdit, QStringLiteral("15"));
        QTest::keyClicks(invoer->birthMonthEdit, QStringLiteral("03"));
        QTest::keyClicks(invoer->birthYearEdit, QStringLiteral("2003"));
        QTest::keyClicks(invoer->schoolEdit, QStringLiteral("Zuid"));
        QTest::keyClicks(invoer->groupEdit, QStringLiteral("5"));
        QTest::keyClicks(invoer->testLeaderEdit, QStringLiteral("TL1"));
    }
    QString ktaPath(const QString &name)
    {
        return install->dataFolder() + "/Incomplete afnames/" + name + ".kta";
    }

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands)); }
    void cleanup()
    {
        destroyAllScreens();
        install.reset();
        fakes.reset();
    }

    void showsAnEmptyScreenWithTodayAndIdleButtons()
    {
        start();
        QVERIFY(invoer->codeEdit->text().isEmpty());
        QCOMPARE(invoer->testDayEdit->text(), QStringLiteral("05"));
        QCOMPARE(invoer->testMonthEdit->text(), QStringLiteral("03"));
        QCOMPARE(invoer->testYearEdit->text(), QStringLiteral("2026"));
        QVERIFY(invoer->testDayEdit->isReadOnly());
        QCOMPARE(invoer->startButton->pictureName(), QStringLiteral("BtnSToff.gif"));
        QCOMPARE(invoer->mainMenuButton->pictureName(), QStringLiteral("BtnHMoff.gif"));
        QVERIFY(!invoer->continueButton->isVisible());
        QCOMPARE(invoer->codeEdit->maxLength(), 30);
        QCOMPARE(invoer->groupEdit->maxLength(), 2);
        QCOMPARE(invoer->birthYearEdit->maxLength(), 4);
        QCOMPARE(invoer->saveButton->toolTip(), QStringLiteral("Bestand opslaan"));
        QCOMPARE(invoer->exitButton->toolTip(), QStringLiteral("Opslaan en teruggaan"));
    }

    void typingFiltersRefuseWithTheirMessages_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        const QString code = QStringLiteral("Ongeldige ingave! Alleen cijfers {0 t/m 9}, letters {aA t/m zZ} "
                                            "en # ( ) - _ zijn hier toegestaan.");
        const QString digits =
            QStringLiteral("Ongeldige ingave! Alleen de cijfers 0 t/m 9 zijn hier toegestaan.");
        const QString semicolon = QStringLiteral("Ongeldige ingave! Het teken ; is hier niet toegestaan.");
        QTest::newRow("space in code") << "Ecode"
                                       << "Jan 1"
                                       << "Jan1" << code;
        QTest::newRow("semicolon in code") << "Ecode"
                                           << "a;b"
                                           << "ab" << code;
        QTest::newRow("punctuation in code") << "Ecode"
                                             << "Jan!"
                                             << "Jan" << code;
        QTest::newRow("code accepted") << "Ecode"
                                       << "Jan_1(b)#-"
                                       << "Jan_1(b)#-" << QString();
        QTest::newRow("letter in day") << "Egebdag"
                                       << "1a"
                                       << "1" << digits;
        QTest::newRow("year") << "Egebjaar"
                              << "20x"
                              << "20" << digits;
        QTest::newRow("school") << "Eschool"
                                << "De;Zon"
                                << "DeZon" << semicolon;
        QTest::newRow("group") << "Egroep"
                               << ";5"
                               << "5" << semicolon;
        QTest::newRow("leader free text") << "Etl"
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
        auto *e = invoer->findChild<QLineEdit *>(field);
        QVERIFY(e);
        QTest::keyClicks(e, typed);
        QCOMPARE(e->text(), shown);
        if (message.isEmpty())
            QVERIFY(fakes->prompts.asked.isEmpty());
        else
            QCOMPARE(fakes->prompts.messages().first(), message);
    }

    void pastedSemicolonsAreDropped()
    {
        start();
        invoer->schoolEdit->insert(QStringLiteral("De;Zon;"));
        QCOMPARE(invoer->schoolEdit->text(), QStringLiteral("DeZon"));
        QCOMPARE(invoer->admin().p.school, QStringLiteral("DeZon"));
        invoer->testLeaderEdit->insert(QStringLiteral(";"));
        QCOMPARE(invoer->testLeaderEdit->text(), QString());
    }

    // A full field hands the focus on in the tab order; the radio group takes it
    // on the chosen sex, and the last field hands it back to the code.
    void fullFieldsPassTheFocusOn()
    {
        start();
        auto focus = [this] { return invoer->window()->focusWidget(); };
        QTest::keyClicks(invoer->codeEdit, QString(30, u'a'));
        QCOMPARE(focus(), static_cast<QWidget *>(invoer->girlButton));
        click(invoer->boyButton);
        invoer->codeEdit->setText(QString(29, u'a'));
        QTest::keyClicks(invoer->codeEdit, QStringLiteral("b"));
        QCOMPARE(focus(), static_cast<QWidget *>(invoer->boyButton));
        const QList<std::tuple<QLineEdit *, QString, QWidget *>> steps{
            {invoer->birthDayEdit, QStringLiteral("1"), invoer->birthDayEdit},
            {invoer->birthDayEdit, QStringLiteral("5"), invoer->birthMonthEdit},
            {invoer->birthMonthEdit, QStringLiteral("03"), invoer->birthYearEdit},
            {invoer->birthYearEdit, QStringLiteral("2003"), invoer->schoolEdit},
            {invoer->schoolEdit, QString(30, u's'), invoer->groupEdit},
            {invoer->groupEdit, QStringLiteral("5b"), invoer->testLeaderEdit},
            {invoer->testLeaderEdit, QString(30, u't'), invoer->codeEdit},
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
        QVERIFY(invoer->admin().particularsValid);
        QCOMPARE(invoer->startButton->pictureName(), QStringLiteral("BtnSTred.gif"));
        QCOMPARE(invoer->ageLabel->text(), QStringLiteral("22;11"));
        QCOMPARE(invoer->admin().ageMonths, 22 * 12 + 11);
    }

    void startRefusalsShowOneMessageAndKeepTheParticulars()
    {
        start();
        click(invoer->startButton);
        QCOMPARE(fakes->prompts.messages(), QStringList{NoCodeMessage});
        QTest::keyClicks(invoer->codeEdit, QStringLiteral("Jan"));
        click(invoer->startButton);
        QCOMPARE(fakes->prompts.messages().last(), NoSexMessage);
        click(invoer->girlButton);
        QTest::keyClicks(invoer->birthDayEdit, QStringLiteral("31"));
        QTest::keyClicks(invoer->birthMonthEdit, QStringLiteral("04"));
        QTest::keyClicks(invoer->birthYearEdit, QStringLiteral("2003"));
        QVERIFY(!invoer->admin().particularsValid);
        click(invoer->startButton);
        QCOMPARE(fakes->prompts.messages().last(), BadBirthDateMessage);
        QCOMPARE(fakes->prompts.messages().size(), 3);
        QCOMPARE(invoer->birthDayEdit->text(), QStringLiteral("31"));
        QVERIFY(invoer->admin().fwResultLines.isEmpty());
        QTest::qWait(600);
        QCOMPARE(top(), static_cast<KspScreen *>(invoer));
    }

    void startAppendsTheFirstLinesAndOpensTheChosenInstructionScreen()
    {
        start(2);
        typeJan();
        click(invoer->startButton);
        QCOMPARE(invoer->startButton->pictureName(), QStringLiteral("BtnSTon.gif"));
        QVERIFY(!invoer->mainMenuButton->isEnabled());
        QCOMPARE(invoer->admin().administrationName, QStringLiteral("Jan_05-03-2026"));
        QCOMPARE(invoer->admin().fwResultLines,
                 QStringList{QStringLiteral("Jan;FW;jongen;15;03;2003;05;03;2026;Zuid;5;TL1;;2")});
        QCOMPARE(invoer->admin().fvResultLines.size(), 1);
        // Nothing is written at the start.
        QVERIFY(QDir(install->dataFolder() + "/Data").isEmpty());
        QCOMPARE(top(), static_cast<KspScreen *>(invoer));
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(screens().fwInstruction), 5000);
        // A second press on the start button finds the code among the lines.
        fakes->prompts.asked.clear();
        invoer->startTest();
        QCOMPARE(fakes->prompts.messages(), QStringList{CodeExistsMessage});
    }

    void anEarlierAdministrationOfTodayIsNumbered()
    {
        start();
        TextFile::writeLines(ktaPath("Jan_05-03-2026"), {"Jan_05-03-2026", "0"});
        TextFile::writeLines(ktaPath("Jan #2_05-03-2026"), {"Jan #2_05-03-2026", "2"});
        typeJan();
        fakes->prompts.answers.enqueue(Answer::No);
        fakes->prompts.answers.enqueue(Answer::No);
        click(invoer->startButton);
        QCOMPARE(fakes->prompts.texts(), (QStringList{ExistingQuestion, ExistingQuestion}));
        QCOMPARE(invoer->codeEdit->text(), QStringLiteral("Jan #3"));
        QCOMPARE(invoer->admin().identityLines, (QStringList{"Jan #3_05-03-2026", "3"}));
        QVERIFY(invoer->admin().fvResultLines.first().startsWith(QStringLiteral("Jan #3;FV;")));
    }

    void leavingSavesAndShowsTheOverlay()
    {
        start();
        typeJan();
        click(invoer->startButton);
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(screens().fvInstruction), 5000);
        screens().fvInstruction->setModalResult(mrCancel);
        ScreenStack::instance().settle();
        QCOMPARE(top(), static_cast<KspScreen *>(invoer));
        click(invoer->exitButton);
        QCOMPARE(top(), static_cast<KspScreen *>(screens().savedOverlay));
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
        QVERIFY(install->removeProgramFile(QStringLiteral("Graphics/datasaved.png")));
        typeJan();
        click(invoer->startButton);
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(screens().fvInstruction), 5000);
        screens().fvInstruction->setModalResult(mrCancel);
        ScreenStack::instance().settle();
        click(invoer->exitButton);
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(screens().mainMenu), 2500);
        QVERIFY(!ScreenStack::instance().modalScreens().contains(screens().savedOverlay));
        QCOMPARE(fakes->prompts.messages().size(), 1); // the missing picture, told once
        QVERIFY(QFile::exists(ktaPath("Jan_05-03-2026")));
    }

    void aCancelledBackupShowsNoSuccess()
    {
        start();
        QDir(install->dataFolder() + "/Data").removeRecursively();
        typeJan();
        click(invoer->startButton);
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(screens().fvInstruction), 5000);
        screens().fvInstruction->setModalResult(mrCancel);
        ScreenStack::instance().settle();
        click(invoer->saveButton);
        ScreenStack::instance().settle();
        QCOMPARE(fakes->prompts.messages(), QStringList{NotSavedMessage});
        QCOMPARE(top(), static_cast<KspScreen *>(invoer));
        QVERIFY(!screens().savedOverlay->isVisible());
    }

    void leavingWithAnEmptyCodeSavesNothing()
    {
        start();
        click(invoer->mainMenuButton);
        QCOMPARE(invoer->mainMenuButton->pictureName(), QStringLiteral("BtnHMon.gif"));
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(screens().mainMenu), 5000);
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
        QTest::newRow("school with a line end") << "Eschool"
                                                << "De Klimop\r\nNoord"
                                                << "De KlimopNoord" << LineEndRefused;
        QTest::newRow("group with a line end") << "Egroep"
                                               << "5\n"
                                               << "5" << LineEndRefused;
        QTest::newRow("leader with a tab") << "Etl"
                                           << "A.\tde Vries"
                                           << "A.de Vries" << LineEndRefused;
        QTest::newRow("leader outside Windows-1252") << "Etl"
                                                     << "Zo\u0151"
                                                     << "Zo" << UnstorableRefused;
        QTest::newRow("leader within Windows-1252") << "Etl"
                                                    << "Zo\u00eb \u20ac"
                                                    << "Zo\u00eb \u20ac" << QString();
        QTest::newRow("school semicolon") << "Eschool"
                                          << "De;Zon"
                                          << "DeZon" << SemicolonRefused;
        QTest::newRow("code outside Windows-1252") << "Ecode"
                                                   << "Zo\u0151"
                                                   << "Zo" << CodeRefused;
        QTest::newRow("code with a space") << "Ecode"
                                           << "Jan 1"
                                           << "Jan1" << CodeRefused;
        QTest::newRow("day with a letter") << "Egebdag"
                                           << "1a"
                                           << "1" << DigitsRefused;
        QTest::newRow("year with a space") << "Egebjaar"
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
        auto *e = invoer->findChild<QLineEdit *>(field);
        QVERIFY(e);
        QGuiApplication::clipboard()->setText(pasted);
        e->setFocus();
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(e->text(), kept);
        if (message.isEmpty())
            QVERIFY(fakes->prompts.asked.isEmpty());
        else
            QCOMPARE(fakes->prompts.messages(), QStringList{message});
        // What is stored is what is shown, and it keeps the line whole.
        const QString line = invoer->admin().makeFvLine();
        QVERIFY(line.contains(kept));
        QCOMPARE(line.split(u';').size(), 14);
        QVERIFY(!line.contains(u'\n') && !line.contains(u'\r'));
    }

    // Esc or the close box on the existing-administration question: nothing happens.
    void theExistingAdministrationQuestionClosedWithoutAnAnswerDoesNothing()
    {
        start();
        TextFile::writeLines(ktaPath("Jan_05-03-2026"), {"Jan_05-03-2026", "0"});
        typeJan();
        fakes->prompts.answers.enqueue(Answer::NoAnswer);
        click(invoer->startButton);
        QCOMPARE(fakes->prompts.asked.last().kind, QStringLiteral("yesno"));
        QCOMPARE(invoer->codeEdit->text(), QStringLiteral("Jan"));
        QVERIFY(invoer->admin().administrationName.isEmpty());
        QVERIFY(invoer->admin().identityLines.isEmpty());
        QVERIFY(invoer->admin().fvResultLines.isEmpty());
        QVERIFY(invoer->mainMenuButton->isEnabled());
        QTest::qWait(700);
        settleScreens();
        QCOMPARE(top(), static_cast<KspScreen *>(invoer));
        QCOMPARE(TextFile::readLines(ktaPath("Jan_05-03-2026")), (QStringList{"Jan_05-03-2026", "0"}));
    }

    // The corner button within START's half second: the instruction screen
    // must not open over the main menu afterwards.
    void leavingBeforeTheStartActsCancelsIt()
    {
        start();
        typeJan();
        click(invoer->startButton);
        click(invoer->exitButton);
        // The save overlay outlasts the half second of the start.
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(screens().mainMenu), 2500);
        QTest::qWait(300);
        settleScreens();
        QCOMPARE(top(), static_cast<KspScreen *>(screens().mainMenu));
        QVERIFY(!screens().fvInstruction->isVisible());
    }
};

QTEST_MAIN(TestParticipantEntryScreen)
#include "tst_participantentry.moc"
