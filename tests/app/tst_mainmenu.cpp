// The main menu as a test leader uses it: menu buttons with their latency,
// the resume dialog, the about box, both ways out, and the shared screen
// conventions (fade, overlay, missing program files).
#include "app/AboutBox.h"
#include "app/Backdrop.h"
#include "app/MainMenuScreen.h"
#include "app/ScreenFlow.h"
#include "app/SubtestChoiceScreen.h"
#include "app/TaskBarMenu.h"
#include "report/ui/StoredReportViewer.h"
#include "shell/KspError.h"
#include "shell/Latency.h"
#include "shell/ui/FadeEffect.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/SavedOverlay.h"
#include "shell/ui/ScreenStack.h"
#include "shell/ui/ScreenStyle.h"
#include "support/Fakes.h"
#include "support/RunningProgram.h"
#include "support/ScreenChildren.h"
#include "support/ScreenFixture.h"
#include "support/TempInstall.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

// Runs the main menu against fake prompts and a fake media player, and checks what comes out: the
// screen on top, button pictures, sounds played, messages asked and fade steps. Each slot sets up
// its own program and fetches the menu anew, and Qt Test calls cleanup() after it. A click or
// showModal() returns before the screen change is finished, so slots wait with QTRY macros or
// settle() before they look at the top screen. Checks made straight after a click are deliberate:
// they pin what must happen at once, before the latency has passed.
class TestMainMenu : public QObject, ScreenFixture
{
    Q_OBJECT

    MainMenuScreen *menu = nullptr;

    // The menu pointer is fetched last, after startOnMainMenu(), so it belongs to this slot's
    // program. A slot that needs its own settings file at startup can't use this and calls the two
    // steps itself.
    void start(bool withSettings = true)
    {
        setUp(withSettings);
        startOnMainMenu();
        menu = screens().mainMenu;
    }

private slots:
    // Found by name and run after each slot, also when a failed check made the slot return early.
    void cleanup() { tearDown(); }

    void startsOnTheMainMenuWithIdleButtons()
    {
        start();
        QCOMPARE(top(), menu);
        QCOMPARE(childOf<ImageButton>(menu, "newButton")->look(), ButtonLook::NewAdministration);
        QCOMPARE(childOf<ImageButton>(menu, "resumeButton")->look(), ButtonLook::Resume);
        QCOMPARE(childOf<ImageButton>(menu, "storedReportButton")->look(), ButtonLook::StoredReport);
        // The menu reports its folder with a closing slash, the fixture without one.
        QCOMPARE(menu->dataFolder(), install->dataFolder() + u'/');
        QCOMPARE(childOf<ImageButton>(menu, "exitButton")->toolTip(), QStringLiteral("Programma sluiten"));
        QCOMPARE(childOf<ImageButton>(menu, "aboutButton")->toolTip(), QStringLiteral("Programma-info"));
        // Error messages land in the same list as questions, so an empty list also means that
        // startup raised no error.
        QVERIFY(fakes->prompts.asked.isEmpty());
    }

    void withoutSettingsTheMenuStillShowsAndNothingPointsAtTheRoot()
    {
        start(false);
        QCOMPARE(top(), menu);
        // Without a data path the folder must stay empty; adding the usual closing slash would
        // turn it into "/", the root.
        QVERIFY(menu->dataFolder().isEmpty());
        QVERIFY(fakes->prompts.asked.isEmpty());
    }

    void settingOfTheWrongKindShowsTheErrorAndTheProgramGoesOn()
    {
        setUp(false);
        // Written between setUp() and startOnMainMenu(), so the program meets it at startup. The
        // value with a comma is refused as the wrong data type, while a single path such as
        // /elders is accepted further down.
        install->writeSettings(QStringLiteral("datapath=/a, /b\n"));
        startOnMainMenu();
        QVERIFY(fakes->prompts.messages().contains(QStringLiteral("Invalid data type for 'datapath'")));
        menu = screens().mainMenu;
        QCOMPARE(top(), menu);
    }

    void aPressActsAfterTheLatencyWithThePressedPicture()
    {
        start();
        click(childOf<ImageButton>(menu, "newButton"));
        // Picture, choice and sound change within the click itself; only the new screen waits for
        // the latency. That is why these checks come before any waiting and the menu must still be
        // on top after them.
        QCOMPARE(childOf<ImageButton>(menu, "newButton")->look(), ButtonLook::NewAdministrationPressed);
        QCOMPARE(menu->menuChoice(), MainMenuScreen::Choice::NewAdministration);
        QVERIFY(FakeMediaPlayer::played().last().endsWith(QStringLiteral("Audio/start.wav")));
        QCOMPARE(top(), menu);
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(screens().subtestChoice), 5000);
    }

    void twoPressesWithinTheLatencyActOnceWithTheSecondChoice()
    {
        start();
        click(childOf<ImageButton>(menu, "newButton"));
        // Falls within the latency of the first press, so it replaces the choice instead of adding
        // a second action.
        click(childOf<ImageButton>(menu, "storedReportButton"));
        ScreenStack::instance().settle();
        QCOMPARE(top(), static_cast<KspScreen *>(screens().reportViewer));
        // Gives a leftover first press time to open its screen. The wait only proves something
        // while it is longer than the latency.
        QTest::qWait(700);
        QCOMPARE(top(), static_cast<KspScreen *>(screens().reportViewer));
        QVERIFY(!screens().subtestChoice->isVisible());
        QVERIFY(!menu->latency()->timer()->isActive());
    }

    void cancellingTheResumeDialogLeavesThreeIdleEnabledButtons()
    {
        start();
        click(childOf<ImageButton>(menu, "resumeButton"));
        // The dialog opens after the latency, so the click alone isn't enough. A timeout ends the
        // slot here, which keeps first() below from being called on an empty list.
        QTRY_COMPARE_WITH_TIMEOUT(fakes->prompts.asked.size(), 1, 5000);
        const Asked &asked = fakes->prompts.asked.first();
        QCOMPARE(asked.kind, QStringLiteral("open"));
        QCOMPARE(asked.text, QStringLiteral("Incomplete KSP-afname openen en hervatten"));
        QCOMPARE(asked.options.initialFolder, install->dataFolder() + QStringLiteral("/Incomplete afnames"));
        QCOMPARE(asked.options.filter, QStringLiteral("KSP-afname *.kta|*.kta"));
        QCOMPARE(asked.options.defaultSuffix, QStringLiteral("kta"));
        for (ImageButton *b :
             {childOf<ImageButton>(menu, "newButton"), childOf<ImageButton>(menu, "resumeButton"),
              childOf<ImageButton>(menu, "storedReportButton")}) {
            QVERIFY(b->isEnabled());
            // Any idle picture passes and a pressed one fails; which picture belongs to which
            // button is pinned in startsOnTheMainMenuWithIdleButtons().
            QVERIFY(b->look() == ButtonLook::NewAdministration || b->look() == ButtonLook::Resume ||
                    b->look() == ButtonLook::StoredReport);
        }
        QCOMPARE(top(), menu);
    }

    void closingTheReportViewerLeavesTheIdlePicture()
    {
        start();
        click(childOf<ImageButton>(menu, "storedReportButton"));
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(screens().reportViewer), 5000);
        // The pressed picture stays for as long as the viewer is open, and goes back to idle only
        // on the return to the menu.
        QCOMPARE(childOf<ImageButton>(menu, "storedReportButton")->look(), ButtonLook::StoredReportPressed);
        screens().reportViewer->closeScreen();
        QTRY_COMPARE(top(), menu);
        QCOMPARE(childOf<ImageButton>(menu, "storedReportButton")->look(), ButtonLook::StoredReport);
    }

    void missingClickSoundShowsTheErrorAndStartsNoLatency()
    {
        start();
        // Removed after start(), so the program comes up complete and misses the file only when
        // the click needs it.
        QVERIFY(install->removeProgramFile(QStringLiteral("Audio/start.wav")));
        click(childOf<ImageButton>(menu, "newButton"));
        // Checked without waiting: the error has to come from within the click, before any latency
        // could start.
        QCOMPARE(fakes->prompts.messages().size(), 1);
        QVERIFY(fakes->prompts.messages().first().contains(QStringLiteral("start.wav")));
        QCOMPARE(fakes->prompts.asked.first().messageKind, MessageKind::Error);
        QVERIFY(!menu->latency()->timer()->isActive());
        // An inactive timer alone doesn't show that no screen was opened, so the time of a normal
        // press is waited out as well.
        QTest::qWait(700);
        QCOMPARE(top(), menu);
    }

    void missingButtonPictureShowsTheErrorAndTheProgramGoesOn()
    {
        start();
        QVERIFY(install->removeProgramFile(QStringLiteral("Graphics/Buttons/BtnNTon.gif")));
        click(childOf<ImageButton>(menu, "newButton"));
        QCOMPARE(fakes->prompts.messages().size(), 1);
        QVERIFY(fakes->prompts.messages().first().contains(QStringLiteral("BtnNTon.gif")));
        QTest::qWait(700);
        QCOMPARE(top(), menu);
        // One failed press must not block the menu: another button, whose picture is still there,
        // has to work as usual.
        click(childOf<ImageButton>(menu, "storedReportButton"));
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<KspScreen *>(screens().reportViewer), 5000);
    }

    void quickExitSaysGoodbyeForASecondWithoutAsking()
    {
        start();
        // Connected before the click, because a spy counts only the signals sent after it was
        // made.
        QSignalSpy ended(screens().backdrop, &Backdrop::programEnded);
        click(childOf<ImageButton>(menu, "exitButton"));
        QVERIFY(childOf<QLabel>(menu, "goodbyeCaption")->isVisible());
        QCOMPARE(childOf<QLabel>(menu, "goodbyeCaption")->text(), QStringLiteral("TOT ZIENS!"));
        QVERIFY(!childOf<ImageButton>(menu, "newButton")->isVisible());
        // Tahoma 27 px bold (or its substitute), whole, centred where 320, 279,
        // 157 x 33 puts it.
        const QFont font = childOf<QLabel>(menu, "goodbyeCaption")->font();
        QCOMPARE(font.pixelSize(), 27);
        QVERIFY(font.bold());
        QCOMPARE(font.family(), ScreenStyle::tahomaFont(27, true).family());
        // A label narrower than its text would cut the caption off, and the width of the text
        // depends on the font that was really found.
        QVERIFY(childOf<QLabel>(menu, "goodbyeCaption")->width() >=
                QFontMetrics(font).horizontalAdvance(childOf<QLabel>(menu, "goodbyeCaption")->text()));
        QVERIFY(childOf<QLabel>(menu, "goodbyeCaption")->height() >= QFontMetrics(font).height());
        QCOMPARE(childOf<QLabel>(menu, "goodbyeCaption")->y(), 279);
        // The wanted centre is 320 + 78 = 398, as 157 / 2 rounds down. One pixel of play is needed
        // for a label widened to fit its text: 158 wide from x 319 has its centre at 397.
        QVERIFY(std::abs(childOf<QLabel>(menu, "goodbyeCaption")->geometry().center().x() -
                         (320 + 157 / 2)) <= 1);
        QElapsedTimer goodbye;
        goodbye.start();
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 5000);
        // The clock starts after the click and the caption checks, so it measures slightly less
        // than the full second; 950 leaves 50 ms for that.
        QVERIFY(goodbye.elapsed() >= 950);
        QVERIFY(fakes->prompts.asked.isEmpty());
    }

    void confirmedExitCancelChangesNothing()
    {
        start();
        QSignalSpy ended(screens().backdrop, &Backdrop::programEnded);
        // Queued beforehand, because askAndQuit() puts its question, and needs the answer, before
        // it returns.
        fakes->prompts.answers.enqueue(Answer::Cancel);
        menu->askAndQuit();
        QCOMPARE(fakes->prompts.asked.size(), 1);
        QCOMPARE(fakes->prompts.asked.first().kind, QStringLiteral("okcancel"));
        QCOMPARE(fakes->prompts.asked.first().text,
                 QStringLiteral("Hiermee sluit u het KSP-afnameprogramma. Doorgaan?"));
        // Longer than the one-second goodbye, so an exit that had started in spite of Cancel would
        // have been counted by now.
        QTest::qWait(1300);
        QCOMPARE(ended.count(), 0);
        QCOMPARE(top(), menu);
        QVERIFY(childOf<ImageButton>(menu, "newButton")->isVisible());
        QVERIFY(!childOf<QLabel>(menu, "goodbyeCaption")->isVisible());
    }

    void confirmedExitFromInsideAnAdministrationEndsEveryScreen()
    {
        start();
        QSignalSpy ended(screens().backdrop, &Backdrop::programEnded);
        screens().subtestChoice->showModal();
        ScreenStack::instance().settle();
        QCOMPARE(top(), static_cast<KspScreen *>(screens().subtestChoice));
        fakes->prompts.answers.enqueue(Answer::Ok);
        menu->askAndQuit();
        // The open screen is closed first, with Abort as its result, and the program ends later.
        // The count of 0 just below pins that order, so nothing that waits may come between.
        QTRY_VERIFY(!ScreenStack::instance().isModal(screens().subtestChoice));
        QCOMPARE(screens().subtestChoice->modalResult(), ModalResult::Abort);
        QCOMPARE(ended.count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 5000);
        QVERIFY(ScreenStack::instance().modalScreens().isEmpty());
    }

    void aScreenFadesInWhenItComesToTheTopAgain()
    {
        start();
        SubtestChoiceScreen *choice = screens().subtestChoice;
        choice->fade()->setActive(true);
        choice->showModal();
        menu->fade()->setActive(true);
        // Cleared after the fade is switched on, so the log holds only the return to the top and
        // not the first showing of the menu.
        menu->fade()->clearLog();
        ScreenStack::instance().settle();
        // One 0 from creation and one from the start of the fade, then steps of 180 held at 255:
        // 0, 180, 360 becomes 255.
        QCOMPARE(choice->fade()->alphaLog(), (QList<int>{0, 0, 180, 255}));
        choice->setModalResult(ModalResult::Cancel);
        ScreenStack::instance().settle();
        QCOMPARE(top(), menu);
        // Steps of 25, with the last one, 275, held at 255. There is a single 0 here because the
        // log was cleared after creation.
        QCOMPARE(menu->fade()->alphaLog(),
                 (QList<int>{0, 25, 50, 75, 100, 125, 150, 175, 200, 225, 250, 255}));
    }

    void aboutBoxFadesTo230InStepsOfTwoAndOkPlaysTheClick()
    {
        start();
        click(childOf<ImageButton>(menu, "aboutButton"));
        ScreenStack::instance().settle();
        QCOMPARE(top(), static_cast<KspScreen *>(screens().about));
        const QList<int> log = screens().about->fade()->alphaLog();
        // 230 / 2 gives 115 steps above zero; with the two zeros that makes 117 entries.
        QCOMPARE(log.size(), 2 + 115); // alpha 0 at creation, then 0, 2, 4 ... 230
        QCOMPARE(log.last(), 230);
        // The click that opened the box may have played a sound too, so only the difference
        // counts.
        const int clicks = FakeMediaPlayer::played().size();
        QTest::mouseClick(childOf<QPushButton>(screens().about, "okButton"), Qt::LeftButton);
        QCOMPARE(FakeMediaPlayer::played().size(), clicks + 1);
        QTRY_COMPARE(top(), menu);
        QCOMPARE(screens().about->modalResult(), ModalResult::Ok);
    }

    void aboutBoxShowsItsCaptionAndEveryLineWhole()
    {
        start();
        click(childOf<ImageButton>(menu, "aboutButton"));
        ScreenStack::instance().settle();
        AboutBox *about = screens().about;
        QCOMPARE(about->windowTitle(), QStringLiteral("Programma-informatie"));
        auto *caption = about->findChild<QLabel *>(QStringLiteral("caption"));
        QVERIFY(caption && caption->isVisible());
        // Trimmed because spaces around the caption text don't matter here.
        QCOMPARE(caption->text().trimmed(), QStringLiteral("Programma-informatie"));
        // A filled child of a fading screen is skipped when the screen is drawn.
        QVERIFY(!caption->autoFillBackground());

        auto *panel = about->findChild<QWidget *>(QStringLiteral("panel"));
        QVERIFY(panel);
        int lines = 0;
        for (QLabel *label : panel->findChildren<QLabel *>()) {
            if (label->text().isEmpty())
                continue; // the pictures
            const QFontMetrics fm(label->font());
            const QStringList rows = label->text().split(u'\n');
            // Measured row by row, since the label is as wide as its longest row and not as the
            // whole text.
            for (const QString &row : rows)
                QVERIFY2(fm.horizontalAdvance(row) <= label->width(), qPrintable(row));
            // A label with two rows needs twice the font height, or its last row is cut off.
            QVERIFY2(rows.size() * fm.height() <= label->height(), qPrintable(label->text()));
            // A label's geometry is in its parent's coordinates, so this comparison holds for
            // labels that sit directly in the panel.
            QVERIFY2(panel->contentsRect().contains(label->geometry()), qPrintable(label->text()));
            lines += rows.size();
        }
        // Without this count the loop would also pass on a panel whose labels are missing or
        // empty.
        QCOMPARE(lines, 8); // product, version, rights (2), authors, "Uitgegeven door:", publisher (2)
    }

    void aScreenThatIsFullyShownDrawsWithoutTheFadeEffect()
    {
        // Qt leaves the filled children of a widget with a graphics effect
        // undrawn when a screen above it goes away (the entry screen's sex
        // choice came back as an empty panel); a shown screen carries none.
        start();
        click(childOf<ImageButton>(menu, "newButton"));
        QTRY_COMPARE(top(), static_cast<KspScreen *>(screens().subtestChoice));
        ScreenStack::instance().settle();
        QCOMPARE(screens().subtestChoice->fade()->alpha(), 255);
        // At alpha 255 there is nothing left to blend, so the effect must be gone and not merely
        // set to opaque.
        QVERIFY(!screens().subtestChoice->graphicsEffect());
        QVERIFY(!menu->graphicsEffect());
        // The about box stays see-through (230) and keeps its effect.
        screens().subtestChoice->setModalResult(ModalResult::Cancel);
        // The menu has to be on top again before the next click, as a covered screen ignores it.
        ScreenStack::instance().settle();
        click(childOf<ImageButton>(menu, "aboutButton"));
        ScreenStack::instance().settle();
        QVERIFY(screens().about->graphicsEffect());
    }

    void saveOverlayStaysOneSecondThenCloses()
    {
        start();
        screens().savedOverlay->showModal();
        ScreenStack::instance().settle();
        // settle() waits for the overlay to be shown but not for its one-second stay, so it must
        // still be on top here.
        QCOMPARE(top(), static_cast<KspScreen *>(screens().savedOverlay));
        QCOMPARE(screens().savedOverlay->fade()->alpha(), 200);
        QElapsedTimer shown;
        shown.start();
        QTRY_COMPARE_WITH_TIMEOUT(top(), menu, 5000);
        QVERIFY(shown.elapsed() >= 950);
        // Nobody pressed anything: the overlay closes itself, and does so with Cancel.
        QCOMPARE(screens().savedOverlay->modalResult(), ModalResult::Cancel);
    }

    void changedDataPathTakesEffectAtTheNextReturnToTheMenu()
    {
        start();
        install->writeSettings(QStringLiteral("datapath=/elders\n"));
        // Rewriting the file changes nothing yet; the old folder stays in use until reset() reads
        // the settings again and adds the closing slash.
        QCOMPARE(menu->dataFolder(), install->dataFolder() + u'/');
        menu->reset();
        QCOMPARE(menu->dataFolder(), QStringLiteral("/elders/"));
    }

    void menusOfferOnlyClosing()
    {
        start();
        // Both menus have the same layout: two disabled entries, then the one that closes the
        // program at index 2.
        for (QMenu *m : {menu->trayMenu(), menu->taskBarMenu()->menu()}) {
            const QList<QAction *> actions = m->actions();
            QCOMPARE(actions.size(), 3);
            QVERIFY(!actions.at(0)->isEnabled());
            QVERIFY(!actions.at(1)->isEnabled());
            QVERIFY(actions.at(2)->isEnabled());
        }
        // The part after the tab is shown as the shortcut. Only the task-bar text has an
        // ampersand, which marks its access key.
        QCOMPARE(menu->taskBarMenu()->menu()->actions().at(2)->text(), QStringLiteral("&Sluiten\tAlt+F4"));
        QCOMPARE(menu->trayMenu()->actions().at(2)->text(), QStringLiteral("Sluiten\tAlt+F4"));
        try {
            // The menu's own task-bar menu still exists, so this constructor must throw; reaching
            // the next line fails the slot.
            TaskBarMenu second(menu);
            QFAIL("a second task-bar menu was made");
        } catch (const KspError &e) {
            QCOMPARE(e.message(),
                     QStringLiteral("Only one instance of this component can be used per application!"));
        }
        // Cancel keeps the program running, so the slot can check that this entry asks the same
        // question as askAndQuit().
        fakes->prompts.answers.enqueue(Answer::Cancel);
        menu->taskBarMenu()->menu()->actions().at(2)->trigger();
        QCOMPARE(fakes->prompts.asked.last().text,
                 QStringLiteral("Hiermee sluit u het KSP-afnameprogramma. Doorgaan?"));
    }

    void choiceScreenShowsItsQuestionWithArrowsAndARedWayBack()
    {
        start();
        click(childOf<ImageButton>(menu, "newButton"));
        QTRY_COMPARE(top(), static_cast<KspScreen *>(screens().subtestChoice));
        SubtestChoiceScreen *choice = screens().subtestChoice;
        QCOMPARE(childOf<QLabel>(choice, "question")->geometry(), QRect(168, 134, 443, 190));
        // Same size as the label, so the picture is drawn without scaling and its pixels can be
        // compared with screen positions below.
        QCOMPARE(childOf<QLabel>(choice, "question")->pixmap().size(), QSize(443, 190));
        // The question is a picture, so its words can be read only from the accessible name.
        QCOMPARE(childOf<QLabel>(choice, "question")->accessibleName(),
                 QStringLiteral("Welke test wilt u afnemen?"));
        // The arrows end above the two buttons' centres.
        const QImage question = childOf<QLabel>(choice, "question")->pixmap().toImage();
        for (ImageButton *button :
             {childOf<ImageButton>(choice, "fwButton"), childOf<ImageButton>(choice, "fvButton")}) {
            // Turns the button's centre into a column of the picture: with the label at x 168, a
            // centre at 268 would be column 100.
            const int x = button->geometry().center().x() - childOf<QLabel>(choice, "question")->x();
            int inked = 0;
            // Looks at 13 columns around the centre in row 190 - 12 = 178, just above the lower
            // edge. One pixel that is more than half opaque is enough to count as the arrow.
            for (int dx = -6; dx <= 6; ++dx)
                inked += qAlpha(question.pixel(x + dx, question.height() - 12)) > 128;
            QVERIFY2(inked > 0, qPrintable(button->objectName()));
        }
        QCOMPARE(childOf<ImageButton>(choice, "exitButton")->look(), ButtonLook::Back);
        QCOMPARE(childOf<ImageButton>(choice, "exitButton")->toolTip(), QStringLiteral("Ga terug"));
    }

    void onlyTheScreenOnTopTakesClicks()
    {
        start();
        screens().subtestChoice->showModal();
        ScreenStack::instance().settle();
        const int before = FakeMediaPlayer::played().size();
        click(childOf<ImageButton>(menu, "newButton")); // covered by the choice screen
        // An accepted press plays its sound and sets the choice at once, so both can be checked
        // here without waiting.
        QCOMPARE(FakeMediaPlayer::played().size(), before);
        QCOMPARE(menu->menuChoice(), MainMenuScreen::Choice::None);
    }
};

// Makes the QApplication that widgets need and runs the private slots. The moc include below is
// required because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestMainMenu)
#include "tst_mainmenu.moc"
