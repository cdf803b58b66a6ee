// The report window: generating the page, the zoom list, the PDF note, and
// closing with the report files stored before the data are saved again.
#include "participant/ui/TKSPinvoer.h"
#include "report/PageFile.h"
#include "report/ui/PrintPreview.h"
#include "report/ui/TPP.h"
#include "report/ui/ToolbarChecks.h"
#include "shell/TextFile.h"
#include "shell/ui/Forms.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/ScreenStack.h"
#include "shell/ui/TKSPMAINForm.h"
#include "shell/ui/TKSPfinish.h"
#include "support/Fakes.h"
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

// Drives the real report window, with the clock, the prompts and the folders replaced by fakes. A
// test that needs screens calls start() itself, usually then FormActivate() to generate the page,
// and acts on pp; results are read from the window, the recorded prompts and the files on disk.
class TestTPP : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeServices> fakes;
    std::unique_ptr<TempInstall> install;
    // Borrowed from forms().PP, so start() fetches it anew after cleanup() has destroyed the
    // screens.
    TPP *pp = nullptr;

    // With the default 7, closing the window removes the resume file; a test that passes 5 expects
    // that file to stay.
    void start(int testfase = 7)
    {
        // Built before the screens and torn down by cleanup() in exactly the reverse order, so the
        // screens go while services and folders still exist.
        fakes = std::make_unique<FakeServices>();
        fakes->clock.current = QDateTime(QDate(2011, 3, 5), QTime(11, 0));
        install = std::make_unique<TempInstall>();
        createAllScreens();
        forms().KSPMAINForm->DataFolder = install->dataFolder();
        pp = forms().PP;

        TKSPinvoer *invoer = forms().KSPinvoer;
        Administration &a = invoer->admin();
        a.clear(QDate(2011, 3, 5));
        a.p.Ecode = QStringLiteral("AB12");
        a.p.sekse = 0;
        // The birthday falls ten days after the fake clock's date, so the eighth birthday is still
        // to come: 7 * 12 + 11 = 95 months, not 96.
        a.p.Egebdag = QStringLiteral("15");
        a.p.Egebmnd = QStringLiteral("03");
        a.p.Egebjaar = QStringLiteral("2003");
        a.p.Eafndag = QStringLiteral("05");
        a.p.Eafnmnd = QStringLiteral("03");
        a.p.Eafnjaar = QStringLiteral("2011");
        a.InvoerGeldig = true;
        a.Testfase = testfase;
        a.AfnameNaam = QStringLiteral("AB12_05-03-2011");
        a.MemoCom = QStringList{a.AfnameNaam, QStringLiteral("1")};
        // The tables get their length first, because the loops below assign by index; the rows
        // after the twelfth and the fifteenth stay empty.
        a.SGRscoreFV.assign(TableRows, {});
        a.SGRscoreFW.assign(TableRows, {});
        for (int i = 0; i < 12; ++i)
            a.SGRscoreFV[i] = {QStringLiteral("50"), QStringLiteral("1")};
        for (int i = 0; i < 15; ++i)
            a.SGRscoreFW[i] = {QStringLiteral("30"), QStringLiteral("1")};
        // The item numbers stand one past the last item filled in: 12 rows give 13 and 15 rows
        // give 16, while the last-item texts keep 12 and 15.
        a.ItemNrFV = 13;
        a.ItemNrFW = 16;
        a.ELaatsteFV = QStringLiteral("12");
        a.ElaatsteFW = QStringLiteral("15");
        a.VoegRegelToeFW();
        a.VoegRegelToeFV();
        invoer->showParticulars();
        // The interrupted-administration file as the earlier saves left it.
        TextFile::writeLines(ktaPath(), a.MemoCom);
    }
    // These paths are spelled out instead of asked from TPP, so a changed naming rule shows up as
    // a missing file. They read install, so they work only between start() and cleanup().
    QString ktaPath() { return install->dataFolder() + "/Incomplete afnames/AB12_05-03-2011.kta"; }
    QString krpPath() { return install->reportFolder() + "/AB12 - 05-03-2011.krp"; }
    QString pdfPath() { return install->reportFolder() + "/PDF/KSP - AB12_05-03-2011.pdf"; }
    QString fvPath() { return install->dataFolder() + "/Data/AB12_05-03-2011_FV.vda"; }

private slots:
    // Qt Test runs this before each test function and data row. A default locale reaches only
    // QLocale objects made afterwards, so it has to be set before start() builds the screens.
    void init() { QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands)); }
    // Runs after a failed test too, and after fileNames(), which builds nothing, so
    // destroyAllScreens() has to cope with there being no screens.
    void cleanup()
    {
        destroyAllScreens();
        install.reset();
        fakes.reset();
    }

    // The page file joins code and date with " - "; the PDF has a prefix, joins them with "_" and
    // goes one folder deeper. The second row shows that a space and "#" in the code pass
    // unchanged.
    void fileNames_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("krp");
        QTest::addColumn<QString>("pdf");
        QTest::newRow("plain") << "AB12" << "/r/AB12 - 05-03-2011.krp" << "/r/PDF/KSP - AB12_05-03-2011.pdf";
        QTest::newRow("numbered") << "AB12 #2" << "/r/AB12 #2 - 05-03-2011.krp"
                                  << "/r/PDF/KSP - AB12 #2_05-03-2011.pdf";
    }
    void fileNames()
    {
        QFETCH(QString, code);
        QFETCH(QString, krp);
        QFETCH(QString, pdf);
        QCOMPARE(TPP::ReportFileName("/r", code, "05-03-2011"), krp);
        QCOMPARE(TPP::PdfFileName("/r", code, "05-03-2011"), pdf);
        // Not configured: no name at all, so nothing is written at the root.
        QVERIFY(TPP::ReportFileName("", code, "05-03-2011").isEmpty());
    }

    void activationGeneratesOnePageOnce()
    {
        start();
        // A page is still due: the flag is set after creation, cleared by the first activation and
        // set again by printing.
        QVERIFY(pp->GeneratePending);
        QCOMPARE(pp->ZoomComboBox->currentIndex(), -1); // fitted whole: no item
        pp->FormActivate();
        QCOMPARE(pp->PrintPreview->pageCount(), 1);
        QCOMPARE(pp->Edit1, QStringLiteral("05-03-2011"));
        QVERIFY(!pp->GeneratePending);
        // A4 in hundredths of a millimetre: 210 mm gives 21000 and 297 mm gives 29700.
        QCOMPARE(pp->PrintPreview->document().paperSize(), QSize(21000, 29700));
        QCOMPARE(pp->PRbtn->isEnabled(), PrintPreview::printerInstalled());
        QCOMPARE(pp->PRbtn->pictureName(), QStringLiteral("BtnPRoff.gif"));
        QCOMPARE(pp->windowTitle(), QCoreApplication::applicationName());
        // Born 15-03-2003, today 05-03-2011: 7;11, group 2.
        QCOMPARE(forms().KSPinvoer->admin().Leeftijd, 95);
        QCOMPARE(pp->scores.NormGroup, 2);
        const QByteArray first = pp->PrintPreview->pageMetafile(1);
        pp->FormActivate(); // a later activation leaves the page as it is
        QCOMPARE(pp->PrintPreview->pageMetafile(1), first);
        // Pages count from 1, and a number past the last gives an empty array.
        QVERIFY(pp->PrintPreview->pageMetafile(2).isEmpty());
    }

    void zoomList_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("state");
        // -1 marks a fit state, whose percentage depends on the window's size, so zoomList() then
        // checks the state alone.
        QTest::addColumn<int>("zoom");
        using Z = PrintPreview::ZoomState;
        QTest::newRow("50%") << 0 << int(Z::Custom) << 50;
        QTest::newRow("100%") << 1 << int(Z::Custom) << 100;
        QTest::newRow("150%") << 2 << int(Z::Custom) << 150;
        QTest::newRow("200%") << 3 << int(Z::Custom) << 200;
        QTest::newRow("Paginabreedte") << 4 << int(Z::FitWidth) << -1;
        // This item means FitHeight; the separate WholePage state matches no item, as
        // anOtherZoomSelectsNoItem() shows.
        QTest::newRow("Hele pagina") << 5 << int(Z::FitHeight) << -1;
    }
    void zoomList()
    {
        QFETCH(int, item);
        QFETCH(int, state);
        QFETCH(int, zoom);
        start();
        pp->FormActivate();
        // The list is emptied and the handler called directly, so the item found selected
        // afterwards was put there by the window, not by this test.
        pp->ZoomComboBox->setCurrentIndex(-1);
        pp->ZoomComboBoxChange(item);
        QCOMPARE(int(pp->PrintPreview->zoomState()), state);
        if (zoom > 0)
            QCOMPARE(pp->PrintPreview->zoom(), zoom);
        // The zoom-change event shows the zoom back in the list.
        QCOMPARE(pp->ZoomComboBox->currentIndex(), item);
        QCOMPARE(pp->ZoomComboBox->itemText(item),
                 QStringList({"50%", "100%", "150%", "200%", "Paginabreedte", "Hele pagina"})[item]);
    }

    void anOtherZoomSelectsNoItem()
    {
        start();
        // Choosing 100% first gives the list an item to lose; otherwise the -1 after setZoom(75)
        // would hold even if nothing reacted.
        pp->ZoomComboBoxChange(1);
        pp->PrintPreview->setZoom(75);
        QCOMPARE(pp->ZoomComboBox->currentIndex(), -1);
        pp->PrintPreview->setZoomState(PrintPreview::ZoomState::WholePage);
        QCOMPARE(pp->ZoomComboBox->currentIndex(), -1);
    }

    void toolbarCaptionsStandWhole()
    {
        start();
        pp->show(); // laid out as on screen
        checkReportToolbar(pp->Toolbar, {199, 24});
    }

    void pdfInfoNamesTheReportFolder()
    {
        start();
        QCOMPARE(pp->RzButton1->accessibleName(), QStringLiteral("NIEUW: Testrapport.PDF  Klik hier voor info!"));
        QTest::mouseClick(pp->RzButton1, Qt::LeftButton);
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
        pp->FormActivate();
        pp->Exitclick();
        QVERIFY(QFile::exists(krpPath()));
        QVERIFY(QFile::exists(pdfPath()));
        QVERIFY(QFile::exists(fvPath()));
        // Report files before the data.
        QVERIFY(QFileInfo(krpPath()).lastModified() <= QFileInfo(pdfPath()).lastModified());
        // Equal times must pass, because files written shortly after each other can get the same
        // time stamp.
        QVERIFY(QFileInfo(pdfPath()).lastModified() <= QFileInfo(fvPath()).lastModified());
        QVERIFY(!QFile::exists(ktaPath()));
        PageDocument stored;
        stored.LoadPageFile(krpPath());
        QCOMPARE(stored.pages.size(), 1);
        QCOMPARE(stored.pages.first(), pp->PrintPreview->pageMetafile(1));
        QVERIFY(fakes->prompts.messages().isEmpty());
        QVERIFY(forms().KSPfinish->ButtonHM->isEnabled());
        // isHidden() asks about the button itself; isVisible() would also be false merely because
        // its window is not on screen.
        QVERIFY(!forms().KSPfinish->ButtonExit->isHidden());
        // Closing again writes the same two files again.
        QFile::remove(pdfPath());
        // The PDF was removed first, so its return proves a second write. This closing also runs
        // with the resume file already gone.
        pp->Exitclick();
        QVERIFY(QFile::exists(pdfPath()));
    }

    void theResumeFileStaysUnlessBothSubtestsAreDone()
    {
        start(5);
        pp->FormActivate();
        pp->Exitclick();
        QVERIFY(QFile::exists(krpPath()));
        QVERIFY(QFile::exists(ktaPath()));
    }

    void aMissingReportFolderAsksForAnotherPlace()
    {
        start(7);
        // Two days after the administration, so the two dates cannot be confused in the proposed
        // file name.
        fakes->clock.current = QDateTime(QDate(2011, 3, 7), QTime(9, 0));
        pp->FormActivate();
        QVERIFY(QDir(install->reportFolder()).removeRecursively());
        const QString chosen = install->root() + "/elders.krp";
        fakes->prompts.files.enqueue(chosen);
        pp->Exitclick();
        QCOMPARE(fakes->prompts.messages().first(),
                 QStringLiteral("Foutmelding E001: incorrect ingesteld datapad. Kies een alternatieve locatie voor "
                                "het testrapport!"));
        // Prompts are recorded in order: the error message is entry 0, the save question entry 1.
        const Asked save = fakes->prompts.asked.at(1);
        QCOMPARE(save.kind, QStringLiteral("save"));
        QCOMPARE(save.options.title, QStringLiteral("Naar bestand opslaan"));
        QCOMPARE(save.options.filter, QStringLiteral("KSP-rapport (*.krp)|*.*"));
        QCOMPARE(save.options.defaultSuffix, QStringLiteral("krp"));
        QCOMPARE(save.options.fileName, QStringLiteral("AB12 - 07-03-2011.krp")); // today, not the administration date
        QVERIFY(QFile::exists(chosen));
        // Only the page file goes to the chosen place.
        QVERIFY(!QFile::exists(install->root() + "/elders.pdf"));
        // The data are saved all the same.
        QVERIFY(QFile::exists(fvPath()));
        QVERIFY(!QFile::exists(ktaPath()));
    }

    void aPdfThatCannotBeWrittenTakesTheSamePath()
    {
        start(7);
        pp->FormActivate();
        // A directory in the PDF's place cannot be opened for writing, as a file another program holds.
        QVERIFY(QDir().mkpath(pdfPath()));
        TextFile::writeLines(krpPath(), {QStringLiteral("earlier report")});
        pp->Exitclick();
        // The page file and the PDF are one save: neither replaces its predecessor alone.
        QCOMPARE(TextFile::readLines(krpPath()), QStringList{QStringLiteral("earlier report")});
        QCOMPARE(fakes->prompts.messages().first().left(18), QStringLiteral("Foutmelding E001: "));
        // No file name was queued here, so the question yields no chosen place, and the data must
        // be saved even then.
        QCOMPARE(fakes->prompts.asked.at(1).kind, QStringLiteral("save"));
        QVERIFY(QFile::exists(fvPath()));
    }

    void printingWithoutAPrinterIsRefusedByTheButton()
    {
        if (PrintPreview::printerInstalled())
            QSKIP("a printer is installed here");
        start();
        pp->FormActivate();
        QVERIFY(!pp->PRbtn->isEnabled());
        // Qt passes no click on to a disabled button, so no prompt can be recorded.
        QTest::mouseClick(pp->PRbtn, Qt::LeftButton);
        QVERIFY(fakes->prompts.asked.isEmpty());
    }

    void printButtonAppliesThePaperAndRegeneratesAfterTheDialog()
    {
        start();
        pp->FormActivate();
        const QString out = install->root() + "/print.pdf";
        // A printer that writes a PDF file lets the printing path run on a machine without a
        // printer. The path is captured by value because the window calls the function later.
        pp->makePrinter = [out] {
            auto *printer = new QPrinter(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(out);
            return printer;
        };
        fakes->prompts.printAnswer = true;
        // Called directly, since the button is disabled where no printer is installed.
        pp->PrintButtonClick();
        QCOMPARE(fakes->prompts.asked.last().kind, QStringLiteral("print"));
        // size() is 0 for a missing file as well, so this covers both existence and content.
        QVERIFY(QFileInfo(out).size() > 0);
        QVERIFY(pp->GeneratePending);
        QCOMPARE(pp->PRbtn->pictureName(), QStringLiteral("BtnPRoff.gif"));
    }
};

// The moc output is included after this because the Q_OBJECT class is defined in a source file,
// not in a header.
QTEST_MAIN(TestTPP)
#include "tst_tpp.moc"
