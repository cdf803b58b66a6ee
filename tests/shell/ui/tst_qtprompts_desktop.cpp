// The real desktop seam on Linux, with stand-ins for the desktop's tools on
// PATH: nothing real is opened. The opener starts whether or not anything can
// open the file, so its exit is what tells success.
#include "shell/ui/QtPrompts.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Runs QtPrompts against small shell scripts that play xdg-mime and xdg-open. initTestCase puts
// the scripts' folder on PATH, init removes both scripts before each test, and a test writes the
// one it needs with writeTool before it calls QtPrompts.
class TestQtPromptsDesktop : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tools;
    QTemporaryDir m_files;
    QByteArray m_oldPath;

    void writeTool(const QString &name, const QByteArray &body)
    {
        QFile f(m_tools.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + body + "\n");
        f.close();
        QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // Makes the file on first use and gives the same path after that, so tests can share a name.
    QString file(const QString &name)
    {
        QFile f(m_files.filePath(name));
        if (!f.exists()) {
            f.open(QIODevice::WriteOnly);
            f.write("x");
        }
        return f.fileName();
    }

private slots:
    void initTestCase()
    {
#if !defined(Q_OS_UNIX) || defined(Q_OS_MACOS)
        QSKIP("the desktop's opener and register are those of Linux desktops");
#endif
        // Kept for cleanupTestCase. The scripts' folder comes first in the new value, so a script
        // wins over a tool of the same name in /usr/bin.
        m_oldPath = qgetenv("PATH");
        // Only the stand-ins and the shell they need.
        qputenv("PATH", (m_tools.path() + QStringLiteral(":/usr/bin:/bin")).toLocal8Bit());
    }
    void cleanupTestCase()
    {
        qputenv("PATH", m_oldPath);
    }
    void init()
    {
        // This runs before each data row too, so no script is left from an earlier case.
        QFile::remove(m_tools.filePath(QStringLiteral("xdg-mime")));
        QFile::remove(m_tools.filePath(QStringLiteral("xdg-open")));
    }

    void aFileTypeWithoutADefaultProgramHasNone()
    {
        // Answers like the real one: a desktop id for web pages, nothing else.
        writeTool(QStringLiteral("xdg-mime"),
                  "[ \"$1 $2 $3\" = \"query default text/html\" ] && echo browser.desktop; exit 0");
        QtPrompts prompts;
        QVERIFY(prompts.hasProgramFor(file(QStringLiteral("help.html"))));
        // The script exits with 0 here too but prints nothing, so the missing desktop id has to
        // decide.
        QVERIFY(!prompts.hasProgramFor(file(QStringLiteral("help.mht"))));
    }

    void withoutTheDesktopsRegisterNothingCountsAsSet()
    {
        // PATH still holds /usr/bin, so a real xdg-mime there would answer in place of the removed
        // script.
        if (QFile::exists(QStringLiteral("/usr/bin/xdg-mime")))
            QSKIP("this machine has its own xdg-mime");
        QtPrompts prompts;
        QVERIFY(!prompts.hasProgramFor(file(QStringLiteral("help.html"))));
    }

    void openingTellsFromTheOpenersExit_data()
    {
        QTest::addColumn<QByteArray>("opener");
        QTest::addColumn<bool>("opened");
        QTest::newRow("nothing opens it") << QByteArray("exit 3") << false;
        QTest::newRow("opened and returned") << QByteArray("exit 0") << true;
        // exec lets sleep take the shell's place, so the started process itself lives on for five
        // seconds and still has to count as opened.
        QTest::newRow("still showing it") << QByteArray("exec sleep 5") << true;
    }

    void openingTellsFromTheOpenersExit()
    {
        QFETCH(QByteArray, opener);
        QFETCH(bool, opened);
        writeTool(QStringLiteral("xdg-open"), opener);
        QtPrompts prompts;
        QCOMPARE(prompts.openWithShell(file(QStringLiteral("help.html"))), opened);
    }

    void aMissingFileIsNotHandedToTheOpener()
    {
        writeTool(QStringLiteral("xdg-open"), "exit 0");
        QtPrompts prompts;
        // The script would report success, so false has to come from the path, which was never
        // created.
        QVERIFY(!prompts.openWithShell(m_files.filePath(QStringLiteral("absent.html"))));
    }
};

QTEST_MAIN(TestQtPromptsDesktop)
#include "tst_qtprompts_desktop.moc"
