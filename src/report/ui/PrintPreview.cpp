/*
 * Keeps a document of metafile pages and plays them on the screen or on a printer. Pages come from
 * drawing between beginDoc and endDoc, from setDocument or from loadPageFile; each route ends in
 * relayout, which works out the scale and resizes the inner view, and then in documentChanged.
 * Sizes stay in 0.01 mm until the scale turns them into pixels. An open canvas means a page is
 * still being drawn, and m_busy marks printing and saving; print refuses to start during either.
 */
#include "report/ui/PrintPreview.h"

#include "report/EmfPlayer.h"
#include "report/EmfWriter.h"
#include "report/PaperType.h"
#include "report/PdfExport.h"
#include "shell/Clock.h"
#include "shell/Services.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace
{
// Space kept free around the page in the scroll area.
constexpr int kMargin = 10;
// Gap between pages when a document has more than one.
constexpr int kPageGap = 10;

// Resets the busy flag however the operation ends.
struct BusyScope {
    bool &flag;
    explicit BusyScope(bool &f) : flag(f) { flag = true; }
    ~BusyScope() { flag = false; }
};
} // namespace

// The pages, white on the black scroll area, stacked downwards.
class PrintPreview::PageView : public QWidget
{
public:
    explicit PageView(PrintPreview *owner) : QWidget(owner), m_owner(owner) {}

    qreal scale = 1; // device pixels per 0.01 mm

    // An A4 page of 21000 x 29700 units at a scale of 96 / 2540 becomes 794 x 1123 pixels. The
    // minimum of 1 keeps the size from becoming empty at tiny scales.
    QSize pagePixels() const
    {
        const QSize paper = m_owner->m_document.paperSize();
        return QSize(std::max(1, int(std::lround(paper.width() * scale))),
                     std::max(1, int(std::lround(paper.height() * scale))));
    }

    QSize contentSize() const
    {
        const QSize page = pagePixels();
        // An empty document takes the room of one page. Two pages of 1123 pixels need 2 x 1123 +
        // 10 + 20 = 2276 pixels in height.
        const int n = std::max(1, m_owner->pageCount());
        return QSize(page.width() + 2 * kMargin, n * page.height() + (n - 1) * kPageGap + 2 * kMargin);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        const QSize page = pagePixels();
        // Centres the page when the view is wider: a 794 pixel page in a 1000 pixel view starts at
        // 103. In a narrower view it starts at the margin.
        const int left = std::max(kMargin, (width() - page.width()) / 2);
        int top = kMargin;
        for (const QByteArray &emf : m_owner->m_document.pages) {
            const QRect target(QPoint(left, top), page);
            painter.fillRect(target, Qt::white);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            EmfPlayer(emf).play(painter, target);
            top += page.height() + kPageGap;
        }
    }

private:
    PrintPreview *m_owner;
};

// m_view is initialised before m_document, in the order of declaration. That works because
// PageView's constructor only stores the owner and reads nothing from it.
PrintPreview::PrintPreview(QWidget *parent) : QScrollArea(parent), m_view(new PageView(this))
{
    setObjectName(QStringLiteral("printPreview"));
    setFrameShape(QFrame::NoFrame);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    viewport()->setPalette(pal);
    viewport()->setAutoFillBackground(true);
    // relayout sets the view's size; a resizable widget would be stretched by the scroll area and
    // lose the zoomed size.
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setWidget(m_view);
    // The printer's paper is asked for when a report is drawn (beginDoc), not
    // here: asking loads the print system's plugin and libraries, several
    // MiB, while the screens are built at start.
    relayout();
}

// Defined here, where EmfWriter is a complete type, because the unique_ptr has to delete one.
PrintPreview::~PrintPreview() = default;

bool PrintPreview::printerInstalled()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

PageDocument PrintPreview::printerPaper()
{
    PageDocument paper; // A4 portrait
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return paper;
    QPrinter printer(info);
    const QPageLayout layout = printer.pageLayout();
    const QSizeF mm = layout.pageSize().size(QPageSize::Millimeter);
    if (mm.isEmpty())
        return paper;
    paper.paperType = PaperType::fromPageSize(layout.pageSize());
    int w = int(std::lround(mm.width() * 100));
    int h = int(std::lround(mm.height() * 100));
    // A QPageSize describes the upright sheet whatever the orientation, so for landscape the sides
    // are swapped: A4 becomes 29700 x 21000.
    if (layout.orientation() == QPageLayout::Landscape) {
        paper.orientation = PageDocument::Landscape;
        std::swap(w, h);
    }
    paper.paperWidth = w;
    paper.paperHeight = h;
    return paper;
}

void PrintPreview::beginDoc()
{
    const PageDocument paper = printerPaper();
    m_document = paper;
    m_document.pages.clear();
    // The canvas exists before beginDocument is emitted, so its handlers already find isGenerating
    // true.
    m_canvas = std::make_unique<EmfWriter>(m_document.paperSize());
    emit beginDocument();
}

EmfWriter &PrintPreview::canvas()
{
    // Outside beginDoc a canvas is made on demand, on the paper the document has now. From then on
    // isGenerating is true until endDoc or setDocument lets go of it, and the returned reference
    // is valid no longer than that.
    if (!m_canvas)
        m_canvas = std::make_unique<EmfWriter>(m_document.paperSize());
    return *m_canvas;
}

void PrintPreview::endDoc()
{
    // Without a canvas no page is added, but the signals still go out. Resetting it before them
    // lets the handlers see the drawing as finished, so the print button can come back.
    if (m_canvas) {
        m_document.pages.append(m_canvas->finish());
        m_canvas.reset();
    }
    relayout();
    emit documentChanged();
    emit endDocument();
}

void PrintPreview::setDocument(const PageDocument &document)
{
    // Drops a page that was still being drawn; it belonged to the document now replaced.
    m_canvas.reset();
    m_document = document;
    relayout();
    emit documentChanged();
}

QByteArray PrintPreview::pageMetafile(int number) const
{
    if (number < 1 || number > pageCount())
        return {};
    return m_document.pages.at(number - 1);
}

QRect PrintPreview::pageBounds() const
{
    return QRect(QPoint(0, 0), m_document.paperSize());
}

qreal PrintPreview::scaleFor(ZoomState state) const
{
    // The minimums of 1 guard against an empty paper size and a viewport smaller than its margins.
    // A viewport 1000 pixels wide leaves 980, so fitting a landscape A4 of 29700 units gives about
    // 0.033 pixels per unit.
    const QSize paper = m_document.paperSize();
    const QSize avail = viewport()->size() - QSize(2 * kMargin, 2 * kMargin);
    const qreal sw = qreal(std::max(1, avail.width())) / std::max(1, paper.width());
    const qreal sh = qreal(std::max(1, avail.height())) / std::max(1, paper.height());
    switch (state) {
    case ZoomState::FitWidth:
        return sw;
    case ZoomState::FitHeight:
        return sh;
    case ZoomState::WholePage:
        return std::min(sw, sh);
    case ZoomState::Custom:
        break;
    }
    // 100 % is the paper's true size on this screen.
    return m_zoom / 100.0 * logicalDpiX() / 2540.0;
}

void PrintPreview::relayout()
{
    m_view->scale = scaleFor(m_zoomState);
    // A fitted scale is turned back into a percentage so that zoom() reports what is shown: 980 /
    // 29700 at 96 dpi becomes 87. A custom zoom is the input of the scale and is left alone.
    if (m_zoomState != ZoomState::Custom) {
        const int percent = int(std::lround(m_view->scale * 2540.0 / logicalDpiX() * 100));
        m_zoom = std::max(1, percent);
    }
    // Covers at least the whole viewport, so paintEvent can centre a small page on black.
    m_view->resize(m_view->contentSize().expandedTo(viewport()->size()));
    m_view->update();
}

void PrintPreview::setZoom(int percent)
{
    // The state has to change before relayout, which in a fitted state would overwrite m_zoom. A
    // request for 5 percent becomes 10.
    m_zoomState = ZoomState::Custom;
    m_zoom = std::clamp(percent, 10, 1000);
    relayout();
    emit zoomChanged();
}

void PrintPreview::setZoomState(ZoomState state)
{
    m_zoomState = state;
    relayout();
    emit zoomChanged();
}

void PrintPreview::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    if (m_zoomState != ZoomState::Custom) {
        const int before = m_zoom;
        relayout();
        // Compares rounded percentages, so a resize too small to alter the number sends no signal.
        if (before != m_zoom)
            emit zoomChanged();
    } else {
        // The scale stays, but the view still has to grow or shrink with the viewport.
        relayout();
    }
}

void PrintPreview::updatePrinter(QPrinter &printer) const
{
    const QPageSize::PageSizeId id = [&] {
        switch (m_document.paperType) {
        case PaperType::Letter:
            return QPageSize::Letter;
        case PaperType::Legal:
            return QPageSize::Legal;
        case PaperType::A3:
            return QPageSize::A3;
        case PaperType::A4:
            return QPageSize::A4;
        case PaperType::A5:
            return QPageSize::A5;
        default:
            return QPageSize::Custom;
        }
    }();
    QSizeF portraitMm(m_document.paperWidth / 100.0, m_document.paperHeight / 100.0);
    // QPageSize expects the upright sheet and the orientation is set separately below: landscape
    // 297 x 210 mm is passed as 210 x 297, otherwise it would be turned twice.
    if (m_document.orientation == PageDocument::Landscape)
        portraitMm.transpose();
    // ExactMatch keeps Qt from replacing an unusual size by a standard one that is nearly equal.
    const QPageSize size = id == QPageSize::Custom ? QPageSize(portraitMm, QPageSize::Millimeter, QString(),
                                                               QPageSize::ExactMatch)
                                                   : QPageSize(id);
    printer.setPageSize(size);
    printer.setPageOrientation(m_document.orientation == PageDocument::Landscape ? QPageLayout::Landscape
                                                                                 : QPageLayout::Portrait);
}

void PrintPreview::print(QPrinter &printer)
{
    if (m_busy || isGenerating())
        return;
    BusyScope busy(m_busy);
    emit beforePrint();
    printer.setDocName(m_jobTitle);
    printer.setFullPage(true);
    {
        QPainter painter;
        if (painter.begin(&printer)) {
            // With the full page in use the device's rectangle is the whole paper.
            const QRectF paper(QPointF(0, 0), QSizeF(printer.width(), printer.height()));
            for (int i = 0; i < pageCount(); ++i) {
                // The painter starts on the first sheet, so a new one is asked for only between
                // pages and no blank sheet follows the last.
                if (i > 0)
                    printer.newPage();
                EmfPlayer(m_document.pages.at(i)).play(painter, paper);
            }
            painter.end();
        }
    }
    // Also sent when the printer could not be opened, so that handlers can undo what they did in
    // beforePrint.
    emit afterPrint();
}

void PrintPreview::savePageFile(const QString &path)
{
    BusyScope busy(m_busy);
    m_document.savePageFile(path);
}

void PrintPreview::loadPageFile(const QString &path)
{
    const QList<QByteArray> before = m_document.pages;
    try {
        m_document.loadPageFile(path);
        // The preview plays the pages on every repaint: a page that would
        // hang it is refused here, and the pages shown before stay.
        try {
            // Checked after loading, because the pages have to be in m_document first; the copy in
            // before brings the old ones back. On failure the exception goes on to the caller and
            // documentChanged is not sent.
            m_document.requirePagesWithinBounds(path);
        } catch (...) {
            m_document.pages = before;
            throw;
        }
    } catch (...) {
        // Paper read from a header stays applied even when the pages are refused.
        relayout();
        throw;
    }
    relayout();
    emit documentChanged();
}

void PrintPreview::saveAsPdf(const QString &path)
{
    // The leading :: picks the free function; without it the name would find this member.
    BusyScope busy(m_busy);
    ::saveAsPdf(m_document, path, kspClock().today());
}

void PrintPreview::saveReport(const QString &pageFilePath, const QString &pdfPath)
{
    BusyScope busy(m_busy);
    ::saveReport(m_document, pageFilePath, pdfPath, kspClock().today());
}
