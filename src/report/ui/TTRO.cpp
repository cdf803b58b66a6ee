/*
 * Lets the user open a stored report, view and print it, and keeps the page in step with a
 * correction of its data. Two flags steer each activation: StartPending leads to the start page
 * and the open dialog, and m_showsCorrection marks a page drawn from corrected data that must be
 * drawn again. Opening a file goes through openSequence, which derives the print title and the
 * report name that later steps use. After a correction FormActivate first draws the new page and
 * then saveCorrection stores that page, followed by the data files.
 */
#include "report/ui/TTRO.h"

#include "participant/SaveStep.h"
#include "participant/ui/Tcorrect.h"
#include "report/EmfWriter.h"
#include "report/StoredReport.h"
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
#include "shell/ui/ScreenPictures.h"
#include "shell/ui/ScreenStyle.h"
#include "shell/ui/TAlphaShowHide.h"
#include "shell/ui/TKSPMAINForm.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>

using Participant::ApplicationTitle;

namespace
{

// Used for printing as long as no report has been opened and ReportTitle is still empty.
const QString DefaultJobTitle = QStringLiteral("Afdrukken KSP-rapport");

int mm(qreal value)
{
    return PrintPreview::mmToUnits(value);
}

// Returns an invalid date when one of the three fields is not a whole number. QDate itself also
// yields an invalid date for a day that does not exist: 31, 2 and 2020 pass the number check but
// give no valid result.
QDate fieldsDate(const Participant::Particulars &p)
{
    int d = 0, m = 0, y = 0;
    if (!Participant::isInteger(p.Eafndag.trimmed(), &d) ||
        !Participant::isInteger(p.Eafnmnd.trimmed(), &m) || !Participant::isInteger(p.Eafnjaar.trimmed(), &y))
        return {};
    return QDate(y, m, d);
}

} // namespace

TTRO::TTRO() : KspScreen(QStringLiteral("TRO"))
{
    fade()->DeltaAlpha = 70;
    fade()->MaxAlpha = 255;
    fade()->setActive(false);
    setWindowTitle(QStringLiteral("Afdrukvoorbeeld"));
    Background()->hide();

    Toolbar = new QWidget(this);
    Toolbar->setObjectName(QStringLiteral("Toolbar"));
    Toolbar->setGeometry(0, 0, 800, 70);
    // Made before the buttons, because Qt stacks later siblings on top: the picture has to lie
    // beneath them.
    auto *toolbarPicture = new PictureLabel(Toolbar);
    toolbarPicture->setGeometry(Toolbar->rect());
    toolbarPicture->setScaledContents(true);
    guarded([toolbarPicture] {
        toolbarPicture->setPicture(ScreenPictures::load(Folders::Graphics, QStringLiteral("blk.jpg")));
    });

    // Makes a toolbar button and connects it to a member function. The handler runs inside
    // guarded, because exceptions must not leave a Qt slot.
    auto button = [this](const QString &name, QRect geometry, void (TTRO::*handler)()) {
        auto *b = new ImageButton(Toolbar, name, geometry);
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &ImageButton::clicked, this,
                [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
        return b;
    };
    LOADbtn = button(QStringLiteral("LOADbtn"), {15, 10, 137, 52}, &TTRO::LoadButtonClick);
    PRbtn = button(QStringLiteral("PRbtn"), {160, 10, 137, 52}, &TTRO::PrintButtonClick);
    CORRbtn = button(QStringLiteral("CORRbtn"), {305, 10, 137, 52}, &TTRO::CORRbtnClick);
    // There is nothing to correct yet; openSequence shows the button once a report with a usable
    // name is open.
    CORRbtn->hide();
    ButtonExit = button(QStringLiteral("ButtonExit"), {752, 14, 40, 40}, &TTRO::Exitclick);
    ButtonExit->setToolTip(QStringLiteral("Afdrukvenster sluiten"));
    guarded([this] {
        CORRbtn->loadPicture(QStringLiteral("BtnWZNoff.gif"));
        ButtonExit->loadPicture(QStringLiteral("BtnExit.gif"));
    });

    ScreenStyle::zoomCaption(Toolbar, {459, 24});
    ZoomComboBox = new QComboBox(Toolbar);
    ZoomComboBox->setObjectName(QStringLiteral("ZoomComboBox"));
    ZoomComboBox->addItems({QStringLiteral("50%"), QStringLiteral("100%"), QStringLiteral("150%"),
                            QStringLiteral("200%"), QStringLiteral("Paginabreedte"),
                            QStringLiteral("Hele pagina")});
    ScreenStyle::fitZoomList(ZoomComboBox, {500, 21}, 97);
    // Reacts to choices by the user only, since activated is not sent when the code sets the
    // index.
    connect(ZoomComboBox, &QComboBox::activated, this,
            [this](int index) { guarded([this, index] { ZoomComboBoxChange(index); }); });

    RzButton1 = new QPushButton(Toolbar);
    RzButton1->setObjectName(QStringLiteral("RzButton1"));
    RzButton1->setGeometry(616, 11, 110, 50);
    RzButton1->setCursor(Qt::PointingHandCursor);
    RzButton1->setStyleSheet(QStringLiteral("QPushButton { background: #808080; border: 1px solid #404040; }"
                                            "QPushButton:hover { background: #a0a0a0; }"
                                            "QPushButton QLabel { color: aqua; background: transparent; }"));
    ScreenStyle::wrappedCaption(RzButton1, QStringLiteral("NIEUW: Testrapport.PDF  Klik hier voor info!"));
    connect(RzButton1, &QPushButton::clicked, this, [this] { guarded([this] { RzButton1Click(); }); });

    PrintPreview = new ::PrintPreview(this);
    PrintPreview->setObjectName(QStringLiteral("PrintPreview"));
    PrintPreview->setGeometry(0, 70, 800, 530);
    connect(PrintPreview, &PrintPreview::endDocument, this, [this] { updatePrintButton(); });
    connect(PrintPreview, &PrintPreview::documentChanged, this, [this] { updatePrintButton(); });
    // Pushes a wait cursor that the afterPrint handler pops again; one without the other would
    // leave the cursor stack unbalanced.
    connect(PrintPreview, &PrintPreview::beforePrint, this, [this] {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        setWindowTitle(ApplicationTitle + QStringLiteral(" - Preparing to print..."));
        PRbtn->setEnabled(false);
    });
    connect(PrintPreview, &PrintPreview::afterPrint, this, [this] {
        setWindowTitle(ApplicationTitle);
        QGuiApplication::restoreOverrideCursor();
        updatePrintButton();
    });
    connect(PrintPreview, &PrintPreview::zoomChanged, this, [this] { PrintPreviewZoomChange(); });

    guarded([this] {
        m_pictures =
            Report::loadReportPictures(Paths::join(ProgramFiles::programFolder(), Folders::Graphics));
    });
    guarded([this] { FormCreate(); });
}

// Also runs when the open dialog or the printer dialog closes, to put back the button pictures and
// the whole-page zoom. It sets StartPending each time, so a caller that wants to keep its page
// must clear the flag afterwards.
void TTRO::FormCreate()
{
    PRbtn->loadPicture(QStringLiteral("BtnPRoff.gif"));
    LOADbtn->loadPicture(QStringLiteral("BtnOPENoff.gif"));
    PrintPreview->setZoomState(PrintPreview::ZoomState::WholePage);
    // Called directly, so the list is brought up to date whether or not the preview reports a
    // change of zoom.
    PrintPreviewZoomChange();
    StartPending = true;
}

void TTRO::updatePrintButton()
{
    // The page count is tested first, so without a page the printers are not asked for at all.
    PRbtn->setEnabled(PrintPreview->pageCount() > 0 && PrintPreview::printerInstalled());
}

void TTRO::ZoomComboBoxChange(int index)
{
    // Positions match the first four entries of the list: index 2 is 150%. An index outside 0 to 5
    // changes nothing.
    static const int zooms[] = {50, 100, 150, 200};
    if (index >= 0 && index < 4)
        PrintPreview->setZoom(zooms[index]);
    else if (index == 4)
        PrintPreview->setZoomState(PrintPreview::ZoomState::FitWidth);
    else if (index == 5)
        PrintPreview->setZoomState(PrintPreview::ZoomState::FitHeight);
}

void TTRO::PrintPreviewZoomChange()
{
    int item = -1;
    switch (PrintPreview->zoomState()) {
    case PrintPreview::ZoomState::FitWidth:
        item = 4;
        break;
    case PrintPreview::ZoomState::FitHeight:
        item = 5;
        break;
    case PrintPreview::ZoomState::Custom: {
        // indexOf gives the list position directly, so 200 becomes 3; a zoom that is not in the
        // list, such as 120, gives -1 and clears the selection.
        const int i = QList<int>{50, 100, 150, 200}.indexOf(PrintPreview->zoom());
        item = i;
        break;
    }
    case PrintPreview::ZoomState::WholePage:
        break;
    }
    // Keeps the list silent while it follows the preview, so that the update is not taken for a
    // new choice.
    const QSignalBlocker block(ZoomComboBox);
    ZoomComboBox->setCurrentIndex(item);
}

// Handles three situations: a fresh start, the return from a correction, and any other activation,
// which leaves the opened page alone.
void TTRO::FormActivate()
{
    if (StartPending) {
        // Cleared on leaving and not at the start, for two reasons: GenerateViewerPage needs the
        // flag to choose the start page, and FormCreate sets it again inside openSequence. The
        // guard also clears it when an exception ends the block.
        const auto done = qScopeGuard([this] { StartPending = false; });
        repaint();
        GenerateViewerPage();
        Autostart();
        return;
    }
    Tcorrect *correct = forms().correct;
    // An activation that follows no correction keeps the page that was opened.
    if (!correct->CorrectionPending() && !m_showsCorrection)
        return;
    repaint();
    // Must come before saveCorrection, which stores whatever page the preview holds at that
    // moment.
    GenerateViewerPage();
    if (correct->CorrectionPending())
        saveCorrection();
}

// Gathers the drawing input from the correction screen's administration, not from the file that
// was opened.
Report::ReportInput TTRO::viewerInput() const
{
    const Participant::Administration &a = forms().correct->admin();
    Report::ReportInput input;
    input.p = a.p;
    input.Testfase = a.Testfase;
    input.FVtt = a.FVtt();
    input.FVta = a.FVta();
    input.FWtt = a.FWtt();
    input.FWta = a.FWta();
    input.ItemNrFW = a.ItemNrFW;
    input.Leeftijd = a.Leeftijd;
    // The administration date comes from the entered fields and is kept apart from today's date;
    // it is invalid when the fields do not form a date.
    input.ageDate = fieldsDate(a.p);
    input.today = kspClock().today();
    input.viewer = true;
    input.ELaatsteFV = a.ELaatsteFV;
    input.ElaatsteFW = a.ElaatsteFW;
    return input;
}

void TTRO::GenerateViewerPage()
{
    // One page: the report or the start page, no empty pages after it.
    PrintPreview->beginDoc();
    // Closes the document on every way out, also when the drawing throws.
    const auto end = qScopeGuard([this] { PrintPreview->endDoc(); });
    // The start page leaves m_outcome untouched, so reportOutcome keeps the result of the last
    // report drawn here.
    if (StartPending)
        DrawStartPage(PrintPreview->canvas());
    else
        m_outcome = Report::DrawReport(PrintPreview->canvas(), viewerInput(), m_pictures);
}

// Lays out the page in millimetres, converted by mm, with the right and bottom edges measured back
// from the page size.
void TTRO::DrawStartPage(EmfWriter &page)
{
    const int W = page.pageSize().width();
    const int H = page.pageSize().height();
    // The rectangle is given by two corners, not by a corner and a size: the title band runs from
    // 20 to 40 mm down, with margins of 20 mm.
    const QRect place(QPoint(mm(20), mm(20)), QPoint(W - mm(20), mm(40)));
    page.setFont(QStringLiteral("Calibri"), 18, true);
    page.setBackgroundMode(EmfWriter::BackgroundMode::Transparent);
    page.setBackgroundColor(Qt::white);
    page.textRect(place, QPoint(mm(20), mm(20)), QStringLiteral("KSP-rapport bekijken en afdrukken"), false);
    page.setPen(QColor(192, 192, 192), 0);
    page.setBrush(Qt::white);
    // On a page of 210 by 297 mm this frame spans 20 to 190 mm across and 90 to 207 mm down. It is
    // filled with the white brush, so the logo inside it has to be drawn afterwards.
    page.rectangle(QRect(QPoint(mm(20), mm(90)), QPoint(W - mm(20), H - mm(90))));
    // Lies 10 mm inside the frame on all sides.
    Report::DrawPicture(page, QRect(QPoint(mm(30), mm(100)), QPoint(W - mm(30), H - mm(100))),
                        m_pictures.productLogo, true, true, true);
    // Placed at a fixed 240 to 260 mm from the top, so unlike the frame it does not move with the
    // page height.
    Report::DrawPicture(page, QRect(QPoint(mm(20), mm(240)), QPoint(W - mm(20), mm(260))),
                        m_pictures.publisherLogo, true, true, true);
}

// Opens the same dialog as the load button, but without the click sound and the pressed picture.
void TTRO::Autostart()
{
    openSequence();
}

void TTRO::LoadButtonClick()
{
    forms().KSPMAINForm->PlayClickSound();
    LOADbtn->loadPicture(QStringLiteral("BtnOPENon.gif"));
    openSequence();
}

// Asks for a report file, loads it, derives its names and writes the PDF if there is none yet. A
// cancelled dialog or a file that cannot be loaded ends it early, with the earlier title and name
// still in place.
void TTRO::openSequence()
{
    FileDialogOptions options;
    options.title = QStringLiteral("KSP-rapport openen en afdrukken");
    options.initialFolder = Paths::folder(TRpath());
    options.defaultSuffix = QStringLiteral("krp");
    options.filter = QStringLiteral("KSP-rapport (*.krp)|*.krp");
    options.mustExist = true;
    const QString chosen = prompts().openFile(options);
    // The closed dialog prepares the window again, as its creation did.
    FormCreate();
    if (chosen.isEmpty())
        return;

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    setWindowTitle(ApplicationTitle + QStringLiteral(" - Loading from file..."));
    try {
        PrintPreview->LoadPageFile(chosen);
    } catch (const KspError &error) {
        // Title and cursor are put back before the error is shown, so the message does not appear
        // under a wait cursor.
        setWindowTitle(ApplicationTitle);
        QGuiApplication::restoreOverrideCursor();
        showError(error.message());
        return;
    }
    // The opened file now takes the place of any corrected page, so later activations must not
    // redraw it.
    m_showsCorrection = false;
    ReportTitle = StoredReport::TitlePrefix + QDir::toNativeSeparators(chosen);
    PrintPreview->setPrintJobTitle(ReportTitle);
    // The name is taken out of the title built just above, so the two assignments must keep this
    // order.
    ReportName = StoredReport::extractTRfilename(ReportTitle);
    setWindowTitle(ApplicationTitle);
    QGuiApplication::restoreOverrideCursor();
    // The name becomes part of the PDF's and the result files' paths.
    if (!Paths::isSafeFileName(ReportName)) {
        // The loaded page stays in the preview, but it cannot be corrected and no PDF is written
        // for it.
        CORRbtn->hide();
        throw KspError(Paths::unsafeNameMessage(ReportName));
    }
    CORRbtn->show();

    const QString pdf = StoredReport::pdfPath(TRpath(), ReportName);
    if (pdf.isEmpty())
        throw KspError(QStringLiteral("Kan bestand \"%1\" niet schrijven.")
                           .arg(QStringLiteral("PDF/KSP - ") + ReportName + QStringLiteral(".pdf")));
    // An existing PDF is left as it is; only a missing one is made from the loaded page.
    if (!QFile::exists(pdf))
        PrintPreview->SaveAsPdf(pdf);
}

void TTRO::CORRbtnClick()
{
    forms().KSPMAINForm->PlayClickSound();
    CORRbtn->loadPicture(QStringLiteral("BtnWZNon.gif"));
    Tcorrect *correct = forms().correct;
    // The result of the dialog is not used: the callback resets both buttons and looks at
    // m_showsCorrection instead.
    correct->ShowModal([this, correct](ModalResult) {
        correct->CORRbtn->loadPicture(QStringLiteral("BtnWZNoff.gif"));
        CORRbtn->loadPicture(QStringLiteral("BtnWZNoff.gif"));
        // Leaving the correction screen without a correction keeps the opened report.
        if (!m_showsCorrection)
            StartPending = false;
    });
}

void TTRO::saveCorrection()
{
    Tcorrect *correct = forms().correct;
    // Clearing the pending mark on every way out keeps the next activation from storing the same
    // correction again.
    const auto always = qScopeGuard([this, correct] {
        correct->setCorrectionPending(false);
        // A further correction needs the report to be opened again.
        CORRbtn->hide();
    });
    // Set before storing, so the corrected page is redrawn at later activations even if it could
    // not be stored.
    m_showsCorrection = true;
    const QString code = correct->Ecode->text();
    const QString day = correct->Eafndag->text();
    const QString month = correct->Eafnmnd->text();
    const QString year = correct->Eafnjaar->text();
    const QString tr = TRpath();
    bool reportStored = false;
    try {
        // A missing folder is treated like a failed write, so both end in the offer of another
        // location.
        if (tr.isEmpty())
            throw KspError(E001Message);
        PrintPreview->SaveReport(StoredReport::correctedPageFilePath(tr, code, day, month, year),
                                 StoredReport::correctedPdfPath(tr, code, day, month, year));
        // Reached only when SaveReport did not throw. Saving under another location below does not
        // set it, so the data files are then not written.
        reportStored = true;
    } catch (const KspError &) {
        prompts().message(E001Message, MessageKind::Error);
        FileDialogOptions options;
        options.title = QStringLiteral("Naar bestand opslaan");
        options.filter = QStringLiteral("KSP-rapport (*.krp)|*.*");
        options.defaultSuffix = QStringLiteral("krp");
        options.fileName = StoredReport::correctedPageFileName(code, day, month, year);
        const QString chosen = prompts().saveFile(options);
        if (!chosen.isEmpty()) {
            // Needs its own try: an exception thrown inside a handler is not caught by the other
            // handlers of the same try block.
            try {
                PrintPreview->SavePageFile(chosen);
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
        correct->Opslaan1Click();
}

void TTRO::PrintButtonClick()
{
    // A click while the preview is at work is ignored.
    if (PrintPreview->isGenerating() || PrintPreview->isBusy())
        return;
    forms().KSPMAINForm->PlayClickSound();
    PRbtn->loadPicture(QStringLiteral("BtnPRon.gif"));
    // Lives for this click only, so dialog choices held in this object are gone at the next print.
    QPrinter printer;
    PrintPreview->UpdatePrinter(printer);
    const bool confirmed = prompts().printDialog(&printer);
    // Comes before the test of the answer, so the button picture is put back after a cancelled
    // dialog as well.
    FormCreate();
    if (!confirmed)
        return;
    PrintPreview->setPrintJobTitle(ReportTitle.isEmpty() ? DefaultJobTitle : ReportTitle);
    PrintPreview->Print(printer);
}

void TTRO::RzButton1Click()
{
    const QString tr = TRpath();
    prompts().message(
        QStringLiteral("Vanaf versie 1.0.2.1 zijn de testrapporten ook in PDF-formaat beschikbaar. "
                       "Deze worden opgeslagen op de locatie van uw testrapporten in de map \"PDF\". "
                       "Uw PDF-locatie: [") +
        StoredReport::pdfFolderText(tr) + QStringLiteral("]."));
    const QString folder = Paths::join(tr, Folders::Pdf);
    // Without a folder path the explanation alone is shown and nothing is opened.
    if (folder.isEmpty())
        return;
    // Checked first so that a folder that does not exist gets its own message, distinct from a
    // system that has nothing to open it with.
    if (!QFileInfo(folder).isDir())
        prompts().message(QStringLiteral("De PDF-map kan niet worden geopend, want die bestaat niet: ") +
                          QDir::toNativeSeparators(folder));
    else if (!prompts().openWithShell(folder))
        prompts().message(
            QStringLiteral("Er is op deze computer geen bestandsbeheerder gevonden die de PDF-map "
                           "kan openen. U vindt de PDF-bestanden in deze map: ") +
            QDir::toNativeSeparators(folder));
}

void TTRO::Exitclick()
{
    // The next activation begins with the start page and the open dialog again, not with the
    // report shown now.
    StartPending = true;
    forms().KSPMAINForm->KSPMainInitialize();
    forms().KSPMAINForm->PlayClickSound();
    // Stays hidden until another report has been opened.
    CORRbtn->hide();
    Close();
}
