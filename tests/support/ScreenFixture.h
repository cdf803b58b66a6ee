#pragma once
// What every screen test stands on: the fakes (clock, dialogs, players)
// installed, a throw-away installation with its settings and folders, the
// program's screens made on them, and a test leader's hands (click, type,
// settle). A screen test class derives from it; cleanup() calls tearDown().
// The latency's second press acts at once, which spares the set-up the 500 ms
// waits; the tests that are about the latency wait for it for real.
#include "app/Backdrop.h"
#include "app/MainMenuScreen.h"
#include "app/ScreenFlow.h"
#include "app/SubtestChoiceScreen.h"
#include "participant/Administration.h"
#include "participant/AdministrationSession.h"
#include "participant/AdministrationState.h"
#include "participant/ui/ParticipantEntryScreen.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/ScreenStack.h"
#include "support/Fakes.h"
#include "support/RunningProgram.h"
#include "support/ScreenChildren.h"
#include "support/TempInstall.h"
#include "testphase/ui/FvInstructionScreen.h"
#include "testphase/ui/FvTestScreen.h"
#include "testphase/ui/FwInstructionScreen.h"
#include "testphase/ui/FwTestScreen.h"

#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <functional>
#include <memory>

struct ScreenFixture {
    std::unique_ptr<FakeServices> fakes;
    std::unique_ptr<TempInstall> install;
    // The entry screen, once the program runs.
    ParticipantEntryScreen *entry = nullptr;
    // Runs once the fakes are installed, before the screens are made (which
    // take their players then).
    std::function<void()> beforeScreens;

    static KspScreen *top() { return topScreen(); }
    static void click(QWidget *w) { clickOn(w); }
    static void settle() { settleScreens(); }
    template <class T> static KspScreen *screen(T *s) { return reinterpret_cast<KspScreen *>(s); }
    // The file name of the sound started back + 1 sounds ago.
    static QString played(int back = 0);
    // The recordings and sounds started so far, by file name, clicks left out.
    static QStringList recordings();
    // The administration in hand.
    static Participant::Administration &admin();

    // The fakes and a fresh installation (with or without its settings).
    void setUp(bool withSettings = true);
    // The program on its main menu, on fresh fakes unless setUp ran already.
    void startOnMenu();
    // The program on the entry screen with the chosen subtest (1 FV, 2 FW), in a Dutch locale.
    void startProgram(int chosen);
    // Jan's particulars typed into the entry screen, born on 15-03 of birthYear.
    void typeJan(const QString &birthYear = QStringLiteral("2018"),
                 const QString &group = QStringLiteral("3"));
    // Up to the instruction screen of the chosen subtest.
    void startAdministration(int chosen);
    // From the instruction screen on top, continue to its test phase.
    static void continueToPhase(InstructionScreen *intro);
    // Every screen freed, the installation and the fakes gone.
    void tearDown();
    // Puts a program file back that a test removed.
    void restoreProgramFile(const QString &relative);
    // The rows of a table of recordings that cannot be played: columns
    // damage (-1 for a missing file, else a DamagedRecording::Damage) and
    // the fault the program must find.
    static void unplayableRecordings();
    // Removes or damages the program folder's recording as a row says.
    void spoilProgramRecording(const QString &relative, int damage);
};
