#include "app/FollowOnPrompt.h"

#include "shell/ui/ErrorGuard.h"
#include "shell/ui/FadeEffect.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/ScreenStyle.h"

FollowOnPrompt::FollowOnPrompt(const QString &name, const QString &otherSubtest, int yesLeft, int trLeft)
    : KspScreen(name)
{
    fade()->alphaStep = 230;
    fade()->maxAlpha = 255;
    fade()->setActive(true);
    guarded([this] { loadBackground(QStringLiteral("bgPrompt.jpg")); });

    Label3 = ScreenStyle::caption(this, QStringLiteral("Label3"),
                                  QStringLiteral("Wilt u de deeltest '%1'").arg(otherSubtest),
                                  {0, 130, 800, 31}, 27, ScreenStyle::Yellow, Qt::AlignCenter);
    Label4 = ScreenStyle::caption(this, QStringLiteral("Label4"), QStringLiteral("aansluitend afnemen?"),
                                  {0, 161, 800, 31}, 27, ScreenStyle::Yellow, Qt::AlignCenter);

    auto yes = [this] { guarded([this] { acceptFollowOn(); }); };
    auto no = [this] { guarded([this] { declineFollowOn(); }); };
    yesButton = new ImageButton(this, QStringLiteral("BtnYes"), {yesLeft, 222, 40, 40});
    noButton = new ImageButton(this, QStringLiteral("BtnNo"), {410, 222, 40, 40});
    connect(yesButton, &ImageButton::clicked, this, yes);
    connect(noButton, &ImageButton::clicked, this, no);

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
    Label1 = answer(QStringLiteral("Label1"), QStringLiteral("Ja"), {yesLeft + 46, 228, 40, 28});
    Label2 = answer(QStringLiteral("Label2"), QStringLiteral("Nee"), {456, 228, 56, 28});
    connect(Label1, &ClickLabel::clicked, this, yes);
    connect(Label2, &ClickLabel::clicked, this, no);

    mainMenuButton = new ImageButton(this, QStringLiteral("ButtonHM"), {134, 429, 209, 130});
    reportButton = new ImageButton(this, QStringLiteral("ButtonTR"), {trLeft, 429, 209, 130});
    mainMenuButton->setEnabled(false);
    reportButton->setEnabled(false);
    guarded([this] {
        yesButton->loadPicture(QStringLiteral("BtnGoed.gif"));
        noButton->loadPicture(QStringLiteral("BtnFout.gif"));
        mainMenuButton->loadPicture(QStringLiteral("BtnHMoff.gif"));
        reportButton->loadPicture(QStringLiteral("BtnTRoff.gif"));
    });
}
