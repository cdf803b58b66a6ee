// KSP's start-up as the program runs it (splash, screens, loader, backdrop and
// main menu), ending the moment the main menu has been painted. With
// KSP_PROBE_VERBOSE set it prints when the splash, the loader and the menu
// appeared, how long the loader ran, and the peak memory at the main menu.
#include "ProbeReport.h"

#include "app/Startup.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <QWidget>

namespace
{
class StartupMarks : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Paint || type == QEvent::Hide) && watched->isWidgetType()) {
            const QString name = watched->objectName();
            if (type == QEvent::Paint && name == u"splash" && m_splash < 0)
                m_splash = Probe::ms();
            else if (type == QEvent::Paint && name == u"loader" && m_loaderShown < 0)
                m_loaderShown = Probe::ms();
            else if (type == QEvent::Hide && name == u"loader" && m_loaderHidden < 0)
                m_loaderHidden = Probe::ms();
            else if (type == QEvent::Paint && name == u"mainMenu" && !m_done) {
                m_done = true;
                QTimer::singleShot(0, [this] {
                    Probe::finish({{QStringLiteral("splash_painted_ms"), m_splash},
                                   {QStringLiteral("loader_painted_ms"), m_loaderShown},
                                   {QStringLiteral("loader_done_ms"), m_loaderHidden}});
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    double m_splash = -1, m_loaderShown = -1, m_loaderHidden = -1;
    bool m_done = false;
};
} // namespace

int main(int argc, char **argv)
{
    Probe::begin();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Klankspoor"));
    QApplication::setWindowIcon(
        QIcon(QApplication::applicationDirPath() + QStringLiteral("/Graphics/ksp.png")));
    StartupMarks marks;
    app.installEventFilter(&marks);
    return Startup::run();
}
