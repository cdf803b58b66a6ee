/*
 * Asks whether the other subtest should follow and reports the answer as a signal. The derived
 * prompts supply the subtest's name and two horizontal positions; everything else is laid out
 * here. A button and its caption share one handler, so clicking either plays the click sound and
 * emits answered() with true for yes or false for no.
 */
#include "app/FollowOnPrompt.h"

#include "shell/ui/ClickLabel.h"
#include "shell/ui/ErrorGuard.h"
#include "shell/ui/FadeEffect.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/ProgramServices.h"
#include "shell/ui/ScreenStyle.h"

FollowOnPrompt::FollowOnPrompt(const QString &name, const QString &otherSubtest, int yesLeft, int trLeft)
    : KspScreen(name)
{
    fade()->alphaStep = 230;
    fade()->maxAlpha = 255;
    fade()->setActive(true);
    guarded([this] { loadBackground(QStringLiteral("bgPrompt.jpg")); });

    // The two lines of the question join without a gap: the first covers y 130 to 161, the second
    // starts at 161.
    m_questionTop = ScreenStyle::caption(this, QStringLiteral("questionTop"),
                                         QStringLiteral("Wilt u de deeltest '%1'").arg(otherSubtest),
                                         {0, 130, 800, 31}, 27, ScreenStyle::Yellow, Qt::AlignCenter);
    m_questionBottom =
        ScreenStyle::caption(this, QStringLiteral("questionBottom"), QStringLiteral("aansluitend afnemen?"),
                             {0, 161, 800, 31}, 27, ScreenStyle::Yellow, Qt::AlignCenter);

    // Both lambdas capture only this and are copied into their connections, so they may outlive
    // the constructor.
    auto yes = [this] { guarded([this] { acceptFollowOn(); }); };
    auto no = [this] { guarded([this] { declineFollowOn(); }); };
    m_yesButton = new ImageButton(this, QStringLiteral("yesButton"), {yesLeft, 222, 40, 40});
    m_noButton = new ImageButton(this, QStringLiteral("noButton"), {410, 222, 40, 40});
    connect(m_yesButton, &ImageButton::clicked, this, yes);
    connect(m_noButton, &ImageButton::clicked, this, no);

    auto answer = [this](const QString &objectName, const QString &text, QRect geometry) {
        auto *label = new ClickLabel(this, objectName, text);
        label->setGeometry(geometry);
        label->setFont(ScreenStyle::captionFont(24));
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, ScreenStyle::Yellow);
        label->setPalette(pal);
        label->setAttribute(Qt::WA_TranslucentBackground);
        return label;
    };
    // A caption starts 46 px right of its button's left edge, 40 for the button and 6 for the gap.
    // With yesLeft 274 the button ends at 314 and its caption starts at 320; the other pair uses
    // 410 and 456.
    m_yesCaption = answer(QStringLiteral("yesCaption"), QStringLiteral("Ja"), {yesLeft + 46, 228, 40, 28});
    m_noCaption = answer(QStringLiteral("noCaption"), QStringLiteral("Nee"), {456, 228, 56, 28});
    connect(m_yesCaption, &ClickLabel::clicked, this, yes);
    connect(m_noCaption, &ClickLabel::clicked, this, no);

    m_mainMenuButton = new ImageButton(this, QStringLiteral("mainMenuButton"), {134, 429, 209, 130});
    m_reportButton = new ImageButton(this, QStringLiteral("reportButton"), {trLeft, 429, 209, 130});
    m_mainMenuButton->setEnabled(false);
    m_reportButton->setEnabled(false);
    guarded([this] {
        m_yesButton->setLook(ButtonLook::Correct);
        m_noButton->setLook(ButtonLook::Wrong);
        m_mainMenuButton->setLook(ButtonLook::MainMenu);
        m_reportButton->setLook(ButtonLook::Report);
    });
}

// The prompt neither closes nor sets a modal result here; the next step belongs to whoever is
// connected to answered().
void FollowOnPrompt::acceptFollowOn()
{
    programServices().playClickSound();
    emit answered(true);
}

void FollowOnPrompt::declineFollowOn()
{
    programServices().playClickSound();
    emit answered(false);
}
