/*
 * Shows the report of the session's administration in a print preview, prints it and, on closing,
 * stores it together with the data. prepareWindow only marks a report as due; the next onActivate
 * clears the mark and draws it through generateReport. The preview's signals drive the window
 * title, the wait cursor, the zoom list and the print button. Closing keeps a fixed order: first
 * the report files, then the session's data, and last the removal of the resume file, which
 * depends on how that save went.
 */
#include "report/ui/ReportPreviewScreen.h"

#include "report/StoredReport.h"

#include "participant/AdministrationState.h"
#include "participant/SaveStep.h"
#include "report/EmfWriter.h"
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
#include "shell/ui/ProgramServices.h"
#include "shell/ui/ScreenStyle.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>

#include <exception>

const QString ReportPreviewScreen::JobTitle = QStringLiteral("Afdrukken KSP-rapport");
const QString ReportPreviewScreen::PdfInfoCaption =
    QStringLiteral("NIEUW: Testrapport.PDF  Klik hier voor info!");
const QString ReportPreviewScreen::E001Message = QStringLiteral(
    "Foutmelding E001: incorrect ingesteld datapad. Kies een alternatieve locatie voor het testrapport!");

QString ReportPreviewScreen::PdfInfoMessage(const QString &trpath)
{
    return QStringLiteral(
               "Vanaf versie 1.0.2.1 zijn de testrapporten ook in PDF-formaat beschikbaar. Deze worden na "
               "het sluiten van dit venster opgeslagen op de locatie van uw testrapporten in de map "
               "\"PDF\". Uw PDF-locatie: [") +
           StoredReport::pdfFolderText(trpath) + QStringLiteral("].");
}

QString ReportPreviewScreen::reportFileName(const QString &trpath, const QString &code, const QString &date)
{
    return StoredReport::pageFilePath(trpath, code, date);
}

QString ReportPreviewScreen::pdfFileName(const QString &trpath, const QString &code, const QString &date)
{
    return StoredReport::newPdfPath(trpath, code, date);
}

ReportPreviewScreen::ReportPreviewScreen(Participant::AdministrationSession &session)
    : KspScreen(QStringLiteral("reportPreview")), m_session(session)
{
    fade()->alphaStep = 70;
    fade()->maxAlpha = 255;

    m_toolbar = new QWidget(this);
    m_toolbar->setObjectName(QStringLiteral("toolbar"));
    m_toolbar->setGeometry(0, 0, 800, 70);
    m_toolbar->setAutoFillBackground(true);
    QPalette pal = m_toolbar->palette();
    pal.setColor(QPalette::Window, Qt::black);
    m_toolbar->setPalette(pal);

    m_printButton = new ImageButton(m_toolbar, QStringLiteral("printButton"), {16, 10, 137, 52});
    connect(m_printButton, &ImageButton::clicked, this, [this] { guarded([this] { print(); }); });

    m_zoomCaption = ScreenStyle::zoomCaption(m_toolbar, {199, 24});

    m_zoomList = ReportToolbar::zoomList(m_toolbar, {240, 21});
    connect(m_zoomList, &QComboBox::activated, this,
            [this](int index) { guarded([this, index] { zoomChosen(index); }); });

    m_pdfInfoButton = ReportToolbar::pdfInfoButton(
        m_toolbar, PdfInfoCaption,
        QStringLiteral("QPushButton { background: #808080; border: 1px solid #606060; }"
                       "QPushButton:hover { background: #a0a0a4; border-color: aqua; }"
                       "QPushButton QLabel { color: aqua; background: transparent; }"));
    connect(m_pdfInfoButton, &QPushButton::clicked, this, [this] { guarded([this] { showPdfInfo(); }); });

    m_exitButton = new ImageButton(m_toolbar, QStringLiteral("exitButton"), {742, 13, 40, 40});
    m_exitButton->setToolTip(QStringLiteral("Afdrukvenster sluiten"));
    connect(m_exitButton, &ImageButton::clicked, this, [this] { guarded([this] { closeReport(); }); });

    m_preview = new ::PrintPreview(this);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setGeometry(0, 70, 800, 530);
    m_preview->setPrintJobTitle(JobTitle);
    // The preview can change its zoom by itself, for instance on a resize in a fitted state, so
    // the list follows this signal and not just the user's choice.
    connect(m_preview, &::PrintPreview::zoomChanged, this, [this] { showZoom(); });
    // Printing is held off while the page is drawn; endDocument brings the button back only if
    // there is a page and a printer.
    connect(m_preview, &::PrintPreview::beginDocument, this, [this] {
        setWindowTitle(QCoreApplication::applicationName() + QStringLiteral(" - Creating pages..."));
        m_printButton->setEnabled(false);
    });
    connect(m_preview, &::PrintPreview::endDocument, this, [this] {
        setWindowTitle(QCoreApplication::applicationName());
        updatePrintButton();
    });
    connect(m_preview, &::PrintPreview::beforePrint, this, [this] {
        // Qt stacks override cursors, so this call needs its counterpart in the afterPrint
        // handler, or the wait cursor would stay.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        setWindowTitle(QCoreApplication::applicationName() + QStringLiteral(" - Preparing to print..."));
        m_printButton->setEnabled(false);
    });
    connect(m_preview, &::PrintPreview::afterPrint, this, [this] {
        setWindowTitle(QCoreApplication::applicationName());
        QApplication::restoreOverrideCursor();
        updatePrintButton();
    });
    connect(m_preview, &::PrintPreview::documentChanged, this, [this] { updatePrintButton(); });

    guarded([this] {
        m_exitButton->setLook(ButtonLook::Exit);
        m_pictures =
            Report::loadReportPictures(Paths::join(ProgramFiles::programFolder(), Folders::Graphics));
    });
    // Comes after the connections, so that the zoom set in it already reaches showZoom, and after
    // the pictures, which the report needs once the screen is activated.
    prepareWindow();
}

ReportPreviewScreen::~ReportPreviewScreen() = default;

bool ReportPreviewScreen::printable() const
{
    // Pages first: asking for printers loads the print system, which a screen
    // without a report does not need.
    return m_preview->pageCount() >= 1 && ::PrintPreview::printerInstalled();
}

void ReportPreviewScreen::updatePrintButton()
{
    m_printButton->setEnabled(printable());
}

// Used at construction and again after each printer dialog: it restores the normal print button,
// goes back to the whole page and has the report drawn anew at the next activation.
void ReportPreviewScreen::prepareWindow()
{
    guarded([this] { m_printButton->setLook(ButtonLook::Print); });
    m_preview->setZoomState(::PrintPreview::ZoomState::WholePage);
    m_generatePending = true;
}

void ReportPreviewScreen::onActivate()
{
    if (!m_generatePending)
        return;
    // Cleared before the drawing starts, so that another activation in the meantime does not begin
    // a second report, and a failed one is not retried at each activation.
    m_generatePending = false;
    // Paints the screen at once; a mere update would wait until the drawing had given control back
    // to the event loop.
    repaint();
    guarded([this] { generateReport(); });
}

void ReportPreviewScreen::generateReport()
{
    m_preview->beginDoc();
    try {
        drawReport();
    } catch (...) {
        // The page is closed after a failure too. A canvas left open would keep isGenerating true,
        // and print would return at once from then on.
        m_preview->endDoc();
        throw;
    }
    m_preview->endDoc();
}

// Needs the canvas opened by beginDoc in generateReport. Besides drawing, it keeps the outcome's
// date text and scores and writes the age in months into the session's own administration, before
// closeReport saves that session.
void ReportPreviewScreen::drawReport()
{
    Participant::Administration &admin = m_session.administration();
    const Report::ReportInput input = Report::reportInputFrom(admin, kspClock().today());
    const Report::ReportOutcome outcome = Report::drawReport(m_preview->canvas(), input, m_pictures);
    m_administrationDateText = outcome.administrationDateText;
    m_scores = outcome.scores;
    admin.ageMonths = outcome.ageMonths;
}

void ReportPreviewScreen::zoomChosen(int index)
{
    ReportToolbar::applyZoom(m_preview, index);
}

void ReportPreviewScreen::showZoom()
{
    // Translates the preview's zoom into a list index: 150 percent gives 2, fit to width gives 4.
    // Whole page and percentages outside the list, such as 120, give -1, which leaves the list
    // without a selection.
    int item = -1;
    switch (m_preview->zoomState()) {
    case ::PrintPreview::ZoomState::FitWidth:
        item = 4;
        break;
    case ::PrintPreview::ZoomState::FitHeight:
        item = 5;
        break;
    case ::PrintPreview::ZoomState::WholePage:
        item = -1;
        break;
    case ::PrintPreview::ZoomState::Custom:
        switch (m_preview->zoom()) {
        case 50:
            item = 0;
            break;
        case 100:
            item = 1;
            break;
        case 150:
            item = 2;
            break;
        case 200:
            item = 3;
            break;
        default:
            item = -1;
            break;
        }
        break;
    }
    // Does not emit activated, so showing the zoom does not set it again through zoomChosen.
    m_zoomList->setCurrentIndex(item);
}

void ReportPreviewScreen::print()
{
    if (m_preview->isGenerating() || m_preview->isBusy())
        return;
    programServices().playClickSound();
    // The pressed look stays while the dialog is open; prepareWindow at the end puts the normal
    // one back, also after a cancel.
    m_printButton->setLook(ButtonLook::PrintPressed);
    // Made at the first print and then kept, so settings on this printer object last until the
    // next time. m_makePrinter, when set, supplies the printer instead.
    if (!m_printer)
        m_printer.reset(m_makePrinter ? m_makePrinter() : new QPrinter(QPrinter::HighResolution));
    // Repeated for each print, because the kept printer may still carry other paper settings than
    // the document now shown.
    m_preview->updatePrinter(*m_printer);
    const bool confirmed = prompts().printDialog(m_printer.get());
    if (confirmed)
        m_preview->print(*m_printer);
    // Closing the printer dialog prepares the window afresh.
    prepareWindow();
}

void ReportPreviewScreen::showPdfInfo()
{
    // The report path is read at the click, so the message names the folder set at that moment.
    prompts().message(PdfInfoMessage(readReportPath()));
}

void ReportPreviewScreen::closeReport()
{
    programServices().playClickSound();
    Participant::Administration &admin = m_session.administration();
    // The entry fields write every change into the particulars, so these are what the fields show.
    const Participant::Particulars shown = admin.particulars;
    // A KspError leads to a file dialog, any other standard exception just to a message. Both
    // paths continue below, where the data are saved.
    try {
        // Built again from the particulars instead of taken from the drawing, so the file name has
        // a date even when no report could be drawn.
        m_administrationDateText = Report::dateText(shown.testDay, shown.testMonth, shown.testYear);
        const QString code = shown.code;
        const QString trpath = readReportPath();
        // A code that could leave the report folder is refused like a folder that cannot be written.
        Paths::requireSafeFileName(code + u'_' + m_administrationDateText);
        const QString reportName = reportFileName(trpath, code, m_administrationDateText);
        // An unset folder is turned into a KspError, so it ends in the same dialog as a failed
        // write.
        if (reportName.isEmpty())
            throw KspError(QStringLiteral("De map voor testrapporten is niet ingesteld."));
        m_preview->saveReport(reportName, pdfFileName(trpath, code, m_administrationDateText));
    } catch (const KspError &) {
        prompts().message(E001Message, MessageKind::Error);
        FileDialogOptions options;
        options.title = QStringLiteral("Naar bestand opslaan");
        options.filter = QStringLiteral("KSP-rapport (*.krp)|*.*");
        options.defaultSuffix = QStringLiteral("krp");
        // The proposal carries today's date, unlike the regular name, which carries the test date:
        // code K12 on 16 June 2026 gives "K12 - 16-06-2026.krp".
        options.fileName = shown.code + QStringLiteral(" - ") +
                           kspClock().today().toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(".krp");
        const QString chosen = prompts().saveFile(options);
        // Only the page file is written here, no PDF, and a cancelled dialog stores no report at
        // all. The call is guarded because the handlers of this try do not catch what is thrown
        // inside another handler; an exception escaping here would skip saving the data.
        if (!chosen.isEmpty())
            guarded([&] { m_preview->savePageFile(chosen); });
    } catch (const std::exception &) {
        prompts().message(QStringLiteral("Exception Raised"), MessageKind::Error);
    }

    // The data are saved whatever happened to the report.
    const Participant::SaveOutcome saved = m_session.save();
    // The resume file is the only other copy of the administration: it goes
    // only once the data are really on disk.
    if (Participant::deletesResumeFile(admin.state) && Participant::dataWritten(saved)) {
        const QString dataFolder = m_session.dataFolder();
        // The administration's name becomes part of a path that is deleted, so it is checked
        // first; when it is refused, the resume file stays where it is.
        if (Paths::isSafeFileName(admin.administrationName + QStringLiteral(".kta"))) {
            const QString kta = Paths::join(
                dataFolder, {Folders::Incomplete, admin.administrationName + QStringLiteral(".kta")});
            // A resume file that does not exist is no error: the result of the removal is not
            // looked at.
            if (!kta.isEmpty())
                QFile::remove(kta);
        }
    }

    // Sent before closeScreen, so directly connected listeners run while the screen has not yet
    // begun to close.
    emit closing();
    closeScreen();
}
