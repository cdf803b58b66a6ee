// Continuing an interrupted administration: opened from the main menu's
// resume dialog (possibly on a later day), restored on the entry screen, and
// continued on the instruction screen that its Testfase calls for; and the
// records that cannot be restored.
#include "app/AfterFvPrompt.h"
#include "app/Backdrop.h"
#include "app/MainMenuScreen.h"
#include "app/ScreenFlow.h"
#include "app/SubtestChoiceScreen.h"
#include "participant/Administration.h"
#include "participant/AdministrationState.h"
#include "participant/ResultLine.h"
#include "participant/ui/ParticipantEntryScreen.h"
#include "shell/Latency.h"
#include "shell/MediaPlayer.h"
#include "shell/Paths.h"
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
#include "testphase/ui/FvTestScreen.h"
#include "testphase/ui/FwInstructionScreen.h"
#include "testphase/ui/FwTestScreen.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace Participant;

namespace
{

// The name that the stored files share, made of code and test date. A resume on 5 March keeps it;
// on a later day the administration gets another.
const QString Name = QStringLiteral("Jan_05-03-2026");
// The first twelve fields of a result line, with %1 for the subtest, FV or FW. The functions below
// add field 13, the last item, and field 14, the Testfase, which the tests read with
// split(u';').value(13).
const QString Particulars = QStringLiteral("Jan;%1;jongen;15;03;2017;05;03;2026;Zuid;5;TL1");

// Gives a time and a 1 for each item, with a leading semicolon so that it fits straight behind a
// line: pairs(2) is ";30;1;31;1" and pairs(0) is empty. The times differ, so a value restored to
// the wrong item shows.
QString pairs(int n)
{
    QString out;
    for (int i = 0; i < n; ++i)
        out += QStringLiteral(";%1;1").arg(30 + i);
    return out;
}

// An FV line after item `last` and an FW line after entry `lastFw`, both with testfase.
QString fvLine(int testfase, int last)
{
    // A last item of 0 is written as an empty field, as when no item has been given: fvLine(1, 0)
    // ends in "TL1;;1" and fvLine(1, 2) in "TL1;2;1;30;1;31;1".
    return Particulars.arg(QStringLiteral("FV")) + u';' + (last ? QString::number(last) : QString()) + u';' +
           QString::number(testfase) + pairs(last);
}
QString fwLine(int testfase, int last)
{
    // Same layout as fvLine(). Field 2 names the subtest, which is how a line in the wrong file
    // can be told.
    return Particulars.arg(QStringLiteral("FW")) + u';' + (last ? QString::number(last) : QString()) + u';' +
           QString::number(testfase) + pairs(last);
}

} // namespace

// Follows an administration from its stored files back into the program and on to the next save.
// store() lays down a record and its two result files, resumeFromMenu() opens the record through
// the main menu, and continueAtOnce() or a click on the continue button goes on from the entry
// screen. The tests then compare the administration, the screen on top and the files on disk.
// start() has to come first, since the files go into the install it sets up. Delays are stepped
// over with stepLatency() or, where the delay itself matters, waited out.
class TestResume : public QObject, ScreenFixture
{
    Q_OBJECT

    MainMenuScreen *menu = nullptr;

    // Stops at the main menu without choosing a subtest, because after a resume the stored
    // Testfase has to decide which one goes on.
    void start()
    {
        setUp();
        startOnMainMenu();
        menu = screens().mainMenu;
        entry = screens().entry;
    }

    QString ktaPath(const QString &name) const
    {
        return install->dataFolder() + "/Incomplete afnames/" + name + ".kta";
    }
    QString dataPath(const QString &file) const { return install->dataFolder() + "/Data/" + file; }
    // Writes files that belong together: the record under Incomplete afnames, the two result files
    // under Data. The record has the name on its first line and the administration's number on its
    // second.
    void store(const QString &fv, const QString &fw, const QStringList &record = {Name, QStringLiteral("0")})
    {
        TextFile::writeLines(ktaPath(Name), record);
        TextFile::writeLines(dataPath(Name + "_FV.vda"), {fv});
        TextFile::writeLines(dataPath(Name + "_FW.wda"), {fw});
    }
    // Everything below the data folder, with its contents.
    QMap<QString, QByteArray> disk() const
    {
        QMap<QString, QByteArray> out;
        for (const QString &sub : {QStringLiteral("/Data"), QStringLiteral("/Incomplete afnames")}) {
            QDir dir(install->dataFolder() + sub);
            for (const QString &f : dir.entryList(QDir::Files)) {
                QFile file(dir.filePath(f));
                file.open(QIODevice::ReadOnly);
                // The folder is part of the key, so files of the same name in both folders cannot
                // replace one another. Comparing two of these maps shows a file that was added,
                // removed or changed.
                out.insert(sub + u'/' + f, file.readAll());
            }
        }
        return out;
    }
    // TESTAFNAME HERVATTEN and the chosen file, the press made twice so that it acts at once.
    void resumeFromMenu(const QString &kta)
    {
        // Queued before the call, because resumeAdministration() asks for the file while it runs.
        fakes->prompts.files.enqueue(kta);
        menu->resumeAdministration();
        menu->stepLatency();
        settle();
    }
    void continueAtOnce()
    {
        // Goes past the button, so its look is not tested this way; tests that care about the half
        // second click the button and wait.
        entry->continueAdministration();
        entry->stepLatency();
        settle();
    }

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands)); }
    void cleanup() { tearDown(); }

    void interruptedAfterItemSevenAndResumedTheNextDay()
    {
        start();
        store(fvLine(1, 7), fwLine(1, 0));
        // Moved after the program has started and the files of 5 March are stored, so the resume
        // takes place on the day after.
        fakes->clock.current = QDateTime(QDate(2026, 3, 6), QTime(9, 0));
        screens().fvTest->setOtherSubtestDone(true); // left over from an earlier administration
        screens().fvTest->playItemRecording(1);      // a recording left playing
        QCOMPARE(screens().fvTest->itemState(), TestScreen::ItemState::Playing);
        // Buttons of both subtests are put out of use beforehand, so the checks after the click
        // can show that the continue step sets them right.
        childOf<ImageButton>(screens().fvTest, "itemButton")->setEnabled(false);
        childOf<ImageButton>(screens().fwTest, "partAButton")->setEnabled(false);
        childOf<ImageButton>(screens().fvInstruction, "interruptButton")->setEnabled(false);

        resumeFromMenu(ktaPath(Name));
        QCOMPARE(top(), screen(entry));
        QCOMPARE(childOf<QLineEdit>(entry, "codeEdit")->text(), QStringLiteral("Jan"));
        QVERIFY(childOf<QRadioButton>(entry, "boyButton")->isChecked());
        QCOMPARE(childOf<QLineEdit>(entry, "birthYearEdit")->text(), QStringLiteral("2017"));
        QCOMPARE(childOf<QLineEdit>(entry, "schoolEdit")->text(), QStringLiteral("Zuid"));
        // The test date becomes today's, and the administration's name follows it; the number 0
        // from the record is carried over.
        QCOMPARE(childOf<QLineEdit>(entry, "testDayEdit")->text(), QStringLiteral("06"));
        QCOMPARE(admin().administrationName, QStringLiteral("Jan_06-03-2026"));
        QCOMPARE(admin().identityLines, (QStringList{"Jan_06-03-2026", "0"}));
        QCOMPARE(Participant::stateNumber(admin().state), 1);
        // Items count from 1 and the array from 0: item 7 is fvItemScores[6] with time 30 + 6 =
        // 36, and the place of item 8, index 7, must still be empty.
        QCOMPARE(admin().fvNextItem, 8);
        QCOMPARE(admin().fvItemScores[6].time, QStringLiteral("36"));
        QVERIFY(admin().fvItemScores[7].time.isEmpty());
        // The record stays until the restored administration is saved again.
        QVERIFY(QFile::exists(ktaPath(Name)));
        // The files of the earlier day stay as they were.
        QVERIFY(QFile::exists(dataPath(Name + "_FV.vda")));
        QVERIFY(!childOf<ImageButton>(entry, "startButton")->isVisible());
        QVERIFY(!childOf<ImageButton>(entry, "startButton")->isEnabled());
        QVERIFY(childOf<ImageButton>(entry, "continueButton")->isVisible());
        QVERIFY(childOf<ImageButton>(entry, "continueButton")->isEnabled());
        QCOMPARE(childOf<ImageButton>(entry, "continueButton")->look(), ButtonLook::ResumeHighlighted);
        QVERIFY(childOf<ImageButton>(entry, "mainMenuButton")->isEnabled());
        // The restored particulars are checked and the age taken against today.
        QVERIFY(admin().particularsValid);
        // Born on 15 March 2017 and tested on 6 March 2026: 8 full years, and 11 full months up to
        // 15 February, so 8 * 12 + 11 = 107 months.
        QCOMPARE(childOf<QLabel>(entry, "ageCaption")->text(), QStringLiteral("8;11"));
        QCOMPARE(admin().ageMonths, 8 * 12 + 11);

        click(childOf<ImageButton>(entry, "continueButton"));
        QCOMPARE(childOf<ImageButton>(entry, "continueButton")->look(), ButtonLook::ResumePressed);
        // The click resets the screens and rebuilds the lines at once; opening the instruction
        // screen is left to the pending action, which is why the entry screen is still on top
        // after these checks.
        QCOMPARE(entry->pendingAction(), ParticipantEntryScreen::PendingAction::Continue);
        // Both instruction screens must be reset, also the one that does not open now, since the
        // other subtest may follow in the same administration.
        for (auto [io, ot] : {std::pair{childOf<ImageButton>(screens().fvInstruction, "continueButton"),
                                        childOf<ImageButton>(screens().fvInstruction, "interruptButton")},
                              std::pair{childOf<ImageButton>(screens().fwInstruction, "continueButton"),
                                        childOf<ImageButton>(screens().fwInstruction, "interruptButton")}}) {
            QCOMPARE(io->look(), ButtonLook::ResumeHighlighted);
            QCOMPARE(ot->look(), ButtonLook::Interrupt);
            QVERIFY(ot->isEnabled());
        }
        QVERIFY(childOf<ImageButton>(screens().fvTest, "itemButton")->isEnabled());
        QVERIFY(childOf<ImageButton>(screens().fwTest, "partAButton")->isEnabled());
        QCOMPARE(screens().fvTest->itemState(), TestScreen::ItemState::Ready);
        // The lines are rebuilt under the new date at once.
        QVERIFY(
            admin().fvResultLines.first().startsWith(QStringLiteral("Jan;FV;jongen;15;03;2017;06;03;2026;")));
        QCOMPARE(top(), screen(entry));

        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(screens().fvInstruction), 5000);
        QCOMPARE(Participant::stateNumber(admin().state), 1);
        // Testfase 1 means that the other subtest is still to come, so the true set at the top of
        // this test must have been cleared.
        QVERIFY(!screens().fvTest->otherSubtestDone());
        QVERIFY(!menu->player()->isOpen());

        // The next save goes under today's name; the test goes on with item 8.
        QCOMPARE(entry->saveAdministration(), SaveOutcome::Saved);
        QCOMPARE(TextFile::readLines(ktaPath("Jan_06-03-2026")), (QStringList{"Jan_06-03-2026", "0"}));
        // The old record goes once the administration is stored under its new name; if it stayed,
        // the same administration could be resumed from two records.
        QVERIFY(!QFile::exists(ktaPath(Name)));
        // value(0) gives an empty text when there are no lines, so the comparison fails instead of
        // the test crashing.
        const QString saved = TextFile::readLines(dataPath("Jan_06-03-2026_FV.vda")).value(0);
        // Apart from the test date this is the line that store() wrote, so nothing was lost or
        // shifted on the way through the program.
        QCOMPARE(saved, QStringLiteral("Jan;FV;jongen;15;03;2017;06;03;2026;Zuid;5;TL1;7;1") + pairs(7));
    }

    void leavingAtOnceStoresTheAdministrationAgainWithTheRightAge()
    {
        start();
        // Phoneme exchange complete, the follow-on declined; stored without a
        // score, as a save with the age of an earlier child would have left it.
        store(fvLine(3, 12) + ";0", fwLine(3, 0), {Name, QStringLiteral("2")});
        resumeFromMenu(ktaPath(Name));
        QCOMPARE(top(), screen(entry));

        click(childOf<ImageButton>(entry, "exitButton"));
        QCOMPARE(top(), screen(screens().savedOverlay));
        QCOMPARE(TextFile::readLines(ktaPath(Name)), (QStringList{Name, "2"}));

        // The expected score comes from the program's own computeSpeedScores(), given the right
        // age and the times of pairs(12). What is tested is the age used at the save, not the
        // scoring itself.
        Administration expected;
        expected.particulars.birthDay = QStringLiteral("15");
        expected.particulars.birthMonth = QStringLiteral("03");
        expected.particulars.birthYear = QStringLiteral("2017");
        expected.ageMonths = 8 * 12 + 11;
        for (int i = 0; i < 12; ++i)
            expected.fvItemScores[i] = {QString::number(30 + i), QStringLiteral("1")};
        expected.computeSpeedScores();
        // An expected score of 0 would equal the stored one, and the comparison below could not
        // tell a new score from the old.
        QVERIFY(expected.FVss > 0);
        const QStringList fields = TextFile::readLines(dataPath(Name + "_FV.vda")).value(0).split(u';');
        // Still 3, because the administration was left without continuing, and it is the continue
        // step that turns 3 into 5.
        QCOMPARE(fields.value(13), QStringLiteral("3"));
        QCOMPARE(fields.last(), scoreText(expected.FVss));
        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(menu), 2500);
    }

    void theStoredCodeDecidesWhereTheAdministrationGoesOn_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("shown"); // empty: the entry screen stays
        QTest::addColumn<int>("after");
        QTest::addColumn<bool>("otherDone");
        QTest::newRow("1 in phoneme exchange") << 1 << "fvInstruction" << 1 << false;
        QTest::newRow("2 in phoneme deletion") << 2 << "fwInstruction" << 2 << false;
        // Going on with the second subtest changes the code: 3 becomes 5 here and 4 becomes 6 in
        // the next row. The other codes come back as they were stored.
        QTest::newRow("3 exchange done, deletion follows") << 3 << "fwInstruction" << 5 << true;
        QTest::newRow("4 deletion done, exchange follows") << 4 << "fvInstruction" << 6 << true;
        QTest::newRow("5 deletion as second subtest") << 5 << "fwInstruction" << 5 << true;
        QTest::newRow("6 exchange as second subtest") << 6 << "fvInstruction" << 6 << true;
        // Codes 7 and 0 have no subtest to go on with, so the entry screen stays; the last column
        // is not looked at for these two rows.
        QTest::newRow("7 complete") << 7 << "" << 7 << false;
        QTest::newRow("0 nothing chosen") << 0 << "" << 0 << false;
    }
    void theStoredCodeDecidesWhereTheAdministrationGoesOn()
    {
        QFETCH(int, stored);
        QFETCH(QString, shown);
        QFETCH(int, after);
        QFETCH(bool, otherDone);
        start();
        store(fvLine(stored, 3), fwLine(stored, 2));
        // Both flags start as the opposite of what is expected, so a continue step that forgets to
        // set the flag fails.
        screens().fvTest->setOtherSubtestDone(!otherDone);
        screens().fwTest->setOtherSubtestDone(!otherDone);
        resumeFromMenu(ktaPath(Name));
        continueAtOnce();
        QCOMPARE(Participant::stateNumber(admin().state), after);
        if (shown.isEmpty()) {
            QCOMPARE(top(), screen(entry));
            QVERIFY(childOf<ImageButton>(entry, "continueButton")->isVisible());
        } else {
            QCOMPARE(top()->objectName(), shown);
            // The flag is checked on the test screen of the subtest that goes on; for the other
            // one nothing is expected.
            const bool fv = shown == u"fvInstruction";
            QCOMPARE(fv ? screens().fvTest->otherSubtestDone() : screens().fwTest->otherSubtestDone(),
                     otherDone);
        }
        // Stored from then on.
        QCOMPARE(entry->saveAdministration(), SaveOutcome::Saved);
        // Read from the FW file also when the FV subtest goes on, since both files carry the
        // Testfase.
        QCOMPARE(TextFile::readLines(dataPath(Name + "_FW.wda")).value(0).split(u';').value(13),
                 QString::number(after));
    }

    void recordsThatCannotBeRestoredAreKept_data()
    {
        // The words select a branch in the test. A new row needs a branch of its own, because an
        // unknown word ends in the last else and is handled as "nan".
        QTest::addColumn<QString>("broken");
        QTest::newRow("deletion file missing") << "nofw";
        QTest::newRow("exchange file missing") << "nofv";
        QTest::newRow("record from a backup folder") << "backup";
        QTest::newRow("name leaves the data folder") << "unsafe";
        QTest::newRow("deletion file holds an exchange line") << "wrong";
        QTest::newRow("Testfase not a number") << "nan";
    }
    void recordsThatCannotBeRestoredAreKept()
    {
        QFETCH(QString, broken);
        start();
        // Starts from an intact set; the branches below then spoil it in one way and set the
        // message that must follow.
        store(fvLine(1, 4), fwLine(1, 0));
        QString kta = ktaPath(Name);
        QString message;
        QTemporaryDir backup;
        if (broken == u"nofw" || broken == u"nofv") {
            const QString file = dataPath(Name + (broken == u"nofw" ? "_FW.wda" : "_FV.vda"));
            QFile::remove(file);
            message = QStringLiteral("Kan bestand \"%1\" niet openen.").arg(QDir::toNativeSeparators(file));
        } else if (broken == u"backup") {
            // Saved at a backup location: all three files lie only there.
            kta = backup.path() + "/" + Name + ".kta";
            // The record comes from Incomplete afnames and the other two from Data, hence the
            // choice of the source path.
            for (const QString &suffix :
                 {QStringLiteral(".kta"), QStringLiteral("_FV.vda"), QStringLiteral("_FW.wda")})
                QFile::rename(suffix == u".kta" ? ktaPath(Name) : dataPath(Name + suffix),
                              backup.path() + "/" + Name + suffix);
            // The result files are looked for in Data and not beside the record. Both are gone
            // from there, and the message names the FW file, so that one is tried first.
            message = QStringLiteral("Kan bestand \"%1\" niet openen.")
                          .arg(QDir::toNativeSeparators(dataPath(Name + "_FW.wda")));
        } else if (broken == u"unsafe") {
            // The path stands in the name inside the record, not in the record's own file name. It
            // is refused although it would lead back to files that exist.
            TextFile::writeLines(kta, {QStringLiteral("../Data/Jan_05-03-2026"), QStringLiteral("0")});
            message = Paths::unsafeNameMessage(QStringLiteral("../Data/Jan_05-03-2026"));
        } else if (broken == u"wrong") {
            TextFile::writeLines(dataPath(Name + "_FW.wda"), {fvLine(1, 4)});
            message = WrongFWMessage;
        } else {
            // ";1;30;" occurs once in this line, as the Testfase 1 followed by the first time 30,
            // so field 14 alone becomes x.
            TextFile::writeLines(dataPath(Name + "_FV.vda"), {fvLine(1, 4).replace(";1;30;", ";x;30;")});
            message = QStringLiteral("'x' is geen geldige gehele waarde");
        }
        // Taken after the damage is done, so a difference later on can only come from the program.
        const auto before = disk();
        resumeFromMenu(kta);
        QCOMPARE(top(), screen(entry));
        QCOMPARE(fakes->prompts.messages(), QStringList{message});
        QVERIFY(QFile::exists(kta));
        QCOMPARE(disk(), before);
        if (broken == u"wrong") {
            // The screen is emptied, as for any line of the wrong subtest.
            QVERIFY(childOf<QLineEdit>(entry, "codeEdit")->text().isEmpty());
            QVERIFY(childOf<ImageButton>(entry, "startButton")->isVisible());
            QVERIFY(!childOf<ImageButton>(entry, "continueButton")->isVisible());
        } else {
            // After the other failures the screen keeps its resume form, with the continue button
            // in view although the restore did not succeed.
            QVERIFY(!childOf<ImageButton>(entry, "startButton")->isVisible());
            QVERIFY(childOf<ImageButton>(entry, "continueButton")->isVisible());
            QCOMPARE(childOf<ImageButton>(entry, "continueButton")->look(), ButtonLook::ResumeHighlighted);
        }
        if (broken != u"nan" && broken != u"wrong") {
            // With nothing restored, continuing has nothing to go on with.
            admin().state = Participant::AdministrationState::FvFirst;
            continueAtOnce();
            QCOMPARE(top(), screen(entry));
            QVERIFY(!admin().particularsValid);
        }
        // Leaving saves nothing: there is nothing valid to save.
        entry->goBack();
        settle();
        QCOMPARE(top(), screen(menu));
        // Compared a second time because leaving is normally a moment to save: after a failed
        // restore it may neither write files nor clear the record away.
        QCOMPARE(disk(), before);
    }

    void anAdministrationInterruptedInThisRunGoesOnWithItsLines()
    {
        start();
        chooseSubtest(1);
        QTest::keyClicks(childOf<QLineEdit>(entry, "codeEdit"), QStringLiteral("Jan"));
        click(childOf<QRadioButton>(entry, "boyButton"));
        QTest::keyClicks(childOf<QLineEdit>(entry, "birthDayEdit"), QStringLiteral("15"));
        QTest::keyClicks(childOf<QLineEdit>(entry, "birthMonthEdit"), QStringLiteral("03"));
        QTest::keyClicks(childOf<QLineEdit>(entry, "birthYearEdit"), QStringLiteral("2017"));
        entry->startTest();
        entry->stepLatency();
        settle();
        QCOMPARE(top(), screen(screens().fvInstruction));
        // Three items given, then interrupted back to the entry screen with its resume button.
        for (int i = 0; i < 3; ++i)
            admin().fvItemScores[i] = {QStringLiteral("25"), QStringLiteral("0")};
        // Kept in step with the three scores, as after three items: the last is 3 and the next is
        // 4.
        admin().fvNextItem = 4;
        admin().fvLastItem = QStringLiteral("3");
        screens().fvInstruction->closeScreen();
        settle();
        childOf<ImageButton>(entry, "startButton")->hide();
        childOf<ImageButton>(entry, "continueButton")->setEnabled(true);
        childOf<ImageButton>(entry, "continueButton")->show();
        QCOMPARE(top(), screen(entry));

        click(childOf<ImageButton>(entry, "continueButton"));
        // Still one line: the one from the start is replaced, not followed by a second for the
        // same administration.
        QCOMPARE(admin().fvResultLines.size(), 1);
        // School, group and test leader were not typed and stay as three empty fields. Then come
        // last item 3, Testfase 1 and three times the pair 25;0.
        QCOMPARE(admin().fvResultLines.first(),
                 QStringLiteral("Jan;FV;jongen;15;03;2017;05;03;2026;;;;3;1;25;0;25;0;25;0"));
        entry->stepLatency();
        settle();
        QCOMPARE(top(), screen(screens().fvInstruction));
        QCOMPARE(Participant::stateNumber(admin().state), 1);
        QVERIFY(admin().particularsValid);
    }

    // Restored particulars that are not valid save nothing on leaving: the
    // record must then still be there to try again.
    void theRecordStaysUntilTheAdministrationIsSavedAgain()
    {
        start();
        // 31 February can be stored as text but is not a date. It goes into both lines so that the
        // two files agree.
        const QString badDate = QStringLiteral(";31;02;2017;");
        store(fvLine(1, 4).replace(QStringLiteral(";15;03;2017;"), badDate),
              fwLine(1, 0).replace(QStringLiteral(";15;03;2017;"), badDate));
        resumeFromMenu(ktaPath(Name));
        QCOMPARE(top(), screen(entry));
        // The restore itself goes through without a message; it is the check of the restored
        // particulars that fails.
        QVERIFY(!admin().particularsValid);
        click(childOf<ImageButton>(entry, "exitButton"));
        settle();
        QCOMPARE(top(), screen(menu));
        QVERIFY(fakes->prompts.messages().isEmpty());
        QVERIFY(QFile::exists(ktaPath(Name)));
        QCOMPARE(TextFile::readLines(ktaPath(Name)), (QStringList{Name, "0"}));
    }

    // The corner button within the continue button's half second: nothing
    // may open over the main menu afterwards.
    void leavingBeforeTheContinueActsCancelsIt()
    {
        start();
        store(fvLine(1, 4), fwLine(1, 0));
        resumeFromMenu(ktaPath(Name));
        // The click has already rebuilt the result lines, so the exit right after it can save them
        // and show the overlay.
        click(childOf<ImageButton>(entry, "continueButton"));
        click(childOf<ImageButton>(entry, "exitButton"));
        // The save overlay outlasts the half second of the continue button.
        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(menu), 2500);
        // Extra time for a continue step that was left pending to show itself.
        QTest::qWait(300);
        settle();
        QCOMPARE(top(), screen(menu));
        QVERIFY(!screens().fvInstruction->isVisible());
    }

    // Killed after the last item was scored and saved: resuming offers only
    // finishing, not a thirteenth item.
    void resumedAfterTheLastItemOnlyOffersFinishing()
    {
        start();
        // All twelve items are there but the Testfase is still 1: the state between the last score
        // and the press on the finish button.
        store(fvLine(1, 12), fwLine(1, 0));
        resumeFromMenu(ktaPath(Name));
        continueAtOnce();
        QCOMPARE(top(), screen(screens().fvInstruction));
        click(childOf<ImageButton>(screens().fvInstruction, "continueButton"));
        FvTestScreen *fv = screens().fvTest;
        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(fv), 5000);
        QVERIFY(childOf<ImageButton>(fv, "finishButton")->isVisible());
        QVERIFY(childOf<ImageButton>(fv, "finishButton")->isEnabled());
        QVERIFY(!childOf<ImageButton>(fv, "itemButton")->isVisible());
        QVERIFY(!childOf<ImageButton>(fv, "interruptButton")->isVisible());
        click(childOf<ImageButton>(fv, "finishButton"));
        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(screens().afterFv), 5000);
        // Finishing turns Testfase 1 into 3, exchange done and deletion to follow. The file is
        // checked while the next prompt is still open, so the change must be stored by then and
        // not wait for a later save.
        QCOMPARE(Participant::stateNumber(admin().state), 3);
        QCOMPARE(TextFile::readLines(dataPath(Name + "_FV.vda")).value(0).split(u';').value(13),
                 QStringLiteral("3"));
    }
};

// The .moc include has to come after the class, because the generated code in it needs the full
// declaration of TestResume.
QTEST_MAIN(TestResume)
#include "tst_resume.moc"
