#include "app/StartupCheck.h"

#include "app/MainMenuScreen.h"
#include "app/ScreenFlow.h"
#include "shell/Prompts.h"
#include "shell/Services.h"
#include "shell/ui/ErrorGuard.h"
#include "shell/ui/ScreenPictures.h"
#include "shell/ui/ScreenStack.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTextDocument>
#include <QTimer>
#include <cstdio>

namespace
{

// Nobody is there to answer: every box is reported and answered as a user
// who declines would answer it.
class ReportingPrompts : public Prompts
{
public:
    int shown = 0;

    void message(const QString &text, MessageKind) override { report(QStringLiteral("melding"), text); }
    Answer confirmOkCancel(const QString &text) override
    {
        report(QStringLiteral("vraag"), text);
        return Answer::Cancel;
    }
    using Prompts::askYesNo;
    Answer askYesNo(const QString &text, const QString &, Answer) override
    {
        report(QStringLiteral("vraag"), text);
        return Answer::No;
    }
    QString openFile(const FileDialogOptions &options) override
    {
        report(QStringLiteral("bestandsvenster"), options.title);
        return {};
    }
    QStringList openFiles(const FileDialogOptions &options) override
    {
        report(QStringLiteral("bestandsvenster"), options.title);
        return {};
    }
    QString saveFile(const FileDialogOptions &options) override
    {
        report(QStringLiteral("bestandsvenster"), options.title);
        return {};
    }
    bool printDialog(QPrinter *) override
    {
        report(QStringLiteral("afdrukvenster"), {});
        return false;
    }
    bool openWithShell(const QString &path) override
    {
        report(QStringLiteral("openen"), path);
        return false;
    }
    bool hasProgramFor(const QString &) override { return false; }

private:
    void report(const QString &kind, const QString &text)
    {
        ++shown;
        std::fprintf(stderr, "KSP-controle: %s: %s\n", qPrintable(kind), qPrintable(text));
    }
};

// What a screenshot cannot prove by itself: at the system's display scaling
// (125 % and 150 % are common on laptops) the whole menu scales, and no
// control sticks out of its parent and no caption is cut off. Written beside
// the screenshot; a clipped control makes the check run fail.
int clippedControls = 0;

void writeLayoutReport(QWidget *menu, const QString &path)
{
    QStringList lines;
    lines << QStringLiteral("schaal %1").arg(menu->devicePixelRatioF());
    lines << QStringLiteral("hoofdmenu %1x%2").arg(menu->width()).arg(menu->height());
    const QList<QWidget *> children = menu->findChildren<QWidget *>();
    for (QWidget *w : children) {
        if (!w->isVisibleTo(menu) || w->isWindow())
            continue;
        const QString name =
            w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        if (!w->parentWidget()->rect().contains(w->geometry())) {
            lines << QStringLiteral("buiten de ouder: %1").arg(name);
            ++clippedControls;
        }
        const auto *label = qobject_cast<const QLabel *>(w);
        if (label && !label->wordWrap() && !label->text().isEmpty() && label->textFormat() != Qt::RichText &&
            !Qt::mightBeRichText(label->text()) &&
            label->fontMetrics().horizontalAdvance(label->text()) > label->contentsRect().width()) {
            lines << QStringLiteral("tekst afgesneden: %1").arg(name);
            ++clippedControls;
        }
    }
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Text))
        file.write((lines.join(u'\n') + u'\n').toUtf8());
}

ReportingPrompts *checkPrompts = nullptr;
bool mainMenuReached = false;
bool timedOut = false;

// Start-up takes a few seconds; this is far beyond that on a slow machine.
constexpr int kGiveUpMs = 120000;

} // namespace

namespace StartupCheck
{

bool requested()
{
    const QByteArray value = qgetenv("KSP_SMOKE_TEST");
    return !value.isEmpty() && value != "0";
}

void begin()
{
    static ReportingPrompts prompts;
    checkPrompts = &prompts;
    services().prompts = &prompts;
    // Whatever this display's scale, both sizes of each picture must be there.
    ScreenPictures::setRequireBothSizes(true);

    auto *watch = new QTimer(qApp);
    watch->setInterval(50);
    QObject::connect(watch, &QTimer::timeout, qApp, [watch] {
        MainMenuScreen *menu = screens().mainMenu;
        if (!menu || ScreenStack::instance().top() != static_cast<KspScreen *>(menu) || !menu->isVisible())
            return;
        watch->stop();
        mainMenuReached = true;
        std::fprintf(stderr, "KSP-controle: hoofdmenu bereikt\n");
        // A check run on another system (the Windows build under Wine) may
        // ask for a picture of the screen as it then is, once it is drawn.
        const QString shot = qEnvironmentVariable("KSP_SMOKE_SCREENSHOT");
        if (shot.isEmpty()) {
            guarded([menu] { menu->quitWithGoodbye(); });
            return;
        }
        QTimer::singleShot(1500, qApp, [menu, shot] {
            if (QScreen *screen = menu->screen(); !screen || !screen->grabWindow(0).save(shot, "PNG"))
                std::fprintf(stderr, "KSP-controle: schermafdruk %s mislukt\n", qPrintable(shot));
            writeLayoutReport(menu, shot + QStringLiteral(".txt"));
            guarded([menu] { menu->quitWithGoodbye(); });
        });
    });
    watch->start();

    QTimer::singleShot(kGiveUpMs, qApp, [] {
        timedOut = true;
        std::fprintf(stderr, "KSP-controle: het programma is niet binnen %d s afgesloten\n",
                     kGiveUpMs / 1000);
        QApplication::exit(2);
    });
}

static int verdict(int exitCode)
{
    if (exitCode != 0)
        return exitCode;
    if (timedOut)
        return 2;
    if (!mainMenuReached) {
        std::fprintf(stderr, "KSP-controle: het hoofdmenu is niet bereikt\n");
        return 3;
    }
    if (clippedControls > 0) {
        std::fprintf(stderr, "KSP-controle: %d besturingselement(en) afgesneden\n", clippedControls);
        return 4;
    }
    if (checkPrompts && checkPrompts->shown > 0) {
        std::fprintf(stderr, "KSP-controle: %d melding(en) getoond\n", checkPrompts->shown);
        return 1;
    }
    std::fprintf(stderr, "KSP-controle: in orde\n");
    return 0;
}

int result(int exitCode)
{
    const int code = verdict(exitCode);
    // A window program started through a shortcut has neither its error
    // output nor its exit status seen by whoever started it (Windows' start
    // command): the verdict also goes beside the screenshot.
    const QString shot = qEnvironmentVariable("KSP_SMOKE_SCREENSHOT");
    if (!shot.isEmpty()) {
        QFile file(shot + QStringLiteral(".txt"));
        if (file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
            file.write(QStringLiteral("afsluitcode %1\n").arg(code).toUtf8());
    }
    return code;
}

} // namespace StartupCheck
