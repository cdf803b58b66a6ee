/*
 * Runs the window that opens a stored report page, shows and prints it, and redraws it from
 * corrected data. Activation drives it: with m_startPending set, onActivate draws a start page and
 * goes on to the open dialog; with a correction pending it draws the report from m_correction and
 * stores it. The dialog and the list of other reports both end in openReportPath, which sets the
 * job title, the report name and, if missing, the PDF. The Correction is held by reference, so it
 * must outlive the viewer.
 */
#include "report/ui/StoredReportViewer.h"

#include "participant/SaveStep.h"
#include "report/EmfWriter.h"
#include "report/StoredReport.h"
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
#include "shell/ui/FadeEffect.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/PictureLabel.h"
#include "shell/ui/ProgramServices.h"
#include "shell/ui/ScreenPictures.h"
#include "shell/ui/ScreenStyle.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>

using Participant::ApplicationTitle;

namespace
{

const QString DefaultJobTitle = QStringLiteral("Afdrukken KSP-rapport");

int mm(qreal value)
{
    return PrintPreview::mmToUnits(value);
}

// Builds the test date from the three trimmed text fields. A field that is no integer, or numbers
// that form no calendar date, such as 31-2, give an invalid QDate instead of an error.
QDate fieldsDate(const Participant::Particulars &p)
{
    int d = 0, m = 0, y = 0;
    if (!Participant::isInteger(p.testDay.trimmed(), &d) ||
        !Participant::isInteger(p.testMonth.trimmed(), &m) ||
        !Participant::isInteger(p.testYear.trimmed(), &y))
        return {};
    return QDate(y, m, d);
}

} // namespace

// The widgets come first and prepareWindow last, because it uses the buttons, the zoom list and
// the preview.
StoredReportViewer::StoredReportViewer(Participant::Correction &correction)
    : KspScreen(QStringLiteral("storedReportViewer")), m_correction(correction)
{
    fade()->alphaStep = 70;
    fade()->maxAlpha = 255;
    fade()->setActive(false);
    setWindowTitle(QStringLiteral("Afdrukvoorbeeld"));
    background()->hide();

    m_toolbar = new QWidget(this);
    m_toolbar->setObjectName(QStringLiteral("toolbar"));
    m_toolbar->setGeometry(0, 0, 800, 70);
    auto *toolbarPicture = new PictureLabel(m_toolbar);
    toolbarPicture->setGeometry(m_toolbar->rect());
    toolbarPicture->setScaledContents(true);
    guarded([toolbarPicture] {
        toolbarPicture->setPicture(ScreenPictures::load(Folders::Graphics, QStringLiteral("blk.jpg")));
    });

    // Makes a toolbar button whose click runs the given member function inside guarded. The
    // handler is captured by value, as the connection outlives this lambda's call.
    auto button = [this](const QString &name, QRect geometry, void (StoredReportViewer::*handler)()) {
        auto *b = new ImageButton(m_toolbar, name, geometry);
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &ImageButton::clicked, this,
                [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
        return b;
    };
    m_openButton =
        button(QStringLiteral("openButton"), {15, 10, 137, 52}, &StoredReportViewer::openReportFile);
    m_printButton = button(QStringLiteral("printButton"), {160, 10, 137, 52}, &StoredReportViewer::print);
    m_correctionButton =
        button(QStringLiteral("correctionButton"), {305, 10, 137, 52}, &StoredReportViewer::openCorrection);
    // Stays hidden until openReportPath has loaded a report whose name may be used in file paths.
    m_correctionButton->hide();
    m_exitButton = button(QStringLiteral("exitButton"), {752, 14, 40, 40}, &StoredReportViewer::closeReport);
    m_exitButton->setToolTip(QStringLiteral("Afdrukvenster sluiten"));
    guarded([this] {
        m_correctionButton->setLook(ButtonLook::Correction);
        m_exitButton->setLook(ButtonLook::Exit);
    });

    ScreenStyle::zoomCaption(m_toolbar, {459, 24});
    m_zoomList = ReportToolbar::zoomList(m_toolbar, {500, 21});
    connect(m_zoomList, &QComboBox::activated, this,
            [this](int index) { guarded([this, index] { zoomChosen(index); }); });

    m_pdfInfoButton = ReportToolbar::pdfInfoButton(
        m_toolbar, QStringLiteral("NIEUW: Testrapport.PDF  Klik hier voor info!"),
        QStringLiteral("QPushButton { background: #808080; border: 1px solid #404040; }"
                       "QPushButton:hover { background: #a0a0a0; }"
                       "QPushButton QLabel { color: aqua; background: transparent; }"));
    connect(m_pdfInfoButton, &QPushButton::clicked, this, [this] { guarded([this] { showPdfInfo(); }); });

    m_preview = new ::PrintPreview(this);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setGeometry(0, 70, 800, 530);
    connect(m_preview, &::PrintPreview::endDocument, this, [this] { updatePrintButton(); });
    connect(m_preview, &::PrintPreview::documentChanged, this, [this] { updatePrintButton(); });
    // Qt keeps override cursors on a stack, so each beforePrint needs its afterPrint, or the wait
    // cursor would remain.
    connect(m_preview, &::PrintPreview::beforePrint, this, [this] {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        setWindowTitle(ApplicationTitle + QStringLiteral(" - Preparing to print..."));
        m_printButton->setEnabled(false);
    });
    connect(m_preview, &::PrintPreview::afterPrint, this, [this] {
        setWindowTitle(ApplicationTitle);
        QGuiApplication::restoreOverrideCursor();
        // Works the button's state out again instead of just enabling it, as the page count and
        // the installed printer decide.
        updatePrintButton();
    });
    connect(m_preview, &::PrintPreview::zoomChanged, this, [this] { showZoom(); });

    // The child's other stored reports (earlier or later administrations, the
    // corrected copy), beside the page; hidden while there are none.
    m_otherReportsCaption = new QLabel(QStringLiteral("Andere rapporten van dit kind:"), this);
    m_otherReportsCaption->setObjectName(QStringLiteral("otherReportsCaption"));
    // Caption and list fill a strip at the right: 620 + 180 = 800 wide, the list starting at 70 +
    // 24 = 94 and ending at 94 + 506 = 600, level with the preview's lower edge (70 + 530).
    m_otherReportsCaption->setGeometry(620, 70, 180, 24);
    m_otherReportsCaption->setStyleSheet(
        QStringLiteral("QLabel { background: black; color: white; padding-left: 4px; }"));
    m_otherReports = new QListWidget(this);
    m_otherReports->setObjectName(QStringLiteral("otherReports"));
    m_otherReports->setGeometry(620, 94, 180, 506);
    m_otherReports->setCursor(Qt::PointingHandCursor);
    m_otherReportsCaption->hide();
    m_otherReports->hide();
    connect(m_otherReports, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { guarded([this, item] { otherReportClicked(item); }); });

    // Loaded once and kept, since both the start page and the corrected report draw from
    // m_pictures.
    guarded([this] {
        m_pictures =
            Report::loadReportPictures(Paths::join(ProgramFiles::programFolder(), Folders::Graphics));
    });
    guarded([this] { prepareWindow(); });
}

// Brings the print and open buttons back to their normal look and the preview to the whole page.
// The constructor calls it, and so do openSequence and print after their dialogs, which is how the
// pressed looks are undone.
void StoredReportViewer::prepareWindow()
{
    m_printButton->setLook(ButtonLook::Print);
    m_openButton->setLook(ButtonLook::Open);
    m_preview->setZoomState(PrintPreview::ZoomState::WholePage);
    showZoom();
    m_startPending = true;
}

void StoredReportViewer::updatePrintButton()
{
    m_printButton->setEnabled(m_preview->pageCount() > 0 && PrintPreview::printerInstalled());
}

void StoredReportViewer::zoomChosen(int index)
{
    ReportToolbar::applyZoom(m_preview, index);
}

// The reverse of ReportToolbar::applyZoom, so the item numbers must follow the same entry order. A
// custom zoom of 150 gives item 2; a custom zoom outside the table, such as 75, gives -1, as does
// WholePage, and the list then shows no entry as chosen.
void StoredReportViewer::showZoom()
{
    int item = -1;
    switch (m_preview->zoomState()) {
    case PrintPreview::ZoomState::FitWidth:
        item = 4;
        break;
    case PrintPreview::ZoomState::FitHeight:
        item = 5;
        break;
    case PrintPreview::ZoomState::Custom: {
        const int i = QList<int>{50, 100, 150, 200}.indexOf(m_preview->zoom());
        item = i;
        break;
    }
    case PrintPreview::ZoomState::WholePage:
        break;
    }
    // The list only mirrors the preview here, so its signals stay blocked while the index is set.
    const QSignalBlocker block(m_zoomList);
    m_zoomList->setCurrentIndex(item);
}

void StoredReportViewer::onActivate()
{
    if (m_startPending) {
        // Cleared on leaving, also after an exception, and not earlier: generatePage needs the
        // flag to choose the start page, and openSequence sets it again through prepareWindow.
        const auto done = qScopeGuard([this] { m_startPending = false; });
        // Paints at once instead of waiting for the event loop, which the drawing and the dialog
        // below hold up.
        repaint();
        generatePage();
        autostart();
        return;
    }
    // An activation that follows no correction keeps the page that was opened.
    if (!m_correction.correctionPending && !m_showsCorrection)
        return;
    repaint();
    generatePage();
    // The page must be drawn before this, because saving writes what the preview holds.
    // saveCorrection clears the pending flag, so later activations redraw without storing again.
    if (m_correction.correctionPending)
        saveCorrection();
}

Report::ReportInput StoredReportViewer::viewerInput() const
{
    const Participant::Administration &a = m_correction.admin;
    Report::ReportInput input;
    input.particulars = a.particulars;
    input.state = a.state;
    input.FVtt = a.FVtt();
    input.FVta = a.FVta();
    input.FWtt = a.FWtt();
    input.FWta = a.FWta();
    input.fwNextItem = a.fwNextItem;
    input.ageMonths = a.ageMonths;
    // The age date is the test date from the particulars, not the clock's date, which goes along
    // separately as today.
    input.ageDate = fieldsDate(a.particulars);
    input.today = kspClock().today();
    input.viewer = true;
    input.fvLastItem = a.fvLastItem;
    input.fwLastItem = a.fwLastItem;
    return input;
}

void StoredReportViewer::generatePage()
{
    // One page: the report or the start page, no empty pages after it.
    m_preview->beginDoc();
    // Ends the document even when drawing throws, so that beginDoc is not left without its endDoc.
    // m_outcome changes only when a report is drawn; the start page leaves it as it was.
    const auto end = qScopeGuard([this] { m_preview->endDoc(); });
    if (m_startPending)
        drawStartPage(m_preview->canvas());
    else
        m_outcome = Report::drawReport(m_preview->canvas(), viewerInput(), m_pictures);
}

// Lays the page out in millimetres from its edges: the title between 20 and 40 from the top, then
// a framed logo, then a second logo below.
void StoredReportViewer::drawStartPage(EmfWriter &page)
{
    const int W = page.pageSize().width();
    const int H = page.pageSize().height();
    const QRect place(QPoint(mm(20), mm(20)), QPoint(W - mm(20), mm(40)));
    page.setFont(QStringLiteral("Calibri"), 18, true);
    page.setBackgroundMode(EmfWriter::BackgroundMode::Transparent);
    page.setBackgroundColor(Qt::white);
    page.textRect(place, QPoint(mm(20), mm(20)), QStringLiteral("KSP-rapport bekijken en afdrukken"), false);
    page.setPen(QColor(192, 192, 192), 0);
    page.setBrush(Qt::white);
    page.rectangle(QRect(QPoint(mm(20), mm(90)), QPoint(W - mm(20), H - mm(90))));
    // Lies 10 mm inside the frame on each side (30 against 20, 100 against 90). It is drawn after
    // the rectangle, whose white filling would otherwise cover it.
    Report::drawPicture(page, QRect(QPoint(mm(30), mm(100)), QPoint(W - mm(30), H - mm(100))),
                        m_pictures.productLogo, true, true, true);
    // Placed at a fixed 240 to 260 mm from the top, while the frame's lower edge moves with the
    // page height; another page size needs both checked.
    Report::drawPicture(page, QRect(QPoint(mm(20), mm(240)), QPoint(W - mm(20), mm(260))),
                        m_pictures.publisherLogo, true, true, true);
}

void StoredReportViewer::autostart()
{
    openSequence();
}

void StoredReportViewer::openReportFile()
{
    programServices().playClickSound();
    // The pressed look lasts while the dialog is open; prepareWindow, called in openSequence,
    // takes it back.
    m_openButton->setLook(ButtonLook::OpenPressed);
    openSequence();
}

void StoredReportViewer::openSequence()
{
    FileDialogOptions options;
    options.title = QStringLiteral("KSP-rapport openen en afdrukken");
    options.initialFolder = Paths::folder(readReportPath());
    options.defaultSuffix = QStringLiteral("krp");
    options.filter = QStringLiteral("KSP-rapport (*.krp)|*.krp");
    options.mustExist = true;
    const QString chosen = prompts().openFile(options);
    // The closed dialog prepares the window again, as its creation did.
    prepareWindow();
    // An empty path means that no file was chosen, so the page and the report name stay as they
    // are.
    if (chosen.isEmpty())
        return;

    openReportPath(chosen);
}

// Loads the file before changing any member: when loadPageFile throws a KspError, the title, the
// name and the list still belong to the report opened before. Both that way out and the normal one
// restore the wait cursor once.
void StoredReportViewer::openReportPath(const QString &chosen)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    setWindowTitle(ApplicationTitle + QStringLiteral(" - Loading from file..."));
    try {
        m_preview->loadPageFile(chosen);
    } catch (const KspError &error) {
        setWindowTitle(ApplicationTitle);
        QGuiApplication::restoreOverrideCursor();
        showError(error.message());
        return;
    }
    // The page now comes from a file, so an activation without a new correction must not redraw it
    // from m_correction.
    m_showsCorrection = false;
    // Besides being the print job title, this is where the report name is taken from, and
    // showOtherReports cuts the prefix off again to find the file's folder.
    m_reportTitle = StoredReport::TitlePrefix + QDir::toNativeSeparators(chosen);
    m_preview->setPrintJobTitle(m_reportTitle);
    m_reportName = StoredReport::reportNameFromTitle(m_reportTitle);
    setWindowTitle(ApplicationTitle);
    QGuiApplication::restoreOverrideCursor();
    // Done before the name check, so that a report with a refused name still offers the child's
    // others.
    showOtherReports();
    // The name becomes part of the PDF's and the result files' paths.
    if (!Paths::isSafeFileName(m_reportName)) {
        // An earlier report may have left the button visible. The throw also skips the PDF, whose
        // path would contain the name.
        m_correctionButton->hide();
        throw KspError(Paths::unsafeNameMessage(m_reportName));
    }
    m_correctionButton->show();

    // An empty path counts as a failed write. The page is loaded by now and stays on view when
    // this throws.
    const QString pdf = StoredReport::pdfPath(readReportPath(), m_reportName);
    if (pdf.isEmpty())
        throw KspError(QStringLiteral("Kan bestand \"%1\" niet schrijven.")
                           .arg(QStringLiteral("PDF/KSP - ") + m_reportName + QStringLiteral(".pdf")));
    // Only a missing PDF is written; an existing one is never overwritten by opening the report.
    if (!QFile::exists(pdf))
        m_preview->saveAsPdf(pdf);
}

QStringList StoredReportViewer::otherReports() const
{
    QStringList paths;
    for (int i = 0; i < m_otherReports->count(); ++i)
        paths << m_otherReports->item(i)->data(Qt::UserRole).toString();
    return paths;
}

void StoredReportViewer::showOtherReports()
{
    m_otherReports->clear();
    // The reports lie together, in the report folder or wherever the leader keeps them.
    const QString opened = QDir::fromNativeSeparators(m_reportTitle.mid(StoredReport::TitlePrefix.size()));
    const QStringList others = StoredReport::otherReportsOf(QFileInfo(opened).absolutePath(), m_reportName,
                                                            programServices().dataFolder());
    for (const QString &path : others) {
        // With code A12, the name A12_03-05-2020_gecorrigeerd loses its first 3 + 1 characters and
        // is shown as "03-05-2020 (gecorrigeerd)".
        const QString name = StoredReport::reportNameFromTitle(path);
        // "dd-mm-yyyy" and, for a corrected one, "(gecorrigeerd)".
        QString shown = name.mid(StoredReport::codeOfReportName(name).size() + 1);
        shown.replace(QStringLiteral("_gecorrigeerd"), QStringLiteral(" (gecorrigeerd)"));
        auto *item = new QListWidgetItem(QStringLiteral("Rapport van ") + shown, m_otherReports);
        // The entry's text holds only the date, so the full path travels with the item;
        // otherReportClicked and otherReports read it from here.
        item->setData(Qt::UserRole, path);
        item->setToolTip(QDir::toNativeSeparators(path));
    }
    const bool any = m_otherReports->count() > 0;
    m_otherReportsCaption->setVisible(any);
    m_otherReports->setVisible(any);
    // The preview gives up the 180 units of the list, 800 - 180 = 620, and takes them back when
    // the list is empty.
    m_preview->setGeometry(0, 70, any ? 620 : 800, 530);
}

void StoredReportViewer::otherReportClicked(QListWidgetItem *item)
{
    if (!item)
        return;
    programServices().playClickSound();
    // toString gives a string of its own, which matters because openReportPath refills the list
    // and thereby deletes this item while the path is still in use.
    openReportPath(item->data(Qt::UserRole).toString());
}

// Expects correctionPending to be set already: without it, and with no corrected page on view,
// onActivate returns without drawing.
void StoredReportViewer::showCorrection()
{
    // The correction screen ends once the viewer has saved; the viewer, active
    // again, then shows the corrected page.
    m_startPending = false;
    onActivate();
}

void StoredReportViewer::openCorrection()
{
    programServices().playClickSound();
    // Stays pressed while the correction screen is open; correctionClosed restores it.
    m_correctionButton->setLook(ButtonLook::CorrectionPressed);
    emit correctionRequested(m_reportName);
}

void StoredReportViewer::correctionClosed()
{
    m_correctionButton->setLook(ButtonLook::Correction);
    // Leaving the correction screen without a correction keeps the opened report.
    if (!m_showsCorrection)
        m_startPending = false;
}

// Stores the corrected page that generatePage has just drawn, first in the report folder and, if
// that fails, at a place the leader chooses.
void StoredReportViewer::saveCorrection()
{
    const auto always = qScopeGuard([this] {
        m_correction.correctionPending = false;
        // A further correction needs the report to be opened again.
        m_correctionButton->hide();
    });
    // Set before the saving, so the page counts as corrected even when it could not be stored.
    m_showsCorrection = true;
    // The corrected particulars as the correction screen shows them.
    const Participant::Particulars &shown = m_correction.admin.particulars;
    const QString code = shown.code;
    const QString day = shown.testDay;
    const QString month = shown.testMonth;
    const QString year = shown.testYear;
    const QString tr = readReportPath();
    // Becomes true only when saveReport succeeds in the report folder. A page file saved elsewhere
    // leaves it false, so no corrected data files are written then.
    bool reportStored = false;
    try {
        // A report path that is not set takes the same course as a failed write: the message, then
        // the choice of another place.
        if (tr.isEmpty())
            throw KspError(E001Message);
        m_preview->saveReport(StoredReport::correctedPageFilePath(tr, code, day, month, year),
                              StoredReport::correctedPdfPath(tr, code, day, month, year));
        reportStored = true;
    } catch (const KspError &) {
        prompts().message(E001Message, MessageKind::Error);
        FileDialogOptions options;
        options.title = QStringLiteral("Naar bestand opslaan");
        options.filter = QStringLiteral("KSP-rapport (*.krp)|*.*");
        options.defaultSuffix = QStringLiteral("krp");
        options.fileName = StoredReport::correctedPageFileName(code, day, month, year);
        const QString chosen = prompts().saveFile(options);
        // Cancelling the dialog stores nothing. A chosen file receives the page file alone,
        // without a PDF.
        if (!chosen.isEmpty()) {
            try {
                m_preview->savePageFile(chosen);
            } catch (const KspError &error) {
                showError(error.message());
            }
        }
    } catch (const std::exception &) {
        prompts().message(QStringLiteral("Exception Raised"), MessageKind::Error);
    }
    // Corrected data files go with a stored corrected report only: after
    // E001 the leader knows the correction was not kept, and the data folder
    // keeps no corrected files without the report they belong to. A failure
    // of the data files is reported by the correction itself.
    if (reportStored)
        m_correction.saveCorrectionLocked(programServices().dataFolder());
}

void StoredReportViewer::print()
{
    // While the preview is generating or busy a click does nothing, so a second print cannot start
    // during the first.
    if (m_preview->isGenerating() || m_preview->isBusy())
        return;
    programServices().playClickSound();
    m_printButton->setLook(ButtonLook::PrintPressed);
    QPrinter printer;
    // Comes before the dialog, which then works on the same printer object that is printed with
    // afterwards.
    m_preview->updatePrinter(printer);
    const bool confirmed = prompts().printDialog(&printer);
    // Runs before the answer is looked at, so that a cancelled dialog also brings the button's
    // normal look back.
    prepareWindow();
    if (!confirmed)
        return;
    // The default title serves as long as no file has been opened, for instance when the start
    // page is printed.
    m_preview->setPrintJobTitle(m_reportTitle.isEmpty() ? DefaultJobTitle : m_reportTitle);
    m_preview->print(printer);
}

void StoredReportViewer::showPdfInfo()
{
    const QString tr = readReportPath();
    prompts().message(
        QStringLiteral("Vanaf versie 1.0.2.1 zijn de testrapporten ook in PDF-formaat beschikbaar. "
                       "Deze worden opgeslagen op de locatie van uw testrapporten in de map \"PDF\". "
                       "Uw PDF-locatie: [") +
        StoredReport::pdfFolderText(tr) + QStringLiteral("]."));
    // The message above appears in any case; without a folder path there is nothing to open and
    // the method ends here.
    const QString folder = Paths::join(tr, Folders::Pdf);
    if (folder.isEmpty())
        return;
    if (!QFileInfo(folder).isDir())
        prompts().message(QStringLiteral("De PDF-map kan niet worden geopend, want die bestaat niet: ") +
                          QDir::toNativeSeparators(folder));
    else if (!prompts().openWithShell(folder))
        prompts().message(
            QStringLiteral("Er is op deze computer geen bestandsbeheerder gevonden die de PDF-map "
                           "kan openen. U vindt de PDF-bestanden in deze map: ") +
            QDir::toNativeSeparators(folder));
}

void StoredReportViewer::closeReport()
{
    // The next activation begins again with the start page and the open dialog.
    m_startPending = true;
    m_otherReports->clear();
    m_otherReportsCaption->hide();
    m_otherReports->hide();
    // With the list hidden the preview gets its full width back, as the constructor set it.
    m_preview->setGeometry(0, 70, 800, 530);
    // Directly connected receivers run here, before the click sound and before closeScreen.
    emit left();
    programServices().playClickSound();
    m_correctionButton->hide();
    closeScreen();
}
