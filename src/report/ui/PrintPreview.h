#pragma once
// The print-preview component: a document of pages, each an enhanced metafile
// drawn in 0.01 mm, shown zoomed on a black scroll area, printed with the
// printer's paper settings, and stored as a page file or a PDF.
//
// A document is made between beginDoc() and endDoc(): beginDoc clears the
// pages, takes the paper of the current printer (A4 portrait when there is
// none) and hands out a canvas for one page; endDoc closes that page, adds it
// and tells the window. The window then reads pageCount() and offers
// printing only when a printer is installed.
#include "report/PageFile.h"

#include <QScrollArea>
#include <QString>
#include <memory>

class EmfWriter;
class QPrinter;

class PrintPreview : public QScrollArea
{
    Q_OBJECT
public:
    // Custom is any zoom set by number; the others follow the window's size.
    enum class ZoomState { Custom, FitWidth, FitHeight, WholePage };

    explicit PrintPreview(QWidget *parent = nullptr);
    ~PrintPreview() override;

    // Units of the page canvas: always 0.01 mm.
    static constexpr int unitsPerMm() { return 100; }
    static int mmToUnits(qreal mm) { return int(mm * unitsPerMm()); }

    // Starts a new document on the printer's paper; the canvas draws its one page.
    void beginDoc();
    EmfWriter &canvas();
    bool isGenerating() const { return m_canvas != nullptr; }
    // Closes the page (also after a failed drawing) and adds it to the document.
    void endDoc();

    // Shows a document made elsewhere (the group overview's pages).
    void setDocument(const PageDocument &document);
    PageDocument &document() { return m_document; }
    const PageDocument &document() const { return m_document; }
    int pageCount() const { return int(m_document.pages.size()); }
    // The page's metafile, numbered from 1; empty for a number outside the document.
    QByteArray pageMetafile(int number) const;
    // The page in 0.01 mm.
    QRect pageBounds() const;

    // The paper a new document takes: the default printer's, or A4 portrait.
    static PageDocument printerPaper();
    static bool printerInstalled();

    int zoom() const { return m_zoom; }
    ZoomState zoomState() const { return m_zoomState; }
    void setZoom(int percent);
    void setZoomState(ZoomState state);

    // Busy while a page file or PDF is written or the pages are printed.
    bool isBusy() const { return m_busy; }

    QString printJobTitle() const { return m_jobTitle; }
    void setPrintJobTitle(const QString &title) { m_jobTitle = title; }

    // Sets the printer's paper size and orientation to the document's.
    void updatePrinter(QPrinter &printer) const;
    // Prints every page on printer under the job title.
    void print(QPrinter &printer);

    void savePageFile(const QString &path);
    void loadPageFile(const QString &path);
    void saveAsPdf(const QString &path);
    // The page file and the PDF written as one save (see ::saveReport).
    void saveReport(const QString &pageFilePath, const QString &pdfPath);

signals:
    void beginDocument();
    void endDocument();
    void beforePrint();
    void afterPrint();
    void documentChanged();
    void zoomChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void relayout();
    qreal scaleFor(ZoomState state) const;

    class PageView;
    PageView *m_view;
    PageDocument m_document;
    std::unique_ptr<EmfWriter> m_canvas;
    int m_zoom = 100;
    ZoomState m_zoomState = ZoomState::WholePage;
    bool m_busy = false;
    QString m_jobTitle;
};
