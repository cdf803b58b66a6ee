// The correction screen as a test leader uses it: the stored administration
// shown with its accuracy lists, typing, and the confirmation with its
// refusals and its cancel path.
#include "app/Backdrop.h"
#include "app/ScreenFlow.h"
#include "participant/Correction.h"
#include "participant/StartStep.h"
#include "participant/TypingFilter.h"
#include "participant/ui/CorrectionScreen.h"
#include "report/ui/StoredReportViewer.h"
#include "shell/TextFile.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/ScreenStack.h"
#include "support/Fakes.h"
#include "support/RunningProgram.h"
#include "support/ScreenChildren.h"
#include "support/ScreenFixture.h"
#include "support/TempInstall.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QTest>
#include <memory>

using namespace Participant;

namespace
{

// FV items take 21-32 tenths, item 3 wrong; FW entries 31-45 tenths, entry 6 (item 3) wrong.
QString line(const QString &subtest, int pairs, const QString &school, const QString &date, int testfase)
{
    // The date comes in with its own semicolons, so one placeholder fills three fields. Without
    // pairs the count field stays empty instead of showing 0. The first arg call fills %1 to %4
    // together, and the second then fills the remaining %5.
    QString l = QStringLiteral("AB12;%1;meisje;15;03;2003;%2;%3;5;Piet;%4;%5")
                    .arg(subtest, date, school, pairs ? QString::number(pairs) : QString())
                    .arg(testfase);
    const int base = subtest == u"FV" ? 20 : 30;
    const int wrong = subtest == u"FV" ? 3 : 6;
    // Entry k takes base + k tenths, so a time tells which entry it came from: FW entry 8 reads
    // 38. The wrong FW entry is 6 because three example entries precede item 3.
    for (int k = 1; k <= pairs; ++k)
        l += QStringLiteral(";%1;%2").arg(base + k).arg(k == wrong ? 0 : 1);
    // Only a complete line, 12 pairs for FV or 15 for FW, gets this extra field after its pairs.
    if (pairs == (subtest == u"FV" ? 12 : 15))
        l += QStringLiteral(";9");
    return l;
}

} // namespace

// A test first stores result files, if it needs them, and then calls open, which reads them into
// the screen. QObject has to be the first base class, as moc requires.
class TestCorrectionScreen : public QObject, ScreenFixture
{
    Q_OBJECT

    CorrectionScreen *corr = nullptr;

    // Writes both result files, also when one subtest has no pairs; that file then holds a line
    // with an empty count. The file names keep 05-03-2011 whatever date is passed, so a test can
    // put an impossible date in the lines and open still finds the files.
    void store(int fwPairs, int fvPairs, const QString &school = QStringLiteral("Zuid"),
               const QString &date = QStringLiteral("05;03;2011"))
    {
        const int testfase = fwPairs && fvPairs ? 7 : 3;
        const QString data = install->dataFolder() + QStringLiteral("/Data/");
        TextFile::writeLines(data + QStringLiteral("AB12_05-03-2011_FW.wda"),
                             {line(QStringLiteral("FW"), fwPairs, school, date, testfase)});
        TextFile::writeLines(data + QStringLiteral("AB12_05-03-2011_FV.vda"),
                             {line(QStringLiteral("FV"), fvPairs, school, date, testfase)});
    }
    // The report name has to be set before the screen is shown, because it decides which files are
    // read. The window is activated at the end so that typing and focus checks work on it.
    void open()
    {
        startOnMainMenu();
        corr = screens().correction;
        corr->setReportName(QStringLiteral("AB12_05-03-2011"));
        corr->showModal();
        ScreenStack::instance().settle();
        QCOMPARE(top(), static_cast<KspScreen *>(corr));
        corr->activateWindow();
    }
    // Names only, sorted, so two calls can be compared directly; a change inside a file does not
    // show here.
    QStringList dataFiles()
    {
        return QDir(install->dataFolder() + QStringLiteral("/Data")).entryList(QDir::Files, QDir::Name);
    }

private slots:
    // Runs before each test. The Dutch locale is set before setUp, so what setUp builds already
    // finds it as the default.
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
        setUp();
    }
    void cleanup() { tearDown(); }

    void showsTheStoredAdministrationWithColouredLists()
    {
        store(15, 12);
        open();
        QCOMPARE(childOf<QLineEdit>(corr, "codeEdit")->text(), QStringLiteral("AB12"));
        QVERIFY(childOf<QRadioButton>(corr, "girlButton")->isChecked());
        QCOMPARE(childOf<QLineEdit>(corr, "testDayEdit")->text() +
                     childOf<QLineEdit>(corr, "testMonthEdit")->text() +
                     childOf<QLineEdit>(corr, "testYearEdit")->text(),
                 QStringLiteral("05032011"));
        QVERIFY(childOf<QLineEdit>(corr, "testDayEdit")->isReadOnly());
        // The object names count from 1 and k from 0, so k == 2 is item 3, the one stored as wrong
        // in both subtests: F in red, against G in green for the others.
        for (int k = 0; k < AccuracyItems; ++k) {
            for (QComboBox *list :
                 {childOf<QComboBox>(corr, QStringLiteral("fvAccuracyList%1").arg(k + 1)),
                  childOf<QComboBox>(corr, QStringLiteral("fwAccuracyList%1").arg(k + 1))}) {
                QVERIFY(list->isEnabled());
                QCOMPARE(list->currentText(), k == 2 ? QStringLiteral("F") : QStringLiteral("G"));
                const QColor text = list->palette().color(QPalette::ButtonText);
                QCOMPARE(text, k == 2 ? QColor(Qt::red) : QColor(0, 160, 0));
            }
        }
        // The fifth deletion list stands under that grid's "Item 5".
        QCOMPARE(childOf<QComboBox>(corr, "fwAccuracyList5")->geometry().center().x(),
                 childOf<QLabel>(corr, "fwItemCaption5")->geometry().center().x());

        // FW item 5 from G to F: the eighth row of the FW table, its time kept.
        childOf<QComboBox>(corr, "fwAccuracyList5")->setCurrentIndex(0);
        // Row 7 is FW item 5: three example rows, then 5 - 1. Its stored time was 30 + 8 = 38
        // tenths, and changing the accuracy must leave that alone.
        QCOMPARE(corr->admin().fwItemScores[7].accuracy, QStringLiteral("0"));
        QCOMPARE(corr->admin().fwItemScores[7].time, QStringLiteral("38"));
        QCOMPARE(childOf<QComboBox>(corr, "fwAccuracyList5")->palette().color(QPalette::ButtonText),
                 QColor(Qt::red));
        // Twelve items less item 3 and now item 5 leave 10 right. The three example rows, all
        // stored as right, are not counted; with them it would be 13.
        QCOMPARE(corr->admin().FWta(), qint64(10));
        QVERIFY(fakes->prompts.asked.isEmpty());
    }

    void phonemeExchangeOnlyDisablesTheDeletionLists()
    {
        // The FW file exists but has no pairs, so its lists are disabled and show no choice at all
        // (index -1), which differs from showing F at index 0.
        store(0, 12);
        open();
        for (int k = 0; k < AccuracyItems; ++k) {
            QVERIFY(!childOf<QComboBox>(corr, QStringLiteral("fwAccuracyList%1").arg(k + 1))->isEnabled());
            QCOMPARE(childOf<QComboBox>(corr, QStringLiteral("fwAccuracyList%1").arg(k + 1))->currentIndex(),
                     -1);
            QVERIFY(childOf<QComboBox>(corr, QStringLiteral("fvAccuracyList%1").arg(k + 1))->isEnabled());
        }
    }

    void schoolFromTheLineIsShortenedAndTypingIsFiltered()
    {
        store(15, 12, QStringLiteral("Basisschool De Regenboog")); // 24 characters
        open();
        QCOMPARE(childOf<QLineEdit>(corr, "schoolEdit")->text(), QStringLiteral("Basisschool "));
        // The shortening to 12 characters, the last one a space, reaches the administration too
        // and not just the field.
        QCOMPARE(corr->admin().particulars.school, QStringLiteral("Basisschool "));
        // The stored leader Piet takes 4 of the 12 places, so only the first 8 typed characters
        // fit. The rest is dropped without a message, as the exact message list further on shows.
        QTest::keyClicks(childOf<QLineEdit>(corr, "testLeaderEdit"), QStringLiteral("Marieke van Dam"));
        QCOMPARE(childOf<QLineEdit>(corr, "testLeaderEdit")->text(), QStringLiteral("PietMarieke "));

        childOf<QLineEdit>(corr, "birthDayEdit")->clear();
        childOf<QLineEdit>(corr, "birthDayEdit")->setFocus();
        // The x is refused with one message while the digits around it go through, so the field
        // ends with two digits and is full.
        QTest::keyClicks(childOf<QLineEdit>(corr, "birthDayEdit"), QStringLiteral("2x1"));
        QCOMPARE(childOf<QLineEdit>(corr, "birthDayEdit")->text(), QStringLiteral("21"));
        QCOMPARE(fakes->prompts.messages(), QStringList{DigitsRefused});
        // Two digits of the day move on to the year, which comes before the month here.
        QCOMPARE(corr->window()->focusWidget(),
                 static_cast<QWidget *>(childOf<QLineEdit>(corr, "birthYearEdit")));

        QTest::keyClicks(childOf<QLineEdit>(corr, "groupEdit"), QStringLiteral(";"));
        QTest::keyClicks(childOf<QLineEdit>(corr, "codeEdit"), QStringLiteral(" "));
        // The prompts are not cleared in between, so the list holds the three refusals in the
        // order they were caused.
        QCOMPARE(fakes->prompts.messages(), (QStringList{DigitsRefused, SemicolonRefused, CodeRefused}));
    }

    // The correction screen cleans pasted text as the entry screen does.
    void pastedTextKeepsOnlyWhatTheFilterAllows()
    {
        store(15, 12);
        open();
        // The school case meets both rules at once: without its line end the text has 14
        // characters, and the limit of 12 cuts it to "De KlimopNoo". The two line end characters
        // together give a single message.
        const struct {
            QLineEdit *edit;
            QString pasted, kept, message;
        } cases[] = {{childOf<QLineEdit>(corr, "schoolEdit"), QStringLiteral("De Klimop\r\nNoord"),
                      QStringLiteral("De KlimopNoo"), LineEndRefused},
                     {childOf<QLineEdit>(corr, "codeEdit"), QStringLiteral("Zo\u0151"), QStringLiteral("Zo"),
                      CodeRefused},
                     {childOf<QLineEdit>(corr, "birthMonthEdit"), QStringLiteral(" 4"), QStringLiteral("4"),
                      DigitsRefused}};
        for (const auto &c : cases) {
            fakes->prompts.asked.clear();
            // The stored text has to go first, or the paste would be added to it and the expected
            // result would not match.
            c.edit->clear();
            c.edit->setFocus();
            QGuiApplication::clipboard()->setText(c.pasted);
            QTest::keyClick(c.edit, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(c.edit->text(), c.kept);
            QCOMPARE(fakes->prompts.messages(), QStringList{c.message});
        }
    }

    void refusalsAndCancelLeaveEverythingAsItWas()
    {
        store(15, 12);
        open();
        // Taken before the first press, to be compared after all three attempts.
        const QStringList before = dataFiles();

        // Cancelled at the question: nothing saved, the screen stays.
        fakes->prompts.answers.enqueue(Answer::Cancel);
        click(childOf<ImageButton>(corr, "correctionButton"));
        QCOMPARE(fakes->prompts.texts(), QStringList{CorrectionQuestion});
        // Cancelling leaves the pressed picture on the button, whereas the refused birth date
        // below puts the normal one back.
        QCOMPARE(childOf<ImageButton>(corr, "correctionButton")->look(), ButtonLook::CorrectionPressed);
        ScreenStack::instance().settle();
        QCOMPARE(top(), static_cast<KspScreen *>(corr));
        QVERIFY(!corr->correctionPending());

        // An invalid birth date: its message, the picture back, focus to the day.
        fakes->prompts.asked.clear();
        // With the stored year this makes 30 February 2003, a day that does not exist. Only its
        // message may appear, so the check comes before the question.
        childOf<QLineEdit>(corr, "birthMonthEdit")->setText(QStringLiteral("02"));
        childOf<QLineEdit>(corr, "birthDayEdit")->setText(QStringLiteral("30"));
        click(childOf<ImageButton>(corr, "correctionButton"));
        QCOMPARE(fakes->prompts.texts(), QStringList{BadBirthDateMessage});
        QCOMPARE(childOf<ImageButton>(corr, "correctionButton")->look(), ButtonLook::Correction);
        QCOMPARE(corr->window()->focusWidget(),
                 static_cast<QWidget *>(childOf<QLineEdit>(corr, "birthDayEdit")));

        // No code.
        fakes->prompts.asked.clear();
        // Day 15 with the month still at 02 is a valid date again, which leaves only the empty
        // code to be refused.
        childOf<QLineEdit>(corr, "birthDayEdit")->setText(QStringLiteral("15"));
        childOf<QLineEdit>(corr, "codeEdit")->clear();
        click(childOf<ImageButton>(corr, "correctionButton"));
        QCOMPARE(fakes->prompts.texts(), QStringList{EmptyCodeMessage});

        ScreenStack::instance().settle();
        QCOMPARE(top(), static_cast<KspScreen *>(corr));
        QCOMPARE(dataFiles(), before);
    }

    void invalidStoredAdministrationDateIsRefusedSilently()
    {
        // 31 February 2011 stands in the lines but not in the file names, so the files open
        // normally and the date fails only when the correction is confirmed.
        store(15, 12, QStringLiteral("Zuid"), QStringLiteral("31;02;2011"));
        open();
        click(childOf<ImageButton>(corr, "correctionButton"));
        QVERIFY(fakes->prompts.asked.isEmpty());
        QVERIFY(!corr->correctionPending());
        ScreenStack::instance().settle();
        QCOMPARE(top(), static_cast<KspScreen *>(corr));
    }

    void missingResultFileIsReportedAndLeavingClosesTheScreen()
    {
        // Nothing was stored, so both files are absent, yet one message is expected: it names the
        // FW file, and no second one follows for FV.
        open();
        QCOMPARE(fakes->prompts.messages().size(), 1);
        QVERIFY(fakes->prompts.messages()[0].contains(QStringLiteral("AB12_05-03-2011_FW.wda")));
        QVERIFY(childOf<QLineEdit>(corr, "codeEdit")->text().isEmpty());
        click(childOf<ImageButton>(corr, "exitButton"));
        ScreenStack::instance().settle();
        QVERIFY(top() != static_cast<KspScreen *>(corr));
        QVERIFY(!corr->isVisible());
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the moc output has to be included below it;
// without that its meta-object code would be undefined when linking.
QTEST_MAIN(TestCorrectionScreen)
#include "tst_correction.moc"
