#pragma once
// The PDF copy of a report: the document's first page, drawn through the EMF
// player at its true size onto a page of the document's paper in whole points,
// with the fonts embedded, and a document information dictionary that holds
// exactly Producer, Author, CreationDate, Creator, Subject and Title.
#include <QByteArray>
#include <QDate>
#include <QString>

class PageDocument;

// Writes path atomically. When the file exists but cannot be opened for
// writing: KspError "Unable to write to file <path>. Is the file opened by
// another application?". When the document has no first page, or the page
// cannot be drawn, the PDF (with an empty page) is still written and a
// KspError follows. Needs a QGuiApplication.
void saveAsPdf(const PageDocument &document, const QString &path, const QDate &creationDate);

// A report's page file and its PDF as one save: both are complete on the disk
// before either replaces its old file, so a failure leaves the old pair. The
// errors are those of savePageFile and saveAsPdf.
void saveReport(const PageDocument &document, const QString &pageFilePath, const QString &pdfPath,
                const QDate &creationDate);

// The PDF bytes, as saveAsPdf writes them; *pageDrawn tells whether page 1 was drawn.
QByteArray renderPdf(const PageDocument &document, const QDate &creationDate, bool *pageDrawn = nullptr);

// Every page of a document that is no test report (the group overview), with
// title (ASCII) as its title and subject; the other entries as a report's.
// Errors as saveAsPdf; a page that cannot be drawn is a KspError after the
// PDF was written.
void saveDocumentAsPdf(const PageDocument &document, const QString &path, const QDate &creationDate,
                       const char *title);
