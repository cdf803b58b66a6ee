// Start-up as the program runs it: the splash for its second, the screens
// built meanwhile in their order, the loading screen, then the main menu; and
// the pictures the screens share: read once, decoded once, and a picture that
// is missing or not a picture still raises its error where it is loaded.
#include "app/Backdrop.h"
#include "app/LoadingScreen.h"
#include "app/MainMenuScreen.h"
#include "app/RecordingsCheck.h"
#include "app/ScreenFlow.h"
#include "app/SplashScreen.h"
#include "app/Startup.h"
#include "shell/KspError.h"
#include "shell/Paths.h"
#include "shell/ProgramFiles.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/ScreenPictures.h"
#include "support/Fakes.h"
#include "support/RunningProgram.h"
#include "support/ScreenChildren.h"
#include "support/TempInstall.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTest>
#include <memory>

namespace
{
// What start-up had done when the loading screen appeared.
struct AtLoader : QObject {
    // Latched at the first match, so a later showing of the loading screen can't overwrite what
    // was recorded. The other fields start at values the test would reject, such as -1 for the
    // time and true for the backdrop, so a default can't pass for an observation.
    bool seen = false;
    qint64 sinceStart = -1;
    bool splashShown = false;
    bool backdropShown = true;
    int screensMissing = -1;
    QElapsedTimer clock;

    // Installed on the application object, so it sees the Show event before the loading screen
    // itself receives it. It only takes notes: the base class returns false, and the event goes on
    // to its receiver.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == u"loader" && !seen) {
            seen = true;
            sinceStart = clock.elapsed();
            const ScreenRegistry &f = screens();
            splashShown = f.splash && f.splash->isVisible();
            backdropShown = f.backdrop && f.backdrop->isVisible();
            // The screens have different types, so they are held as plain addresses, and a null
            // counts as a screen not yet built. The backdrop is in the list too: by now it must
            // exist, yet still be hidden.
            const QList<const void *> screens{
                f.mainMenu,     f.about,         f.fwInstruction, f.fwTest,
                f.entry,        f.afterFw,       f.afterFv,       f.correction,
                f.fvTest,       f.fvInstruction, f.completion,    f.reportPreview,
                f.reportViewer, f.savedOverlay,  f.subtestChoice, f.backdrop};
            screensMissing = int(screens.count(nullptr));
        }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

// Each test runs Startup or the picture and recording code against a program folder of its own,
// which it may damage freely, and reads from the fake services what the user would have been told.
class TestStartup : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeServices> fakes;
    std::unique_ptr<TempInstall> install;

    // The name may carry a subfolder, as in "Buttons/BtnSpkOff.gif".
    QString graphics(const QString &name) const
    {
        return Paths::join(install->programFolder(), {Folders::Graphics, name});
    }
    // An old picture of that name is removed first, so the save makes a new file instead of
    // rewriting the old one; when there is none, the failed removal doesn't matter. A failing
    // QVERIFY here marks the test failed but returns only from this helper, so the caller runs on.
    void writePicture(const QString &name, QSize size) const
    {
        QFile::remove(graphics(name));
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(graphics(name), "PNG"));
    }

    static bool onMainMenu()
    {
        // The null check matters while start-up is still going: with no menu built and no screen
        // on top, two null pointers would compare equal and count as the menu.
        return screens().mainMenu && topScreen() == static_cast<KspScreen *>(screens().mainMenu);
    }

private slots:
    void init()
    {
        fakes = std::make_unique<FakeServices>();
        install = std::make_unique<TempInstall>();
    }
    // Runs after every test and data row, also a failed one. The screens go first, while the
    // folder and services they were made with still exist; then those two go in the reverse order
    // of init().
    void cleanup()
    {
        destroyAllScreens();
        install.reset();
        fakes.reset();
    }

    void theSplashStaysItsSecondWhileTheScreensAreBuiltThenTheMenuShows()
    {
        // The clock starts before Startup::start(), so the time read at the loading screen
        // includes all of start-up. The filter goes in only after that call, which works because
        // the loading screen appears later, from the event loop that the QTRY wait runs.
        AtLoader at;
        at.clock.start();
        Startup::start();
        QVERIFY(screens().splash->isVisible());
        qApp->installEventFilter(&at);
        QTRY_VERIFY_WITH_TIMEOUT(onMainMenu(), 10000);
        QVERIFY(at.seen);
        QVERIFY2(at.sinceStart >= 1000, qPrintable(QString::number(at.sinceStart)));
        QVERIFY(at.splashShown);
        QCOMPARE(at.screensMissing, 0);
        QVERIFY(!at.backdropShown);
        // The splash and loading screens may outlive the menu's first appearance briefly, so their
        // going is waited for rather than checked at once.
        QTRY_VERIFY_WITH_TIMEOUT(!screens().splash && !screens().loading, 1000);
        QVERIFY(screens().backdrop->isVisible());
        QCOMPARE(childOf<ImageButton>(screens().mainMenu, "newButton")->look(),
                 ButtonLook::NewAdministration);
        QVERIFY(fakes->prompts.asked.isEmpty());
    }

    void theMainMenuIsReachedWithoutLoadingThePrintSystem()
    {
        // Asking for printers loads the print system's plugin and its libraries,
        // several MiB that nothing on the way to the menu needs.
        Startup::start();
        QTRY_VERIFY_WITH_TIMEOUT(onMainMenu(), 10000);
        QFile maps(QStringLiteral("/proc/self/maps"));
        if (!maps.open(QIODevice::ReadOnly))
            QSKIP("this system does not list what a program has loaded");
        // This is a snapshot of the whole process, taken once the menu is up. A library loaded by
        // an earlier test would still be in it, so no test run before this one may touch printing.
        const QByteArray loaded = maps.readAll();
        QVERIFY(!loaded.contains("/printsupport/"));
        QVERIFY(!loaded.contains("libcups"));
    }

    void aMissingBackgroundIsReportedByEveryScreenThatLoadsItAndStartUpGoesOn()
    {
        QVERIFY(install->removeProgramFile(QStringLiteral("Graphics/bgFase.jpg")));
        Startup::start();
        QTRY_VERIFY_WITH_TIMEOUT(onMainMenu(), 10000);
        const QString message = ProgramFiles::cannotOpenMessage(graphics(QStringLiteral("bgFase.jpg")));
        // The two test phases each load it.
        QCOMPARE(fakes->prompts.messages(), QStringList({message, message}));
    }

    void aPictureLoadedTwiceIsDecodedOnceAndShared()
    {
        const ScreenPictures::Picture a =
            ScreenPictures::load(Folders::Buttons, QStringLiteral("BtnSpkOff.gif"));
        const ScreenPictures::Picture b =
            ScreenPictures::load(Folders::Buttons, QStringLiteral("BtnSpkOff.gif"));
        QVERIFY(!a.pixmap().isNull());
        // Copies of one pixmap share a cache key, while two separate decodes get different ones.
        // Null pixmaps would also have equal keys, hence the check before this.
        QCOMPARE(a.pixmap().cacheKey(), b.pixmap().cacheKey());
        QCOMPARE(a.pixmap().size(), QImage(graphics(QStringLiteral("Buttons/BtnSpkOff.gif"))).size());
    }

    void aPictureThatIsMissingOrNoPictureRaisesTheLoadError_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: the file is removed
        // A null array, which removes the file, is not the same as the "" of the last row: that
        // one is empty but not null, so it leaves a file of zero bytes.
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("text") << QByteArray("geen plaatje\r\n");
        QTest::newRow("empty") << QByteArray("");
    }
    void aPictureThatIsMissingOrNoPictureRaisesTheLoadError()
    {
        QFETCH(QByteArray, content);
        const QString path = graphics(QStringLiteral("bgKeuze.jpg"));
        QVERIFY(QFile::remove(path));
        if (!content.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        try {
            ScreenPictures::load(Folders::Graphics, QStringLiteral("bgKeuze.jpg"));
            QFAIL("no error");
        } catch (const KspError &e) {
            QCOMPARE(e.message(), ProgramFiles::cannotOpenMessage(path));
        }
        // A button loading it reports the same and keeps its last picture.
        ImageButton button(nullptr, QStringLiteral("B"), {0, 0, 40, 40});
        // A look that loads is set first, so the failed change below has something to fall back
        // on. The button may take over a new look only after its picture has loaded.
        button.setLook(ButtonLook::SpeakerPlaying);
        QVERIFY(QFile::remove(graphics(QStringLiteral("Buttons/BtnSpkOff.gif"))));
        QVERIFY_THROWS_EXCEPTION(KspError, button.setLook(ButtonLook::Speaker));
        QCOMPARE(button.look(), ButtonLook::SpeakerPlaying);
    }

    void aReplacedPictureIsReadAgain()
    {
        writePicture(QStringLiteral("proef.png"), {2, 2});
        QCOMPARE(ScreenPictures::load(Folders::Graphics, QStringLiteral("proef.png")).pixmap().size(),
                 QSize(2, 2));
        // Same name, different size: a picture kept from the first load would still measure 2 by
        // 2.
        writePicture(QStringLiteral("proef.png"), {3, 5});
        QCOMPARE(ScreenPictures::load(Folders::Graphics, QStringLiteral("proef.png")).pixmap().size(),
                 QSize(3, 5));
    }

    void everyRecordingOfTheProgramFolderIsChecked()
    {
        // The list checked at start and the recordings installed are the same
        // set, so a recording added later cannot go unchecked.
        QStringList installed;
        QDirIterator it(QStringLiteral(KSP_SOURCE_DIR "/assets"), {QStringLiteral("*.wav")}, QDir::Files,
                        QDirIterator::Subdirectories);
        // The prefix is cut with its slash, leaving paths such as "Audio/FV/FVi01.wav", the form
        // the checked list uses.
        while (it.hasNext())
            installed << it.next().mid(int(qstrlen(KSP_SOURCE_DIR "/assets/")));
        QStringList checked = RecordingsCheck::programRecordings();
        installed.sort();
        checked.sort();
        QCOMPARE(checked, installed);
        // Guards against both lists shrinking together, which the comparison above would not
        // notice.
        QCOMPARE(checked.size(), 55);
        QVERIFY(RecordingsCheck::damagedRecordings(install->programFolder()).isEmpty());
    }

    void aDamagedOrMissingRecordingIsNamedAtStartAndTheMenuStillShows_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("damage");
        QTest::addColumn<RecordingFault>("fault");
        // A damage of -1 stands for removing the file instead of spoiling it.
        QTest::newRow("missing item")
            << QStringLiteral("Audio/FV/FVi01.wav") << -1 << RecordingFault::Missing;
        const QStringList files{"Audio/FV/FVi01.wav", "Audio/FW/FWi12b.wav", "Audio/FW/FWn03.wav",
                                "Audio/Tstop.wav"};
        // Kinds of damage are dealt over the four files in turn, so a fifth kind would return to
        // FVi01.wav.
        int n = 0;
        for (const DamagedRecording::Kind &kind : DamagedRecording::kinds()) {
            const QString file = files.at(n++ % files.size());
            QTest::addRow("%s, %s", qPrintable(file), kind.name) << file << int(kind.damage) << kind.fault;
        }
    }
    void aDamagedOrMissingRecordingIsNamedAtStartAndTheMenuStillShows()
    {
        QFETCH(QString, file);
        QFETCH(int, damage);
        QFETCH(RecordingFault, fault);
        QVERIFY(damage < 0 ? install->removeProgramFile(file)
                           : install->damageRecording(file, DamagedRecording::Damage(damage)));
        Startup::start();
        QTRY_VERIFY_WITH_TIMEOUT(onMainMenu(), 10000);
        // The warning may come just after the menu, so it gets another second.
        QTRY_COMPARE_WITH_TIMEOUT(fakes->prompts.messages().size(), 1, 1000);
        const QString told = fakes->prompts.messages().first();
        QCOMPARE(fakes->prompts.asked.first().messageKind, MessageKind::Warning);
        QCOMPARE(told, RecordingsCheck::warning({{file, fault}}));
        // The expected text above comes from the same function as the warning, so the path and the
        // fault are also looked for separately.
        QVERIFY(told.contains(QDir::toNativeSeparators(file) + u' ' + RecordingUnplayable::describe(fault)));
        QCOMPARE(childOf<ImageButton>(screens().mainMenu, "newButton")->look(),
                 ButtonLook::NewAdministration);
    }

    void aProgramFolderWithoutItsRecordingsListsAFewAndCountsTheRest()
    {
        QVERIFY(QDir(install->programFolder() + QStringLiteral("/Audio")).removeRecursively());
        const QList<RecordingsCheck::Damaged> damaged =
            RecordingsCheck::damagedRecordings(install->programFolder());
        QCOMPARE(damaged.size(), 55);
        const QString told = RecordingsCheck::warning(damaged);
        QVERIFY(told.contains(QDir::toNativeSeparators(QStringLiteral("Audio/start.wav")) +
                              QStringLiteral(" ontbreekt")));
        // 55 missing less the twelve named leaves 43.
        QVERIFY(told.contains(QStringLiteral("- en nog 43 andere")));
        // Sixteen line breaks make seventeen lines: the fifteen listed here and two more of text.
        QCOMPARE(told.count(u'\n'), 12 + 4); // twelve named, one count, two blank lines
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
