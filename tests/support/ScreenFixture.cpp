/*
 * Takes a screen test from nothing to a running test phase in steps that build on each other:
 * startAdministration calls startProgram, which calls startOnMenu, which calls setUp if no fakes
 * are installed yet. Each later step works on the entry screen that startOnMenu stored. The sound
 * queries read the list of started files that all fake players share, and tearDown undoes the
 * whole in reverse order.
 */
#include "support/ScreenFixture.h"

#include "participant/AdministrationSession.h"
#include "participant/ui/ParticipantEntryScreen.h"
#include "shell/ui/ImageButton.h"
#include "support/ScreenChildren.h"
#include "testphase/ui/InstructionScreen.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QTest>

QString ScreenFixture::played(int back)
{
    const QStringList &all = FakeMediaPlayer::played();
    // With three sounds started, back 0 reads index 2 and back 2 reads index 0; back 3 gives an
    // empty string.
    return all.size() > back ? QFileInfo(all.at(all.size() - 1 - back)).fileName() : QString();
}

QStringList ScreenFixture::recordings()
{
    QStringList out;
    // The slash belongs to the test: a file called restart.wav would stay in the list.
    for (const QString &path : FakeMediaPlayer::played())
        if (!path.endsWith(QStringLiteral("/start.wav")))
            out << QFileInfo(path).fileName();
    return out;
}

Participant::Administration &ScreenFixture::admin()
{
    return currentAdministration().administration();
}

void ScreenFixture::setUp(bool withSettings)
{
    fakes = std::make_unique<FakeServices>();
    install = std::make_unique<TempInstall>(withSettings);
}

void ScreenFixture::startOnMenu()
{
    // A test that wants an installation without settings calls setUp(false) first; the fakes it
    // leaves keep that installation from being replaced here.
    if (!fakes)
        setUp();
    if (beforeScreens)
        beforeScreens();
    startOnMainMenu();
    entry = screens().entry;
}

void ScreenFixture::startProgram(int chosen)
{
    // Set before the screens are made, so that what they read from the default locale while being
    // built is Dutch already. The default holds for the whole process, and tearDown leaves it as
    // it is.
    QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
    startOnMenu();
    chooseSubtest(chosen);
}

void ScreenFixture::typeJan(const QString &birthYear, const QString &group)
{
    QTest::keyClicks(childOf<QLineEdit>(entry, "codeEdit"), QStringLiteral("Jan"));
    click(childOf<QRadioButton>(entry, "boyButton"));
    QTest::keyClicks(childOf<QLineEdit>(entry, "birthDayEdit"), QStringLiteral("15"));
    QTest::keyClicks(childOf<QLineEdit>(entry, "birthMonthEdit"), QStringLiteral("03"));
    QTest::keyClicks(childOf<QLineEdit>(entry, "birthYearEdit"), birthYear);
    QTest::keyClicks(childOf<QLineEdit>(entry, "schoolEdit"), QStringLiteral("Zuid"));
    QTest::keyClicks(childOf<QLineEdit>(entry, "groupEdit"), group);
    QTest::keyClicks(childOf<QLineEdit>(entry, "testLeaderEdit"), QStringLiteral("TL1"));
}

void ScreenFixture::startAdministration(int chosen)
{
    startProgram(chosen);
    typeJan();
    click(childOf<ImageButton>(entry, "startButton"));
    entry->stepLatency();
    settle();
}

void ScreenFixture::continueToPhase(InstructionScreen *intro)
{
    click(childOf<ImageButton>(intro, "continueButton"));
    intro->stepLatency();
    settle();
}

void ScreenFixture::tearDown()
{
    // The screens go first, as they were made on the fakes and the installation. Dropping the
    // fakes makes the next startOnMenu set up afresh, and clearing the hook keeps it out of the
    // next test.
    destroyAllScreens();
    entry = nullptr;
    install.reset();
    fakes.reset();
    beforeScreens = nullptr;
}

// Neither copy nor link replaces an existing file, so the path is cleared first; when nothing
// stands there, that removal fails without harm.
void ScreenFixture::restoreProgramFile(const QString &relative)
{
    // A damaged copy may stand in its place.
    QFile::remove(install->programFolder() + u'/' + relative);
#ifdef Q_OS_WIN
    // A Windows "link" is a shortcut file, which the program does not follow.
    QFile::copy(QStringLiteral(KSP_SOURCE_DIR "/assets/") + relative,
                install->programFolder() + u'/' + relative);
#else
    QFile::link(QStringLiteral(KSP_SOURCE_DIR "/assets/") + relative,
                install->programFolder() + u'/' + relative);
#endif
}

void ScreenFixture::unplayableRecordings()
{
    // An int rather than the enum, so that -1 can stand for a missing file; spoilProgramRecording
    // casts the other values back.
    QTest::addColumn<int>("damage");
    QTest::addColumn<RecordingFault>("fault");
    QTest::newRow("missing") << -1 << RecordingFault::Missing;
    for (const DamagedRecording::Kind &kind : DamagedRecording::kinds())
        QTest::newRow(kind.name) << int(kind.damage) << kind.fault;
}

void ScreenFixture::spoilProgramRecording(const QString &relative, int damage)
{
    const bool done = damage < 0 ? install->removeProgramFile(relative)
                                 : install->damageRecording(relative, DamagedRecording::Damage(damage));
    // By default a failing QVERIFY2 records the failure and returns from this helper only; the
    // calling test runs on.
    QVERIFY2(done, qPrintable(relative));
}
