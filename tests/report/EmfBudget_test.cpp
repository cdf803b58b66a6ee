// A page's work is bounded: crafted pages end with a clear error instead of
// hanging the viewer or taking the memory; ordinary pages are not affected.
// Nothing here is timed: the tests assert the error or the drawn result.
#include "report/EmfPlayer.h"
#include "report/EmfWriter.h"
#include "report/PageFile.h"

#include "HostilePages.h"
#include "shell/KspError.h"
#include "support/GuiApp.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace emftest;

namespace
{

class EmfBudgetTest : public ::testing::Test
{
protected:
    void SetUp() override { ensureGuiApp(); }
};

QString playError(const QByteArray &emf, bool *drawn = nullptr)
{
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QString error;
    const bool ok = EmfPlayer(emf).play(painter, QRectF(0, 0, 100, 100), &error);
    if (drawn)
        *drawn = ok;
    return error;
}

} // namespace

TEST_F(EmfBudgetTest, ManyXorRegionsEndWithTheBoundTheyCross)
{
    // Thirty XORs of 10 000 rectangles in bands of their own: with general path
    // operations this page took minutes; now its work is counted and it stops.
    const QByteArray emf = xorRegionPage(10000, 30);
    bool drawn = true;
    const QString error = playError(emf, &drawn);
    EXPECT_FALSE(drawn);
    EXPECT_TRUE(error.contains(QStringLiteral("knipgebied van meer dan 20000 rechthoeken")) ||
                error.contains(QStringLiteral("meer dan 2000000 tekenstappen")))
        << qPrintable(error);
    EXPECT_EQ(EmfPlayer(emf).budgetError(), error);

    // One region of that size on its own is still drawn.
    const QByteArray one =
        metafile(kFinePage, QList<QByteArray>{clipRegionRecord(bandedRects(10000), 5)} + fillPage());
    EXPECT_EQ(playError(one, &drawn), QString());
    EXPECT_TRUE(drawn);
}

TEST_F(EmfBudgetTest, RectangleClipsCombineAsRegions)
{
    // 50 strips copied into the clip, then XORed with the page: the gaps become the clip.
    QList<QRect> strips;
    for (int i = 0; i < 50; ++i)
        strips.append(QRect(0, 2000 * i, 100000, 1000));
    QList<QByteArray> recs{clipRegionRecord(strips, 5), clipRegionRecord({QRect(0, 0, 100000, 100000)}, 3)};
    recs += fillPage();
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        ASSERT_TRUE(EmfPlayer(metafile(kFinePage, recs)).play(painter, QRectF(0, 0, 100, 100)));
    }
    for (int i = 0; i < 50; ++i) {
        EXPECT_FALSE(isDark(image.pixel(50, 2 * i))) << "strip " << i;
        EXPECT_TRUE(isDark(image.pixel(50, 2 * i + 1))) << "gap " << i;
    }

    // The same with rectangles given in any order and overlapping, and with
    // exclusions: the clip is the union, less what was excluded.
    const QList<QByteArray> mixed{
        clipRegionRecord(
            {QRect(50000, 0, 50000, 50000), QRect(0, 0, 60000, 50000), QRect(20000, 20000, 10000, 10000)}, 5),
        record(29, {0, 0, 10000, 100000}), // EXCLUDECLIPRECT: the left tenth
    };
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        ASSERT_TRUE(EmfPlayer(metafile(kFinePage, mixed + fillPage())).play(painter, QRectF(0, 0, 100, 100)));
    }
    EXPECT_EQ(darkPixels(image, QRect(10, 0, 90, 50)), 90 * 50);
    EXPECT_EQ(darkPixels(image, QRect(0, 0, 10, 100)), 0);
    EXPECT_EQ(darkPixels(image, QRect(0, 50, 100, 50)), 0);
}

TEST_F(EmfBudgetTest, PicturesMayNotClaimMorePixelsThanAPageNeeds)
{
    // One bit per pixel: 2 MB of record decode to 16.8 million pixels.
    bool drawn = true;
    const QString error = playError(metafile(kFinePage, {bigDibRecord(4100, 4100, 1)}), &drawn);
    EXPECT_FALSE(drawn);
    EXPECT_EQ(error, QStringLiteral("afbeeldingen met samen meer dan 16000000 beeldpunten"));
    // A PNG of a few kilobytes that claims 20 million pixels is refused before decoding.
    EXPECT_EQ(playError(metafile(kFinePage, {pngDibRecord(5000, 4000)})),
              QStringLiteral("afbeeldingen met samen meer dan 16000000 beeldpunten"));
    // Pictures of an ordinary size are drawn.
    EXPECT_EQ(playError(metafile(kFinePage, {bigDibRecord(1000, 1000, 24), pngDibRecord(2000, 2000)}, true),
                        &drawn),
              QString());
    EXPECT_TRUE(drawn);
}

TEST_F(EmfBudgetTest, ReportPagesStayFarWithinTheBounds)
{
    EmfWriter w(QSize(21000, 29700));
    w.setFont("Calibri", 13, true);
    for (int i = 0; i < 200; ++i) {
        w.pushClip(QRect(1000, 100 * i, 5000, 90));
        w.textRect(QRect(1000, 100 * i, 5000, 90), QPoint(1000, 100 * i), "Accuratesse (maximum = 12)", true);
        w.popClip();
    }
    EXPECT_EQ(EmfPlayer(w.finish()).budgetError(), QString());
}

TEST_F(EmfBudgetTest, APageFileWithAPageBeyondTheBoundsIsRefusedNamingThePage)
{
    PageDocument document;
    EmfWriter ordinary(document.paperSize());
    document.pages = {ordinary.finish(), xorRegionPage(10000, 30)};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zwaar.krp"));
    document.savePageFile(path);

    PageDocument loaded;
    loaded.loadPageFile(path); // the format itself is fine
    try {
        loaded.requirePagesWithinBounds(path);
        FAIL() << "page 2 crosses a bound";
    } catch (const KspError &e) {
        EXPECT_TRUE(e.message().startsWith(
            QStringLiteral("Het paginabestand \"%1\" is beschadigd: pagina 2 is te zwaar om te tekenen (")
                .arg(path)))
            << qPrintable(e.message());
    }
}
