// The reference for start-up: a bare Qt program that shows an empty 800 x 600
// main window. It ends the moment the window has been painted, so its run time
// is its start-up time; with KSP_PROBE_VERBOSE set it prints its peak memory.
#include "ProbeReport.h"

#include <QApplication>
#include <QMainWindow>
#include <QTimer>

namespace
{
class FirstPaint : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, [] { Probe::finish({}); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};
} // namespace

int main(int argc, char **argv)
{
    Probe::begin();
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(800, 600);
    FirstPaint probe;
    window.installEventFilter(&probe);
    window.show();
    return QApplication::exec();
}
