// The .krp page file and the EMF player: the file is read as the viewer reads
// it, then every page is played onto a small picture and checked against the
// player's bounds, as the viewer does before it shows a page.
#include "FuzzSupport.h"

#include "report/EmfPlayer.h"
#include "report/PageFile.h"
#include "shell/KspError.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv); // fonts for text records
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::setUp();
    const QByteArray input = fuzz::bytes(data, size);
    PageDocument document;
    try {
        document.readPageFile(input, QStringLiteral("fuzz.krp"));
    } catch (const KspError &) {
        // Not a page file: play the bytes as a page on their own.
        document.pages = {input};
    }
    for (const QByteArray &page : std::as_const(document.pages)) {
        const EmfPlayer player(page);
        (void)player.paperRect();
        QImage image(64, 90, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        player.play(painter, QRectF(2, 2, 60, 86));
        painter.end();
        (void)player.budgetError();
    }
    try {
        document.requirePagesWithinBounds(QStringLiteral("fuzz.krp"));
    } catch (const KspError &) {
    }
    (void)document.toPageFile();
    return 0;
}
