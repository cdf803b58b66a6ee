// The program's place in the Windows shell, on Windows' own platform plugin
// (real window handles, run under Wine here): the task-bar button's menu
// reached through the window's messages, and the notification-area icon.
// Elsewhere there is no such shell and the test skips.
#include "app/TaskBarMenu.h"

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTest>
#include <QWidget>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

class TestWindowsShell : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
#ifndef Q_OS_WIN
        QSKIP("Windows only");
#endif
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("windows"));
    }

#ifdef Q_OS_WIN
    // A right click on the task-bar button sends the window 0x313; our menu,
    // with only "&Sluiten" enabled, appears instead of the system's.
    void taskBarButtonRightClickShowsOurMenu()
    {
        QWidget window;
        window.resize(200, 100);
        TaskBarMenu taskBar(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const HWND hwnd = HWND(window.winId());
        SendMessageW(hwnd, 0x313, 0, MAKELPARAM(10, 10));
        QTRY_VERIFY(taskBar.menu()->isVisible());
        const QList<QAction *> actions = taskBar.menu()->actions();
        QCOMPARE(actions.size(), 3);
        QVERIFY(!actions.at(0)->isEnabled());
        QVERIFY(!actions.at(1)->isEnabled());
        QVERIFY(actions.at(2)->isEnabled());
        taskBar.menu()->hide();
    }

    // Messages meant for others pass untouched: WM_USER + 1 is a common
    // control's or Qt's own, and 0x313 for a window that is not ours.
    void otherMessagesAreLeftAlone()
    {
        QWidget window;
        TaskBarMenu taskBar(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        PostMessageW(HWND(window.winId()), WM_USER + 1, 0, 0);
        HWND foreign = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                       GetModuleHandleW(nullptr), nullptr);
        QVERIFY(foreign);
        PostMessageW(foreign, 0x313, 0, 0);
        bool delivered = false;
        QMetaObject::invokeMethod(
            this, [&delivered] { delivered = true; }, Qt::QueuedConnection);
        QTRY_VERIFY(delivered); // Qt's posted events still flow
        QTest::qWait(200);
        QVERIFY(!taskBar.menu()->isVisible());
        DestroyWindow(foreign);
    }

    // The notification-area icon exists on Windows, carries the title and
    // pops up the given menu.
    void notificationAreaIcon()
    {
        QVERIFY(QSystemTrayIcon::isSystemTrayAvailable());
        QMenu menu;
        menu.addAction(QStringLiteral("Sluiten\tAlt+F4"));
        QSystemTrayIcon icon(QIcon(QStringLiteral(KSP_SOURCE_DIR "/assets/Graphics/ksp.png")));
        icon.setToolTip(QStringLiteral("Klankspoor"));
        icon.setContextMenu(&menu);
        icon.show();
        QTRY_VERIFY(icon.isVisible());
        QCOMPARE(icon.contextMenu(), &menu);
        icon.hide();
    }
#endif
};

int main(int argc, char **argv)
{
#ifdef Q_OS_WIN
    // The real platform, whatever the suite's default: window handles are the point.
    qputenv("QT_QPA_PLATFORM", "windows");
#endif
    QApplication app(argc, argv);
    TestWindowsShell test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowsshell.moc"
