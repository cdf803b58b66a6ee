#include "report/EmfPlayer.h"
#include "report/EmfWriter.h"

#include "EmfTestTools.h"
#include "support/GuiApp.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace emftest;

namespace
{

class EmfPlayerTest : public ::testing::Test
{
protected:
    void SetUp() override { ensureGuiApp(); }
};

QImage render(const QByteArray &emf, const QSize &imageSize, const QRectF &target, bool *ok = nullptr)
{
    QImage image(imageSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const bool played = EmfPlayer(emf).play(painter, target);
    painter.end();
    if (ok)
        *ok = played;
    return image;
}

// A4 at 2 pixels per millimetre: one pixel is 50 page units.
QImage renderA4(const QByteArray &emf, bool *ok = nullptr)
{
    return render(emf, QSize(420, 594), QRectF(0, 0, 420, 594), ok);
}

} // namespace

TEST_F(EmfPlayerTest, WriterPageRoundTripsToThePixel)
{
    EmfWriter w(QSize(21000, 29700));
    w.setNoPen();
    w.fillRect(QRect(2000, 2000, 4000, 2000), Qt::black); // px 40..120 x 40..80
    w.setPen(Qt::black, 100);                             // 1 mm
    w.line(QPoint(2000, 6000), QPoint(18000, 6000));      // row 120
    w.setNoBrush();
    w.setPen(Qt::black, 0);
    w.rectangle(QRect(10000, 2000, 4000, 2000));
    const QByteArray emf = w.finish();

    bool ok = false;
    const QImage image = renderA4(emf, &ok);
    ASSERT_TRUE(ok);
    // Filled rectangle: inside black, just outside white.
    EXPECT_EQ(darkPixels(image, QRect(41, 41, 78, 38)), 78 * 38);
    EXPECT_EQ(darkPixels(image, QRect(30, 30, 9, 60)), 0);
    EXPECT_EQ(darkPixels(image, QRect(122, 30, 9, 60)), 0);
    EXPECT_EQ(darkPixels(image, QRect(30, 82, 100, 8)), 0);
    // The 1 mm line: two pixels thick around row 120, from x 40 to 360.
    EXPECT_EQ(darkPixels(image, QRect(45, 119, 310, 2)), 310 * 2);
    EXPECT_EQ(darkPixels(image, QRect(45, 110, 310, 6)), 0);
    EXPECT_EQ(darkPixels(image, QRect(45, 124, 310, 6)), 0);
    // The hairline rectangle's outline, not its inside.
    EXPECT_GT(darkPixels(image, QRect(199, 60, 3, 1)), 0);
    EXPECT_EQ(darkPixels(image, QRect(205, 45, 70, 30)), 0);
}

TEST_F(EmfPlayerTest, TextLandsWhereTheWriterMeasuredIt)
{
    EmfWriter w(QSize(21000, 29700));
    w.setFont("Calibri", 28, true);
    w.setBackgroundMode(EmfWriter::BackgroundMode::Transparent);
    const QString text = QStringLiteral("HHHH");
    const int width = w.textWidth(text);
    const int height = w.textHeight();
    w.textOut(QPoint(2000, 8000), text); // top-left at px (40, 160)
    w.textOut(QPoint(19000, 14000), text, EmfWriter::HAlign::Right);
    w.textOut(QPoint(10500, 20000), text, EmfWriter::HAlign::Center, EmfWriter::VAlign::Baseline);
    const QByteArray emf = w.finish();
    const QImage image = renderA4(emf);

    const int left = 40, right = (2000 + width) / 50, top = 160, bottom = (8000 + height) / 50;
    // Ink inside the cell, none above it (top alignment adds the ascent) and
    // none right of the measured width.
    EXPECT_GT(darkPixels(image, QRect(left, top, right - left, bottom - top)), 200);
    EXPECT_EQ(darkPixels(image, QRect(left - 5, top - 20, right - left + 10, 19)), 0);
    EXPECT_EQ(darkPixels(image, QRect(right + 2, top, 30, bottom - top)), 0);
    EXPECT_EQ(darkPixels(image, QRect(left - 20, top, 18, bottom - top)), 0);
    // Capital H stands on the baseline: its ink reaches close to the ascent
    // below the top, and the first stem starts near the left edge.
    EXPECT_GT(darkPixels(image, QRect(left, top + 4, 4, 8)), 0);

    // Right-aligned: the text ends at x = 19000 (px 380).
    const int rtop = 14000 / 50, rbottom = (14000 + height) / 50;
    EXPECT_GT(darkPixels(image, QRect(380 - width / 50, rtop, width / 50, rbottom - rtop)), 200);
    EXPECT_EQ(darkPixels(image, QRect(382, rtop, 30, rbottom - rtop)), 0);
    EXPECT_GT(darkPixels(image, QRect(374, rtop, 6, rbottom - rtop)), 0);

    // Centred on x = 10500 (px 210), standing on the baseline y = 20000 (px 400).
    EXPECT_GT(darkPixels(image, QRect(210 - width / 100, 380, width / 50, 20)), 200);
    EXPECT_EQ(darkPixels(image, QRect(150, 401, 120, 10)), 0);
    EXPECT_EQ(darkPixels(image, QRect(210 + width / 100 + 2, 370, 30, 30)), 0);
    EXPECT_EQ(darkPixels(image, QRect(210 - width / 100 - 32, 370, 30, 30)), 0);
}

// Glyphs of very large text come from a smaller font scaled up: the ink
// still fills the measured cell and stays inside it.
TEST_F(EmfPlayerTest, VeryLargeTextFillsItsMeasuredCell)
{
    EmfWriter w(QSize(21000, 29700));
    w.setFont("Calibri", 250); // 8819 units to the em, beyond what glyphs are taken at
    w.setBackgroundMode(EmfWriter::BackgroundMode::Transparent);
    const int width = w.textWidth(QStringLiteral("H"));
    const int height = w.textHeight();
    w.textOut(QPoint(2000, 2000), QStringLiteral("H"));
    const QImage image = renderA4(w.finish());

    const int left = 40, top = 40, right = (2000 + width) / 50, bottom = (2000 + height) / 50;
    ASSERT_GT(right - left, 80);
    const QRect cell(left, top, right - left, bottom - top);
    EXPECT_GT(darkPixels(image, cell), cell.width() * cell.height() / 8);
    EXPECT_EQ(darkPixels(image, QRect(0, 0, image.width(), top)), 0);
    EXPECT_EQ(darkPixels(image, QRect(right + 2, 0, image.width() - right - 2, image.height())), 0);
    EXPECT_EQ(darkPixels(image, QRect(0, bottom + 1, image.width(), image.height() - bottom - 1)), 0);
    // Both stems of the H reach from near the cap height to the baseline.
    const int from = top + height * 3 / 10 / 50, to = top + height * 3 / 4 / 50 - 4;
    EXPECT_EQ(darkPixels(image, QRect(left + 16, from, 4, to - from)), 4 * (to - from));
    EXPECT_EQ(darkPixels(image, QRect(right - 22, from, 4, to - from)), 4 * (to - from));
    EXPECT_EQ(darkPixels(image, QRect(left + 32, from, 4, 20)), 0); // between the stems, above the bar
}

TEST_F(EmfPlayerTest, ClippedOpaqueTextAndClipRegion)
{
    EmfWriter w(QSize(21000, 29700));
    w.setFont("Calibri", 13, true);
    w.setTextColor(Qt::black);
    w.setBackgroundColor(QColor(160, 160, 164));
    // A long text in a narrow cell, on the cell's colour.
    w.textRect(QRect(2000, 2000, 3000, 700), QPoint(2000, 1960), "Accuratesse (maximum = 12)", true);
    // A clip region: the big fill shows only inside it.
    w.pushClip(QRect(2000, 10000, 2000, 2000));
    w.setNoPen();
    w.fillRect(QRect(0, 0, 21000, 29700), Qt::black);
    w.popClip();
    w.fillRect(QRect(10000, 10000, 1000, 1000), Qt::black); // after the clip: unclipped again
    const QByteArray emf = w.finish();
    const QImage image = renderA4(emf);

    // The cell (px 40..100 x 40..54) is filled grey or inked; nothing beyond it.
    // Grey, ink, or the antialiased edge between them; never the white paper.
    const auto greyOrDark = [](QRgb c) { return qGray(c) <= 175; };
    EXPECT_EQ(countPixels(image, QRect(41, 41, 58, 12), greyOrDark), 58 * 12);
    EXPECT_GT(darkPixels(image, QRect(41, 41, 58, 12)), 20);
    EXPECT_EQ(countPixels(image, QRect(101, 36, 200, 24), [](QRgb c) { return c != qRgb(255, 255, 255); }),
              0);

    EXPECT_EQ(darkPixels(image, QRect(41, 201, 38, 38)), 38 * 38);
    EXPECT_EQ(darkPixels(image, QRect(0, 150, 38, 150)), 0);
    EXPECT_EQ(darkPixels(image, QRect(82, 150, 100, 150)), 0);
    EXPECT_EQ(darkPixels(image, QRect(201, 201, 18, 18)), 18 * 18);
}

TEST_F(EmfPlayerTest, PicturesKeepOrientationAndColours)
{
    EmfWriter w(QSize(21000, 29700));
    QImage image(2, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 255, 0));
    image.setPixel(0, 1, qRgb(0, 0, 255));
    image.setPixel(1, 1, qRgb(0, 0, 0));
    w.drawImage(QRect(2000, 20000, 4000, 4000), image); // px 40..120 x 400..480
    w.setPen(Qt::black, 20);
    w.setBrush(Qt::black);
    w.polygon(QPolygon({QPoint(15000, 20000), QPoint(13000, 24000), QPoint(17000, 24000)}));
    const QByteArray emf = w.finish();
    const QImage page = renderA4(emf);
    EXPECT_TRUE(near(page.pixel(60, 420), Qt::red, 5));
    EXPECT_TRUE(near(page.pixel(100, 420), Qt::green, 5));
    EXPECT_TRUE(near(page.pixel(60, 460), Qt::blue, 5));
    EXPECT_TRUE(near(page.pixel(100, 460), Qt::black, 5));
    // Triangle, apex up: filled near the base, empty beside the apex.
    EXPECT_TRUE(isDark(page.pixel(300, 470)));
    EXPECT_FALSE(isDark(page.pixel(270, 410)));
    EXPECT_FALSE(isDark(page.pixel(330, 410)));
}

TEST_F(EmfPlayerTest, ZoomAndOffsetFollowTheTargetRectangle)
{
    EmfWriter w(QSize(21000, 29700));
    w.setNoPen();
    w.fillRect(QRect(10500, 14850, 10500, 14850), Qt::black); // bottom-right quarter
    const QByteArray emf = w.finish();
    // A half-size page drawn at (100, 50): 1 px = 100 units.
    const QImage image = render(emf, QSize(400, 400), QRectF(100, 50, 210, 297));
    EXPECT_EQ(darkPixels(image, QRect(207, 200, 100, 145)), 100 * 145);
    EXPECT_EQ(darkPixels(image, QRect(100, 50, 103, 297)), 0);
    EXPECT_EQ(darkPixels(image, QRect(100, 50, 210, 147)), 0);
    EXPECT_EQ(darkPixels(image, QRect(312, 0, 88, 400)), 0);
    EXPECT_EQ(darkPixels(image, QRect(0, 349, 400, 51)), 0);
}

TEST_F(EmfPlayerTest, PainterStateIsLeftAsItWas)
{
    EmfWriter w(QSize(21000, 29700));
    w.pushClip(QRect(0, 0, 100, 100));
    w.setPen(Qt::red, 40);
    w.line(QPoint(0, 0), QPoint(100, 100));
    const QByteArray emf = w.finish(); // finish closes the open clip
    QImage image(100, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.translate(3, 4);
    painter.setPen(Qt::green);
    EmfPlayer(emf).play(painter, QRectF(0, 0, 50, 70));
    EXPECT_EQ(painter.transform(), QTransform::fromTranslate(3, 4));
    EXPECT_EQ(painter.pen().color(), QColor(Qt::green));
    EXPECT_FALSE(painter.hasClipping());
}

// A page as a Windows drawing canvas writes it: MM_TEXT, the screen of the
// machine as reference device (here 1366 x 768 pixels on 344 x 194 mm, about
// 101 dpi), a 400 x 300 pixel canvas, and the records such a canvas emits.
TEST_F(EmfPlayerTest, WindowsCanvasFileInScreenPixels)
{
    const QSize screenPx(1366, 768), screenMm(344, 194);
    const int frameRight = int(400.0 * screenMm.width() * 100 / screenPx.width()) - 1;
    const int frameBottom = int(300.0 * screenMm.height() * 100 / screenPx.height()) - 1;
    QList<QByteArray> recs;
    // EMF+ header comment of a dual file: skipped, the GDI records are played.
    QByteArray plus;
    put32(plus, 28);
    put32(plus, 0x2B464D45);
    plus.append(QByteArray(24, '\x01'));
    recs << record(70, plus);
    recs << record(20, {13});                // SETROP2
    recs << record(21, {4});                 // SETSTRETCHBLTMODE
    recs << record(19, {1});                 // SETPOLYFILLMODE
    recs << record(58, {10});                // SETMITERLIMIT
    recs << record(13, {0, 0});              // SETBRUSHORGEX
    recs << record(98, {1});                 // SETICMMODE
    recs << record(16, {0});                 // SETMAPPERFLAGS
    recs << record(115, {0});                // SETLAYOUT
    recs << record(75, {0, 5});              // EXTSELECTCLIPRGN RGN_COPY, no data: no clip
    recs << record(18, {1});                 // transparent text
    recs << record(39, {1, 0, 0x000000, 0}); // black brush
    recs << record(37, {1});
    recs << record(37, {qint32(0x80000008)}); // NULL_PEN
    recs << record(43, {100, 100, 200, 150}); // RECTANGLE
    // BITBLT without a bitmap: a pattern fill with the current brush (red).
    recs << record(39, {2, 0, 0x0000FF, 0});
    recs << record(37, {2});
    {
        QByteArray b;
        for (qint32 v : {0, 0, 0, 0, 250, 50, 50, 50, 0x00F00021, 0, 0})
            put32(b, quint32(v));
        b.append(QByteArray(24, '\0')); // xformSrc
        for (qint32 v : {0, 0, 0, 0, 0, 0})
            put32(b, quint32(v)); // bk colour, usage, offBmi, cbBmi, offBits, cbBits
        recs << record(76, b);
    }
    // A clip region in device pixels, then a big blue fill shows only there.
    {
        QByteArray rgn;
        for (qint32 v : {32, 1, 1, 16, 0, 200, 100, 300, 0, 200, 100, 300})
            put32(rgn, quint32(v));
        QByteArray b;
        put32(b, quint32(rgn.size()));
        put32(b, 1); // RGN_AND
        b.append(rgn);
        recs << record(75, b);
    }
    recs << record(39, {3, 0, 0xFF0000, 0});
    recs << record(37, {3});
    recs << record(43, {0, 180, 400, 300});
    recs << record(75, {0, 5});               // reset
    recs << record(37, {qint32(0x80000007)}); // BLACK_PEN
    recs << record(40, {1});
    {
        QByteArray b; // POLYLINE16: bounds, count, points
        for (qint32 v : {0, 0, 0, 0, 2})
            put32(b, quint32(v));
        for (qint16 v : {250, 250, 390, 250})
            put16(b, quint16(v));
        recs << record(87, b);
    }
    // Text in a 12 pt screen font (16 pixels), top-left at (300, 150), no Dx.
    {
        QByteArray f;
        put32(f, 4);
        for (qint32 v : {-16, 0, 0, 0, 400})
            put32(f, quint32(v));
        f.append(QByteArray(8, '\0'));
        f.append(utf16("Arial").leftJustified(64, '\0'));
        recs << record(82, f);
        recs << record(37, {4});
        recs << record(22, {0});
        QByteArray t;
        for (qint32 v : {0, 0, 0, 0})
            put32(t, quint32(v));
        put32(t, 1); // GM_COMPATIBLE
        put32(t, 0);
        put32(t, 0);
        for (qint32 v : {300, 150, 2, 76, 0, 0, 0, -1, -1, 0})
            put32(t, quint32(v));
        t.append(utf16("HH"));
        recs << record(84, t);
    }

    const QByteArray emf =
        metafile(Header{QRect(QPoint(0, 0), QPoint(399, 299)),
                        QRect(QPoint(0, 0), QPoint(frameRight, frameBottom)), screenPx, screenMm, 5},
                 recs);
    // Two image pixels per canvas pixel.
    const QImage image = render(emf, QSize(800, 600), QRectF(0, 0, 800, 600));
    // Rectangle (100,100)-(200,150) -> (200,200)-(400,300). At 96 dpi it
    // would start 10 pixels further right.
    EXPECT_EQ(darkPixels(image, QRect(203, 203, 194, 94)), 194 * 94);
    EXPECT_EQ(darkPixels(image, QRect(190, 190, 8, 120)), 0);
    EXPECT_EQ(darkPixels(image, QRect(403, 190, 20, 120)), 0);
    // Pattern fill in red at (500,100)-(600,200).
    EXPECT_EQ(countPixels(image, QRect(503, 103, 94, 94), [](QRgb c) { return near(c, Qt::red, 5); }),
              94 * 94);
    // Blue only inside the region (0,400)-(200,600).
    EXPECT_EQ(countPixels(image, QRect(3, 403, 194, 194), [](QRgb c) { return near(c, Qt::blue, 5); }),
              194 * 194);
    EXPECT_EQ(countPixels(image, QRect(0, 360, 800, 36), [](QRgb c) { return near(c, Qt::blue, 60); }), 0);
    EXPECT_EQ(countPixels(image, QRect(210, 400, 590, 200), [](QRgb c) { return near(c, Qt::blue, 60); }), 0);
    // The polyline after the reset is not clipped: row 500 from x 500 to 780.
    EXPECT_GE(darkPixels(image, QRect(520, 499, 240, 3)), 240);
    // Text: 16-pixel em at (300,150) -> 32 pixels at (600,300), below the point.
    EXPECT_GT(darkPixels(image, QRect(600, 300, 60, 40)), 100);
    EXPECT_EQ(darkPixels(image, QRect(590, 270, 80, 28)), 0);
}

TEST_F(EmfPlayerTest, HimetricFileWithYUpIsDrawnUpright)
{
    // Another common shape: MM_HIMETRIC with a negative y and the frame as window.
    QList<QByteArray> recs;
    recs << record(17, {3}); // MM_HIMETRIC
    recs << record(39, {1, 0, 0x000000, 0});
    recs << record(37, {1});
    recs << record(37, {qint32(0x80000008)});
    recs << record(43, {1000, -1000, 3000, -2000}); // 10..30 mm right, 10..20 mm down
    const QByteArray emf = metafile(Header{QRect(0, 0, 200, 200), QRect(QPoint(0, 0), QPoint(9999, 9999)),
                                           QSize(1000, 1000), QSize(100, 100), 2},
                                    recs);
    // 100 x 100 mm onto 200 x 200 pixels: 2 px per mm.
    const QImage image = render(emf, QSize(200, 200), QRectF(0, 0, 200, 200));
    EXPECT_EQ(darkPixels(image, QRect(21, 21, 38, 18)), 38 * 18);
    EXPECT_EQ(darkPixels(image, QRect(0, 0, 200, 18)), 0);
    EXPECT_EQ(darkPixels(image, QRect(0, 42, 200, 158)), 0);
}

TEST_F(EmfPlayerTest, NotAMetafileIsRefused)
{
    for (const QByteArray &data :
         {QByteArray(), QByteArray("X-PP"), QByteArray(200, '\0'), QByteArray::fromHex("0100000008000000")}) {
        bool ok = true;
        const QImage image = render(data, QSize(20, 20), QRectF(0, 0, 20, 20), &ok);
        EXPECT_FALSE(ok);
        EXPECT_FALSE(EmfPlayer(data).isValid());
        EXPECT_EQ(darkPixels(image, image.rect()), 0);
    }
}
