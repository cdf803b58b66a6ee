/*
 * Checks how a PageDocument is written as a page file and read back, and how paper codes map to
 * names and sizes. toPageFile builds the bytes, which the tests compare or damage at known
 * offsets; savePageFile and loadPageFile take them through a temporary folder. Failures arrive as
 * KspError, which errorOf turns into text. Tests that expect old values to survive a load start
 * from letterDocument, whose paper differs from the A4 default.
 */
#include "report/PageFile.h"
#include "report/PaperType.h"

#include "EmfTestTools.h"
#include "shell/KspError.h"

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace emftest;

namespace
{

// size must be at least 4, because the first four bytes are overwritten after the fill.
QByteArray fakeEmf(int size, char fill)
{
    // The page file does not look inside its pages; any bytes will do.
    QByteArray page(size, fill);
    qToLittleEndian(quint32(1), page.data());
    return page;
}

// A failed ASSERT_TRUE leaves only this helper; the calling test goes on. The file closes on
// return, so a load can follow at once.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

PageDocument letterDocument()
{
    PageDocument doc;
    doc.paperType = PaperType::Letter;
    doc.paperWidth = 21590;
    doc.paperHeight = 27940;
    doc.pages = {fakeEmf(40, 'L')};
    return doc;
}

// An empty result means that nothing was thrown. Exceptions other than KspError pass through and
// fail the test.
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

// Pins the layout byte for byte, with numbers in little-endian order: 21000 is 0x5208, stored as
// 08 52 00 00. The paper header takes 20 bytes, "X-PP" stands at 20, the page count at 24, and
// from 28 one offset per page, followed by the page data.
TEST(PageFileTest, OnePageA4ReportLayout)
{
    PageDocument doc; // A4 portrait
    const QByteArray emf = fakeEmf(64, 'x');
    doc.pages = {emf};
    const QByteArray expected = QByteArray::fromHex("08024913"
                                                    "00000000"
                                                    "08000000"
                                                    "08520000" // 21000
                                                    "04740000" // 29700
                                                    "582d5050" // "X-PP"
                                                    "01000000"
                                                    "00000000") +
                                emf;
    EXPECT_EQ(doc.toPageFile(), expected);

    QTemporaryDir dir;
    const QString path = dir.filePath("AB12 - 05-03-2011.krp");
    doc.savePageFile(path);
    EXPECT_EQ(readFile(path), expected);
}

TEST(PageFileTest, SeveralPagesRoundTrip)
{
    PageDocument doc;
    doc.orientation = PageDocument::Landscape;
    doc.paperType = PaperType::Custom;
    doc.paperWidth = 25000;
    doc.paperHeight = 12345;
    doc.pages = {fakeEmf(100, 'a'), fakeEmf(8, 'b'), fakeEmf(36, 'c')};
    const QByteArray bytes = doc.toPageFile();
    // Offsets count from the start of the page data, not of the file: pages of 100, 8 and 36 bytes
    // start at 0, 100 and 108. A page ends where the next one starts.
    EXPECT_EQ(get32(bytes, 24), 3u);
    EXPECT_EQ(get32(bytes, 28), 0u);
    EXPECT_EQ(get32(bytes, 32), 100u);
    EXPECT_EQ(get32(bytes, 36), 108u);

    QTemporaryDir dir;
    const QString path = dir.filePath("r.krp");
    doc.savePageFile(path);
    PageDocument loaded;
    loaded.loadPageFile(path);
    EXPECT_EQ(loaded.orientation, PageDocument::Landscape);
    EXPECT_EQ(loaded.paperType, 66);
    EXPECT_EQ(loaded.paperWidth, 25000);
    EXPECT_EQ(loaded.paperHeight, 12345);
    EXPECT_EQ(loaded.pages, doc.pages);

    // Saving again overwrites the file in full.
    doc.pages = {fakeEmf(12, 'z')};
    // The file shrinks from 184 to 44 bytes. Old bytes left at the end would be read as part of
    // the last page, which runs to the end of the file.
    doc.savePageFile(path);
    loaded.loadPageFile(path);
    EXPECT_EQ(loaded.pages, doc.pages);
}

TEST(PageFileTest, ReaderUsesTheLowByteOfOrientationAndPaperType)
{
    PageDocument doc;
    QByteArray bytes = PageDocument().toPageFile();
    // The low bytes are 1 (landscape) here and 0 (Letter) in the next line. Both differ from a new
    // document's values, so the checks cannot pass on defaults.
    qToLittleEndian(quint32(0xABCD0001), bytes.data() + 4);
    qToLittleEndian(quint32(0x12345600), bytes.data() + 8);
    doc.readPageFile(bytes, "x.krp");
    EXPECT_EQ(doc.orientation, PageDocument::Landscape);
    EXPECT_EQ(doc.paperType, 0);
}

TEST(PageFileTest, FileWithoutHeaderKeepsThePaper)
{
    PageDocument source;
    source.pages = {fakeEmf(20, 'p'), fakeEmf(24, 'q')};
    // Without the first 20 bytes the file starts at the mark and says nothing about paper, so the
    // reader has to accept both forms and keep the document's own paper.
    const QByteArray withoutHeader = source.toPageFile().mid(20);
    ASSERT_TRUE(withoutHeader.startsWith("X-PP"));

    QTemporaryDir dir;
    const QString path = dir.filePath("old.krp");
    writeFile(path, withoutHeader);
    PageDocument doc = letterDocument();
    doc.loadPageFile(path);
    EXPECT_EQ(doc.paperType, PaperType::Letter);
    EXPECT_EQ(doc.paperWidth, 21590);
    EXPECT_EQ(doc.paperHeight, 27940);
    EXPECT_EQ(doc.pages, source.pages);
}

TEST(PageFileTest, NotPrintPreviewDataLeavesThePagesButKeepsThePaperReadSoFar)
{
    QTemporaryDir dir;
    // A header with A4 paper, then something else than "X-PP".
    QByteArray bytes = PageDocument().toPageFile();
    bytes.replace(20, 4, "XXPP");
    const QString path = dir.filePath("bad.krp");
    writeFile(path, bytes);

    PageDocument doc = letterDocument();
    const QList<QByteArray> pagesBefore = doc.pages;
    EXPECT_EQ(errorOf([&] { doc.loadPageFile(path); }),
              QStringLiteral("The content is not Print Preview data"));
    EXPECT_EQ(doc.pages, pagesBefore);
    // The paper is taken over before the mark is checked, so this failure leaves the old pages
    // with the rejected file's paper. A caller that needs the old paper must keep a copy.
    EXPECT_EQ(doc.paperType, PaperType::A4);
    EXPECT_EQ(doc.paperWidth, 21000);
    EXPECT_EQ(doc.paperHeight, 29700);

    // A file that is no page file at all: nothing changes.
    const QString text = dir.filePath("text.krp");
    writeFile(text, "AB12;Meisje;15;3;2003\r\n");
    doc = letterDocument();
    EXPECT_EQ(errorOf([&] { doc.loadPageFile(text); }),
              QStringLiteral("The content is not Print Preview data"));
    EXPECT_EQ(doc.paperType, PaperType::Letter);
    EXPECT_EQ(doc.pages, pagesBefore);

    const QString empty = dir.filePath("empty.krp");
    writeFile(empty, QByteArray());
    EXPECT_EQ(errorOf([&] { doc.loadPageFile(empty); }),
              QStringLiteral("The content is not Print Preview data"));
}

TEST(PageFileTest, DamagedFilesAreRefusedWithoutTouchingThePages)
{
    PageDocument good;
    good.pages = {fakeEmf(40, 'a'), fakeEmf(40, 'b')};
    const QByteArray bytes = good.toPageFile(); // header 20, mark 4, count 4, offsets 8, data 80
    const auto patched = [&](qsizetype offset, quint32 value) {
        QByteArray b = bytes;
        qToLittleEndian(value, b.data() + offset);
        return b;
    };
    struct Case {
        const char *name;
        QByteArray data;
    };
    // The intact file has 116 bytes. Thirty offsets need 120 bytes where only 88 follow the count;
    // offset 81 lies beyond the 80 data bytes; a first offset of 50 is above the second, 40; and
    // 0xFFFFFF00 is -256 when read as a signed height.
    const QList<Case> cases = {
        {"header cut short", bytes.left(12)},
        {"page count missing", bytes.left(24)},
        {"offsets cut short", bytes.left(32)},
        {"page count beyond the file", patched(24, 0xFFFFFFFF)},
        {"page count just beyond the offsets", patched(24, 30)},
        {"offset past the end", patched(32, 81)},
        {"offset far past the end", patched(32, 0xFFFFFFF0)},
        {"offsets out of order", patched(28, 50)},
        {"first offset not zero", patched(28, 4)},
        {"paper width zero", patched(12, 0)},
        {"paper height negative", patched(16, 0xFFFFFF00)},
        // Each listed page costs memory even when empty: no more than a page file can hold.
        {"more pages than a page file has",
         [] {
             // Lists 1001 pages, all at offset 0 and without data. The offsets are complete, in
             // order and in range, so only the number of pages can cause the refusal.
             QByteArray b = PageDocument().toPageFile();
             qToLittleEndian(quint32(1001), b.data() + 24);
             return b + QByteArray(1001 * 4, '\0');
         }()},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath("damaged.krp");
        writeFile(path, c.data);
        PageDocument doc = letterDocument();
        const QString error = errorOf([&] { doc.loadPageFile(path); });
        EXPECT_TRUE(error.startsWith(QStringLiteral("Het paginabestand \"%1\" is beschadigd: ").arg(path)))
            << qPrintable(error);
        // Only the pages are compared, since paper read before the damage is found may already
        // have replaced the Letter size.
        EXPECT_EQ(doc.pages, letterDocument().pages);
    }
}

TEST(PageFileTest, TruncatedAnywhereLoadsOrFailsCleanly)
{
    PageDocument good;
    good.pages = {fakeEmf(40, 'a'), fakeEmf(40, 'b')};
    const QByteArray bytes = good.toPageFile();
    // The second page's data starts at 36 + 40 = 76. A cut at 76 loads with an empty second page,
    // a cut at 100 with its first 24 bytes, and 116 is the whole file. Shorter cuts must throw.
    for (qsizetype length = 0; length <= bytes.size(); ++length) {
        PageDocument doc = letterDocument();
        try {
            doc.readPageFile(bytes.left(length), "cut.krp");
            // Only a cut inside the last page's data goes unnoticed: the format
            // has no length for the last page. Everything before it is intact.
            EXPECT_GE(length, 36 + 40) << length;
            ASSERT_EQ(doc.pages.size(), 2);
            EXPECT_EQ(doc.pages[0], good.pages[0]);
            EXPECT_EQ(doc.pages[1], good.pages[1].left(length - 76));
        } catch (const KspError &) {
            EXPECT_LT(length, 36 + 40) << length;
            EXPECT_EQ(doc.pages, letterDocument().pages);
        }
    }
}

TEST(PageFileTest, FileErrorsNameThePath)
{
    QTemporaryDir dir;
    PageDocument doc;
    const QString missing = dir.filePath("missing/r.krp");
    EXPECT_EQ(errorOf([&] { doc.savePageFile(missing); }),
              QStringLiteral("Kan bestand \"%1\" niet schrijven.").arg(QDir::toNativeSeparators(missing)));
    EXPECT_EQ(errorOf([&] { doc.loadPageFile(missing); }),
              QStringLiteral("Kan bestand \"%1\" niet openen.").arg(QDir::toNativeSeparators(missing)));
    EXPECT_FALSE(QFile::exists(missing));
}

TEST(PaperTypeTest, CodesNamesAndSizes)
{
    struct Case {
        int code;
        const char *name;
        QSize size;
    };
    const QList<Case> cases = {
        {0, "Letter", QSize(21590, 27940)}, {4, "Legal", QSize(21590, 35560)},
        {7, "A3", QSize(29700, 42000)},     {8, "A4", QSize(21000, 29700)},
        {10, "A5", QSize(14800, 21000)},    {26, "envelope DL", QSize(11000, 22000)},
        {63, "A2", QSize(42000, 59400)},    {65, "A3 extra transverse", QSize(32200, 44500)},
        {66, "custom size", QSize()},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(PaperType::name(c.code), QString::fromUtf8(c.name)) << c.code;
        EXPECT_EQ(PaperType::size(c.code), c.size) << c.code;
    }
    // Codes run from 0 to 66, with custom as the last. Outside that range the name is empty and
    // the size invalid.
    EXPECT_EQ(PaperType::Count, 67);
    for (int code = 0; code < PaperType::Count; ++code)
        EXPECT_FALSE(PaperType::name(code).isEmpty()) << code;
    EXPECT_TRUE(PaperType::name(67).isEmpty());
    EXPECT_TRUE(PaperType::name(-1).isEmpty());
    EXPECT_FALSE(PaperType::size(200).isValid());
}

TEST(PaperTypeTest, CodeFromPageSize)
{
    EXPECT_EQ(PaperType::fromPageSize(QPageSize(QPageSize::A4)), 8);
    EXPECT_EQ(PaperType::fromPageSize(QPageSize(QPageSize::Letter)), 0);
    EXPECT_EQ(PaperType::fromPageSize(QPageSize(QPageSize::Legal)), 4);
    EXPECT_EQ(PaperType::fromPageSize(QPageSize(QPageSize::A3)), 7);
    EXPECT_EQ(PaperType::fromPageSize(QPageSize(QPageSize::A5)), 10);
    EXPECT_EQ(PaperType::fromPageSize(QPageSize(QPageSize::B4)), 41);
    EXPECT_EQ(PaperType::fromPageSize(QPageSize(QPageSize::EnvelopeDL)), 26);
    // A size without a code of its own and an invalid page size both give custom, not an error.
    EXPECT_EQ(PaperType::fromPageSize(QPageSize(QSizeF(100, 100), QPageSize::Millimeter)), 66);
    EXPECT_EQ(PaperType::fromPageSize(QPageSize()), 66);
}

TEST(PageFileTest, FilesBeyondWhatAPageFileCanHoldAreNotRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("groot.krp");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(PageDocument().toPageFile());
        // 67 108 865 bytes, one more than 64 MB. The start is a sound page file, so the size alone
        // is at fault.
        ASSERT_TRUE(file.resize(64LL * 1024 * 1024 + 1)); // sparse: takes no disk
    }
    PageDocument doc = letterDocument();
    EXPECT_EQ(errorOf([&] { doc.loadPageFile(path); }),
              QStringLiteral("Het bestand \"%1\" is groter dan 64 MB en wordt niet gelezen.")
                  .arg(QDir::toNativeSeparators(path)));
    EXPECT_EQ(doc.pages, letterDocument().pages);
#ifdef Q_OS_UNIX
    // A device reports no useful size and this one can be read without end, so the size limit
    // alone would not stop the load.
    EXPECT_EQ(errorOf([&] { doc.loadPageFile(QStringLiteral("/dev/zero")); }),
              QStringLiteral("\"/dev/zero\" is geen gewoon bestand en wordt niet gelezen."));
#endif
}
