#pragma once
// A test leader's way into an administration: the program started offscreen
// on fakes, the particulars of Jan typed on the entry screen, the start
// accepted and, when asked, the instruction screen continued to its test
// phase. The latency's second press acts at once, which spares the set-up the
// 500 ms waits; the tests that are about the latency wait for it for real.
#include "testphase/ui/FvInstructionScreen.h"
#include "testphase/ui/FvTestScreen.h"
#include "testphase/ui/FwInstructionScreen.h"
#include "testphase/ui/FwTestScreen.h"
#include "app/Backdrop.h"
#include "app/MainMenuScreen.h"
#include "app/ScreenRegistry.h"
#include "app/SubtestChoiceScreen.h"
#include "participant/ui/ParticipantEntryScreen.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/ScreenStack.h"
#include "support/Fakes.h"
#include "support/RunningProgram.h"
#include "support/ScreenChildren.h"
#include "support/TempInstall.h"

#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <memory>

struct TestPhaseFixture {
    std::unique_ptr<FakeServices> fakes;
    std::unique_ptr<TempInstall> install;
    ParticipantEntryScreen *entry = nullptr;
    // Runs once the fakes are installed, before the screens are made (which
    // take their players then).
    std::function<void()> beforeScreens;

    static KspScreen *top() { return topScreen(); }
    static void click(QWidget *w) { clickOn(w); }
    static QString played(int back = 0)
    {
        const QStringList &all = FakeMediaPlayer::played();
        return all.size() > back ? QFileInfo(all.at(all.size() - 1 - back)).fileName() : QString();
    }
    // The recordings and sounds started so far, by file name, clicks left out.
    static QStringList recordings()
    {
        QStringList out;
        for (const QString &path : FakeMediaPlayer::played())
            if (!path.endsWith(QStringLiteral("/start.wav")))
                out << QFileInfo(path).fileName();
        return out;
    }
    Participant::Administration &admin() { return entry->admin(); }

    // The program on the entry screen with the chosen subtest (1 FV, 2 FW).
    void startProgram(int chosen)
    {
        QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
        fakes = std::make_unique<FakeServices>();
        install = std::make_unique<TempInstall>();
        if (beforeScreens)
            beforeScreens();
        startOnMainMenu();
        entry = screens().entry;
        chooseSubtest(chosen);
    }

    void typeJan()
    {
        QTest::keyClicks(childOf<QLineEdit>(entry, "codeEdit"), QStringLiteral("Jan"));
        click(childOf<QRadioButton>(entry, "boyButton"));
        QTest::keyClicks(childOf<QLineEdit>(entry, "birthDayEdit"), QStringLiteral("15"));
        QTest::keyClicks(childOf<QLineEdit>(entry, "birthMonthEdit"), QStringLiteral("03"));
        QTest::keyClicks(childOf<QLineEdit>(entry, "birthYearEdit"), QStringLiteral("2018"));
        QTest::keyClicks(childOf<QLineEdit>(entry, "schoolEdit"), QStringLiteral("Zuid"));
        QTest::keyClicks(childOf<QLineEdit>(entry, "groupEdit"), QStringLiteral("3"));
        QTest::keyClicks(childOf<QLineEdit>(entry, "testLeaderEdit"), QStringLiteral("TL1"));
    }

    // Up to the instruction screen of the chosen subtest.
    void startAdministration(int chosen)
    {
        startProgram(chosen);
        typeJan();
        click(childOf<ImageButton>(entry, "startButton"));
        entry->stepLatency();
        ScreenStack::instance().settle();
    }

    // From the instruction screen on top, continue to its test phase.
    static void continueToPhase(InstructionScreen *intro)
    {
        click(childOf<ImageButton>(intro, "continueButton"));
        intro->stepLatency();
        ScreenStack::instance().settle();
    }

    void tearDown()
    {
        destroyAllScreens();
        install.reset();
        fakes.reset();
        beforeScreens = nullptr;
    }

    // Puts a program file back that a test removed.
    void restoreProgramFile(const QString &relative)
    {
#ifdef Q_OS_WIN
        // A Windows "link" is a shortcut file, which the program does not follow.
        QFile::copy(QStringLiteral(KSP_SOURCE_DIR "/assets/") + relative,
                    install->programFolder() + u'/' + relative);
#else
        QFile::link(QStringLiteral(KSP_SOURCE_DIR "/assets/") + relative,
                    install->programFolder() + u'/' + relative);
#endif
    }
};
