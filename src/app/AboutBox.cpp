/*
 * Builds a small dialog that shows program information under a title bar of its own and ends with
 * one of two results. The constructor lays out everything once: the outer frame, the title bar, a
 * sunken panel holding the pictures and text lines, and the OK button. Painting is split: the base
 * class draws first, paintEvent adds the coloured bar, and the child widgets come on top. The
 * close box sets Cancel directly, while OK goes through accept(), which sets Ok.
 */
#include "app/AboutBox.h"

#include "shell/KspVersion.h"
#include "shell/Paths.h"
#include "shell/ui/ErrorGuard.h"
#include "shell/ui/FadeEffect.h"
#include "shell/ui/ProgramServices.h"
#include "shell/ui/ScreenPictures.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

// Our window frame is drawn by us (screens live on the backdrop), so the
// dialog's title bar with its close box is part of the screen.
static constexpr int TitleHeight = 24;

// The 2 extra pixels leave room for the one-pixel frame line on every side, and the title bar adds
// its height: 296 + 2 = 298 wide, 247 + 24 + 2 = 273 high.
AboutBox::AboutBox() : KspScreen(QStringLiteral("aboutBox"), nullptr, QSize(296 + 2, 247 + TitleHeight + 2))
{
    setWindowTitle(QStringLiteral("Programma-informatie"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(240, 240, 240));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    background()->hide();
    fade()->alphaStep = 2;
    fade()->maxAlpha = 230;
    fade()->setActive(true);

    auto *frame = new QFrame(this);
    frame->setGeometry(0, 0, width(), height());
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    // The bar's colour is painted by the box itself (paintEvent): a filled
    // child would be skipped while the box is drawn through its fade.
    auto *title = new QLabel(QStringLiteral("  ") + windowTitle(), this);
    title->setObjectName(QStringLiteral("caption"));
    title->setGeometry(1, 1, width() - 2, TitleHeight);
    QFont titleFont = title->font();
    titleFont.setPixelSize(12);
    titleFont.setBold(true);
    title->setFont(titleFont);
    // Without a palette of its own the label would inherit the box's black text; only the text
    // colour is changed, to white on the blue bar.
    QPalette titlePal = title->palette();
    titlePal.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(titlePal);
    auto *closeBox = new QToolButton(this);
    closeBox->setObjectName(QStringLiteral("closeBox"));
    closeBox->setText(QStringLiteral("✕"));
    closeBox->setGeometry(width() - TitleHeight - 1, 1, TitleHeight, TitleHeight);
    // Closing here makes no click sound, unlike OK.
    connect(closeBox, &QToolButton::clicked, this, [this] { setModalResult(ModalResult::Cancel); });

    // Everything below the title bar is placed from here, at 24 + 1 = 25: the panel runs from y 33
    // to 223 and the OK button from 232 to 259, inside the height of 273.
    const int top = TitleHeight + 1;
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("panel"));
    panel->setGeometry(9, top + 8, 281, 190);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    auto *icon = new QLabel(panel);
    icon->setObjectName(QStringLiteral("programIcon"));
    icon->setGeometry(8, 8, 48, 48);
    icon->setScaledContents(true);
    guarded([icon] {
        icon->setPixmap(ScreenPictures::load(Folders::Graphics, QStringLiteral("ksp.png")).pixmap());
    });

    // The labels are children of the panel, so their rectangles count from its corner. The
    // rectangles passed below all end at x 273 (68 + 205, 8 + 265, 116 + 157), which keeps 8 px
    // free at the right of the panel.
    auto line = [panel](const QString &name, const QString &text, const QRect &geometry, bool bold = false) {
        auto *label = new QLabel(text, panel);
        label->setObjectName(name);
        label->setGeometry(geometry);
        QFont font = label->font();
        font.setPixelSize(12);
        font.setBold(bold);
        label->setFont(font);
        return label;
    };
    // Every line stands whole inside the 281 px panel: the longer ones are
    // broken where a reader expects it, not wherever the width runs out.
    line(QStringLiteral("productName"), QStringLiteral("KSP - afnameprogramma"), {68, 12, 205, 18}, true);
    line(QStringLiteral("version"), QStringLiteral("Versie: " KSP_VERSION), {68, 32, 205, 18});
    line(QStringLiteral("copyright"),
         QStringLiteral("© 2026 Uitgeverij Klankspoor.\nAlle rechten voorbehouden."), {8, 62, 265, 34});
    line(QStringLiteral("comments"), QStringLiteral("Auteurs: het Klankspoor-ontwikkelteam"),
         {8, 98, 265, 18});
    line(QStringLiteral("Publisher"), QStringLiteral("Uitgegeven door:"), {8, 120, 265, 18});
    auto *logo = new QLabel(panel);
    logo->setObjectName(QStringLiteral("publisherLogo"));
    logo->setGeometry(8, 142, 100, 30);
    logo->setScaledContents(true);
    guarded([logo] {
        logo->setPixmap(
            ScreenPictures::load(Folders::Graphics, QStringLiteral("logo_uitgever.png")).pixmap());
    });
    line(QStringLiteral("PublisherLine"), QStringLiteral("Uitgeverij Klankspoor\nUtrecht"),
         {116, 140, 157, 34});

    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setGeometry(111, top + 207, 75, 27);
    m_okButton->setDefault(true);
    m_okButton->setCursor(Qt::PointingHandCursor);
    connect(m_okButton, &QPushButton::clicked, this, [this] { guarded([this] { accept(); }); });
}

void AboutBox::paintEvent(QPaintEvent *event)
{
    // The base class must paint first, or its drawing could cover the bar.
    KspScreen::paintEvent(event);
    QPainter painter(this);
    // Starting at 1,1 and 2 px narrower than the box, the bar leaves the frame line visible: it
    // covers x 1 to 296 and y 1 to 24.
    painter.fillRect(QRect(1, 1, width() - 2, TitleHeight), QColor(0, 84, 153));
}

void AboutBox::accept()
{
    programServices().playClickSound();
    setModalResult(ModalResult::Ok);
}
