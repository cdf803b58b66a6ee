/*
 * Checks the PDF made from a page document by writing it to a temporary folder and reading it back
 * with qpdf. document builds the input from reportPage and empty pages, saveAsPdf or saveReport
 * writes it, and readPdf gathers what the tests compare into a PdfFacts. The failure tests look at
 * the message from errorOf and also at what is left on disk, because a failed export may keep the
 * earlier file or still leave a PDF behind.
 */
#include "report/EmfWriter.h"
#include "report/PageFile.h"
#include "report/PaperType.h"
#include "report/PdfExport.h"

#include "shell/AtomicFile.h"
#include "shell/KspError.h"
#include "shell/KspVersion.h"
#include "support/GuiApp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

// Must stand before the first qpdf header. It switches off qpdf's own PointerHolder, so that
// stream data comes as the std::shared_ptr used in readPdf.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <map>
#include <set>
#include <string>

namespace
{

// Drawing text with Qt needs a GUI application, so SetUp makes sure of one before each test. Each
// test gets its own folder, removed afterwards.
class PdfExportTest : public ::testing::Test
{
protected:
    void SetUp() override { ensureGuiApp(); }
    QTemporaryDir dir;
};

// Uses one bold and one regular font on purpose: the font test expects exactly two embedded fonts.
// Positions follow the paper width, so A4 puts the title at 21000 - 7500 = 13500.
QByteArray reportPage(const QSize &paper)
{
    EmfWriter w(paper);
    w.setFont("Calibri", 28, true);
    w.textOut(QPoint(paper.width() - 7500, 1500), "TESTRAPPORT");
    w.setFont("Calibri", 12);
    w.textOut(QPoint(2000, 7000), "Code / Naam");
    w.setPen(QColor(192, 192, 192), 30);
    w.rectangle(QRect(800, 7000, paper.width() - 1600, 7000));
    return w.finish();
}

// Only the first page has content. The orientation keeps its default even for landscape paper,
// where the width and height alone differ.
PageDocument document(int paperType, const QSize &paper, int pages = 1)
{
    PageDocument doc;
    doc.paperType = paperType;
    doc.paperWidth = paper.width();
    doc.paperHeight = paper.height();
    for (int i = 0; i < pages; ++i)
        doc.pages.append(i == 0 ? reportPage(paper) : EmfWriter(paper).finish());
    return doc;
}

// Everything from mediaBox on, except hasXmp, describes the first page. The defaults make a PDF
// without pages fail the size and font checks.
struct PdfFacts {
    std::map<std::string, std::string> info;
    int pageCount = 0;
    std::vector<double> mediaBox;
    std::set<std::string> fontNames;
    bool allFontsEmbedded = false;
    bool hasXmp = false;
    std::string content;
};

PdfFacts readPdf(const QString &path)
{
    QPDF pdf;
    pdf.processFile(path.toLocal8Bit().constData());
    PdfFacts facts;
    QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
    for (const std::string &key : info.getKeys())
        facts.info[key] = info.getKey(key).getUTF8Value();
    facts.hasXmp = pdf.getRoot().hasKey("/Metadata");
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    facts.pageCount = int(pages.size());
    if (pages.empty())
        return facts;
    // The page box may be inherited from the page tree, which getAttribute follows and a plain
    // getKey on the page would not. The resources below are read the same way.
    for (QPDFObjectHandle v : pages[0].getAttribute("/MediaBox", false).getArrayAsVector())
        facts.mediaBox.push_back(v.getNumericValue());
    QPDFObjectHandle contents = pages[0].getObjectHandle().getKey("/Contents");
    std::vector<QPDFObjectHandle> streams =
        contents.isArray() ? contents.getArrayAsVector() : std::vector<QPDFObjectHandle>{contents};
    for (QPDFObjectHandle &stream : streams) {
        // Decodes the compressed stream; without this, searching the content for operators such as
        // BT would find nothing.
        const std::shared_ptr<Buffer> data = stream.getStreamData(qpdf_dl_all);
        facts.content.append(reinterpret_cast<const char *>(data->getBuffer()), data->getSize());
    }
    // Stays true when the page has no fonts at all, so a test must also check that fontNames is
    // not empty.
    facts.allFontsEmbedded = true;
    QPDFObjectHandle fonts = pages[0].getAttribute("/Resources", false).getKey("/Font");
    for (const std::string &key : fonts.getKeys()) {
        QPDFObjectHandle font = fonts.getKey(key);
        facts.fontNames.insert(font.getKey("/BaseFont").getName());
        // A composite font keeps its descriptor on its descendant font, a simple font on itself.
        // Only FontFile2, an embedded TrueType program, counts as embedded.
        QPDFObjectHandle descriptor =
            font.hasKey("/DescendantFonts")
                ? font.getKey("/DescendantFonts").getArrayItem(0).getKey("/FontDescriptor")
                : font.getKey("/FontDescriptor");
        if (!descriptor.isDictionary() || !descriptor.getKey("/FontFile2").isStream())
            facts.allFontsEmbedded = false;
    }
    return facts;
}

QString errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const KspError &e) {
        return e.message();
    }
    return QString();
}

} // namespace

TEST_F(PdfExportTest, DocumentInformationHoldsExactlyTheSixValues)
{
    const QString path = dir.filePath("KSP - AB12_05-03-2011.pdf");
    saveAsPdf(document(PaperType::A4, QSize(21000, 29700)), path, QDate(2011, 3, 5));
    const PdfFacts pdf = readPdf(path);
    const std::map<std::string, std::string> expected = {
        {"/Producer", "KSP-afnameprogramma " KSP_VERSION},
        {"/Author", "KSP-gebruiker"},
        {"/CreationDate", "D:20110305000000"},
        {"/Creator", "KSP-afnameprogramma " KSP_VERSION},
        {"/Subject", "KSP-testrapport"},
        {"/Title", "KSP-testrapport"},
    };
    // Comparing whole maps also fails on an extra key. The creation date is the given day at
    // midnight, not the time of the export.
    EXPECT_EQ(pdf.info, expected);
    // Qt's own XMP copy (producer "Qt ...") is gone, so nothing contradicts /Info.
    EXPECT_FALSE(pdf.hasXmp);
    EXPECT_EQ(pdf.pageCount, 1);
    // 210 mm is 595.28 points and 297 mm is 841.89, so the sizes are rounded to the nearest point,
    // not cut off.
    EXPECT_EQ(pdf.mediaBox, (std::vector<double>{0, 0, 595, 842}));
}

TEST_F(PdfExportTest, FontsAreEmbeddedAndOnlyTheFirstPageIsExported)
{
    const QString path = dir.filePath("gecorrigeerd.pdf");
    // A corrected report: the report page and two empty pages.
    saveAsPdf(document(PaperType::A4, QSize(21000, 29700), 3), path, QDate(2024, 12, 31));
    const PdfFacts pdf = readPdf(path);
    EXPECT_EQ(pdf.pageCount, 1);
    // Text is shown with a font.
    EXPECT_NE(pdf.content.find("Tf"), std::string::npos);
    EXPECT_NE(pdf.content.find("BT"), std::string::npos);
    ASSERT_FALSE(pdf.fontNames.empty());
    EXPECT_TRUE(pdf.allFontsEmbedded);
    // Calibri is drawn with its metric twin, regular and bold.
    for (const std::string &name : pdf.fontNames)
        EXPECT_NE(name.find("Carlito"), std::string::npos) << name;
    // Regular and bold count separately. Embedded subsets carry a prefix before the font name, so
    // the loop above searches for the name instead of comparing it.
    EXPECT_EQ(pdf.fontNames.size(), 2u);
    EXPECT_EQ(pdf.info.at("/CreationDate"), "D:20241231000000");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Searches the raw bytes, so the key must be readable without unpacking any compressed part of
    // the PDF.
    EXPECT_TRUE(file.readAll().contains("/FontFile2"));
}

TEST_F(PdfExportTest, PageSizeIsThePaperInWholePoints)
{
    struct Case {
        int type;
        QSize paper;
        std::vector<double> box;
    };
    const QList<Case> cases = {
        {PaperType::Letter, QSize(21590, 27940), {0, 0, 612, 792}},
        {PaperType::A5, QSize(14800, 21000), {0, 0, 420, 595}},
        {PaperType::Custom, QSize(10000, 15000), {0, 0, 283, 425}},
        {PaperType::A4, QSize(29700, 21000), {0, 0, 842, 595}}, // landscape
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath(QStringLiteral("size-%1.pdf").arg(c.paper.width()));
        saveAsPdf(document(c.type, c.paper), path, QDate(2011, 3, 5));
        EXPECT_EQ(readPdf(path).mediaBox, c.box) << c.paper.width() << "x" << c.paper.height();
    }
}

TEST_F(PdfExportTest, ExistingFileThatCannotBeWrittenIsReported)
{
    // A folder in the way stands for a file held open by another program:
    // it exists and cannot be opened for writing.
    const QString path = dir.filePath("KSP - AB12_05-03-2011.pdf");
    ASSERT_TRUE(QDir().mkpath(path));
    const QString error =
        errorOf([&] { saveAsPdf(document(8, QSize(21000, 29700)), path, QDate(2011, 3, 5)); });
    EXPECT_EQ(
        error,
        QStringLiteral("Unable to write to file %1. Is the file opened by another application?").arg(path));
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST_F(PdfExportTest, ExistingPdfIsReplacedWhole)
{
    const QString path = dir.filePath("r.pdf");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(200000, 'o')); // longer than the new PDF
    }
    saveAsPdf(document(8, QSize(21000, 29700)), path, QDate(2011, 3, 5));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    EXPECT_TRUE(data.startsWith("%PDF-"));
    EXPECT_FALSE(data.contains("oooooooo"));
    EXPECT_EQ(readPdf(path).pageCount, 1);
}

TEST_F(PdfExportTest, MissingFolderIsAnError)
{
    const QString path = dir.filePath("PDF/r.pdf");
    EXPECT_EQ(errorOf([&] { saveAsPdf(document(8, QSize(21000, 29700)), path, QDate(2011, 3, 5)); }),
              QStringLiteral("Kan bestand \"%1\" niet schrijven.").arg(QDir::toNativeSeparators(path)));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(PdfExportTest, PageThatCannotBeDrawnStillWritesThePdfThenFails)
{
    PageDocument empty;
    const QString path = dir.filePath("leeg.pdf");
    // The error comes only after the file is complete: one page and the document information are
    // there. A caller that gets this exception must expect a PDF at the path.
    EXPECT_FALSE(errorOf([&] { saveAsPdf(empty, path, QDate(2011, 3, 5)); }).isEmpty());
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(readPdf(path).pageCount, 1);

    PageDocument garbage;
    garbage.pages = {QByteArray("not a metafile")};
    const QString path2 = dir.filePath("kapot.pdf");
    EXPECT_FALSE(errorOf([&] { saveAsPdf(garbage, path2, QDate(2011, 3, 5)); }).isEmpty());
    EXPECT_EQ(readPdf(path2).info.at("/Title"), "KSP-testrapport");
}

// A report's page file and PDF are one save: when the PDF cannot be completed
// (a disk that fills up while it is written) the earlier page file stays too.
TEST_F(PdfExportTest, PageFileAndPdfReplaceTheirPredecessorsTogether)
{
    const QString krp = dir.filePath("AB12 - 05-03-2011.krp");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("PDF")));
    const QString pdf = dir.filePath("PDF/KSP - AB12_05-03-2011.pdf");
    for (const QString &path : {krp, pdf}) {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("earlier");
    }
    // A non-zero result makes the step fail with that error code; 0 lets it proceed. Only writes
    // to the PDF fail, so the page file itself meets no error.
    AtomicFile::setFaultHook([](AtomicFile::Step step, const QString &path) {
        return step == AtomicFile::Step::Write && path.endsWith(QStringLiteral(".pdf")) ? ENOSPC : 0;
    });
    const QString error =
        errorOf([&] { saveReport(document(8, QSize(21000, 29700)), krp, pdf, QDate(2011, 3, 5)); });
    // The hook is shared by all AtomicFile use, so it is cleared before any check can end the test
    // and pass it on to later ones.
    AtomicFile::setFaultHook({});
    EXPECT_FALSE(error.isEmpty());
    for (const QString &path : {krp, pdf}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("earlier")) << path.toStdString();
    }
    // Only the earlier PDF remains; the failed save left no temporary file beside it.
    EXPECT_EQ(QDir(dir.filePath("PDF")).entryList(QDir::Files).size(), 1);

    // The same call succeeds without the hook, which shows that the injected error caused the
    // failure above and that both old files can be replaced.
    saveReport(document(8, QSize(21000, 29700)), krp, pdf, QDate(2011, 3, 5));
    EXPECT_EQ(readPdf(pdf).pageCount, 1);
    PageDocument stored;
    stored.loadPageFile(krp);
    EXPECT_EQ(stored.pages.size(), 1);
}
