#include "report/PdfExport.h"

#include "report/EmfPlayer.h"
#include "report/PageFile.h"
#include "shell/AtomicFile.h"
#include "shell/KspError.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

// Use qpdf without its deprecated PointerHolder compatibility layer.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <cmath>
#include <exception>

namespace
{

const char *const kProgram = "KSP-afnameprogramma 1.0.2.1";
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

// QPdfWriter can set only the title and creator and fixes the producer to
// Qt's, and it adds XMP metadata with its own values. The information
// dictionary is replaced by exactly the report's six entries, and the XMP
// copy is dropped so that no reader shows values that contradict them.
QByteArray rewriteInfo(const QByteArray &pdfData, const QDate &creationDate)
{
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processMemoryFile("rapport.pdf", pdfData.constData(), size_t(pdfData.size()));
        QPDFObjectHandle info = QPDFObjectHandle::newDictionary();
        info.replaceKey("/Producer", QPDFObjectHandle::newUnicodeString(kProgram));
        info.replaceKey("/Author", QPDFObjectHandle::newUnicodeString(kAuthor));
        info.replaceKey("/CreationDate", QPDFObjectHandle::newString(pdfDate(creationDate).toStdString()));
        info.replaceKey("/Creator", QPDFObjectHandle::newUnicodeString(kProgram));
        info.replaceKey("/Subject", QPDFObjectHandle::newUnicodeString(kSubject));
        info.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(kTitle));
        pdf.getTrailer().replaceKey("/Info", pdf.makeIndirectObject(info));
        QPDFObjectHandle root = pdf.getRoot();
        if (root.hasKey("/Metadata"))
            root.removeKey("/Metadata");

        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        writer.setDeterministicID(true);
        writer.write();
        const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char *>(buffer->getBuffer()), qsizetype(buffer->getSize()));
    } catch (const std::exception &e) {
        throw KspError(
            QStringLiteral("Kan het PDF-bestand niet opmaken: %1").arg(QString::fromLocal8Bit(e.what())));
    }
}

} // namespace

QByteArray renderPdf(const PageDocument &document, const QDate &creationDate, bool *pageDrawn)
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
    bool drawn = false;
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kResolution);
        writer.setPageLayout(layout);
        writer.setTitle(QString::fromLatin1(kTitle));
        writer.setCreator(QString::fromLatin1(kProgram));
        QPainter painter(&writer);
        if (!document.pages.isEmpty()) {
            const EmfPlayer player(document.pages.first());
            // Scale 1, origin (0, 0): the page lands at its true size whatever
            // the rounding of the paper to whole points.
            const QRectF paper = player.paperRect();
            const qreal k = kResolution / 2540.0;
            if (!paper.isEmpty())
                drawn = player.play(painter, QRectF(paper.left() * k, paper.top() * k, paper.width() * k,
                                                    paper.height() * k));
        }
        painter.end();
    }
    if (pageDrawn)
        *pageDrawn = drawn;
    return rewriteInfo(buffer.data(), creationDate);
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

void SaveAsPdf(const PageDocument &document, const QString &path, const QDate &creationDate)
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

void SaveReport(const PageDocument &document, const QString &pageFilePath, const QString &pdfPath,
                const QDate &creationDate)
{
    requireWritable(pdfPath);
    bool drawn = false;
    const QByteArray pdf = renderPdf(document, creationDate, &drawn);
    writeFiles({{pageFilePath, document.toPageFile()}, {pdfPath, pdf}}, pdfPath);
    if (!drawn)
        throw KspError(QStringLiteral("De eerste pagina van het rapport kan niet worden getekend."));
}
