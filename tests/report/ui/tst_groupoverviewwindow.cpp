// The group overview's window as Setbouwer opens it: the pages in the print
// preview, what was left out said in one message, printing through the print
// dialog and saving as a PDF with every page.
#include "report/PageFile.h"
#include "report/ui/GroupOverviewWindow.h"
#include "report/ui/PrintPreview.h"
#include "shell/TextFile.h"
#include "support/Fakes.h"
#include "support/ScreenChildren.h"
#include "support/TempInstall.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace
{

// Writes made-up test results to disk, loads them into the group overview window and checks what
// the window shows, prints, saves and says. line() builds the text of one result file;
// storeGroup() writes two such files for a child and returns the paths that load() takes. The
// dialogs are fakes: a test queues a file name or sets an answer, acts, and then reads the
// recorded prompts in the order they came. Fakes and temporary installation are made anew around
// each test, so no prompt or file carries over.
QString line(const QString &code, const QString &test)
{
    const bool fv = test == QStringLiteral("FV");
    QString l = code + u';' + test + QStringLiteral(";jongen;15;03;2003;10;05;2011;De Klimop;5;J. Smit;") +
                QString::number(fv ? 12 : 15) + QStringLiteral(";7");
    for (int k = 1; k <= (fv ? 12 : 15); ++k)
        l += QStringLiteral(";%1;1").arg(30 + k % 4);
    return l;
}

// Counts page objects in the raw bytes of a PDF. Each pattern includes the character after
// "/Page", so the page tree's "/Type /Pages" is not taken for a page. No two patterns match at the
// same place, so the counts can be added.
int pdfPages(const QByteArray &pdf)
{
    return int(pdf.count("/Type /Page\n")) + int(pdf.count("/Type /Page ")) + int(pdf.count("/Type /Page>")) +
           int(pdf.count("/Type/Page\n")) + int(pdf.count("/Type/Page/")) + int(pdf.count("/Type /Page/"));
}

} // namespace

class TestGroupOverviewWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeServices> fakes;
    std::unique_ptr<TempInstall> install;

    QString data(const QString &name) const
    {
        return install->dataFolder() + QStringLiteral("/Data/") + name;
    }
    // count children, each with both subtests on 10-05-2011.
    QStringList storeGroup(int count)
    {
        QStringList files;
        for (int i = 0; i < count; ++i) {
            // Padded to two digits: 0 gives K00 and 39 gives K39.
            const QString code = QStringLiteral("K%1").arg(i, 2, 10, QChar(u'0'));
            for (const QString &test : {QStringLiteral("FV"), QStringLiteral("FW")}) {
                files << data(
                    code + QStringLiteral("_10-05-2011_") + test +
                    (test == QStringLiteral("FV") ? QStringLiteral(".vda") : QStringLiteral(".wda")));
                TextFile::writeLines(files.last(), {line(code, test)});
            }
        }
        return files;
    }

private slots:
    void init()
    {
        fakes = std::make_unique<FakeServices>();
        install = std::make_unique<TempInstall>();
    }
    void cleanup()
    {
        // Reverse order of init(): the installation goes before the fakes.
        install.reset();
        fakes.reset();
    }

    void showsEveryPageAndSavesThemAsOnePdf()
    {
        const QStringList files = storeGroup(40);
        GroupOverviewWindow window;
        QVERIFY(window.load(files));
        // 40 children make 80 files but 40 rows, as a child's FV and FW files share one row.
        QCOMPARE(window.overview().rows.size(), 40);
        QCOMPARE(window.preview()->pageCount(), 2);
        QCOMPARE(window.preview()->document().orientation, PageDocument::Landscape);
        QVERIFY(fakes->prompts.messages().isEmpty());

        const QString pdf = install->reportFolder() + QStringLiteral("/PDF/overzicht.pdf");
        fakes->prompts.files.enqueue(pdf);
        QTest::mouseClick(childOf<QPushButton>(&window, "pdfButton"), Qt::LeftButton);
        // Saving leaves two prompts, the file dialog and then the closing message, so the dialog
        // is the last but one.
        const Asked &asked = fakes->prompts.asked[fakes->prompts.asked.size() - 2];
        QCOMPARE(asked.kind, QStringLiteral("save"));
        // Both the 5 and the date come from the fields that line() writes.
        QCOMPARE(asked.options.fileName, QStringLiteral("Groepsoverzicht 5 - 10-05-2011.pdf"));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        QCOMPARE(pdfPages(bytes), 2);
        QVERIFY(bytes.contains("KSP-groepsoverzicht"));
        QCOMPARE(fakes->prompts.messages().last(),
                 QStringLiteral("Het groepsoverzicht is opgeslagen: ") + QDir::toNativeSeparators(pdf));
    }

    void printsEveryPageWhenTheDialogIsConfirmed()
    {
        GroupOverviewWindow window;
        QVERIFY(window.load(storeGroup(36)));
        int printed = 0;
        connect(window.preview(), &PrintPreview::afterPrint, this, [&] { ++printed; });
        // The refused dialog comes first: the count must stay at 0 before the confirmed one brings
        // it to 1.
        fakes->prompts.printAnswer = false;
        window.print();
        QCOMPARE(printed, 0);
        fakes->prompts.printAnswer = true;
        window.print();
        QCOMPARE(printed, 1);
        QCOMPARE(window.preview()->printJobTitle(), QStringLiteral("KSP-groepsoverzicht"));
    }

    void whatIsLeftOutIsSaidAndNoAdministrationShowsNothing()
    {
        QStringList files = storeGroup(1);
        TextFile::writeLines(data(QStringLiteral("kapot_FW.wda")), {QStringLiteral("geen resultaat")});
        files << data(QStringLiteral("kapot_FW.wda"));
        GroupOverviewWindow window;
        // One file without a result does not fail the load: the child's two good files still
        // count, and a single message names the bad one.
        QVERIFY(window.load(files));
        QCOMPARE(fakes->prompts.messages().size(), 1);
        QVERIFY(fakes->prompts.messages()[0].contains(QStringLiteral("kapot_FW.wda")));

        GroupOverviewWindow empty;
        // With no usable file at all, load() returns false, no page is made and a different
        // message explains why.
        QVERIFY(!empty.load({data(QStringLiteral("kapot_FW.wda"))}));
        QCOMPARE(empty.preview()->pageCount(), 0);
        QVERIFY(fakes->prompts.messages().last().startsWith(
            QStringLiteral("In de gekozen bestanden is geen enkele afname")));
    }
};

QTEST_MAIN(TestGroupOverviewWindow)
#include "tst_groupoverviewwindow.moc"
