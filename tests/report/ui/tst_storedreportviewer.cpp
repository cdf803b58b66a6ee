// The saved-report viewer as a test leader uses it: the start page and the
// open dialog, a stored report shown with its missing PDF written, the
// correction saved under "_gecorrigeerd" names, and leaving.
#include "app/Backdrop.h"
#include "app/MainMenuScreen.h"
#include "app/ScreenFlow.h"
#include "participant/Correction.h"
#include "participant/ui/CorrectionScreen.h"
#include "report/EmfWriter.h"
#include "report/HostilePages.h"
#include "report/PageFile.h"
#include "report/ui/PrintPreview.h"
#include "report/ui/StoredReportViewer.h"
#include "report/ui/ToolbarChecks.h"
#include "shell/TextFile.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/ScreenStack.h"
#include "support/Fakes.h"
#include "support/RunningProgram.h"
#include "support/ScreenChildren.h"
#include "support/ScreenFixture.h"
#include "support/TempInstall.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace Participant;

namespace
{

// Opens stored reports in the viewer and follows what it writes, lists and refuses, with the
// dialogs answered by fakes. The helpers write page files to the report folder and matching result
// files to the data folder; the viewer connects the two by the code and date in the file name.
// openViewer() queues the answer to the first open dialog and must run before a test uses the
// viewer. The correction tests go on to the correction screen and back, then compare corrected and
// uncorrected files on disk.
QString fwLine()
{
    QString l = QStringLiteral("AB12;FW;jongen;15;03;2003;05;03;2011;Zuid;5;Piet;15;7");
    for (int k = 1; k <= 15; ++k)
        l += QStringLiteral(";%1;1").arg(30 + k);
    return l + QStringLiteral(";9");
}

// The same child as in fwLine() with 12 items instead of 15. Both lines have 14 leading fields,
// then a pair of fields per item and one closing field: 14 + 24 + 1 = 39 here and 14 + 30 + 1 = 45
// for FW.
QString fvLine()
{
    QString l = QStringLiteral("AB12;FV;jongen;15;03;2003;05;03;2011;Zuid;5;Piet;12;7");
    for (int k = 1; k <= 12; ++k)
        l += QStringLiteral(";%1;1").arg(20 + k);
    return l + QStringLiteral(";9");
}

// An unreadable file gives an empty array, so a check for "%PDF" at the start fails for an absent
// file too. When two results are compared, one of the files must be known to exist.
QByteArray bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The fixture holds the fakes, the installation and the screens; the viewer pointer is borrowed
// from those screens and is null until openViewer() sets it.
class TestStoredReportViewer : public QObject, ScreenFixture
{
    Q_OBJECT

    StoredReportViewer *viewer = nullptr;

    QString report(const QString &file) const { return install->reportFolder() + u'/' + file; }
    // Result files lie in the data folder under names such as AB12_05-03-2011_FW.wda, while the
    // reports lie in the report folder as AB12 - 05-03-2011.krp.
    QString data(const QString &file) const
    {
        return install->dataFolder() + QStringLiteral("/Data/") + file;
    }

    // A stored one-page report with a line of text on it.
    QString storeReport(const QString &file = QStringLiteral("AB12 - 05-03-2011.krp"))
    {
        // The page has the proportions of an upright A4 sheet, and its text makes it differ from
        // the start page.
        EmfWriter page(QSize(21000, 29700));
        page.setFont(QStringLiteral("Calibri"), 12);
        page.textOut(QPoint(2000, 2000), QStringLiteral("Testrapport AB12"));
        PageDocument doc;
        doc.pages = {page.finish()};
        doc.savePageFile(report(file));
        return report(file);
    }
    // The phoneme-exchange file of administration name, of a child born on birth (dd;mm;yyyy).
    void storeChild(const QString &name, const QString &birth = QStringLiteral("15;03;2003"))
    {
        // The date of birth occurs once in the line, as the test date is 05;03;2011, so the
        // replacement touches no other field. The birth date is what tells two children with the
        // same code apart.
        TextFile::writeLines(data(name + QStringLiteral("_FV.vda")),
                             {fvLine().replace(QStringLiteral("15;03;2003"), birth)});
    }
    void storeData()
    {
        TextFile::writeLines(data(QStringLiteral("AB12_05-03-2011_FW.wda")), {fwLine()});
        TextFile::writeLines(data(QStringLiteral("AB12_05-03-2011_FV.vda")), {fvLine()});
    }
    // The main menu opens the viewer; its first activation offers the open dialog.
    void openViewer(const QString &chosen)
    {
        startOnMainMenu();
        viewer = screens().reportViewer;
        // Queued before the viewer is shown, because its first activation takes the answer at
        // once. An empty string stands for a cancelled dialog.
        fakes->prompts.files.enqueue(chosen);
        viewer->showModal();
        ScreenStack::instance().settle();
        // A failure here leaves this helper and not the calling test, which would then run on. The
        // cast gives both sides the same pointer type, as QCOMPARE needs.
        QCOMPARE(ScreenStack::instance().top(), static_cast<KspScreen *>(viewer));
    }
    // Picks out one kind of prompt and keeps the order, so a test can count its dialogs without
    // minding messages in between.
    QList<Asked> asked(const QString &kind) const
    {
        QList<Asked> found;
        for (const Asked &a : fakes->prompts.asked)
            if (a.kind == kind)
                found << a;
        return found;
    }

private slots:
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
        // The full fixture is built for each test, so that the reports can be stored before the
        // viewer opens.
        setUp();
    }
    void cleanup() { tearDown(); }

    void opensAStoredReportAndWritesItsMissingPdf()
    {
        const QString krp = storeReport();
        const QString pdf = report(QStringLiteral("PDF/KSP - AB12_05-03-2011.pdf"));
        openViewer(krp);

        const QList<Asked> dialogs = asked(QStringLiteral("open"));
        // One dialog exactly: a second activation must not ask again.
        QCOMPARE(dialogs.size(), 1);
        QCOMPARE(dialogs[0].text, QStringLiteral("KSP-rapport openen en afdrukken"));
        QCOMPARE(dialogs[0].options.filter, QStringLiteral("KSP-rapport (*.krp)|*.krp"));
        QCOMPARE(dialogs[0].options.defaultSuffix, QStringLiteral("krp"));
        // Compared as folders and not as text, so a closing slash makes no difference.
        QVERIFY(QDir(dialogs[0].options.initialFolder) == QDir(install->reportFolder()));

        // " - " in the file name becomes an underscore in the report name, which is also the start
        // of the data file names and, after "KSP - ", the name of the PDF.
        QCOMPARE(viewer->reportName(), QStringLiteral("AB12_05-03-2011"));
        QCOMPARE(viewer->reportTitle(), QStringLiteral("KSP-rapport - ") + QDir::toNativeSeparators(krp));
        QCOMPARE(childOf<PrintPreview>(viewer, "preview")->printJobTitle(), viewer->reportTitle());
        QCOMPARE(childOf<PrintPreview>(viewer, "preview")->pageCount(), 1);
        PageDocument stored;
        stored.loadPageFile(krp);
        // The preview counts pages from 1 and the document from 0. value() gives an empty page
        // instead of failing if none was loaded.
        QCOMPARE(childOf<PrintPreview>(viewer, "preview")->pageMetafile(1), stored.pages.value(0));
        // The button appears although this test stored no result files; an opened report is
        // enough.
        QVERIFY(childOf<ImageButton>(viewer, "correctionButton")->isVisible());
        QVERIFY(QFile::exists(pdf));
        QVERIFY(bytes(pdf).startsWith("%PDF"));
        QVERIFY(fakes->prompts.messages().isEmpty());
    }

    void theChildsOtherReportsAreListedAndOneClickOpensOne()
    {
        // Stored out of date order, so the list has to sort for itself.
        const QString later = storeReport(QStringLiteral("AB12 - 20-06-2011.krp"));
        const QString corrected = storeReport(QStringLiteral("AB12 - 05-03-2011_gecorrigeerd.krp"));
        const QString earlier = storeReport(QStringLiteral("AB12 - 07-09-2010.krp"));
        // Its code starts with AB12 too, so comparing the beginning of the file name would wrongly
        // let it in.
        storeReport(QStringLiteral("AB123 - 07-09-2010.krp")); // another child
        storeReport(QStringLiteral("CD34 - 05-03-2011.krp"));
        // Another child with the same code, born a year earlier.
        storeReport(QStringLiteral("AB12 - 01-02-2011.krp"));
        storeChild(QStringLiteral("AB12_01-02-2011"), QStringLiteral("15;03;2002"));
        for (const char *name : {"AB12_20-06-2011", "AB12_05-03-2011_gecorrigeerd", "AB12_07-09-2010"})
            storeChild(QString::fromLatin1(name));
        storeData();
        openViewer(storeReport());

        auto *list = childOf<QListWidget>(viewer, "otherReports");
        QVERIFY(list->isVisible());
        // In order of date, not of name: 07-09-2010 comes before 05-03-2011, though as text it
        // would come after. The open report is absent, and so is the one of 01-02-2011, whose
        // child was born in 2002.
        QCOMPARE(viewer->otherReports(), (QStringList{earlier, corrected, later}));
        QCOMPARE(list->item(0)->text(), QStringLiteral("Rapport van 07-09-2010"));
        QCOMPARE(list->item(1)->text(), QStringLiteral("Rapport van 05-03-2011 (gecorrigeerd)"));
        // The page is not covered by the list.
        QVERIFY(childOf<PrintPreview>(viewer, "preview")->geometry().right() < list->geometry().left());

        // An item view receives its mouse events in the viewport, so the click goes there, on the
        // middle of the third item.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        QCOMPARE(viewer->reportName(), QStringLiteral("AB12_20-06-2011"));
        QCOMPARE(viewer->reportTitle(), QStringLiteral("KSP-rapport - ") + QDir::toNativeSeparators(later));
        QVERIFY(QFile::exists(report(QStringLiteral("PDF/KSP - AB12_20-06-2011.pdf"))));
        // Now the report of 05-03-2011 is among the others.
        QCOMPARE(viewer->otherReports(),
                 (QStringList{earlier, report(QStringLiteral("AB12 - 05-03-2011.krp")), corrected}));
        // Switching reports also wrote the PDF of the newly opened one, without any message.
        QVERIFY(fakes->prompts.messages().isEmpty());
    }

    void aChildWithOneReportHasNoList()
    {
        storeReport(QStringLiteral("CD34 - 05-03-2011.krp"));
        openViewer(storeReport());
        QVERIFY(!childOf<QListWidget>(viewer, "otherReports")->isVisible());
        // With no other reports there is no list to make room for, and the preview has its width
        // of 800.
        QCOMPARE(childOf<PrintPreview>(viewer, "preview")->width(), 800);
    }

    void anExistingPdfIsLeftAlone()
    {
        const QString krp = storeReport();
        const QString pdf = report(QStringLiteral("PDF/KSP - AB12_05-03-2011.pdf"));
        // This is no real PDF, so any rewriting by the viewer would change its bytes.
        TextFile::writeLines(pdf, {QStringLiteral("not touched")});
        const QByteArray before = bytes(pdf);
        openViewer(krp);
        QCOMPARE(bytes(pdf), before);
    }

    void cancellingTheFirstDialogKeepsTheStartPage()
    {
        openViewer(QString());
        // The start page counts as a page of the preview, but it has no report name, cannot be
        // corrected and gets no PDF.
        QCOMPARE(childOf<PrintPreview>(viewer, "preview")->pageCount(), 1);
        QVERIFY(!childOf<PrintPreview>(viewer, "preview")->pageMetafile(1).isEmpty());
        QVERIFY(!childOf<ImageButton>(viewer, "correctionButton")->isVisible());
        QVERIFY(viewer->reportName().isEmpty());
        QCOMPARE(QDir(install->reportFolder() + QStringLiteral("/PDF")).entryList(QDir::Files),
                 QStringList());
    }

    void aFileThatIsNoPageFileIsRefused()
    {
        const QString wrong = report(QStringLiteral("AB12 - 05-03-2011.krp"));
        TextFile::writeLines(wrong, {QStringLiteral("geen rapport")});
        openViewer(wrong);
        // The whole list is compared, so the refusal must be the single message.
        QCOMPARE(fakes->prompts.messages(),
                 QStringList{QStringLiteral("The content is not Print Preview data")});
        QCOMPARE(childOf<PrintPreview>(viewer, "preview")->pageCount(), 1); // the start page stays
        QVERIFY(!childOf<ImageButton>(viewer, "correctionButton")->isVisible());
        QVERIFY(viewer->reportName().isEmpty());
    }

    void aPageThatWouldHangThePreviewIsRefused()
    {
        // Played on every repaint, this page froze the viewer for minutes.
        PageDocument heavy;
        // Saving does not object to such a page; it is refused when the viewer opens the file.
        heavy.pages = {emftest::xorRegionPage(10000, 30)};
        const QString krp = report(QStringLiteral("AB12 - 05-03-2011.krp"));
        heavy.savePageFile(krp);
        openViewer(krp);
        const QStringList messages = fakes->prompts.messages();
        QCOMPARE(messages.size(), 1);
        // The beginning is compared and the part after the bracket left open. On failure the
        // message itself is printed.
        QVERIFY2(
            messages[0].startsWith(QStringLiteral("Het paginabestand \"%1\" is beschadigd: pagina 1 is te "
                                                  "zwaar om te tekenen (")
                                       .arg(krp)),
            qPrintable(messages[0]));
        QCOMPARE(childOf<PrintPreview>(viewer, "preview")->pageCount(), 1); // the start page stays
        // The page on display must not be the refused one, since the page count of 1 would be the
        // same for both.
        QVERIFY(childOf<PrintPreview>(viewer, "preview")->pageMetafile(1) != heavy.pages[0]);
        QVERIFY(!childOf<ImageButton>(viewer, "correctionButton")->isVisible());
        QCOMPARE(QDir(install->reportFolder() + QStringLiteral("/PDF")).entryList(QDir::Files),
                 QStringList());
    }

#ifdef Q_OS_UNIX
    void aDeviceIsNoPageFile()
    {
        // Reading this device never reaches an end, so the viewer has to refuse it by its kind
        // before reading its contents.
        openViewer(QStringLiteral("/dev/zero"));
        QCOMPARE(fakes->prompts.messages(),
                 QStringList{QStringLiteral("\"/dev/zero\" is geen gewoon bestand en wordt niet gelezen.")});
        QCOMPARE(childOf<PrintPreview>(viewer, "preview")->pageCount(), 1);
        QVERIFY(!childOf<ImageButton>(viewer, "correctionButton")->isVisible());
    }
#endif

    void aConfirmedCorrectionIsStoredUnderCorrectedNames()
    {
        storeData();
        const QString krp = storeReport();
        openViewer(krp);
        // Taken before the correction, to show at the end that the original result file stayed as
        // it was.
        const QByteArray uncorrectedFW = bytes(data(QStringLiteral("AB12_05-03-2011_FW.wda")));

        click(childOf<ImageButton>(viewer, "correctionButton"));
        ScreenStack::instance().settle();
        CorrectionScreen *corr = screens().correction;
        QCOMPARE(ScreenStack::instance().top(), static_cast<KspScreen *>(corr));
        QCOMPARE(childOf<QLineEdit>(corr, "codeEdit")->text(), QStringLiteral("AB12"));
        // The first entry of this list stands for the score 0, which is looked up in the stored
        // line further on.
        childOf<QComboBox>(corr, "fwAccuracyList5")->setCurrentIndex(0);

        // Forgets the open dialog, so the next comparison finds the question about the correction
        // and nothing else.
        fakes->prompts.asked.clear();
        fakes->prompts.answers.enqueue(Answer::Ok);
        click(childOf<ImageButton>(corr, "correctionButton"));
        ScreenStack::instance().settle();
        QCOMPARE(fakes->prompts.texts(), QStringList{CorrectionQuestion});
        QCOMPARE(ScreenStack::instance().top(), static_cast<KspScreen *>(viewer));
        QVERIFY(!corr->correctionPending());
        // The page now shown is the corrected one, and the button is gone until a report is opened
        // again.
        QVERIFY(!childOf<ImageButton>(viewer, "correctionButton")->isVisible());

        const QString correctedKrp = report(QStringLiteral("AB12 - 05-03-2011_gecorrigeerd.krp"));
        const QString correctedPdf = report(QStringLiteral("PDF/KSP - AB12_05-03-2011_gecorrigeerd.pdf"));
        QVERIFY(QFile::exists(correctedKrp));
        QVERIFY(bytes(correctedPdf).startsWith("%PDF"));
        PageDocument saved;
        saved.loadPageFile(correctedKrp);
        QCOMPARE(saved.pages.size(), 1); // no empty pages stored with it
        QCOMPARE(childOf<PrintPreview>(viewer, "preview")->pageCount(), 1);
        // What was stored and what is on display are the same page, byte for byte.
        QCOMPARE(childOf<PrintPreview>(viewer, "preview")->pageMetafile(1), saved.pages[0]);
        // The report of the corrected data: one item fewer correct, the age at
        // the administration date (born 15-03-2003, tested 05-03-2011), not today's.
        QCOMPARE(corr->admin().FWta(), qint64(11));
        QCOMPARE(viewer->reportOutcome().ageText, QStringLiteral("7;11"));
        QCOMPARE(viewer->reportOutcome().ageMonths, 95);

        const QStringList fw =
            TextFile::readLines(data(QStringLiteral("AB12_05-03-2011_gecorrigeerd_FW.wda")))
                .value(0)
                .split(u';');
        // Counting from 0, pair k stands at fields 12 + 2k and 13 + 2k after the 14 leading ones.
        // Field 13 + 2 x 8 = 29 is therefore the score of the eighth pair, which was 1 in
        // fwLine().
        QCOMPARE(fw.value(13 + 2 * 8), QStringLiteral("0"));
        QVERIFY(QFile::exists(data(QStringLiteral("AB12_05-03-2011_gecorrigeerd_FV.vda"))));
        QCOMPARE(bytes(data(QStringLiteral("AB12_05-03-2011_FW.wda"))), uncorrectedFW);

        // Opened later, the corrected report finds its own PDF and data.
        const QByteArray pdfBefore = bytes(correctedPdf);
        // The name ending in "_gecorrigeerd" is carried into the report name, so the existing
        // corrected PDF is found and not written again.
        fakes->prompts.files.enqueue(correctedKrp);
        click(childOf<ImageButton>(viewer, "openButton"));
        QCOMPARE(viewer->reportName(), QStringLiteral("AB12_05-03-2011_gecorrigeerd"));
        QCOMPARE(bytes(correctedPdf), pdfBefore);
        QVERIFY(childOf<ImageButton>(viewer, "correctionButton")->isVisible());
    }

    void leavingTheCorrectionScreenKeepsTheOpenedReport()
    {
        storeData();
        // Opened with the open button, after the first dialog was cancelled.
        openViewer(QString());
        // The report is stored only now, after the start page was shown, and its path answers the
        // dialog of the open button.
        fakes->prompts.files.enqueue(storeReport());
        click(childOf<ImageButton>(viewer, "openButton"));
        QVERIFY(childOf<ImageButton>(viewer, "correctionButton")->isVisible());
        const QByteArray shown = childOf<PrintPreview>(viewer, "preview")->pageMetafile(1);
        click(childOf<ImageButton>(viewer, "correctionButton"));
        ScreenStack::instance().settle();
        // Cleared before leaving the correction screen, so that an open dialog on return to the
        // viewer would be noticed.
        fakes->prompts.asked.clear();
        click(childOf<ImageButton>(screens().correction, "exitButton"));
        ScreenStack::instance().settle();
        QCOMPARE(ScreenStack::instance().top(), static_cast<KspScreen *>(viewer));
        QCOMPARE(childOf<PrintPreview>(viewer, "preview")->pageMetafile(1), shown);
        QVERIFY(asked(QStringLiteral("open")).isEmpty());
        QCOMPARE(childOf<ImageButton>(viewer, "correctionButton")->look(), ButtonLook::Correction);
        // Files alone are listed, so the PDF folder does not count. No corrected report may have
        // been added.
        QCOMPARE(QDir(install->reportFolder()).entryList(QDir::Files),
                 QStringList{QStringLiteral("AB12 - 05-03-2011.krp")});
    }

    void aReportFolderThatRefusesGivesE001AndNoCorrectedDataFiles()
    {
        storeData();
        const QString krp = storeReport();
        openViewer(krp);
        QVERIFY(QDir(install->reportFolder() + QStringLiteral("/PDF")).removeRecursively());
        // Points the report folder to a place that does not exist, after the report was opened
        // from the old one. The data folder stays the same, so it is the report that fails to save
        // and not the data.
        install->writeSettings(QStringLiteral("datapath=\"%1\"\ntrpath=\"%2\"\n")
                                   .arg(install->dataFolder(), install->root() + QStringLiteral("/nergens")));

        click(childOf<ImageButton>(viewer, "correctionButton"));
        ScreenStack::instance().settle();
        fakes->prompts.asked.clear();
        fakes->prompts.answers.enqueue(Answer::Ok);
        const QString elsewhere = install->root() + QStringLiteral("/elders.krp");
        // Answers the save dialog that follows the E001 message.
        fakes->prompts.files.enqueue(elsewhere);
        click(childOf<ImageButton>(screens().correction, "correctionButton"));
        ScreenStack::instance().settle();

        QCOMPARE(fakes->prompts.messages(), QStringList{E001Message});
        const QList<Asked> saves = asked(QStringLiteral("save"));
        QCOMPARE(saves.size(), 1);
        QCOMPARE(saves[0].options.fileName, QStringLiteral("AB12 - 05-03-2011_gecorrigeerd.krp"));
        QCOMPARE(saves[0].options.filter, QStringLiteral("KSP-rapport (*.krp)|*.*"));
        // The corrected page is written to the chosen place, yet that does not count as keeping
        // the correction. The report window differs here: it saves its data even when the report
        // went elsewhere.
        QVERIFY(QFile::exists(elsewhere));
        // The correction was not kept: no corrected data files without their report.
        QVERIFY(!QFile::exists(data(QStringLiteral("AB12_05-03-2011_gecorrigeerd_FW.wda"))));
        QVERIFY(!QFile::exists(data(QStringLiteral("AB12_05-03-2011_gecorrigeerd_FV.vda"))));
        QVERIFY(!screens().correction->correctionPending());
    }

    void toolbarCaptionsStandWhole()
    {
        openViewer(QString());
        // The captions are the same as in the report window, but the zoom caption stands further
        // right, at 459 instead of 199.
        checkReportToolbar(childOf<QWidget>(viewer, "toolbar"), {459, 24});
    }

    void printingShowsTheWaitCursorAndSaysSo()
    {
        openViewer(storeReport());
        QString titleWhilePrinting;
        Qt::CursorShape cursorWhilePrinting = Qt::ArrowCursor;
        // The title and cursor change only while printing, so they are read inside the signal.
        // print() returns after the handler has run, and the local variables can be captured by
        // reference.
        connect(childOf<PrintPreview>(viewer, "preview"), &PrintPreview::beforePrint, this, [&] {
            titleWhilePrinting = viewer->windowTitle();
            if (const QCursor *c = QGuiApplication::overrideCursor())
                cursorWhilePrinting = c->shape();
        });
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(install->root() + QStringLiteral("/print.pdf"));
        childOf<PrintPreview>(viewer, "preview")->print(printer);
        // The title carries the notice during printing and must be back to the plain name
        // afterwards, with the override cursor removed too.
        QCOMPARE(titleWhilePrinting, QStringLiteral("Klankspoor - Preparing to print..."));
        QCOMPARE(cursorWhilePrinting, Qt::WaitCursor);
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Klankspoor"));
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void pdfInformationAndLeaving()
    {
        openViewer(storeReport());
        click(childOf<QPushButton>(viewer, "pdfInfoButton"));
        const QString expected =
            QStringLiteral(
                "Vanaf versie 1.0.2.1 zijn de testrapporten ook in PDF-formaat beschikbaar. Deze worden "
                "opgeslagen op de locatie van uw testrapporten in de map \"PDF\". Uw PDF-locatie: [") +
            QDir::toNativeSeparators(install->reportFolder() + QStringLiteral("/PDF")) + QStringLiteral("].");
        QCOMPARE(fakes->prompts.messages(), QStringList{expected});
        const QList<Asked> shell = asked(QStringLiteral("shell"));
        // After the message the folder is handed to the system once, recorded by the fake as a
        // prompt of the kind "shell".
        QCOMPARE(shell.size(), 1);
        QVERIFY(QDir(shell[0].text) == QDir(install->reportFolder() + QStringLiteral("/PDF")));

        click(childOf<ImageButton>(viewer, "exitButton"));
        ScreenStack::instance().settle();
        QVERIFY(ScreenStack::instance().top() != static_cast<KspScreen *>(viewer));
        // Leaving resets the viewer: the next visit begins with the start page and the open dialog
        // again, and the report can no longer be corrected.
        QVERIFY(viewer->startPending());
        QVERIFY(!childOf<ImageButton>(viewer, "correctionButton")->isVisible());
        QCOMPARE(childOf<ImageButton>(screens().mainMenu, "storedReportButton")->look(),
                 ButtonLook::StoredReport);
    }

    void pdfFolderWithoutAFileManagerSaysWhereTheFolderIs()
    {
        openViewer(storeReport());
        // Makes the fake refuse to open the PDF folder, as a computer without a file manager
        // would.
        fakes->prompts.unopenable = {QStringLiteral("/PDF")};
        click(childOf<QPushButton>(viewer, "pdfInfoButton"));
        const QString folder = QDir::toNativeSeparators(install->reportFolder() + QStringLiteral("/PDF"));
        const QStringList messages = fakes->prompts.messages();
        // The usual information comes first, then the explanation with the path, so the user can
        // still find the files by hand.
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages[1],
                 QStringLiteral("Er is op deze computer geen bestandsbeheerder gevonden die de PDF-map "
                                "kan openen. U vindt de PDF-bestanden in deze map: ") +
                     folder);
    }

    void aMissingPdfFolderIsNotOpenedButNamed()
    {
        openViewer(storeReport());
        // Has to come after openViewer(), because opening the report writes its PDF into this
        // folder.
        QVERIFY(QDir(install->reportFolder() + QStringLiteral("/PDF")).removeRecursively());
        click(childOf<QPushButton>(viewer, "pdfInfoButton"));
        // The folder's existence is checked first, so the system is not asked to open it, and the
        // second message gives the path.
        QVERIFY(asked(QStringLiteral("shell")).isEmpty());
        const QStringList messages = fakes->prompts.messages();
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages[1], QStringLiteral("De PDF-map kan niet worden geopend, want die bestaat niet: ") +
                                  QDir::toNativeSeparators(install->reportFolder() + QStringLiteral("/PDF")));
    }
};

QTEST_MAIN(TestStoredReportViewer)
#include "tst_storedreportviewer.moc"
