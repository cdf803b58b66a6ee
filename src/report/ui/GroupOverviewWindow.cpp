/*
 * Collects result files into a group overview, draws it as pages and shows these in a modal dialog
 * under a toolbar. load has to succeed before the window is of use: it fills both m_overview and
 * the preview. Printing and PDF export then work on the preview's pages, while m_overview supplies
 * the proposed file name.
 */
#include "report/ui/GroupOverviewWindow.h"

#include "report/OverviewPage.h"
#include "report/PdfExport.h"
#include "report/ReportPage.h"
#include "report/ui/PrintPreview.h"
#include "report/ui/ReportToolbar.h"
#include "shell/Clock.h"
#include "shell/KspError.h"
#include "shell/Paths.h"
#include "shell/ProgramFiles.h"
#include "shell/Prompts.h"
#include "shell/Services.h"
#include "shell/Settings.h"
#include "shell/ui/ErrorGuard.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// Serves both as the print job's title and as the title handed to the PDF export.
const char *const kDocumentTitle = "KSP-groepsoverzicht";

// At most this many reasons in the message; the rest are counted.
constexpr qsizetype kShownSkips = 12;

QString skippedMessage(const QStringList &skipped)
{
    QString text = QStringLiteral("Niet alle bestanden zijn in het groepsoverzicht opgenomen:\n\n") +
                   skipped.mid(0, kShownSkips).join(u'\n');
    // With 15 skipped files the text lists 12 and counts 3 more; with exactly 12 it lists them all
    // and adds no count.
    if (skipped.size() > kShownSkips)
        text += QStringLiteral("\n... en nog %1.").arg(skipped.size() - kShownSkips);
    return text;
}

// "Groepsoverzicht 5 - 16-06-2026.pdf": the group when there is one, and the last date.
QString proposedPdfName(const Report::GroupOverview &overview)
{
    QString name = QStringLiteral("Groepsoverzicht");
    // The group name becomes part of a file name, so one that isSafeFileName refuses is left out,
    // as it is with several groups. With no valid date either, the proposal is plain
    // "Groepsoverzicht.pdf".
    if (overview.groups.size() == 1 && Paths::isSafeFileName(overview.groups.first()))
        name += u' ' + overview.groups.first();
    if (overview.lastDate.isValid())
        name += QStringLiteral(" - ") + overview.lastDate.toString(QStringLiteral("dd-MM-yyyy"));
    return name + QStringLiteral(".pdf");
}

} // namespace

GroupOverviewWindow::GroupOverviewWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("groupOverviewWindow"));
    setWindowTitle(QStringLiteral("Groepsoverzicht"));
    resize(1000, 720);

    auto *toolbar = new QWidget(this);
    auto *buttons = new QHBoxLayout(toolbar);
    // Adds each button to the row as it is made, so the order of the calls is the order from left
    // to right.
    const auto button = [&](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, toolbar);
        b->setObjectName(name);
        buttons->addWidget(b);
        return b;
    };
    m_printButton = button(QStringLiteral("printButton"), QStringLiteral("Afdrukken..."));
    m_pdfButton = button(QStringLiteral("pdfButton"), QStringLiteral("Opslaan als PDF..."));
    // The row layout places the list, so its own position stays at 0, 0.
    m_zoomList = ReportToolbar::zoomList(toolbar, {0, 0});
    buttons->addWidget(m_zoomList);
    // The stretch takes up the spare width and pushes the close button to the right edge.
    buttons->addStretch();
    m_closeButton = button(QStringLiteral("closeButton"), QStringLiteral("Sluiten"));

    m_preview = new PrintPreview(this);
    m_preview->setObjectName(QStringLiteral("preview"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(m_preview, 1);

    connect(m_printButton, &QPushButton::clicked, this, [this] { guarded([this] { print(); }); });
    connect(m_pdfButton, &QPushButton::clicked, this, [this] { guarded([this] { saveAsPdf(); }); });
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_zoomList, &QComboBox::activated, this,
            [this](int index) { guarded([this, index] { zoomChosen(index); }); });
    // The landscape page is read best at the window's width.
    m_preview->setZoomState(PrintPreview::ZoomState::FitWidth);
    // Index 4 is the fit-width entry. QComboBox emits activated only for a choice by the user, so
    // setting it here does not run zoomChosen.
    m_zoomList->setCurrentIndex(4);
}

bool GroupOverviewWindow::load(const QStringList &files)
{
    const Report::ReportPictures pictures =
        Report::loadReportPictures(Paths::join(ProgramFiles::programFolder(), Folders::Graphics));
    m_overview = Report::collectGroupOverview(files);
    // Nothing to draw: the reasons for skipping go into this same message, and the preview stays
    // without pages, which makes print and saveAsPdf return at once.
    if (m_overview.rows.isEmpty()) {
        prompts().message(
            QStringLiteral("In de gekozen bestanden is geen enkele afname gevonden; er is geen "
                           "groepsoverzicht gemaakt.") +
                (m_overview.skipped.isEmpty() ? QString() : u'\n' + skippedMessage(m_overview.skipped)),
            MessageKind::Warning);
        return false;
    }
    // Comes before the window is visible, because showGroupOverview calls exec only after load has
    // returned.
    if (!m_overview.skipped.isEmpty())
        prompts().message(skippedMessage(m_overview.skipped), MessageKind::Warning);
    m_preview->setDocument(Report::drawGroupOverview(m_overview, kspClock().today(), pictures));
    m_preview->setPrintJobTitle(QString::fromLatin1(kDocumentTitle));
    // Only printing depends on an installed printer; the PDF button stays usable without one.
    m_printButton->setEnabled(PrintPreview::printerInstalled());
    return true;
}

void GroupOverviewWindow::print()
{
    if (m_preview->isBusy() || m_preview->pageCount() == 0)
        return;
    QPrinter printer;
    // Done before the dialog, so that it opens with the document's paper size and orientation.
    m_preview->updatePrinter(printer);
    if (!prompts().printDialog(&printer))
        return;
    m_preview->print(printer);
}

void GroupOverviewWindow::saveAsPdf()
{
    if (m_preview->isBusy() || m_preview->pageCount() == 0)
        return;
    FileDialogOptions options;
    options.title = QStringLiteral("Groepsoverzicht opslaan als PDF");
    options.initialFolder = Paths::join(readReportPath(), Folders::Pdf);
    options.fileName = proposedPdfName(m_overview);
    options.defaultSuffix = QStringLiteral("pdf");
    options.filter = QStringLiteral("PDF-bestand (*.pdf)|*.pdf");
    const QString path = prompts().saveFile(options);
    if (path.isEmpty())
        return;
    saveDocumentAsPdf(m_preview->document(), path, kspClock().today(), kDocumentTitle);
    // Reached only when the export returned normally; an exception from it skips this message.
    prompts().message(QStringLiteral("Het groepsoverzicht is opgeslagen: ") + QDir::toNativeSeparators(path));
}

void GroupOverviewWindow::zoomChosen(int index)
{
    ReportToolbar::applyZoom(m_preview, index);
}

void showGroupOverview(QWidget *parent, const QStringList &files)
{
    // The window lives on the stack: exec blocks until it is closed, and it is destroyed on
    // return.
    GroupOverviewWindow window(parent);
    if (window.load(files))
        window.exec();
}
