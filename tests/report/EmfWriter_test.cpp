/*
 * Draws small pages with EmfWriter and checks the bytes that finish() returns, field by field, at
 * fixed offsets in the metafile records. Most tests draw, call finish(), let records() split the
 * stream into type, offset and size, then find a record by its type number and read fields
 * relative to its offset. Page coordinates are hundredths of a millimetre, while the header bounds
 * are device pixels. Two tests replay the stream and track live handles, because a wrong order of
 * create, select and delete shows only that way. The last test asks ReportFont which font really
 * stands in for a family.
 */
#include "report/EmfWriter.h"
#include "report/ReportFont.h"
#include "shell/KspVersion.h"

#include "EmfTestTools.h"
#include "support/GuiApp.h"

#include <QFontDatabase>
#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

using namespace emftest;

namespace
{

class EmfWriterTest : public ::testing::Test
{
protected:
    // Qt's font classes need a QGuiApplication, so one is asked for before each test body measures
    // or draws text.
    void SetUp() override { ensureGuiApp(); }
};

// Mixes fonts, pens, brushes, a polygon, a picture and a clip, so that the byte and record counts
// in the header are checked against a stream of many record kinds. The page is A4 in 0.01 mm:
// 21000 x 29700.
QByteArray samplePage()
{
    EmfWriter w(QSize(21000, 29700));
    w.setFont("Calibri", 28, true);
    w.textOut(QPoint(13500, 1500), "TESTRAPPORT");
    w.setPen(QColor(192, 192, 192), 30);
    w.setBrush(Qt::white);
    w.rectangle(QRect(800, 7000, 19400, 7000));
    w.setFont("Calibri", 12);
    w.setBackgroundMode(EmfWriter::BackgroundMode::Transparent);
    w.textOut(QPoint(8500, 4300), "KSP-afnameprogramma versie 1.0.2.1");
    w.line(QPoint(1000, 16000), QPoint(20000, 16000));
    w.polygon(QPolygon({QPoint(5000, 18000), QPoint(4750, 17700), QPoint(5250, 17700)}));
    QImage logo(4, 2, QImage::Format_RGB32);
    logo.fill(Qt::red);
    w.drawImage(QRect(1300, 1600, 6000, 3800), logo);
    w.pushClip(QRect(1000, 20000, 3000, 1000));
    w.setBackgroundColor(QColor(128, 128, 128));
    w.setTextColor(Qt::white);
    w.textRect(QRect(1000, 20000, 3000, 1000), QPoint(1000, 19960), " Deeltest", true);
    w.popClip();
    return w.finish();
}

} // namespace

TEST_F(EmfWriterTest, HeaderDescribesTheWholeStream)
{
    const QByteArray emf = samplePage();
    // The reads below go up to offset 104 plus 4 bytes and get32 does no bounds check, so a
    // shorter stream has to stop the test here.
    ASSERT_GE(emf.size(), 108);
    EXPECT_EQ(get32(emf, 0), 1u);
    EXPECT_EQ(get32(emf, 40), 0x464D4520u);
    EXPECT_EQ(get32(emf, 44), 0x00010000u);
    // rclFrame: the A4 page in 0.01 mm, inclusive.
    EXPECT_EQ(geti32(emf, 24), 0);
    EXPECT_EQ(geti32(emf, 28), 0);
    // The frame is inclusive, so its far edge is one less than the page size: 21000 - 1.
    EXPECT_EQ(geti32(emf, 32), 20999);
    EXPECT_EQ(geti32(emf, 36), 29699);
    // nBytes and nRecords match the records actually present, EOF last.
    const QList<RecordInfo> list = records(emf);
    // records() stops early at an impossible size, so this and the checks on the last record fail
    // as well when a record in the middle is malformed.
    EXPECT_EQ(get32(emf, 48), quint32(emf.size()));
    EXPECT_EQ(get32(emf, 52), quint32(list.size()));
    ASSERT_FALSE(list.isEmpty());
    EXPECT_EQ(list.last().type, 14u);
    EXPECT_EQ(list.last().size, 20u);
    EXPECT_EQ(list.last().offset + list.last().size, quint32(emf.size()));
    // Reference device: 96 dpi, as large as the page; the micrometre field exact.
    EXPECT_EQ(geti32(emf, 72), 794);
    // 29700 / 2540 * 96 is 1122.5, rounded to 1123; the width gives 793.7, hence 794.
    EXPECT_EQ(geti32(emf, 76), 1123);
    EXPECT_EQ(geti32(emf, 80), 210);
    EXPECT_EQ(geti32(emf, 84), 297);
    EXPECT_EQ(geti32(emf, 100), 210000);
    EXPECT_EQ(geti32(emf, 104), 297000);
    // Description right after the 108-byte header.
    const quint32 nDesc = get32(emf, 60), offDesc = get32(emf, 64);
    EXPECT_EQ(offDesc, 108u);
    // nDesc counts UTF-16 units, not bytes, hence the factor 2. The text must end inside the
    // header record, whose size is at offset 4.
    ASSERT_LE(offDesc + nDesc * 2, get32(emf, 4));
    QString description;
    for (quint32 i = 0; i < nDesc; ++i)
        description.append(QChar(quint16(qFromLittleEndian<quint16>(emf.constData() + offDesc + 2 * i))));
    EXPECT_TRUE(description.startsWith(QStringLiteral("KSP-afnameprogramma " KSP_VERSION)));
    // The description is a list of strings: each ends with a null, and one more null ends the
    // list. Both count in nDesc.
    EXPECT_TRUE(description.endsWith(QString(QChar(0)) + QChar(0)));
}

TEST_F(EmfWriterTest, BoundsCoverTheDrawingInDevicePixels)
{
    EmfWriter w(QSize(21000, 29700));
    w.setNoPen();
    w.fillRect(QRect(2540, 5080, 2540, 2540), Qt::black); // 1 inch square at (1 in, 2 in)
    const QByteArray emf = w.finish();
    // The device is 794 x 1123 pixels for 210 x 297 mm: close to, not exactly, 96 dpi.
    EXPECT_NEAR(geti32(emf, 8), 96, 1);
    // 5080 * 1123 / 29700 is 192.08, so the top edge falls in pixel 192.
    EXPECT_NEAR(geti32(emf, 12), 192, 1);
    // The right edge is at 5080 units, or pixel 192.07; bounds are inclusive, so the last pixel
    // covered is 191.
    EXPECT_NEAR(geti32(emf, 16), 191, 1);
    EXPECT_NEAR(geti32(emf, 20), 287, 1);
    // The tolerance above lets an edge fall on either side. These two checks allow rounding
    // outwards only, here for the left and the bottom edge.
    EXPECT_LE(geti32(emf, 8), 96); // bounds enclose, never cut
    EXPECT_GE(geti32(emf, 20), 287);
}

TEST_F(EmfWriterTest, EmptyPageIsAValidMetafile)
{
    EmfWriter w(QSize(21000, 29700));
    const QByteArray emf = w.finish();
    const QList<RecordInfo> list = records(emf);
    // The records are indexed below, so a different count must end the test.
    ASSERT_EQ(list.size(), 5); // header, map mode, window and viewport extents, EOF
    EXPECT_EQ(list[1].type, 17u);
    EXPECT_EQ(geti32(emf, list[1].offset + 8), 8); // MM_ANISOTROPIC
    EXPECT_EQ(list[2].type, 9u);
    EXPECT_EQ(geti32(emf, list[2].offset + 8), 21000);
    // Window extent in page units against viewport extent in pixels is what scales the drawing:
    // 21000 units map to 794 pixels across and 29700 to 1123 down.
    EXPECT_EQ(geti32(emf, list[2].offset + 12), 29700);
    EXPECT_EQ(list[3].type, 11u);
    EXPECT_EQ(geti32(emf, list[3].offset + 8), 794);
    EXPECT_EQ(geti32(emf, list[3].offset + 12), 1123);
    // Nothing drawn: bounds are the empty rectangle.
    EXPECT_EQ(geti32(emf, 8), 0);
    // With inclusive edges a right side of 0 would still cover one pixel; -1 is what makes the
    // rectangle empty.
    EXPECT_EQ(geti32(emf, 16), -1);
    // Handle 0 is reserved and still counts, so a page without objects has 1 and not 0.
    EXPECT_EQ(get16(emf, 56), 1);
}

TEST_F(EmfWriterTest, FontRecordIsTheFullLogFontPanose)
{
    EmfWriter w(QSize(21000, 29700));
    w.setFont("Calibri", 12, true, false, true);
    w.textOut(QPoint(0, 0), "A");
    const QByteArray emf = w.finish();
    const QList<RecordInfo> list = records(emf);
    const auto font =
        std::find_if(list.begin(), list.end(), [](const RecordInfo &r) { return r.type == 82; });
    // The iterator is dereferenced next, so a missing font record has to end the test.
    ASSERT_NE(font, list.end());
    EXPECT_EQ(font->size, 332u);
    const quint32 o = font->offset;
    EXPECT_GE(get32(emf, o + 8), 1u);     // handle; 0 is reserved
    // 12 * 2540 / 72 is 423.3, rounded to 423. The minus sign makes it the character height; a
    // positive value would mean the cell height, which includes the internal leading.
    EXPECT_EQ(geti32(emf, o + 12), -423); // 12 pt as character height in 0.01 mm
    EXPECT_EQ(geti32(emf, o + 28), 700);  // bold
    EXPECT_EQ(quint8(emf[o + 32]), 0);    // not italic
    EXPECT_EQ(quint8(emf[o + 33]), 1);    // underline
    // Seven characters of two bytes each make the 14 bytes; the check after it reads the null that
    // ends the name.
    EXPECT_EQ(emf.mid(o + 40, 14), utf16("Calibri"));
    EXPECT_EQ(get16(emf, o + 54), 0);
}

TEST_F(EmfWriterTest, TextRecordCarriesRectangleAndAdvancesSummingToTheMeasuredWidth)
{
    EmfWriter w(QSize(21000, 29700));
    w.setFont("Calibri", 12);
    const QString text = QStringLiteral("Geboortedatum [dd-mm-jjjj]");
    // Measured before drawing with the same font, so that the advances in the record can be held
    // against what callers use for their layout.
    const int width = w.textWidth(text);
    w.textOut(QPoint(1000, 2000), text);
    const QByteArray emf = w.finish();
    const QList<RecordInfo> list = records(emf);
    const auto rec = std::find_if(list.begin(), list.end(), [](const RecordInfo &r) { return r.type == 84; });
    ASSERT_NE(rec, list.end());
    const quint32 o = rec->offset;
    EXPECT_EQ(geti32(emf, o + 36), 1000);
    EXPECT_EQ(geti32(emf, o + 40), 2000);
    const quint32 n = get32(emf, o + 44);
    ASSERT_EQ(n, quint32(text.size()));
    const quint32 options = get32(emf, o + 52);
    EXPECT_EQ(options & 0x100, 0u); // never ETO_NO_RECT
    const quint32 offString = get32(emf, o + 48);
    // offString, like offDx below, counts from the start of the record and not of the file, hence
    // the added o.
    EXPECT_EQ(emf.mid(o + offString, n * 2), utf16(text));
    const quint32 offDx = get32(emf, o + 72);
    // The advance table holds one 32-bit value per character and must end inside the record before
    // the loop reads it.
    ASSERT_LE(offDx + 4 * n, rec->size);
    int sum = 0;
    for (quint32 i = 0; i < n; ++i) {
        const qint32 dx = geti32(emf, o + offDx + 4 * i);
        EXPECT_GT(dx, 0) << i;
        sum += dx;
    }
    // Advances rounded one by one could drift by up to half a unit per character. An exact sum
    // means the drawn text ends where textWidth() says it does.
    EXPECT_EQ(sum, width);
    // The rectangle is the text's cell.
    EXPECT_EQ(geti32(emf, o + 56), 1000);
    EXPECT_EQ(geti32(emf, o + 64), 1000 + width);
}

TEST_F(EmfWriterTest, WidthsComeFromLinearDesignMetrics)
{
    EmfWriter w(QSize(21000, 29700));
    w.setFont("Calibri", 12);
    const int m12 = w.textWidth("M");
    const int ten12 = w.textWidth("MMMMMMMMMM");
    w.setFont("Calibri", 24);
    const int ten24 = w.textWidth("MMMMMMMMMM");
    // More than a millimetre for one M: a font that measures as zero would otherwise pass the
    // proportion checks below.
    ASSERT_GT(m12, 100);
    // Rounded per character only through the running sum: ten characters are
    // ten times one within a unit, and twice the size is twice the width.
    EXPECT_NEAR(ten12, 10 * m12, 5);
    // 24 pt is 847 units, 12 pt 423.
    EXPECT_NEAR(ten24, ten12 * 847.0 / 423.0, 1);
    EXPECT_EQ(w.textWidth(QString()), 0);
    // A line of 12 pt Calibri is about 1.22 em high (Windows cell metrics).
    w.setFont("Calibri", 12);
    // 423 * 1.22 is about 516, so 517 within 3 units.
    EXPECT_NEAR(w.textHeight(), 517, 3);
    EXPECT_EQ(w.textHeight(), w.ascent() + w.descent());
    w.setFont("Calibri", 12, true);
    // For whole numbers, greater than ten12 - 1 means at least ten12: bold may be as wide as
    // regular but not narrower.
    EXPECT_GT(w.textWidth("MMMMMMMMMM"), ten12 - 1);
}

TEST_F(EmfWriterTest, ObjectsAreDeletedAndHandlesReused)
{
    EmfWriter w(QSize(21000, 29700));
    // Each pass sets a font, pen and brush that differ from the last and draws with them, so an
    // object left undeleted would raise the handle count by up to 60.
    for (int i = 0; i < 20; ++i) {
        w.setFont("Calibri", 8 + i);
        w.textOut(QPoint(100, 100 + i * 500), "x");
        w.setPen(QColor(i, 0, 0), 10 + i);
        w.line(QPoint(0, i), QPoint(100, i));
        w.setBrush(QColor(0, i, 0));
        w.rectangle(QRect(0, 0, 10, 10));
    }
    const QByteArray emf = w.finish();
    // One font, one pen and one brush live at a time, and a replaced object is
    // deleted once the new one is selected: six handles cover twenty of each.
    EXPECT_LE(get16(emf, 56), 7);
    QSet<quint32> live;
    for (const RecordInfo &r : records(emf)) {
        if (r.type == 82 || r.type == 38 || r.type == 39) {
            const quint32 h = get32(emf, r.offset + 8);
            EXPECT_FALSE(live.contains(h)) << "handle " << h << " created twice without delete";
            // The header's count includes the reserved handle 0, so a valid handle is strictly
            // below it.
            EXPECT_LT(h, get16(emf, 56));
            live.insert(h);
        } else if (r.type == 40) {
            // remove() returns false for a handle that is not in the set, so this catches a delete
            // of something never created or already deleted.
            EXPECT_TRUE(live.remove(get32(emf, r.offset + 8)));
        }
    }
}

TEST_F(EmfWriterTest, ClipKeepsObjectsThatTheRestoreSelectsAgain)
{
    EmfWriter w(QSize(21000, 29700));
    w.setPen(Qt::red, 20);
    w.line(QPoint(0, 0), QPoint(100, 0)); // red pen selected before the save
    w.pushClip(QRect(0, 0, 1000, 1000));
    w.setPen(Qt::blue, 20);
    w.line(QPoint(0, 10), QPoint(100, 10));
    w.popClip();
    w.line(QPoint(0, 20), QPoint(100, 20)); // still blue: popClip only ends the clip
    const QByteArray emf = w.finish();

    QHash<quint32, quint32> penColour; // live handle -> COLORREF
    // One variable follows the selection for all kinds of object, which works because the test
    // sets nothing but pens. A test that also sets fonts or brushes would need one per kind.
    quint32 selected = 0, selectedBeforeSave = 0;
    bool inside = false;
    QList<quint32> lineColours;
    for (const RecordInfo &r : records(emf)) {
        // SAVEDC is just type and size, 8 bytes, so reading an argument there would run into the
        // next record.
        const quint32 arg = r.size >= 12 ? get32(emf, r.offset + 8) : 0;
        switch (r.type) {
        case 38:
            penColour.insert(arg, get32(emf, r.offset + 24));
            break;
        case 37:
            selected = arg;
            break;
        case 40:
            // The pen that RESTOREDC selects again must outlive the save.
            EXPECT_FALSE(inside && arg == selectedBeforeSave) << "deleted inside the save";
            penColour.remove(arg);
            break;
        case 33:
            inside = true;
            selectedBeforeSave = selected;
            break;
        case 34:
            inside = false;
            // RESTOREDC brings back the pen that was selected at the save, here the red one.
            selected = selectedBeforeSave;
            break;
        case 54:
            ASSERT_TRUE(penColour.contains(selected)) << "line drawn with a deleted or unknown pen";
            lineColours.append(penColour.value(selected));
            break;
        }
    }
    // COLORREF keeps red in the low byte, so red is 0x0000FF and blue 0xFF0000. The third line is
    // blue only if the writer selects its pen again after the restore has put red back.
    EXPECT_EQ(lineColours, QList<quint32>({0x0000FFu, 0xFF0000u, 0xFF0000u}));
}

TEST_F(EmfWriterTest, PictureIsA24BitBottomUpDib)
{
    EmfWriter w(QSize(21000, 29700));
    QImage image(3, 2, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 255, 0));
    image.setPixel(2, 0, qRgb(0, 0, 255));
    image.setPixel(0, 1, qRgba(0, 0, 0, 0)); // transparent: white on the page
    image.setPixel(1, 1, qRgb(10, 20, 30));
    image.setPixel(2, 1, qRgb(40, 50, 60));
    w.drawImage(QRect(1000, 2000, 3000, 2000), image);
    const QByteArray emf = w.finish();
    const QList<RecordInfo> list = records(emf);
    const auto rec = std::find_if(list.begin(), list.end(), [](const RecordInfo &r) { return r.type == 81; });
    ASSERT_NE(rec, list.end());
    const quint32 o = rec->offset;
    EXPECT_EQ(geti32(emf, o + 24), 1000); // xDest
    EXPECT_EQ(geti32(emf, o + 28), 2000); // yDest
    EXPECT_EQ(geti32(emf, o + 40), 3);    // cxSrc
    EXPECT_EQ(geti32(emf, o + 44), 2);    // cySrc
    // This is SRCCOPY: the picture replaces what lies under it.
    EXPECT_EQ(get32(emf, o + 68), 0x00CC0020u);
    EXPECT_EQ(geti32(emf, o + 72), 3000);
    EXPECT_EQ(geti32(emf, o + 76), 2000);
    const quint32 offBmi = get32(emf, o + 48), offBits = get32(emf, o + 56), cbBits = get32(emf, o + 60);
    EXPECT_EQ(get32(emf, o + offBmi), 40u);
    EXPECT_EQ(geti32(emf, o + offBmi + 8), 2); // positive height: bottom-up
    EXPECT_EQ(get16(emf, o + offBmi + 14), 24);
    EXPECT_EQ(cbBits, 24u); // two rows of 9 bytes padded to 12
    const QByteArray bits = emf.mid(o + offBits, cbBits);
    // First row in the file is the image's bottom row, BGR.
    EXPECT_EQ(bits.mid(0, 9), QByteArray::fromHex("ffffff1e140a3c3228"));
    // The second row starts at byte 12, after 3 bytes of padding. It is the image's top row: red,
    // green and blue, stored as 0000ff, 00ff00 and ff0000.
    EXPECT_EQ(bits.mid(12, 9), QByteArray::fromHex("0000ff00ff00ff0000"));
}

TEST_F(EmfWriterTest, FinishLeavesAFreshWriter)
{
    EmfWriter w(QSize(21590, 27940));
    w.setFont("Calibri", 16);
    w.textOut(QPoint(0, 0), "Personalia");
    const QByteArray first = w.finish();
    const QByteArray second = w.finish();
    EXPECT_GT(first.size(), second.size());
    // The same five records as an empty page, so neither the font nor the text of the first page
    // is carried over. The page size is kept, as the next check shows: 21590 - 1.
    EXPECT_EQ(records(second).size(), 5);
    EXPECT_EQ(geti32(second, 32), 21589);
    EXPECT_EQ(geti32(second, 100), 215900); // Letter: whole millimetres would round
}

TEST_F(EmfWriterTest, CalibriIsDrawnWithItsMetricTwinWhenAbsent)
{
    // With the real font present there is nothing to substitute, and the checks below would fail
    // for no good reason.
    if (QFontDatabase::families().contains(QStringLiteral("Calibri")))
        GTEST_SKIP() << "Calibri itself is installed";
    EXPECT_EQ(ReportFont::resolveFamily(QStringLiteral("Calibri")), QStringLiteral("Carlito"));
    // The face's own name table, not QRawFont::familyName(), which Windows'
    // font engines leave without a family.
    const QByteArray names =
        ReportFont(QStringLiteral("Calibri"), 423, true, false).rawFont().fontTable("name");
    const QString carlito = QStringLiteral("Carlito");
    // utf16() gives the units in the machine's own byte order. The loop below swaps each pair of
    // bytes, because the font's name table stores its Unicode names big-endian.
    const QByteArray utf16be(reinterpret_cast<const char *>(carlito.utf16()), carlito.size() * 2);
    QByteArray bigEndian;
    for (qsizetype i = 0; i + 1 < utf16be.size(); i += 2)
        bigEndian.append(utf16be.at(i + 1)).append(utf16be.at(i));
    EXPECT_TRUE(names.contains(bigEndian)) << "the raw font is not Carlito";
    // A family without a known substitute comes back unchanged instead of being replaced by some
    // default.
    EXPECT_EQ(ReportFont::resolveFamily(QStringLiteral("Geen Bestaand Lettertype")),
              QStringLiteral("Geen Bestaand Lettertype"));
}
