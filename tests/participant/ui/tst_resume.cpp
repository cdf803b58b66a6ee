// Continuing an interrupted administration: opened from the main menu's
// resume dialog (possibly on a later day), restored on the entry screen, and
// continued on the instruction screen that its Testfase calls for; and the
// records that cannot be restored.
#include "administration/ui/TFVin.h"
#include "administration/ui/TFVtfase.h"
#include "administration/ui/TFWin.h"
#include "administration/ui/TFWtfase.h"
#include "participant/Administration.h"
#include "participant/ResultLine.h"
#include "participant/Testfase.h"
#include "participant/ui/TKSPinvoer.h"
#include "shell/Latency.h"
#include "shell/MediaPlayer.h"
#include "shell/Paths.h"
#include "shell/TextFile.h"
#include "shell/ui/Forms.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/ScreenStack.h"
#include "shell/ui/TBackblack.h"
#include "shell/ui/TFVaft.h"
#include "shell/ui/TKSPMAINForm.h"
#include "shell/ui/TKSPkeuze.h"
#include "shell/ui/Tmessage.h"
#include "support/Fakes.h"
#include "support/RunningProgram.h"
#include "support/TempInstall.h"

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

const QString Name = QStringLiteral("Jan_05-03-2026");
const QString Particulars = QStringLiteral("Jan;%1;jongen;15;03;2017;05;03;2026;Zuid;5;TL1");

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
    return Particulars.arg(QStringLiteral("FV")) + u';' + (last ? QString::number(last) : QString()) + u';' +
           QString::number(testfase) + pairs(last);
}
QString fwLine(int testfase, int last)
{
    return Particulars.arg(QStringLiteral("FW")) + u';' + (last ? QString::number(last) : QString()) + u';' +
           QString::number(testfase) + pairs(last);
}

} // namespace

class TestResume : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeServices> fakes;
    std::unique_ptr<TempInstall> install;
    TKSPMAINForm *menu = nullptr;
    TKSPinvoer *invoer = nullptr;

    void start()
    {
        fakes = std::make_unique<FakeServices>();
        install = std::make_unique<TempInstall>();
        startOnMainMenu();
        menu = forms().KSPMAINForm;
        invoer = forms().KSPinvoer;
    }
    static void settle() { settleScreens(); }
    static KspScreen *top() { return topScreen(); }
    static void click(QWidget *w) { clickOn(w); }
    template <class T> static KspScreen *screen(T *s) { return s; }
    Administration &admin() { return invoer->admin(); }

    QString ktaPath(const QString &name) const
    {
        return install->dataFolder() + "/Incomplete afnames/" + name + ".kta";
    }
    QString dataPath(const QString &file) const { return install->dataFolder() + "/Data/" + file; }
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
                out.insert(sub + u'/' + f, file.readAll());
            }
        }
        return out;
    }
    // TESTAFNAME HERVATTEN and the chosen file, the press made twice so that it acts at once.
    void resumeFromMenu(const QString &kta)
    {
        fakes->prompts.files.enqueue(kta);
        menu->ButtonTHClick();
        menu->LatencyStep();
        settle();
    }
    void continueAtOnce()
    {
        invoer->KnContinClick();
        invoer->LatencyStep();
        settle();
    }

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands)); }
    void cleanup()
    {
        destroyAllScreens();
        install.reset();
        fakes.reset();
    }

    void interruptedAfterItemSevenAndResumedTheNextDay()
    {
        start();
        store(fvLine(1, 7), fwLine(1, 0));
        fakes->clock.current = QDateTime(QDate(2026, 3, 6), QTime(9, 0));
        forms().FVtfase->OtherSubtestDone = true; // left over from an earlier administration
        forms().FVtfase->ItemState = 3;
        forms().FVtfase->ButtonItem->setEnabled(false);
        forms().FWtfase->BtnA->setEnabled(false);
        forms().FVin->ButtonOT->setEnabled(false);

        resumeFromMenu(ktaPath(Name));
        QCOMPARE(top(), screen(invoer));
        QCOMPARE(invoer->Ecode->text(), QStringLiteral("Jan"));
        QVERIFY(invoer->RBjongen->isChecked());
        QCOMPARE(invoer->Egebjaar->text(), QStringLiteral("2017"));
        QCOMPARE(invoer->Eschool->text(), QStringLiteral("Zuid"));
        QCOMPARE(invoer->Eafndag->text(), QStringLiteral("06"));
        QCOMPARE(admin().AfnameNaam, QStringLiteral("Jan_06-03-2026"));
        QCOMPARE(admin().MemoCom, (QStringList{"Jan_06-03-2026", "0"}));
        QCOMPARE(admin().Testfase, 1);
        QCOMPARE(admin().ItemNrFV, 8);
        QCOMPARE(admin().SGRscoreFV[6].time, QStringLiteral("36"));
        QVERIFY(admin().SGRscoreFV[7].time.isEmpty());
        // The record stays until the restored administration is saved again.
        QVERIFY(QFile::exists(ktaPath(Name)));
        // The files of the earlier day stay as they were.
        QVERIFY(QFile::exists(dataPath(Name + "_FV.vda")));
        QVERIFY(!invoer->ButtonST->isVisible());
        QVERIFY(!invoer->ButtonST->isEnabled());
        QVERIFY(invoer->ButtonContin->isVisible());
        QVERIFY(invoer->ButtonContin->isEnabled());
        QCOMPARE(invoer->ButtonContin->pictureName(), QStringLiteral("BtnTHred.gif"));
        QVERIFY(invoer->ButtonNP->isEnabled());
        // The restored particulars are checked and the age taken against today.
        QVERIFY(admin().InvoerGeldig);
        QCOMPARE(invoer->Leeftijd->text(), QStringLiteral("8;11"));
        QCOMPARE(admin().Leeftijd, 8 * 12 + 11);

        click(invoer->ButtonContin);
        QCOMPARE(invoer->ButtonContin->pictureName(), QStringLiteral("BtnTHon.gif"));
        QCOMPARE(invoer->LatencyAction, 3);
        for (auto [io, ot] : {std::pair{forms().FVin->ButtonIO, forms().FVin->ButtonOT},
                              std::pair{forms().FWin->ButtonIO, forms().FWin->ButtonOT}}) {
            QCOMPARE(io->pictureName(), QStringLiteral("BtnTHred.gif"));
            QCOMPARE(ot->pictureName(), QStringLiteral("BtnOToff.gif"));
            QVERIFY(ot->isEnabled());
        }
        QVERIFY(forms().FVtfase->ButtonItem->isEnabled());
        QVERIFY(forms().FWtfase->BtnA->isEnabled());
        QCOMPARE(forms().FVtfase->ItemState, 0);
        // The lines are rebuilt under the new date at once.
        QVERIFY(admin().MdataFV.first().startsWith(QStringLiteral("Jan;FV;jongen;15;03;2017;06;03;2026;")));
        QCOMPARE(top(), screen(invoer));

        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(forms().FVin), 5000);
        QCOMPARE(admin().Testfase, 1);
        QVERIFY(!forms().FVtfase->OtherSubtestDone);
        QVERIFY(!menu->MP1()->isOpen());

        // The next save goes under today's name; the test goes on with item 8.
        QCOMPARE(invoer->Opslaan1Click(), SaveOutcome::Saved);
        QCOMPARE(TextFile::readLines(ktaPath("Jan_06-03-2026")), (QStringList{"Jan_06-03-2026", "0"}));
        QVERIFY(!QFile::exists(ktaPath(Name)));
        const QString saved = TextFile::readLines(dataPath("Jan_06-03-2026_FV.vda")).value(0);
        QCOMPARE(saved, QStringLiteral("Jan;FV;jongen;15;03;2017;06;03;2026;Zuid;5;TL1;7;1") + pairs(7));
    }

    void leavingAtOnceStoresTheAdministrationAgainWithTheRightAge()
    {
        start();
        // Phoneme exchange complete, the follow-on declined; stored without a
        // score, as a save with the age of an earlier child would have left it.
        store(fvLine(3, 12) + ";0", fwLine(3, 0), {Name, QStringLiteral("2")});
        resumeFromMenu(ktaPath(Name));
        QCOMPARE(top(), screen(invoer));

        click(invoer->ButtonExit);
        QCOMPARE(top(), screen(forms().message));
        QCOMPARE(TextFile::readLines(ktaPath(Name)), (QStringList{Name, "2"}));

        Administration expected;
        expected.p.Egebdag = QStringLiteral("15");
        expected.p.Egebmnd = QStringLiteral("03");
        expected.p.Egebjaar = QStringLiteral("2017");
        expected.Leeftijd = 8 * 12 + 11;
        for (int i = 0; i < 12; ++i)
            expected.SGRscoreFV[i] = {QString::number(30 + i), QStringLiteral("1")};
        expected.BerekenSpeedSS();
        QVERIFY(expected.FVss > 0);
        const QStringList fields = TextFile::readLines(dataPath(Name + "_FV.vda")).value(0).split(u';');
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
        QTest::newRow("1 in phoneme exchange") << 1 << "FVin" << 1 << false;
        QTest::newRow("2 in phoneme deletion") << 2 << "FWin" << 2 << false;
        QTest::newRow("3 exchange done, deletion follows") << 3 << "FWin" << 5 << true;
        QTest::newRow("4 deletion done, exchange follows") << 4 << "FVin" << 6 << true;
        QTest::newRow("5 deletion as second subtest") << 5 << "FWin" << 5 << true;
        QTest::newRow("6 exchange as second subtest") << 6 << "FVin" << 6 << true;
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
        forms().FVtfase->OtherSubtestDone = !otherDone;
        forms().FWtfase->OtherSubtestDone = !otherDone;
        resumeFromMenu(ktaPath(Name));
        continueAtOnce();
        QCOMPARE(admin().Testfase, after);
        if (shown.isEmpty()) {
            QCOMPARE(top(), screen(invoer));
            QVERIFY(invoer->ButtonContin->isVisible());
        } else {
            QCOMPARE(top()->objectName(), shown);
            const bool fv = shown == u"FVin";
            QCOMPARE(fv ? forms().FVtfase->OtherSubtestDone : forms().FWtfase->OtherSubtestDone, otherDone);
        }
        // Stored from then on.
        QCOMPARE(invoer->Opslaan1Click(), SaveOutcome::Saved);
        QCOMPARE(TextFile::readLines(dataPath(Name + "_FW.wda")).value(0).split(u';').value(13),
                 QString::number(after));
    }

    void recordsThatCannotBeRestoredAreKept_data()
    {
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
        store(fvLine(1, 4), fwLine(1, 0));
        QString kta = ktaPath(Name);
        QString message;
        QTemporaryDir backup;
        if (broken == u"nofw" || broken == u"nofv") {
            const QString file = dataPath(Name + (broken == u"nofw" ? "_FW.wda" : "_FV.vda"));
            QFile::remove(file);
            message = QStringLiteral("Kan bestand \"%1\" niet openen.").arg(file);
        } else if (broken == u"backup") {
            // Saved at a backup location: all three files lie only there.
            kta = backup.path() + "/" + Name + ".kta";
            for (const QString &suffix :
                 {QStringLiteral(".kta"), QStringLiteral("_FV.vda"), QStringLiteral("_FW.wda")})
                QFile::rename(suffix == u".kta" ? ktaPath(Name) : dataPath(Name + suffix),
                              backup.path() + "/" + Name + suffix);
            message = QStringLiteral("Kan bestand \"%1\" niet openen.").arg(dataPath(Name + "_FW.wda"));
        } else if (broken == u"unsafe") {
            TextFile::writeLines(kta, {QStringLiteral("../Data/Jan_05-03-2026"), QStringLiteral("0")});
            message = Paths::unsafeNameMessage(QStringLiteral("../Data/Jan_05-03-2026"));
        } else if (broken == u"wrong") {
            TextFile::writeLines(dataPath(Name + "_FW.wda"), {fvLine(1, 4)});
            message = WrongFWMessage;
        } else {
            TextFile::writeLines(dataPath(Name + "_FV.vda"), {fvLine(1, 4).replace(";1;30;", ";x;30;")});
            message = QStringLiteral("'x' is geen geldige gehele waarde");
        }
        const auto before = disk();
        resumeFromMenu(kta);
        QCOMPARE(top(), screen(invoer));
        QCOMPARE(fakes->prompts.messages(), QStringList{message});
        QVERIFY(QFile::exists(kta));
        QCOMPARE(disk(), before);
        if (broken == u"wrong") {
            // The screen is emptied, as for any line of the wrong subtest.
            QVERIFY(invoer->Ecode->text().isEmpty());
            QVERIFY(invoer->ButtonST->isVisible());
            QVERIFY(!invoer->ButtonContin->isVisible());
        } else {
            QVERIFY(!invoer->ButtonST->isVisible());
            QVERIFY(invoer->ButtonContin->isVisible());
            QCOMPARE(invoer->ButtonContin->pictureName(), QStringLiteral("BtnTHred.gif"));
        }
        if (broken != u"nan" && broken != u"wrong") {
            // With nothing restored, continuing has nothing to go on with.
            admin().Testfase = Testfase::FVFirst;
            continueAtOnce();
            QCOMPARE(top(), screen(invoer));
            QVERIFY(!admin().InvoerGeldig);
        }
        // Leaving saves nothing: there is nothing valid to save.
        invoer->PrevPage();
        settle();
        QCOMPARE(top(), screen(menu));
        QCOMPARE(disk(), before);
    }

    void anAdministrationInterruptedInThisRunGoesOnWithItsLines()
    {
        start();
        forms().KSPkeuze->ChosenSubtest = 1;
        admin().Testfase = 1;
        forms().KSPkeuze->ShowModal();
        invoer->ShowModal();
        settle();
        QTest::keyClicks(invoer->Ecode, QStringLiteral("Jan"));
        click(invoer->RBjongen);
        QTest::keyClicks(invoer->Egebdag, QStringLiteral("15"));
        QTest::keyClicks(invoer->Egebmnd, QStringLiteral("03"));
        QTest::keyClicks(invoer->Egebjaar, QStringLiteral("2017"));
        invoer->STExecute();
        invoer->LatencyStep();
        settle();
        QCOMPARE(top(), screen(forms().FVin));
        // Three items given, then interrupted back to the entry screen with its resume button.
        for (int i = 0; i < 3; ++i)
            admin().SGRscoreFV[i] = {QStringLiteral("25"), QStringLiteral("0")};
        admin().ItemNrFV = 4;
        admin().ELaatsteFV = QStringLiteral("3");
        forms().FVin->Close();
        settle();
        invoer->ButtonST->hide();
        invoer->ButtonContin->setEnabled(true);
        invoer->ButtonContin->show();
        QCOMPARE(top(), screen(invoer));

        click(invoer->ButtonContin);
        QCOMPARE(admin().MdataFV.size(), 1);
        QCOMPARE(admin().MdataFV.first(),
                 QStringLiteral("Jan;FV;jongen;15;03;2017;05;03;2026;;;;3;1;25;0;25;0;25;0"));
        invoer->LatencyStep();
        settle();
        QCOMPARE(top(), screen(forms().FVin));
        QCOMPARE(admin().Testfase, 1);
        QVERIFY(admin().InvoerGeldig);
    }

    // Restored particulars that are not valid save nothing on leaving: the
    // record must then still be there to try again.
    void theRecordStaysUntilTheAdministrationIsSavedAgain()
    {
        start();
        const QString badDate = QStringLiteral(";31;02;2017;");
        store(fvLine(1, 4).replace(QStringLiteral(";15;03;2017;"), badDate),
              fwLine(1, 0).replace(QStringLiteral(";15;03;2017;"), badDate));
        resumeFromMenu(ktaPath(Name));
        QCOMPARE(top(), screen(invoer));
        QVERIFY(!admin().InvoerGeldig);
        click(invoer->ButtonExit);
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
        click(invoer->ButtonContin);
        click(invoer->ButtonExit);
        // The save overlay outlasts the half second of the continue button.
        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(menu), 2500);
        QTest::qWait(300);
        settle();
        QCOMPARE(top(), screen(menu));
        QVERIFY(!forms().FVin->isVisible());
    }

    // Killed after the last item was scored and saved: resuming offers only
    // finishing, not a thirteenth item.
    void resumedAfterTheLastItemOnlyOffersFinishing()
    {
        start();
        store(fvLine(1, 12), fwLine(1, 0));
        resumeFromMenu(ktaPath(Name));
        continueAtOnce();
        QCOMPARE(top(), screen(forms().FVin));
        click(forms().FVin->ButtonIO);
        TFVtfase *fv = forms().FVtfase;
        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(fv), 5000);
        QVERIFY(fv->ButtonFinish->isVisible());
        QVERIFY(fv->ButtonFinish->isEnabled());
        QVERIFY(!fv->ButtonItem->isVisible());
        QVERIFY(!fv->ButtonOT->isVisible());
        click(fv->ButtonFinish);
        QTRY_COMPARE_WITH_TIMEOUT(top(), screen(forms().FVaft), 5000);
        QCOMPARE(admin().Testfase, 3);
        QCOMPARE(TextFile::readLines(dataPath(Name + "_FV.vda")).value(0).split(u';').value(13),
                 QStringLiteral("3"));
    }
};

QTEST_MAIN(TestResume)
#include "tst_resume.moc"
