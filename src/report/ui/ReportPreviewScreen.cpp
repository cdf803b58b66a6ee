#include "report/ui/ReportPreviewScreen.h"

#include "report/StoredReport.h"

#include "participant/SaveStep.h"
#include "participant/ui/ParticipantEntryScreen.h"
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
#include "shell/ui/FadeEffect.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/ProgramFlow.h"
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

ReportPreviewScreen::ReportPreviewScreen() : KspScreen(QStringLiteral("PP"))
{
    fade()->alphaStep = 70;
    fade()->maxAlpha = 255;

    toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("Toolbar"));
    toolbar->setGeometry(0, 0, 800, 70);
    toolbar->setAutoFillBackground(true);
    QPalette pal = toolbar->palette();
    pal.setColor(QPalette::Window, Qt::black);
    toolbar->setPalette(pal);

    printButton = new ImageButton(toolbar, QStringLiteral("PRbtn"), {16, 10, 137, 52});
    connect(printButton, &ImageButton::clicked, this, [this] { guarded([this] { print(); }); });

    zoomLabel = ScreenStyle::zoomCaption(toolbar, {199, 24});

    zoomList = new QComboBox(toolbar);
    zoomList->setObjectName(QStringLiteral("ZoomComboBox"));
    zoomList->addItems({QStringLiteral("50%"), QStringLiteral("100%"), QStringLiteral("150%"),
                        QStringLiteral("200%"), QStringLiteral("Paginabreedte"),
                        QStringLiteral("Hele pagina")});
    ScreenStyle::fitZoomList(zoomList, {240, 21}, 97);
    connect(zoomList, &QComboBox::activated, this,
            [this](int index) { guarded([this, index] { zoomChosen(index); }); });

    pdfInfoButton = new QPushButton(toolbar);
    pdfInfoButton->setObjectName(QStringLiteral("RzButton1"));
    pdfInfoButton->setGeometry(616, 11, 110, 50);
    pdfInfoButton->setCursor(Qt::PointingHandCursor);
    pdfInfoButton->setStyleSheet(
        QStringLiteral("QPushButton { background: #808080; border: 1px solid #606060; }"
                       "QPushButton:hover { background: #a0a0a4; border-color: aqua; }"
                       "QPushButton QLabel { color: aqua; background: transparent; }"));
    ScreenStyle::wrappedCaption(pdfInfoButton, PdfInfoCaption);
    connect(pdfInfoButton, &QPushButton::clicked, this, [this] { guarded([this] { showPdfInfo(); }); });

    exitButton = new ImageButton(toolbar, QStringLiteral("ButtonExit"), {742, 13, 40, 40});
    exitButton->setToolTip(QStringLiteral("Afdrukvenster sluiten"));
    connect(exitButton, &ImageButton::clicked, this, [this] { guarded([this] { closeReport(); }); });

    preview = new ::PrintPreview(this);
    preview->setGeometry(0, 70, 800, 530);
    preview->setPrintJobTitle(JobTitle);
    connect(preview, &::PrintPreview::zoomChanged, this, [this] { showZoom(); });
    connect(preview, &::PrintPreview::beginDocument, this, [this] {
        setWindowTitle(QCoreApplication::applicationName() + QStringLiteral(" - Creating pages..."));
        printButton->setEnabled(false);
    });
    connect(preview, &::PrintPreview::endDocument, this, [this] {
        setWindowTitle(QCoreApplication::applicationName());
        updatePrintButton();
    });
    connect(preview, &::PrintPreview::beforePrint, this, [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        setWindowTitle(QCoreApplication::applicationName() + QStringLiteral(" - Preparing to print..."));
        printButton->setEnabled(false);
    });
    connect(preview, &::PrintPreview::afterPrint, this, [this] {
        setWindowTitle(QCoreApplication::applicationName());
        QApplication::restoreOverrideCursor();
        updatePrintButton();
    });
    connect(preview, &::PrintPreview::documentChanged, this, [this] { updatePrintButton(); });

    guarded([this] {
        exitButton->loadPicture(QStringLiteral("BtnExit.gif"));
        pictures = Report::loadReportPictures(Paths::join(ProgramFiles::programFolder(), Folders::Graphics));
    });
    prepareWindow();
}

ReportPreviewScreen::~ReportPreviewScreen() = default;

bool ReportPreviewScreen::printable() const
{
    return ::PrintPreview::printerInstalled() && preview->pageCount() >= 1;
}

void ReportPreviewScreen::updatePrintButton() { printButton->setEnabled(printable()); }

void ReportPreviewScreen::prepareWindow()
{
    guarded([this] { printButton->loadPicture(QStringLiteral("BtnPRoff.gif")); });
    preview->setZoomState(::PrintPreview::ZoomState::WholePage);
    generatePending = true;
}

void ReportPreviewScreen::onActivate()
{
    if (!generatePending)
        return;
    generatePending = false;
    repaint();
    guarded([this] { generateReport(); });
}

void ReportPreviewScreen::generateReport()
{
    preview->beginDoc();
    try {
        drawReport();
    } catch (...) {
        preview->endDoc();
        throw;
    }
    preview->endDoc();
}

void ReportPreviewScreen::drawReport()
{
    Participant::Administration &admin = m_entry->admin();
    const Report::ReportInput input = Report::reportInputFrom(admin, kspClock().today());
    const Report::ReportOutcome outcome = Report::drawReport(preview->canvas(), input, pictures);
    administrationDateText = outcome.administrationDateText;
    scores = outcome.scores;
    admin.ageMonths = outcome.ageMonths;
}

void ReportPreviewScreen::zoomChosen(int index)
{
    switch (index) {
    case 0: preview->setZoom(50); break;
    case 1: preview->setZoom(100); break;
    case 2: preview->setZoom(150); break;
    case 3: preview->setZoom(200); break;
    case 4: preview->setZoomState(::PrintPreview::ZoomState::FitWidth); break;
    case 5: preview->setZoomState(::PrintPreview::ZoomState::FitHeight); break;
    default: break;
    }
}

void ReportPreviewScreen::showZoom()
{
    int item = -1;
    switch (preview->zoomState()) {
    case ::PrintPreview::ZoomState::FitWidth: item = 4; break;
    case ::PrintPreview::ZoomState::FitHeight: item = 5; break;
    case ::PrintPreview::ZoomState::WholePage: item = -1; break;
    case ::PrintPreview::ZoomState::Custom:
        switch (preview->zoom()) {
        case 50: item = 0; break;
        case 100: item = 1; break;
        case 150: item = 2; break;
        case 200: item = 3; break;
        default: item = -1; break;
        }
        break;
    }
    zoomList->setCurrentIndex(item);
}

void ReportPreviewScreen::print()
{
    if (preview->isGenerating() || preview->isBusy())
        return;
    programFlow().playClickSound();
    printButton->loadPicture(QStringLiteral("BtnPRon.gif"));
    if (!m_printer)
        m_printer.reset(makePrinter ? makePrinter() : new QPrinter(QPrinter::HighResolution));
    preview->UpdatePrinter(*m_printer);
    const bool confirmed = prompts().printDialog(m_printer.get());
    if (confirmed)
        preview->Print(*m_printer);
    // Closing the printer dialog prepares the window afresh.
    prepareWindow();
}

void ReportPreviewScreen::showPdfInfo() { prompts().message(PdfInfoMessage(readReportPath())); }

void ReportPreviewScreen::closeReport()
{
    programFlow().playClickSound();
    Participant::Administration &admin = m_entry->admin();
    const Participant::Particulars shown = m_entry->shownParticulars();
    try {
        administrationDateText = Report::dateText(shown.testDay, shown.testMonth, shown.testYear);
        const QString code = shown.code;
        const QString trpath = readReportPath();
        // A code that could leave the report folder is refused like a folder that cannot be written.
        Paths::requireSafeFileName(code + u'_' + administrationDateText);
        const QString reportName = reportFileName(trpath, code, administrationDateText);
        if (reportName.isEmpty())
            throw KspError(QStringLiteral("De map voor testrapporten is niet ingesteld."));
        preview->SaveReport(reportName, pdfFileName(trpath, code, administrationDateText));
    } catch (const KspError &) {
        prompts().message(E001Message, MessageKind::Error);
        FileDialogOptions options;
        options.title = QStringLiteral("Naar bestand opslaan");
        options.filter = QStringLiteral("KSP-rapport (*.krp)|*.*");
        options.defaultSuffix = QStringLiteral("krp");
        options.fileName = shown.code + QStringLiteral(" - ") +
                           kspClock().today().toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(".krp");
        const QString chosen = prompts().saveFile(options);
        if (!chosen.isEmpty())
            guarded([&] { preview->SavePageFile(chosen); });
    } catch (const std::exception &) {
        prompts().message(QStringLiteral("Exception Raised"), MessageKind::Error);
    }

    // The data are saved whatever happened to the report.
    const Participant::SaveOutcome saved = m_entry->saveAdministration();
    // The resume file is the only other copy of the administration: it goes
    // only once the data are really on disk.
    if (Participant::deletesResumeFile(admin.state) && Participant::dataWritten(saved)) {
        const QString dataFolder = programFlow().dataFolder();
        if (Paths::isSafeFileName(admin.administrationName + QStringLiteral(".kta"))) {
            const QString kta = Paths::join(
                dataFolder, {Folders::Incomplete, admin.administrationName + QStringLiteral(".kta")});
            if (!kta.isEmpty())
                QFile::remove(kta);
        }
    }

    if (m_onClosing)
        m_onClosing();
    closeScreen();
}
