#include "report/PdfExport.h"

#include "report/EmfPlayer.h"
#include "report/PageFile.h"
#include "report/pdfinfo/PdfInfoModule.h"
#include "shell/AtomicFile.h"
#include "shell/KspError.h"
#include "shell/KspVersion.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>
#include <exception>

namespace
{

const char *const kProgram = "KSP-afnameprogramma " KSP_VERSION;
const char *const kAuthor = "KSP-gebruiker";
const char *const kSubject = "KSP-testrapport";
const char *const kTitle = "KSP-testrapport";

// QPdfWriter draws at this many device units per inch; the page is drawn at
// its true size, so this only sets the precision of the coordinates.
constexpr int kResolution = 1200;

int toPoints(int hundredthsMm)
{
    return std::max(1, int(std::lround(hundredthsMm / 2540.0 * 72.0)));
}

QString pdfDate(const QDate &date)
{
    return QString::asprintf("D:%04d%02d%02d000000", date.year(), date.month(), date.day());
}

QString unableToWrite(const QString &path)
{
    return QStringLiteral("Unable to write to file %1. Is the file opened by another application?").arg(path);
}

QString cannotMakePdf(const QString &reason)
{
    return QStringLiteral("Kan het PDF-bestand niet opmaken: %1").arg(reason);
}

// The module in plugins/ beside the programs that does the rewrite, loaded on
// first use and kept for the rest of the run.
PdfInfoModule::RewriteFunction rewriteFunction()
{
    static PdfInfoModule::RewriteFunction function = nullptr;
    if (function)
        return function;
    QLibrary module(QCoreApplication::applicationDirPath() + QStringLiteral("/plugins/") +
                    QLatin1String(PdfInfoModule::kBaseName));
    function = reinterpret_cast<PdfInfoModule::RewriteFunction>(module.resolve(PdfInfoModule::kSymbol));
    if (!function)
        throw KspError(cannotMakePdf(module.errorString()));
    return function;
}

// QPdfWriter can set only the title and creator and fixes the producer to
// Qt's, and it adds XMP metadata with its own values. The information
// dictionary is replaced by exactly the report's six entries, and the XMP
// copy is dropped so that no reader shows values that contradict them.
QByteArray rewriteInfo(const QByteArray &pdfData, const QDate &creationDate, const char *title = kTitle)
{
    const std::vector<PdfInfoModule::Entry> entries{
        {"/Producer", kProgram, true},
        {"/Author", kAuthor, true},
        {"/CreationDate", pdfDate(creationDate).toStdString(), false},
        {"/Creator", kProgram, true},
        {"/Subject", title == kTitle ? kSubject : title, true},
        {"/Title", title, true},
    };
    std::string out;
    std::string error;
    if (!rewriteFunction()(pdfData.toStdString(), entries, &out, &error))
        throw KspError(cannotMakePdf(QString::fromLocal8Bit(error.c_str())));
    return QByteArray(out.data(), qsizetype(out.size()));
}

} // namespace

namespace
{

// Draws the first pageLimit pages at their true size onto pages of the
// document's paper in whole points; *drawn counts the pages that were drawn.
QByteArray renderPages(const PageDocument &document, int pageLimit, const QString &title, int *drawn)
{
    const int widthPt = toPoints(document.paperWidth);
    const int heightPt = toPoints(document.paperHeight);
    const bool landscape = widthPt > heightPt;
    const QPageSize pageSize(QSizeF(std::min(widthPt, heightPt), std::max(widthPt, heightPt)),
                             QPageSize::Point, QString(), QPageSize::ExactMatch);
    const QPageLayout layout(pageSize, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF(0, 0, 0, 0), QPageLayout::Point);

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    *drawn = 0;
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kResolution);
        writer.setPageLayout(layout);
        writer.setTitle(title);
        writer.setCreator(QString::fromLatin1(kProgram));
        QPainter painter(&writer);
        const int pages = std::min(pageLimit, int(document.pages.size()));
        for (int i = 0; i < pages; ++i) {
            if (i > 0)
                writer.newPage();
            const EmfPlayer player(document.pages.at(i));
            // Scale 1, origin (0, 0): the page lands at its true size whatever
            // the rounding of the paper to whole points.
            const QRectF paper = player.paperRect();
            const qreal unitsPerHundredthMm = kResolution / 2540.0;
            if (!paper.isEmpty() && player.play(painter, QRectF(paper.left() * unitsPerHundredthMm,
                                                                paper.top() * unitsPerHundredthMm,
                                                                paper.width() * unitsPerHundredthMm,
                                                                paper.height() * unitsPerHundredthMm)))
                ++*drawn;
        }
        painter.end();
    }
    return buffer.data();
}

} // namespace

QByteArray renderPdf(const PageDocument &document, const QDate &creationDate, bool *pageDrawn)
{
    int drawn = 0;
    const QByteArray data = renderPages(document, 1, QString::fromLatin1(kTitle), &drawn);
    if (pageDrawn)
        *pageDrawn = drawn == 1;
    return rewriteInfo(data, creationDate);
}

namespace
{

// An existing file must be writable in place; the atomic write would
// otherwise replace a file that another program holds open or that is
// read-only.
void requireWritable(const QString &path)
{
    if (QFileInfo::exists(path)) {
        QFile existing(path);
        if (!existing.open(QIODevice::WriteOnly | QIODevice::Append))
            throw KspError(unableToWrite(path));
    }
}

void writeFiles(const QList<AtomicFile::Entry> &files, const QString &pdfPath)
{
    QString error;
    if (AtomicFile::writeAll(files, &error))
        return;
    if (error == AtomicFile::cannotWriteMessage(pdfPath) && QFileInfo::exists(pdfPath))
        throw KspError(unableToWrite(pdfPath));
    throw KspError(error);
}

} // namespace

void saveAsPdf(const PageDocument &document, const QString &path, const QDate &creationDate)
{
    requireWritable(path);
    bool drawn = false;
    const QByteArray data = renderPdf(document, creationDate, &drawn);
    // The PDF is written even when the page could not be drawn, and the
    // failure is reported afterwards.
    writeFiles({{path, data}}, path);
    if (!drawn)
        throw KspError(QStringLiteral("De eerste pagina van het rapport kan niet worden getekend."));
}

void saveReport(const PageDocument &document, const QString &pageFilePath, const QString &pdfPath,
                const QDate &creationDate)
{
    requireWritable(pdfPath);
    bool drawn = false;
    const QByteArray pdf = renderPdf(document, creationDate, &drawn);
    writeFiles({{pageFilePath, document.toPageFile()}, {pdfPath, pdf}}, pdfPath);
    if (!drawn)
        throw KspError(QStringLiteral("De eerste pagina van het rapport kan niet worden getekend."));
}

void saveDocumentAsPdf(const PageDocument &document, const QString &path, const QDate &creationDate,
                       const char *title)
{
    requireWritable(path);
    int drawn = 0;
    const QByteArray data =
        rewriteInfo(renderPages(document, int(document.pages.size()), QString::fromLatin1(title), &drawn),
                    creationDate, title);
    writeFiles({{path, data}}, path);
    if (drawn != document.pages.size())
        throw KspError(QStringLiteral("Niet alle pagina's van het document konden worden getekend."));
}
