// The participant-entry screen as a test leader uses it: typing the
// particulars, the typing filters, the start step with its refusals and
// numbering, and leaving with a save.
#include "administration/ui/TFVin.h"
#include "administration/ui/TFWin.h"
#include "participant/SaveStep.h"
#include "participant/StartStep.h"
#include "participant/TypingFilter.h"
#include "participant/ui/TKSPinvoer.h"
#include "shell/TextFile.h"
#include "shell/ui/Forms.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/ScreenStack.h"
#include "shell/ui/TBackblack.h"
#include "shell/ui/TKSPMAINForm.h"
#include "shell/ui/TKSPkeuze.h"
#include "shell/ui/Tmessage.h"
#include "support/Fakes.h"
#include "support/RunningProgram.h"
#include "support/TempInstall.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QImage>
#include <QRadioButton>
#include <QTest>
#include <memory>

using namespace Participant;

// Each test calls start itself, because the chosen subtest is its argument; cleanup then takes the
// whole program down again. Tests share no files or screens.
class TestKSPinvoer : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeServices> fakes;
    std::unique_ptr<TempInstall> install;
    // Points to one of the screens that cleanup destroys, so it may be used only between start and
    // cleanup.
    TKSPinvoer *invoer = nullptr;

    // Brings the program to an empty entry screen on top of the choice screen. 1 leads to the FV
    // instruction screen and 2 to the FW one. The number goes to the choice screen and also to the
    // administration, which writes it as the last field of its lines. The fakes and the temporary
    // install are made before the program starts.
    void start(int chosen = 1)
    {
        fakes = std::make_unique<FakeServices>();
        install = std::make_unique<TempInstall>();
        startOnMainMenu();
        invoer = forms().KSPinvoer;
        forms().KSPkeuze->ChosenSubtest = chosen;
        invoer->admin().Testfase = chosen;
        forms().KSPkeuze->ShowModal();
        invoer->ShowModal();
        ScreenStack::instance().settle();
        QCOMPARE(top(), static_cast<KspScreen *>(invoer));
    }
    KspScreen *top() { return topScreen(); }
    void click(QWidget *w) { clickOn(w); }
    // Fills in a complete, valid set of particulars through real key presses, so the typing
    // filters take part. The expected lines, names and ages in the tests below are built from
    // these values.
    void typeJan()
    {
        QTest::keyClicks(invoer->Ecode, QStringLiteral("Jan"));
        click(invoer->RBjongen);
        QTest::keyClicks(invoer->Egebdag, QStringLiteral("15"));
        QTest::keyClicks(invoer->Egebmnd, QStringLiteral("03"));
        QTest::keyClicks(invoer->Egebjaar, QStringLiteral("2003"));
        QTest::keyClicks(invoer->Eschool, QStringLiteral("Zuid"));
        QTest::keyClicks(invoer->Egroep, QStringLiteral("5"));
        QTest::keyClicks(invoer->Etl, QStringLiteral("TL1"));
    }
    // Takes the administration name without extension, for example "Jan #2_05-03-2026", so the
    // code and the date are both part of the file name.
    QString ktaPath(const QString &name)
    {
        return install->dataFolder() + "/Incomplete afnames/" + name + ".kta";
    }

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands)); }
    // Runs after each test, also after a failed one. The screens go first, while the install and
    // the fakes they work with still exist.
    void cleanup()
    {
        destroyAllScreens();
        install.reset();
        fakes.reset();
    }

    void showsAnEmptyScreenWithTodayAndIdleButtons()
    {
        start();
        QVERIFY(invoer->Ecode->text().isEmpty());
        // Today is fixed at 05-03-2026 in these tests; the file names, the stored lines and the
        // age further on all rely on it.
        QCOMPARE(invoer->Eafndag->text(), QStringLiteral("05"));
        QCOMPARE(invoer->Eafnmnd->text(), QStringLiteral("03"));
        QCOMPARE(invoer->Eafnjaar->text(), QStringLiteral("2026"));
        QVERIFY(invoer->Eafndag->isReadOnly());
        QCOMPARE(invoer->ButtonST->pictureName(), QStringLiteral("BtnSToff.gif"));
        QCOMPARE(invoer->ButtonNP->pictureName(), QStringLiteral("BtnHMoff.gif"));
        QVERIFY(!invoer->ButtonContin->isVisible());
        // These limits decide when a field counts as full, which is what passes the focus on in
        // fullFieldsPassTheFocusOn.
        QCOMPARE(invoer->Ecode->maxLength(), 30);
        QCOMPARE(invoer->Egroep->maxLength(), 2);
        QCOMPARE(invoer->Egebjaar->maxLength(), 4);
        QCOMPARE(invoer->Filesave->toolTip(), QStringLiteral("Bestand opslaan"));
        QCOMPARE(invoer->ButtonExit->toolTip(), QStringLiteral("Opslaan en teruggaan"));
    }

    void theSexChoiceBlendsWithTheScreenLikeTheFields()
    {
        start();
        // No box of its own: the screen's picture shows through, as around the fields.
        QVERIFY(!invoer->RGsekse->autoFillBackground());
        // The same rectangle is taken twice, once from the whole screen and once from its
        // background alone. If the group painted a box of its own, the two pictures would differ.
        const QImage shown = invoer->grab(invoer->RGsekse->geometry()).toImage();
        const QImage behind = invoer->Background()->grab(invoer->RGsekse->geometry()).toImage();
        // One pixel near the top right corner is compared: two in from the right edge and one down
        // from the top.
        QCOMPARE(shown.pixelColor(shown.width() - 2, 1), behind.pixelColor(behind.width() - 2, 1));
        // The type of the captions and fields beside it, and room for it.
        for (QRadioButton *choice : {invoer->RBmeisje, invoer->RBjongen}) {
            QCOMPARE(choice->font().pixelSize(), invoer->Ecode->font().pixelSize());
            // A size hint wider than the button would mean that the caption is cut off.
            QVERIFY(choice->sizeHint().width() <= choice->width());
            QVERIFY(choice->geometry().right() < invoer->RGsekse->width());
        }
    }

    void typingFiltersRefuseWithTheirMessages_data()
    {
        // Qt Test runs the function of the same name without _data once for each row. Column names
        // and types have to match its QFETCH lines, and "field" is the object name by which the
        // edit is looked up.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        // The messages are written out in full here, while the paste test compares with the
        // constants, so a changed wording fails in this test.
        const QString code = QStringLiteral("Ongeldige ingave! Alleen cijfers {0 t/m 9}, letters {aA t/m zZ} "
                                            "en # ( ) - _ zijn hier toegestaan.");
        const QString digits =
            QStringLiteral("Ongeldige ingave! Alleen de cijfers 0 t/m 9 zijn hier toegestaan.");
        const QString semicolon = QStringLiteral("Ongeldige ingave! Het teken ; is hier niet toegestaan.");
        // A refused character does not stop the typing: the space is dropped and the 1 after it
        // still arrives.
        QTest::newRow("space in code") << "Ecode"
                                       << "Jan 1"
                                       << "Jan1" << code;
        QTest::newRow("semicolon in code") << "Ecode"
                                           << "a;b"
                                           << "ab" << code;
        QTest::newRow("punctuation in code") << "Ecode"
                                             << "Jan!"
                                             << "Jan" << code;
        // An empty message in a row means that no prompt at all may appear.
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
        // Stops the test when no edit has this object name, before the null pointer would be used.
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
        // insert puts the text in without key presses, so this shows that the filter also works on
        // text that was not typed. The administration has to receive the filtered text as well.
        invoer->Eschool->insert(QStringLiteral("De;Zon;"));
        QCOMPARE(invoer->Eschool->text(), QStringLiteral("DeZon"));
        QCOMPARE(invoer->admin().p.Eschool, QStringLiteral("DeZon"));
        invoer->Etl->insert(QStringLiteral(";"));
        QCOMPARE(invoer->Etl->text(), QString());
    }

    // A full field hands the focus on in the tab order; the radio group takes it
    // on the chosen sex, and the last field hands it back to the code.
    void fullFieldsPassTheFocusOn()
    {
        start();
        // Asks the window for its focus widget, not the application, so the answer does not depend
        // on the test window being the active one.
        auto focus = [this] { return invoer->window()->focusWidget(); };
        // Thirty characters fill the code field. No sex is chosen yet, so the focus goes to the
        // first radio button.
        QTest::keyClicks(invoer->Ecode, QString(30, u'a'));
        QCOMPARE(focus(), static_cast<QWidget *>(invoer->RBmeisje));
        click(invoer->RBjongen);
        // The text is set to one short of the limit, so the single typed b is the thirtieth
        // character and the one that moves the focus. This time the boy button is chosen and
        // receives it.
        invoer->Ecode->setText(QString(29, u'a'));
        QTest::keyClicks(invoer->Ecode, QStringLiteral("b"));
        QCOMPARE(focus(), static_cast<QWidget *>(invoer->RBjongen));
        // Each step gives the field, the text typed and the widget that should have the focus
        // afterwards. The order matters for the two birth day steps: the first digit leaves the
        // focus where it is, and the second is added to it and fills the field.
        const QList<std::tuple<QLineEdit *, QString, QWidget *>> steps{
            {invoer->Egebdag, QStringLiteral("1"), invoer->Egebdag},
            {invoer->Egebdag, QStringLiteral("5"), invoer->Egebmnd},
            {invoer->Egebmnd, QStringLiteral("03"), invoer->Egebjaar},
            {invoer->Egebjaar, QStringLiteral("2003"), invoer->Eschool},
            {invoer->Eschool, QString(30, u's'), invoer->Egroep},
            {invoer->Egroep, QStringLiteral("5b"), invoer->Etl},
            {invoer->Etl, QString(30, u't'), invoer->Ecode},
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
        QVERIFY(invoer->admin().InvoerGeldig);
        QCOMPARE(invoer->ButtonST->pictureName(), QStringLiteral("BtnSTred.gif"));
        // Born on 15-03-2003 and tested on 05-03-2026, ten days before the twenty-third birthday:
        // 22 full years and 11 full months. The administration keeps the same age in months, 264 +
        // 11 = 275.
        QCOMPARE(invoer->Leeftijd->text(), QStringLiteral("22;11"));
        QCOMPARE(invoer->admin().Leeftijd, 22 * 12 + 11);
    }

    void startRefusalsShowOneMessageAndKeepTheParticulars()
    {
        start();
        // The checks run in a fixed order, code, then sex, then birth date, and stop at the first
        // failure. Each press therefore gives one message, three in total.
        click(invoer->ButtonST);
        QCOMPARE(fakes->prompts.messages(), QStringList{NoCodeMessage});
        QTest::keyClicks(invoer->Ecode, QStringLiteral("Jan"));
        click(invoer->ButtonST);
        QCOMPARE(fakes->prompts.messages().last(), NoSexMessage);
        click(invoer->RBmeisje);
        // 31 April 2003 has valid digits in every field but is not an existing day.
        QTest::keyClicks(invoer->Egebdag, QStringLiteral("31"));
        QTest::keyClicks(invoer->Egebmnd, QStringLiteral("04"));
        QTest::keyClicks(invoer->Egebjaar, QStringLiteral("2003"));
        QVERIFY(!invoer->admin().InvoerGeldig);
        click(invoer->ButtonST);
        QCOMPARE(fakes->prompts.messages().last(), BadBirthDateMessage);
        QCOMPARE(fakes->prompts.messages().size(), 3);
        QCOMPARE(invoer->Egebdag->text(), QStringLiteral("31"));
        QVERIFY(invoer->admin().MdataFW.isEmpty());
        // An accepted start acts after half a second, so the wait of 600 ms shows that a refused
        // one opens nothing later.
        QTest::qWait(600);
        QCOMPARE(top(), static_cast<KspScreen *>(invoer));
    }

    void startAppendsTheFirstLinesAndOpensTheChosenInstructionScreen()
    {
        start(2);
        typeJan();
        click(invoer->ButtonST);
        QCOMPARE(invoer->ButtonST->pictureName(), QStringLiteral("BtnSTon.gif"));
        QVERIFY(!invoer->ButtonNP->isEnabled());
        QCOMPARE(invoer->admin().AfnameNaam, QStringLiteral("Jan_05-03-2026"));
        // The empty field before the last one is the count of item pairs, as no item has been done
        // yet. The closing 2 is the value passed to start.
        QCOMPARE(invoer->admin().MdataFW,
                 QStringList{QStringLiteral("Jan;FW;jongen;15;03;2003;05;03;2026;Zuid;5;TL1;;2")});
        // A line for the other subtest is begun as well, although only FW was chosen.
        QCOMPARE(invoer->admin().MdataFV.size(), 1);
        // Nothing is written at the start.
        QVERIFY(QDir(install->dataFolder() + "/Data").isEmpty());
        QCOMPARE(top(), static_cast<KspScreen *>(invoer));
        // The instruction screen opens with a delay, so the entry screen is still on top right
        // after the click and the change has to be waited for.
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(forms().FWin), 5000);
        // A second press on the start button finds the code among the lines.
        fakes->prompts.asked.clear();
        // Called directly because the instruction screen now lies on top of the button.
        invoer->STExecute();
        QCOMPARE(fakes->prompts.messages(), QStringList{CodeExistsMessage});
    }

    void anEarlierAdministrationOfTodayIsNumbered()
    {
        start();
        // Both the plain code and number 2 are taken, so the search has to go past each of them to
        // reach a free name.
        TextFile::writeLines(ktaPath("Jan_05-03-2026"), {"Jan_05-03-2026", "0"});
        TextFile::writeLines(ktaPath("Jan #2_05-03-2026"), {"Jan #2_05-03-2026", "2"});
        typeJan();
        // One answer for each question: the first No moves Jan on to Jan #2, the second moves that
        // on to Jan #3, which has no file and raises no question.
        fakes->prompts.answers.enqueue(Answer::No);
        fakes->prompts.answers.enqueue(Answer::No);
        click(invoer->ButtonST);
        QCOMPARE(fakes->prompts.texts(), (QStringList{ExistingQuestion, ExistingQuestion}));
        QCOMPARE(invoer->Ecode->text(), QStringLiteral("Jan #3"));
        QCOMPARE(invoer->admin().MemoCom, (QStringList{"Jan #3_05-03-2026", "3"}));
        // The number becomes part of the code itself, so it also stands in the stored line and not
        // just in the file name.
        QVERIFY(invoer->admin().MdataFV.first().startsWith(QStringLiteral("Jan #3;FV;")));
    }

    void leavingSavesAndShowsTheOverlay()
    {
        start();
        typeJan();
        click(invoer->ButtonST);
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(forms().FVin), 5000);
        // Closing the instruction screen with a cancel brings the entry screen back with the
        // started administration still in it.
        forms().FVin->setModalResult(mrCancel);
        ScreenStack::instance().settle();
        QCOMPARE(top(), static_cast<KspScreen *>(invoer));
        click(invoer->ButtonExit);
        QCOMPARE(top(), static_cast<KspScreen *>(forms().message));
        // The data file gets the line begun at the start, with an empty count because no item was
        // done. The file with the incomplete administration is written next to it.
        QCOMPARE(TextFile::readLines(install->dataFolder() + "/Data/Jan_05-03-2026_FV.vda"),
                 QStringList{QStringLiteral("Jan;FV;jongen;15;03;2003;05;03;2026;Zuid;5;TL1;;1")});
        QVERIFY(QFile::exists(ktaPath("Jan_05-03-2026")));
        // After the overlay the save sound plays on the screen's own player and the menu is back.
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(forms().KSPMAINForm), 2500);
        QVERIFY(FakeMediaPlayer::played().last().endsWith(QStringLiteral("Audio/Save.wav")));
    }

    // Without its picture the overlay still goes after its second: it must
    // never stay as an invisible modal screen that takes every click.
    void theOverlayClosesWithoutItsPicture()
    {
        start();
        // Removed after the program has started and before anything is saved, so the picture is
        // already gone when the overlay needs it.
        QVERIFY(install->removeProgramFile(QStringLiteral("Graphics/datasaved.png")));
        typeJan();
        click(invoer->ButtonST);
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(forms().FVin), 5000);
        forms().FVin->setModalResult(mrCancel);
        ScreenStack::instance().settle();
        click(invoer->ButtonExit);
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(forms().KSPMAINForm), 2500);
        // Being out of sight is not enough: a screen left in the modal list would go on blocking
        // the others.
        QVERIFY(!ScreenStack::instance().modalScreens().contains(forms().message));
        QCOMPARE(fakes->prompts.messages().size(), 1); // the missing picture, told once
        QVERIFY(QFile::exists(ktaPath("Jan_05-03-2026")));
    }

    void aCancelledBackupShowsNoSuccess()
    {
        start();
        // Without the Data folder the save cannot succeed. It is removed after start, which
        // creates the install, and before the save button is used.
        QDir(install->dataFolder() + "/Data").removeRecursively();
        typeJan();
        click(invoer->ButtonST);
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(forms().FVin), 5000);
        forms().FVin->setModalResult(mrCancel);
        ScreenStack::instance().settle();
        click(invoer->Filesave);
        ScreenStack::instance().settle();
        // The failure message has to be the only one, with the entry screen still on top and the
        // overlay not shown, so the particulars are still there for another try.
        QCOMPARE(fakes->prompts.messages(), QStringList{NotSavedMessage});
        QCOMPARE(top(), static_cast<KspScreen *>(invoer));
        QVERIFY(!forms().message->isVisible());
    }

    void leavingWithAnEmptyCodeSavesNothing()
    {
        start();
        click(invoer->ButtonNP);
        // The button shows its pressed picture at once, while the return to the main menu comes
        // later and has to be waited for.
        QCOMPARE(invoer->ButtonNP->pictureName(), QStringLiteral("BtnHMon.gif"));
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(forms().KSPMAINForm), 5000);
        QVERIFY(QDir(install->dataFolder() + "/Data").isEmpty());
        QVERIFY(QDir(install->dataFolder() + "/Incomplete afnames").isEmpty());
        // The last sound is that of the start and not Save.wav, which fits with both folders
        // having stayed empty.
        QVERIFY(FakeMediaPlayer::played().last().endsWith(QStringLiteral("Audio/start.wav")));
    }

    // However the text arrives, a field keeps only what its typing filter allows.
    void pastedTextKeepsOnlyWhatTheFilterAllows_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("message");
        // The carriage return and line feed are taken out without a space in their place, so the
        // two words close up.
        QTest::newRow("school with a line end") << "Eschool"
                                                << "De Klimop\r\nNoord"
                                                << "De KlimopNoord" << LineEndRefused;
        QTest::newRow("group with a line end") << "Egroep"
                                               << "5\n"
                                               << "5" << LineEndRefused;
        // A tab counts as a line end for the message, although it does not end a line.
        QTest::newRow("leader with a tab") << "Etl"
                                           << "A.\tde Vries"
                                           << "A.de Vries" << LineEndRefused;
        // The letter U+0151 does not exist in Windows-1252 and is dropped, while the next row
        // keeps an e with diaeresis and the euro sign, which do.
        QTest::newRow("leader outside Windows-1252") << "Etl"
                                                     << "Zo\u0151"
                                                     << "Zo" << UnstorableRefused;
        QTest::newRow("leader within Windows-1252") << "Etl"
                                                    << "Zo\u00eb \u20ac"
                                                    << "Zo\u00eb \u20ac" << QString();
        QTest::newRow("school semicolon") << "Eschool"
                                          << "De;Zon"
                                          << "DeZon" << SemicolonRefused;
        // The code field gives its own message for the same letter, because its narrower filter
        // already refuses it.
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
        // A real Ctrl+V, so the text takes the same way into the field as a user's paste.
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(e->text(), kept);
        if (message.isEmpty())
            QVERIFY(fakes->prompts.asked.isEmpty());
        else
            QCOMPARE(fakes->prompts.messages(), QStringList{message});
        // What is stored is what is shown, and it keeps the line whole.
        const QString line = invoer->admin().MaakRegelFV();
        QVERIFY(line.contains(kept));
        // Fourteen fields whichever one was filled, since empty fields keep their place. A
        // semicolon that slipped through would make fifteen and shift everything after it.
        QCOMPARE(line.split(u';').size(), 14);
        // A line break inside a field would split the stored line in two when the file is read
        // back line by line.
        QVERIFY(!line.contains(u'\n') && !line.contains(u'\r'));
    }

    // Esc or the close box on the existing-administration question: nothing happens.
    void theExistingAdministrationQuestionClosedWithoutAnAnswerDoesNothing()
    {
        start();
        TextFile::writeLines(ktaPath("Jan_05-03-2026"), {"Jan_05-03-2026", "0"});
        typeJan();
        // NoAnswer is different from No: No would number the code and go on, as in the numbering
        // test, while this has to abandon the start.
        fakes->prompts.answers.enqueue(Answer::NoAnswer);
        click(invoer->ButtonST);
        QCOMPARE(fakes->prompts.asked.last().kind, QStringLiteral("yesno"));
        QCOMPARE(invoer->Ecode->text(), QStringLiteral("Jan"));
        QVERIFY(invoer->admin().AfnameNaam.isEmpty());
        QVERIFY(invoer->admin().MemoCom.isEmpty());
        QVERIFY(invoer->admin().MdataFV.isEmpty());
        // An accepted start disables this button, so finding it enabled shows that the start was
        // dropped.
        QVERIFY(invoer->ButtonNP->isEnabled());
        // Longer than the half second after which a start acts, so a start left running would have
        // opened its screen by now.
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
        click(invoer->ButtonST);
        // Pressed directly after the start button, while the start is still waiting to act. The
        // corner button keeps working in that time, although an accepted start disables ButtonNP.
        click(invoer->ButtonExit);
        // The save overlay outlasts the half second of the start.
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(forms().KSPMAINForm), 2500);
        // Some extra time on the main menu, so that an instruction screen opening late would still
        // be caught by the checks below.
        QTest::qWait(300);
        settleScreens();
        QCOMPARE(top(), static_cast<KspScreen *>(forms().KSPMAINForm));
        QVERIFY(!forms().FVin->isVisible());
    }
};

// Supplies main, which creates the application and runs the private slots as tests. The moc output
// is included below because the class is defined in this .cpp.
QTEST_MAIN(TestKSPinvoer)
#include "tst_kspinvoer.moc"
