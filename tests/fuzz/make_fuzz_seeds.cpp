// Writes the generated seeds of the fuzz corpora: small pages that reach
// every kind of drawing the player knows (shapes, text, pictures, clips,
// paths), and page files around them. The fixtures of the tests are the
// other seeds; tools/fuzz.sh copies them.
// Usage: make_fuzz_seeds <corpus folder>   (writes <folder>/fuzz_pagefile/*)
#include "report/EmfWriter.h"
#include "report/HostilePages.h"
#include "report/PageFile.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

using namespace emftest;

namespace
{

// Builds each page as metafile bytes and writes it twice, bare as .emf and wrapped by pageFile as
// .krp. Pages come from two sources: drawing calls passed through EmfWriter in writerPage, and
// ready-made records joined under a fixed header in recordsPage or taken from the page helpers.
// The list in main keeps them in order, and that order matters because the two extra files at the
// end pick pages by index. A counter of complete writes decides the exit code.
QByteArray writerPage(const std::function<void(EmfWriter &)> &draw)
{
    EmfWriter w(QSize(21000, 29700));
    draw(w);
    return w.finish();
}

QByteArray pageFile(const QList<QByteArray> &pages, bool withHeader = true)
{
    PageDocument document;
    document.pages = pages;
    const QByteArray bytes = document.toPageFile();
    // Without the header the first 20 bytes are cut off, so the result starts directly with what
    // follows them.
    return withHeader ? bytes : bytes.mid(20);
}

// Hand-built records the writer never makes, on a 1000 x 1000 pixel page.
QByteArray recordsPage(const QList<QByteArray> &records)
{
    // The second rectangle is built from two corner points, so its right and bottom edges are
    // exactly 9999; the first is given by a width and a height instead.
    const Header header{QRect(0, 0, 999, 999), QRect(QPoint(0, 0), QPoint(9999, 9999)), QSize(1000, 1000),
                        QSize(100, 100), 4};
    return metafile(header, records);
}

QByteArray points(std::initializer_list<qint32> values)
{
    QByteArray b;
    // The cast keeps the bit pattern of a negative value, so signed coordinates can be passed as
    // they are.
    for (qint32 v : values)
        put32(b, quint32(v));
    return b;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while the application object is constructed, so this has to
    // come first; with the offscreen plugin no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Qt has by now removed the options it recognises from argc and argv, so only the program name
    // and the corpus folder should remain.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds <corpus folder>\n");
        return 2;
    }
    // QFile creates no folders: if fuzz_pagefile does not exist yet, every write below fails and
    // the exit code is 1.
    const QString folder = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/fuzz_pagefile/");

    QImage picture(6, 4, QImage::Format_RGB32);
    // No two pixels are alike: red grows with x and green with y, so the last pixel (5, 3) is
    // (200, 180, 200).
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            picture.setPixel(x, y, qRgb(40 * x, 60 * y, 200));

    // The first four entries are used by index further down (0 shapes, 1 text, 2 bitmap, 3 clips),
    // so add new pages at the end.
    const QList<std::pair<const char *, QByteArray>> pages = {
        {"shapes", writerPage([](EmfWriter &w) {
             w.setPen(Qt::black, 20);
             w.setBrush(QColor(200, 30, 30));
             w.rectangle(QRect(1000, 1000, 3000, 2000));
             w.polygon(QPolygon({QPoint(5000, 1000), QPoint(7000, 4000), QPoint(3000, 4000)}));
             w.setPen(Qt::blue, 0, EmfWriter::PenStyle::Dash);
             w.polyline(QPolygon({QPoint(100, 100), QPoint(20000, 500), QPoint(10000, 29000)}));
             w.line(QPoint(0, 0), QPoint(21000, 29700));
             w.setNoPen();
             w.fillRect(QRect(0, 28000, 21000, 1700), QColor(160, 160, 164));
         })},
        {"text", writerPage([](EmfWriter &w) {
             w.setFont("Calibri", 13, true);
             w.setTextColor(Qt::black);
             w.textOut(QPoint(2000, 2000), QStringLiteral("TESTRAPPORT Klankspoor"));
             w.setFont("Calibri", 9, false, true);
             w.setBackgroundColor(QColor(160, 160, 164));
             w.textRect(QRect(2000, 4000, 3000, 700), QPoint(2000, 3960),
                        QStringLiteral("Accuratesse (max = 12) é€"), true);
             w.textOut(QPoint(10500, 8000), QStringLiteral("[12 - 14]"), EmfWriter::HAlign::Center,
                       EmfWriter::VAlign::Baseline);
         })},
        {"bitmap",
         writerPage([&picture](EmfWriter &w) { w.drawImage(QRect(1000, 1000, 6000, 4000), picture); })},
        {"clips", writerPage([](EmfWriter &w) {
             // The fill of the whole page may show only inside this 2000 by 2000 square. The
             // second fill lies at x 10000, outside it, and shows only once popClip has lifted the
             // clip.
             w.pushClip(QRect(2000, 10000, 2000, 2000));
             w.setNoPen();
             w.fillRect(QRect(0, 0, 21000, 29700), Qt::black);
             w.popClip();
             w.fillRect(QRect(10000, 10000, 1000, 1000), Qt::black);
         })},
        {"regions",
         recordsPage({clipRegionRecord({QRect(10, 10, 100, 50), QRect(200, 10, 50, 500)}, 5),
                      clipRegionRecord({QRect(0, 0, 300, 30)}, 3),
                      clipRegionRecord({QRect(50, 0, 10, 1000)}, 4), record(26, {5, 7}), // OFFSETCLIPRGN
                      record(30, {0, 0, 900, 900}),                                      // INTERSECTCLIPRECT
                      record(29, {100, 100, 200, 200}),                                  // EXCLUDECLIPRECT
                      record(39, {1, 0, 0x000000, 0}), record(37, {1}), record(43, {0, 0, 1000, 1000}),
                      record(33, {}), record(34, {-1}), // SAVEDC, RESTOREDC
                      record(75, {0, 5})})},
        {"paths", recordsPage({record(59, {}),                                 // BEGINPATH
                               record(27, {100, 100}), record(54, {800, 100}), // MOVETO, LINETO
                               record(54, {800, 800}), record(61, {}),         // CLOSEFIGURE
                               record(42, {200, 200, 500, 600}),               // ELLIPSE
                               record(60, {}),                                 // ENDPATH
                               record(67, {1}),                                // SELECTCLIPPATH RGN_AND
                               record(59, {}), record(43, {300, 300, 700, 700}), record(60, {}),
                               record(67, {3}), // SELECTCLIPPATH RGN_XOR
                               record(39, {1, 0, 0x0000FF, 0}), record(37, {1}),
                               record(43, {0, 0, 1000, 1000}), record(59, {}),
                               record(5, points({0, 0, 0, 0, 3}) + points({10, 10, 900, 50, 400, 900})),
                               record(60, {}), record(62, {})})}, // POLYBEZIERTO16-ish, FILLPATH
        {"dib", recordsPage({bigDibRecord(8, 8, 1), bigDibRecord(5, 3, 24), bigDibRecord(4, 4, 8),
                             pngDibRecord(16, 16)})},
        {"xor", xorRegionPage(50, 3)},
    };
    int written = 0;
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile file(folder + name);
        // A file counts only when all its bytes were accepted; a failed open or a short write just
        // leaves the count lower, and the remaining files are still tried.
        if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
            ++written;
    };
    for (const auto &[name, page] : pages) {
        write(QStringLiteral("%1.emf").arg(QLatin1String(name)), page);
        write(QStringLiteral("%1.krp").arg(QLatin1String(name)), pageFile({page}));
    }
    write(QStringLiteral("three-pages.krp"), pageFile({pages[0].second, pages[1].second, pages[3].second}));
    write(QStringLiteral("no-header.krp"), pageFile({pages[2].second}, false));
    std::printf("%d seeds written to %s\n", written, qPrintable(folder));
    // Two files for each page plus the two extra ones: with the eight pages above that is 18.
    return written == 2 * int(pages.size()) + 2 ? 0 : 1;
}
