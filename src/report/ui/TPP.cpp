/*
 * Draws the report of the administration just entered, shows it in a zoomable preview and stores
 * it when the screen closes. Construction wires the toolbar and the preview's signals, then
 * FormCreate sets GeneratePending, and the next FormActivate turns that flag into one drawing
 * between beginDoc and endDoc. The administration is owned by the entry screen; this screen reads
 * it, writes the computed age back and finally asks the entry screen to save it. Closing runs in a
 * fixed order: report, then data, then removal of the resume file.
 */
#include "report/ui/TPP.h"

#include "report/StoredReport.h"

#include "participant/SaveStep.h"
#include "participant/ui/TKSPinvoer.h"
#include "report/EmfWriter.h"
#include "report/ui/PrintPreview.h"
#include "shell/Clock.h"
#include "shell/KspError.h"
#include "shell/Paths.h"
#include "shell/ProgramFiles.h"
#include "shell/Prompts.h"
#include "shell/Services.h"
#include "shell/Settings.h"
#include "shell/ui/ErrorGuard.h"
#include "shell/ui/Forms.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/ScreenStyle.h"
#include "shell/ui/TAlphaShowHide.h"
#include "shell/ui/TKSPMAINForm.h"
#include "shell/ui/TKSPfinish.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>

#include <exception>

const QString TPP::JobTitle = QStringLiteral("Afdrukken KSP-rapport");
const QString TPP::PdfInfoCaption = QStringLiteral("NIEUW: Testrapport.PDF  Klik hier voor info!");
const QString TPP::E001Message =
    QStringLiteral("Foutmelding E001: incorrect ingesteld datapad. Kies een alternatieve locatie voor het testrapport!");

// The folder text is put between square brackets at the end, so the user can see exactly which
// location is configured.
QString TPP::PdfInfoMessage(const QString &trpath)
{
    return QStringLiteral(
               "Vanaf versie 1.0.2.1 zijn de testrapporten ook in PDF-formaat beschikbaar. Deze worden na "
               "het sluiten van dit venster opgeslagen op de locatie van uw testrapporten in de map "
               "\"PDF\". Uw PDF-locatie: [") +
           StoredReport::pdfFolderText(trpath) + QStringLiteral("].");
}

QString TPP::ReportFileName(const QString &trpath, const QString &code, const QString &date)
{
    return StoredReport::pageFilePath(trpath, code, date);
}

QString TPP::PdfFileName(const QString &trpath, const QString &code, const QString &date)
{
    return StoredReport::newPdfPath(trpath, code, date);
}

TPP::TPP() : KspScreen(QStringLiteral("PP"))
{
    fade()->DeltaAlpha = 70;
    fade()->MaxAlpha = 255;

    Toolbar = new QWidget(this);
    Toolbar->setObjectName(QStringLiteral("Toolbar"));
    Toolbar->setGeometry(0, 0, 800, 70);
    Toolbar->setAutoFillBackground(true);
    QPalette pal = Toolbar->palette();
    pal.setColor(QPalette::Window, Qt::black);
    Toolbar->setPalette(pal);

    PRbtn = new ImageButton(Toolbar, QStringLiteral("PRbtn"), {16, 10, 137, 52});
    // Qt does not support exceptions that leave a slot, so the click and zoom-choice handlers run
    // inside guarded.
    connect(PRbtn, &ImageButton::clicked, this, [this] { guarded([this] { PrintButtonClick(); }); });

    ZoomLabel = ScreenStyle::zoomCaption(Toolbar, {199, 24});

    ZoomComboBox = new QComboBox(Toolbar);
    ZoomComboBox->setObjectName(QStringLiteral("ZoomComboBox"));
    ZoomComboBox->addItems({QStringLiteral("50%"), QStringLiteral("100%"), QStringLiteral("150%"),
                            QStringLiteral("200%"), QStringLiteral("Paginabreedte"), QStringLiteral("Hele pagina")});
    ScreenStyle::fitZoomList(ZoomComboBox, {240, 21}, 97);
    // The activated signal comes only from a choice by the user. PrintPreviewZoomChange can
    // therefore set the index without the choice coming back here as a new zoom command.
    connect(ZoomComboBox, &QComboBox::activated, this,
            [this](int index) { guarded([this, index] { ZoomComboBoxChange(index); }); });

    RzButton1 = new QPushButton(Toolbar);
    RzButton1->setObjectName(QStringLiteral("RzButton1"));
    RzButton1->setGeometry(616, 11, 110, 50);
    RzButton1->setCursor(Qt::PointingHandCursor);
    RzButton1->setStyleSheet(QStringLiteral("QPushButton { background: #808080; border: 1px solid #606060; }"
                                            "QPushButton:hover { background: #a0a0a4; border-color: aqua; }"
                                            "QPushButton QLabel { color: aqua; background: transparent; }"));
    ScreenStyle::wrappedCaption(RzButton1, PdfInfoCaption);
    connect(RzButton1, &QPushButton::clicked, this, [this] { guarded([this] { RzButton1Click(); }); });

    ButtonExit = new ImageButton(Toolbar, QStringLiteral("ButtonExit"), {742, 13, 40, 40});
    ButtonExit->setToolTip(QStringLiteral("Afdrukvenster sluiten"));
    connect(ButtonExit, &ImageButton::clicked, this, [this] { guarded([this] { Exitclick(); }); });

    // The member has the same name as its class, so the class needs the leading :: throughout this
    // file.
    PrintPreview = new ::PrintPreview(this);
    PrintPreview->setGeometry(0, 70, 800, 530);
    PrintPreview->setPrintJobTitle(JobTitle);
    connect(PrintPreview, &::PrintPreview::zoomChanged, this, [this] { PrintPreviewZoomChange(); });
    // Printing stays disabled while pages are being made; the endDocument handler decides afresh
    // whether it may be used.
    connect(PrintPreview, &::PrintPreview::beginDocument, this, [this] {
        setWindowTitle(QCoreApplication::applicationName() + QStringLiteral(" - Creating pages..."));
        PRbtn->setEnabled(false);
    });
    connect(PrintPreview, &::PrintPreview::endDocument, this, [this] {
        setWindowTitle(QCoreApplication::applicationName());
        updatePrintButton();
    });
    // Override cursors form a stack in Qt: the one pushed here is popped in the afterPrint
    // handler, so the two signals must stay paired.
    connect(PrintPreview, &::PrintPreview::beforePrint, this, [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        setWindowTitle(QCoreApplication::applicationName() + QStringLiteral(" - Preparing to print..."));
        PRbtn->setEnabled(false);
    });
    connect(PrintPreview, &::PrintPreview::afterPrint, this, [this] {
        setWindowTitle(QCoreApplication::applicationName());
        QApplication::restoreOverrideCursor();
        updatePrintButton();
    });
    connect(PrintPreview, &::PrintPreview::documentChanged, this, [this] { updatePrintButton(); });

    // Both loads share one block, so an exception from the first skips the second.
    guarded([this] {
        ButtonExit->loadPicture(QStringLiteral("BtnExit.gif"));
        pictures = Report::loadReportPictures(Paths::join(ProgramFiles::programFolder(), Folders::Graphics));
    });
    FormCreate();
}

// Defined here and not in the header, because the unique_ptr member needs the complete QPrinter
// type to destroy it and the header only declares that class.
TPP::~TPP() = default;

bool TPP::printable() const
{
    // Pages first: asking for printers loads the print system, which a screen
    // without a report does not need.
    return PrintPreview->pageCount() >= 1 && ::PrintPreview::printerInstalled();
}

void TPP::updatePrintButton() { PRbtn->setEnabled(printable()); }

// Runs at construction and again after each printer dialog. Besides resetting the button picture
// and the zoom it sets GeneratePending, so the next activation draws the report anew.
void TPP::FormCreate()
{
    guarded([this] { PRbtn->loadPicture(QStringLiteral("BtnPRoff.gif")); });
    PrintPreview->setZoomState(::PrintPreview::ZoomState::WholePage);
    GeneratePending = true;
}

void TPP::FormActivate()
{
    // One FormCreate leads to at most one drawing; other activations leave the page as it is.
    if (!GeneratePending)
        return;
    // Cleared before the drawing, so a report that fails to draw is not tried again at every
    // activation.
    GeneratePending = false;
    // Paints the window at once, before the drawing occupies the thread.
    repaint();
    guarded([this] { GenerateReport(); });
}

void TPP::GenerateReport()
{
    PrintPreview->beginDoc();
    // endDoc has to follow beginDoc on the failing path as well; the exception then travels on to
    // the caller.
    try {
        DrawReport();
    } catch (...) {
        PrintPreview->endDoc();
        throw;
    }
    PrintPreview->endDoc();
}

// Draws on the preview's canvas, so it must be called between beginDoc and endDoc, as
// GenerateReport does.
void TPP::DrawReport()
{
    TKSPinvoer *invoer = forms().KSPinvoer;
    Participant::Administration &admin = invoer->admin();
    const Report::ReportInput input = Report::reportInputFrom(admin, kspClock().today());
    const Report::ReportOutcome outcome = Report::DrawReport(PrintPreview->canvas(), input, pictures);
    Edit1 = outcome.Edit1;
    scores = outcome.scores;
    // The age is worked out while drawing and put into the shared administration here, before
    // Exitclick has the entry screen save it.
    admin.Leeftijd = outcome.Leeftijd;
}

// The cases follow the order in which the constructor fills the list. Item 5 sets FitHeight and
// not WholePage, the state FormCreate starts with.
void TPP::ZoomComboBoxChange(int index)
{
    switch (index) {
    case 0: PrintPreview->setZoom(50); break;
    case 1: PrintPreview->setZoom(100); break;
    case 2: PrintPreview->setZoom(150); break;
    case 3: PrintPreview->setZoom(200); break;
    case 4: PrintPreview->setZoomState(::PrintPreview::ZoomState::FitWidth); break;
    case 5: PrintPreview->setZoomState(::PrintPreview::ZoomState::FitHeight); break;
    default: break;
    }
}

void TPP::PrintPreviewZoomChange()
{
    // Index -1 leaves the list without a selection. A custom zoom of 150 gives item 2, while 120
    // or the WholePage state matches no entry and gives -1.
    int item = -1;
    switch (PrintPreview->zoomState()) {
    case ::PrintPreview::ZoomState::FitWidth: item = 4; break;
    case ::PrintPreview::ZoomState::FitHeight: item = 5; break;
    case ::PrintPreview::ZoomState::WholePage: item = -1; break;
    case ::PrintPreview::ZoomState::Custom:
        switch (PrintPreview->zoom()) {
        case 50: item = 0; break;
        case 100: item = 1; break;
        case 150: item = 2; break;
        case 200: item = 3; break;
        default: item = -1; break;
        }
        break;
    }
    ZoomComboBox->setCurrentIndex(item);
}

void TPP::PrintButtonClick()
{
    // A click during page generation or another preview job is dropped, not queued.
    if (PrintPreview->isGenerating() || PrintPreview->isBusy())
        return;
    forms().KSPMAINForm->PlayClickSound();
    PRbtn->loadPicture(QStringLiteral("BtnPRon.gif"));
    // The printer is made at the first click and kept for later ones. The unique_ptr takes
    // ownership, so makePrinter must return a new object.
    if (!m_printer)
        m_printer.reset(makePrinter ? makePrinter() : new QPrinter(QPrinter::HighResolution));
    // UpdatePrinter, the dialog and Print all work on this same object; the dialog comes before
    // Print so that its choices are in place by then.
    PrintPreview->UpdatePrinter(*m_printer);
    const bool confirmed = prompts().printDialog(m_printer.get());
    if (confirmed)
        PrintPreview->Print(*m_printer);
    // Closing the printer dialog prepares the window afresh.
    FormCreate();
}

void TPP::RzButton1Click() { prompts().message(PdfInfoMessage(TRpath())); }

// A failing report does not stop the closing: the handlers below report it and fall through to the
// saving of the data.
void TPP::Exitclick()
{
    forms().KSPMAINForm->PlayClickSound();
    TKSPinvoer *invoer = forms().KSPinvoer;
    Participant::Administration &admin = invoer->admin();
    try {
        // Built again from the entry fields, replacing the text that DrawReport left in Edit1.
        Edit1 = Report::dateText(invoer->Eafndag->text(), invoer->Eafnmnd->text(), invoer->Eafnjaar->text());
        const QString code = invoer->Ecode->text();
        const QString trpath = TRpath();
        // A code that could leave the report folder is refused like a folder that cannot be written.
        Paths::requireSafeFileName(code + u'_' + Edit1);
        const QString reportName = ReportFileName(trpath, code, Edit1);
        // Throwing here sends a missing folder down the same route as an unsafe code or a failed
        // write: message E001 and a choice of another location.
        if (reportName.isEmpty())
            throw KspError(QStringLiteral("De map voor testrapporten is niet ingesteld."));
        PrintPreview->SaveReport(reportName, PdfFileName(trpath, code, Edit1));
    } catch (const KspError &) {
        prompts().message(E001Message, MessageKind::Error);
        FileDialogOptions options;
        options.title = QStringLiteral("Naar bestand opslaan");
        options.filter = QStringLiteral("KSP-rapport (*.krp)|*.*");
        options.defaultSuffix = QStringLiteral("krp");
        // The proposed name carries today's date, not the administration date: code A12 on 5 March
        // 2024 gives "A12 - 05-03-2024.krp".
        options.fileName = invoer->Ecode->text() + QStringLiteral(" - ")
                           + kspClock().today().toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(".krp");
        // An empty answer means that no file was chosen; the report is then not stored, but the
        // closing goes on. A chosen location receives the page file only, without a PDF.
        const QString chosen = prompts().saveFile(options);
        if (!chosen.isEmpty())
            guarded([&] { PrintPreview->SavePageFile(chosen); });
    } catch (const std::exception &) {
        // Errors other than KspError get a message without the offer of another location.
        prompts().message(QStringLiteral("Exception Raised"), MessageKind::Error);
    }

    // The data are saved whatever happened to the report.
    const Participant::SaveOutcome saved = invoer->Opslaan1Click();
    // The resume file is the only other copy of the administration: it goes
    // only once the data are really on disk.
    if (admin.Testfase == 7 && Participant::dataWritten(saved)) {
        const QString dataFolder = forms().KSPMAINForm->DataFolder;
        // The name is checked before it becomes part of a path to delete; a name that fails leaves
        // the resume file where it is.
        if (Paths::isSafeFileName(admin.AfnameNaam + QStringLiteral(".kta"))) {
            const QString kta = Paths::join(dataFolder, {Folders::Incomplete, admin.AfnameNaam + QStringLiteral(".kta")});
            if (!kta.isEmpty())
                QFile::remove(kta);
        }
    }

    // Reached after a failed report too, since the handlers above do not return.
    forms().KSPfinish->ButtonHM->setEnabled(true);
    forms().KSPfinish->ButtonExit->setVisible(true);
    Close();
}
