// The report window: generating the page, the zoom list, the PDF note, and
// closing with the report files stored before the data are saved again.
#include "app/CompletionScreen.h"
#include "app/MainMenuScreen.h"
#include "app/ScreenFlow.h"
#include "participant/ui/ParticipantEntryScreen.h"
#include "report/PageFile.h"
#include "report/ui/PrintPreview.h"
#include "report/ui/ReportPreviewScreen.h"
#include "report/ui/ToolbarChecks.h"
#include "shell/TextFile.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/ScreenStack.h"
#include "support/Fakes.h"
#include "support/ScreenChildren.h"
#include "support/ScreenFixture.h"
#include "support/TempInstall.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace Participant;

// Drives the report window from a filled-in administration to the stored report. start() builds
// the screens on fake services and puts a finished child into the entry screen, which is where the
// report window gets its data. onActivate() then turns a pending request into one page, and
// closeReport() writes the page file and the PDF, saves the data and, when both subtests are done,
// removes the resume file. Most tests follow that order and read the outcome from the disk, the
// child widgets and the recorded prompts.
class TestReportPreviewScreen : public QObject, ScreenFixture
{
    Q_OBJECT

    ReportPreviewScreen *pp = nullptr;

    // Must run before a test touches pp, which is null until the screens exist. The fakes and the
    // clock come before the screens, so that these are created with the fixed date of 05-03-2011.
    // The argument is the number of the administration's state: 7 has both subtests done, 5 does
    // not.
    void start(int testfase = 7)
    {
        fakes = std::make_unique<FakeServices>();
        fakes->clock.current = QDateTime(QDate(2011, 3, 5), QTime(11, 0));
        install = std::make_unique<TempInstall>();
        createAllScreens();
        pp = screens().reportPreview;

        ParticipantEntryScreen *entry = screens().entry;
        Administration &a = entry->admin();
        a.clear(QDate(2011, 3, 5));
        a.particulars.code = QStringLiteral("AB12");
        a.particulars.sex = 0;
        a.particulars.birthDay = QStringLiteral("15");
        a.particulars.birthMonth = QStringLiteral("03");
        a.particulars.birthYear = QStringLiteral("2003");
        a.particulars.testDay = QStringLiteral("05");
        a.particulars.testMonth = QStringLiteral("03");
        a.particulars.testYear = QStringLiteral("2011");
        a.particularsValid = true;
        a.state = Participant::stateFromNumber(testfase);
        a.administrationName = QStringLiteral("AB12_05-03-2011");
        a.identityLines = QStringList{a.administrationName, QStringLiteral("1")};
        // The tables get their full number of rows first, all empty; the loops then fill the 12 FV
        // and 15 FW rows by index, which needs those rows to exist.
        a.fvItemScores.assign(TableRows, {});
        a.fwItemScores.assign(TableRows, {});
        for (int i = 0; i < 12; ++i)
            a.fvItemScores[i] = {QStringLiteral("50"), QStringLiteral("1")};
        for (int i = 0; i < 15; ++i)
            a.fwItemScores[i] = {QStringLiteral("30"), QStringLiteral("1")};
        // One past the last item answered: 12 FV items leave 13 as the next, 15 FW items leave 16.
        a.fvNextItem = 13;
        a.fwNextItem = 16;
        a.fvLastItem = QStringLiteral("12");
        a.fwLastItem = QStringLiteral("15");
        a.appendFwLine();
        a.appendFvLine();
        entry->showParticulars();
        // The interrupted-administration file as the earlier saves left it.
        TextFile::writeLines(ktaPath(), a.identityLines);
    }
    // The three kinds of file spell the same child and date differently: the resume file and the
    // PDF join them with an underscore, the page file with " - ".
    QString ktaPath() { return install->dataFolder() + "/Incomplete afnames/AB12_05-03-2011.kta"; }
    QString krpPath() { return install->reportFolder() + "/AB12 - 05-03-2011.krp"; }
    QString pdfPath() { return install->reportFolder() + "/PDF/KSP - AB12_05-03-2011.pdf"; }
    QString fvPath() { return install->dataFolder() + "/Data/AB12_05-03-2011_FV.vda"; }

private slots:
    // Fixes the language and country, so that formatting which uses the default locale does not
    // depend on the machine. The screens are left to start(), because the tests need different
    // states.
    void init() { QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands)); }
    void cleanup() { tearDown(); }

    // Qt Test runs fileNames() once for each row added here. The second row has a space and a # in
    // the code, which must reach both names unchanged.
    void fileNames_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("krp");
        QTest::addColumn<QString>("pdf");
        QTest::newRow("plain") << "AB12"
                               << "/r/AB12 - 05-03-2011.krp"
                               << "/r/PDF/KSP - AB12_05-03-2011.pdf";
        QTest::newRow("numbered") << "AB12 #2"
                                  << "/r/AB12 #2 - 05-03-2011.krp"
                                  << "/r/PDF/KSP - AB12 #2_05-03-2011.pdf";
    }
    void fileNames()
    {
        QFETCH(QString, code);
        QFETCH(QString, krp);
        QFETCH(QString, pdf);
        // These name functions are static, so this test needs neither start() nor screens.
        QCOMPARE(ReportPreviewScreen::reportFileName("/r", code, "05-03-2011"), krp);
        QCOMPARE(ReportPreviewScreen::pdfFileName("/r", code, "05-03-2011"), pdf);
        // Not configured: no name at all, so nothing is written at the root.
        QVERIFY(ReportPreviewScreen::reportFileName("", code, "05-03-2011").isEmpty());
    }

    void activationGeneratesOnePageOnce()
    {
        start();
        // The screen starts with a page still to be generated; activation uses up that request,
        // which is why a second activation changes nothing.
        QVERIFY(pp->generatePending());
        QCOMPARE(childOf<QComboBox>(pp, "zoomList")->currentIndex(), -1); // fitted whole: no item
        pp->onActivate();
        QCOMPARE(childOf<PrintPreview>(pp, "preview")->pageCount(), 1);
        QCOMPARE(pp->administrationDateText(), QStringLiteral("05-03-2011"));
        QVERIFY(!pp->generatePending());
        QCOMPARE(childOf<PrintPreview>(pp, "preview")->document().paperSize(), QSize(21000, 29700));
        // Compared with the machine's real state, so the check holds with and without a printer.
        QCOMPARE(childOf<ImageButton>(pp, "printButton")->isEnabled(), PrintPreview::printerInstalled());
        QCOMPARE(childOf<ImageButton>(pp, "printButton")->look(), ButtonLook::Print);
        QCOMPARE(pp->windowTitle(), QCoreApplication::applicationName());
        // Born 15-03-2003, today 05-03-2011: 7;11, group 2.
        QCOMPARE(screens().entry->admin().ageMonths, 95);
        // The eighth birthday is ten days away, so the age is 7 x 12 + 11 = 95 months, and the
        // norm group follows from it.
        QCOMPARE(pp->scores().normGroup, 2);
        // Keeps the bytes of the page, so that a page drawn again with other contents would show.
        // Pages count from 1, and asking for page 2 of a one-page report gives an empty result.
        const QByteArray first = childOf<PrintPreview>(pp, "preview")->pageMetafile(1);
        pp->onActivate(); // a later activation leaves the page as it is
        QCOMPARE(childOf<PrintPreview>(pp, "preview")->pageMetafile(1), first);
        QVERIFY(childOf<PrintPreview>(pp, "preview")->pageMetafile(2).isEmpty());
    }

    void zoomList_data()
    {
        // The zoom states travel as int, a type that QTest columns and failure messages handle
        // without registration.
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("zoom");
        using Z = PrintPreview::ZoomState;
        QTest::newRow("50%") << 0 << int(Z::Custom) << 50;
        QTest::newRow("100%") << 1 << int(Z::Custom) << 100;
        QTest::newRow("150%") << 2 << int(Z::Custom) << 150;
        QTest::newRow("200%") << 3 << int(Z::Custom) << 200;
        // The two fitting entries have no fixed percentage; -1 tells zoomList() to leave the zoom
        // value unchecked, as it depends on the size of the window.
        QTest::newRow("Paginabreedte") << 4 << int(Z::FitWidth) << -1;
        QTest::newRow("Hele pagina") << 5 << int(Z::FitHeight) << -1;
    }
    void zoomList()
    {
        QFETCH(int, item);
        QFETCH(int, state);
        QFETCH(int, zoom);
        start();
        pp->onActivate();
        // Emptied first, so the item found selected at the end must have been put there by the
        // preview's zoom change. zoomChosen() is called directly, without a choice in the list
        // itself.
        childOf<QComboBox>(pp, "zoomList")->setCurrentIndex(-1);
        pp->zoomChosen(item);
        QCOMPARE(int(childOf<PrintPreview>(pp, "preview")->zoomState()), state);
        if (zoom > 0)
            QCOMPARE(childOf<PrintPreview>(pp, "preview")->zoom(), zoom);
        // The zoom-change event shows the zoom back in the list.
        QCOMPARE(childOf<QComboBox>(pp, "zoomList")->currentIndex(), item);
        QCOMPARE(childOf<QComboBox>(pp, "zoomList")->itemText(item),
                 QStringList({"50%", "100%", "150%", "200%", "Paginabreedte", "Hele pagina"})[item]);
    }

    void anOtherZoomSelectsNoItem()
    {
        start();
        // Selects "100%" first; the list starts without a selection, so otherwise the check after
        // setZoom(75) would prove nothing.
        pp->zoomChosen(1);
        childOf<PrintPreview>(pp, "preview")->setZoom(75);
        QCOMPARE(childOf<QComboBox>(pp, "zoomList")->currentIndex(), -1);
        // The entry "Hele pagina" stands for FitHeight, so the state WholePage has no entry of its
        // own.
        childOf<PrintPreview>(pp, "preview")->setZoomState(PrintPreview::ZoomState::WholePage);
        QCOMPARE(childOf<QComboBox>(pp, "zoomList")->currentIndex(), -1);
    }

    void toolbarCaptionsStandWhole()
    {
        start();
        // Widgets get their final geometry when shown, and the toolbar check compares positions
        // and widths.
        pp->show(); // laid out as on screen
        checkReportToolbar(childOf<QWidget>(pp, "toolbar"), {199, 24});
    }

    void pdfInfoNamesTheReportFolder()
    {
        start();
        QCOMPARE(childOf<QPushButton>(pp, "pdfInfoButton")->accessibleName(),
                 QStringLiteral("NIEUW: Testrapport.PDF  Klik hier voor info!"));
        QTest::mouseClick(childOf<QPushButton>(pp, "pdfInfoButton"), Qt::LeftButton);
        // The text speaks of saving after this window is closed, since closeReport() is what
        // writes the PDF.
        QCOMPARE(fakes->prompts.messages().last(),
                 QStringLiteral(
                     "Vanaf versie 1.0.2.1 zijn de testrapporten ook in PDF-formaat beschikbaar. Deze "
                     "worden na het sluiten van dit venster opgeslagen op de locatie van uw testrapporten "
                     "in de map \"PDF\". Uw PDF-locatie: [") +
                     QDir::toNativeSeparators(install->reportFolder() + QStringLiteral("/PDF")) +
                     QStringLiteral("]."));
    }

    void closingStoresTheReportThenTheDataAndDropsTheResumeFile()
    {
        start(7);
        pp->onActivate();
        pp->closeReport();
        // The report has to be on disk before the data count as saved, and the resume file may go
        // after that; otherwise a failure halfway could lose the only way back to the
        // administration.
        QVERIFY(QFile::exists(krpPath()));
        QVERIFY(QFile::exists(pdfPath()));
        QVERIFY(QFile::exists(fvPath()));
        // Report files before the data.
        QVERIFY(QFileInfo(krpPath()).lastModified() <= QFileInfo(pdfPath()).lastModified());
        // Equal times are accepted, because files written shortly after each other can get the
        // same time stamp.
        QVERIFY(QFileInfo(pdfPath()).lastModified() <= QFileInfo(fvPath()).lastModified());
        QVERIFY(!QFile::exists(ktaPath()));
        PageDocument stored;
        stored.loadPageFile(krpPath());
        QCOMPARE(stored.pages.size(), 1);
        QCOMPARE(stored.pages.first(), childOf<PrintPreview>(pp, "preview")->pageMetafile(1));
        QVERIFY(fakes->prompts.messages().isEmpty());
        QVERIFY(childOf<ImageButton>(screens().completion, "mainMenuButton")->isEnabled());
        // isHidden() is asked instead of isVisible(), which would be false for as long as the
        // completion screen itself is not on display.
        QVERIFY(!childOf<ImageButton>(screens().completion, "exitButton")->isHidden());
        // Closing again writes the same two files again.
        QFile::remove(pdfPath());
        // The PDF was removed just before, so finding it again shows that the second close really
        // wrote it.
        pp->closeReport();
        QVERIFY(QFile::exists(pdfPath()));
    }

    void theResumeFileStaysUnlessBothSubtestsAreDone()
    {
        // In state 5 the report is still stored, but the resume file must survive so that the
        // administration can be continued.
        start(5);
        pp->onActivate();
        pp->closeReport();
        QVERIFY(QFile::exists(krpPath()));
        QVERIFY(QFile::exists(ktaPath()));
    }

    void aMissingReportFolderAsksForAnotherPlace()
    {
        start(7);
        // Two days after the administration, so the date in the suggested file name shows which of
        // the two it came from.
        fakes->clock.current = QDateTime(QDate(2011, 3, 7), QTime(9, 0));
        pp->onActivate();
        // Removed after the page was generated, so that the failure falls in closeReport().
        QVERIFY(QDir(install->reportFolder()).removeRecursively());
        const QString chosen = install->root() + "/elders.krp";
        fakes->prompts.files.enqueue(chosen);
        pp->closeReport();
        QCOMPARE(fakes->prompts.messages().first(),
                 QStringLiteral(
                     "Foutmelding E001: incorrect ingesteld datapad. Kies een alternatieve locatie voor "
                     "het testrapport!"));
        // Prompt 0 is the E001 message and prompt 1 the dialog it announces.
        const Asked save = fakes->prompts.asked.at(1);
        QCOMPARE(save.kind, QStringLiteral("save"));
        QCOMPARE(save.options.title, QStringLiteral("Naar bestand opslaan"));
        QCOMPARE(save.options.filter, QStringLiteral("KSP-rapport (*.krp)|*.*"));
        QCOMPARE(save.options.defaultSuffix, QStringLiteral("krp"));
        QCOMPARE(save.options.fileName,
                 QStringLiteral("AB12 - 07-03-2011.krp")); // today, not the administration date
        QVERIFY(QFile::exists(chosen));
        // The alternative place receives the page file alone, with no PDF beside it.
        QVERIFY(!QFile::exists(install->root() + "/elders.pdf"));
        // The data are saved all the same.
        QVERIFY(QFile::exists(fvPath()));
        QVERIFY(!QFile::exists(ktaPath()));
    }

    void aPdfThatCannotBeWrittenTakesTheSamePath()
    {
        start(7);
        pp->onActivate();
        // A directory in the PDF's place cannot be opened for writing, as a file another program holds.
        QVERIFY(QDir().mkpath(pdfPath()));
        // Its text is recognisable, so the later comparison shows whether the old page file was
        // replaced.
        TextFile::writeLines(krpPath(), {QStringLiteral("earlier report")});
        pp->closeReport();
        // The page file and the PDF are one save: neither replaces its predecessor alone.
        QCOMPARE(TextFile::readLines(krpPath()), QStringList{QStringLiteral("earlier report")});
        // "Foutmelding E001: " is 18 characters long, so the error number is compared and the rest
        // of the sentence is not.
        QCOMPARE(fakes->prompts.messages().first().left(18), QStringLiteral("Foutmelding E001: "));
        QCOMPARE(fakes->prompts.asked.at(1).kind, QStringLiteral("save"));
        // A report that could not be stored in its own place does not hold back the data.
        QVERIFY(QFile::exists(fvPath()));
    }

    void printingWithoutAPrinterIsRefusedByTheButton()
    {
        // With a printer the button is enabled and a click would open the dialog, so the test has
        // no meaning there.
        if (PrintPreview::printerInstalled())
            QSKIP("a printer is installed here");
        start();
        pp->onActivate();
        QVERIFY(!childOf<ImageButton>(pp, "printButton")->isEnabled());
        // Qt drops mouse clicks on a disabled widget, so no print dialog may have been recorded.
        QTest::mouseClick(childOf<ImageButton>(pp, "printButton"), Qt::LeftButton);
        QVERIFY(fakes->prompts.asked.isEmpty());
    }

    void printButtonAppliesThePaperAndRegeneratesAfterTheDialog()
    {
        start();
        pp->onActivate();
        const QString out = install->root() + "/print.pdf";
        // Prints to a PDF file, so no real printer is needed. The path is captured by value
        // because the screen keeps the factory after this function has returned.
        pp->setPrinterFactory([out] {
            auto *printer = new QPrinter(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(out);
            return printer;
        });
        fakes->prompts.printAnswer = true;
        // Called directly, since the button is disabled on a machine without a printer.
        pp->print();
        QCOMPARE(fakes->prompts.asked.last().kind, QStringLiteral("print"));
        QVERIFY(QFileInfo(out).size() > 0);
        // Printing asks for a new page: the next activation generates it again, unlike an ordinary
        // later activation.
        QVERIFY(pp->generatePending());
        QCOMPARE(childOf<ImageButton>(pp, "printButton")->look(), ButtonLook::Print);
    }
};

QTEST_MAIN(TestReportPreviewScreen)
#include "tst_reportpreview.moc"
