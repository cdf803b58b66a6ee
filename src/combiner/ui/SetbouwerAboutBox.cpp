/*
 * Lays out a Dutch information box of fixed size and shows it without waiting for an answer. The
 * constructor creates the whole content once, in pixel positions, and Qt's parent links delete it
 * along with the box. showModal() only places and shows the window, so the same object can be
 * opened repeatedly.
 */
#include "combiner/ui/SetbouwerAboutBox.h"

#include "combiner/ui/SetbouwerGlyphs.h"
#include "shell/ui/FadeEffect.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

// CustomizeWindowHint drops the default title bar buttons, so the ones wanted have to be named
// after it.
SetbouwerAboutBox::SetbouwerAboutBox(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("aboutBox"));
    setWindowTitle(QStringLiteral("Programma-informatie"));
    setFixedSize(296, 247);
    // Set before the box is shown, because Qt applies a change of modality to a visible window
    // only after it is hidden and shown again.
    setWindowModality(Qt::ApplicationModal);
    setFont(SetbouwerGlyphs::tahoma(11));
    m_fade = new FadeEffect(this);
    m_fade->alphaStep = 2;
    m_fade->maxAlpha = 230;
    m_fade->setActive(true);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("panel"));
    panel->setGeometry(8, 8, 281, 190);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    auto *icon = new QLabel(panel);
    icon->setObjectName(QStringLiteral("programIcon"));
    icon->setGeometry(8, 8, 32, 32);
    icon->setPixmap(SetbouwerGlyphs::programIcon(32));

    // Makes the labels children of the panel, so their rectangles count from the panel's corner,
    // not the window's.
    auto line = [panel](const QString &name, const QString &text, const QRect &geometry) {
        auto *label = new QLabel(text, panel);
        label->setObjectName(name);
        label->setGeometry(geometry);
        label->setWordWrap(true);
        return label;
    };
    line(QStringLiteral("productName"), QStringLiteral("Productnaam: KSP - Setbouwer"),
         QRect(56, 10, 216, 16));
    line(QStringLiteral("version"), QStringLiteral("Version: 1.0.1.1"), QRect(56, 30, 216, 16));
    line(QStringLiteral("copyright"),
         QStringLiteral("© 2026 Uitgeverij Klankspoor. Alle rechten voorbehouden."), QRect(8, 56, 264, 32));
    line(QStringLiteral("comments"), QStringLiteral("Auteurs: het Klankspoor-ontwikkelteam"),
         QRect(8, 92, 264, 16));
    line(QStringLiteral("Publisher"), QStringLiteral("Uitgegeven door:"), QRect(8, 116, 264, 16));
    auto *logo = new QLabel(panel);
    logo->setObjectName(QStringLiteral("publisherLogo"));
    logo->setGeometry(8, 140, 36, 36);
    logo->setPixmap(SetbouwerGlyphs::publisherLogo(36));
    line(QStringLiteral("PublisherName"), QStringLiteral("Uitgeverij Klankspoor, Utrecht"),
         QRect(52, 150, 220, 16));

    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    // (296 - 75) / 2 = 110.5, so x = 111 centres the button in the window's fixed width.
    m_okButton->setGeometry(111, 210, 75, 27);
    m_okButton->setDefault(true);
    // Closing (rather than only hiding) lets the fade component fade the box out.
    connect(m_okButton, &QPushButton::clicked, this, [this] {
        setResult(QDialog::Accepted);
        close();
    });
}

void SetbouwerAboutBox::showModal()
{
    // A second call leaves an open box where the user has put it.
    if (isVisible())
        return;
    // Without a screen the window system chooses the place. On a free area of 1920 x 1040 at the
    // origin the centres are (959, 519) and (147, 123), which puts the corner at (812, 396).
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
    show();
}
