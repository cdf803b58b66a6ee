// The screens on a display scaled to 200 %: pictures come from the files drawn
// at twice the size and land on the screen pixel for pixel, as sharp as the
// text beside them, instead of a 100 % picture blown up.
#include "app/MainMenuScreen.h"
#include "app/ScreenFlow.h"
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
#include <QFile>
#include <QImage>
#include <QTest>
#include <memory>

namespace
{

// The number of pixels where two pictures of one size differ by more than a
// rounding step in any channel; only where `reference` is opaque.
int differingPixels(const QImage &shown, const QImage &reference)
{
    // Both pictures get the same format with an alpha channel, so files with a palette or without
    // transparency can be compared with what a widget grabbed.
    const QImage a = shown.convertToFormat(QImage::Format_ARGB32);
    const QImage b = reference.convertToFormat(QImage::Format_ARGB32);
    int differing = 0;
    // The bounds come from the reference, so the shown picture must be at least as large. The
    // callers check the sizes first.
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            // Where the reference is not fully opaque, the background shows through and the file
            // alone does not tell the expected colour.
            if (qAlpha(q) < 255)
                continue;
            // A difference of 2 still passes and 3 counts, in whichever channel it occurs. A pixel
            // is counted once.
            if (std::abs(qRed(p) - qRed(q)) > 2 || std::abs(qGreen(p) - qGreen(q)) > 2 ||
                std::abs(qBlue(p) - qBlue(q)) > 2)
                ++differing;
        }
    }
    return differing;
}

} // namespace

// Builds the program on fake services and a temporary installation, then compares what the widgets
// draw with the picture files. Tests that remove a file do so in that installation, before the
// picture is loaded or between two loads. main sets the scale factor before the application object
// exists, and the pixel sizes expected here depend on it.
class TestDisplayScale : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeServices> fakes;
    // Holds the program folder that the pictures are read from. A file removed by one test is back
    // for the next, because init makes a new installation.
    std::unique_ptr<TempInstall> install;

    QString graphics(const QString &name) const
    {
        return install->programFolder() + QStringLiteral("/Graphics/") + name;
    }

private slots:
    void init()
    {
        fakes = std::make_unique<FakeServices>();
        install = std::make_unique<TempInstall>();
    }
    void cleanup()
    {
        // The screens go first, while the services and the installation they were built on still
        // exist.
        destroyAllScreens();
        // This setting is static and would otherwise stay on for the tests that follow.
        ScreenPictures::setRequireBothSizes(false);
        install.reset();
        fakes.reset();
    }

    // The precondition of the other tests in this class: at another ratio the grabbed sizes would
    // not match the double-size files.
    void theDisplayIsScaledToTwoHundredPercent() { QCOMPARE(qApp->devicePixelRatio(), 2.0); }

    void theMainMenuShowsTheDoubleSizePicturesPixelForPixel()
    {
        startOnMainMenu();
        MainMenuScreen *menu = screens().mainMenu;
        QCOMPARE(topScreen(), menu);

        // grab() returns device pixels, so a widget 800 by 600 units large gives 1600 by 1200 at
        // this scale.
        const QImage background = menu->background()->grab().toImage();
        const QImage background2x(graphics(QStringLiteral("KSPbckgr1@2x.jpg")));
        QCOMPARE(background2x.size(), QSize(1600, 1200));
        QCOMPARE(background.size(), background2x.size());
        // The sizes were compared just before. Not one opaque pixel may differ by more than the
        // rounding step.
        QCOMPARE(differingPixels(background, background2x), 0);

        const QImage button = childOf<ImageButton>(menu, "newButton")->grab().toImage();
        const QImage button2x(graphics(QStringLiteral("Buttons/BtnNToff@2x.gif")));
        // Twice the button's 209 by 130 units.
        QCOMPARE(button2x.size(), QSize(418, 260));
        QCOMPARE(button.size(), button2x.size());
        QCOMPARE(differingPixels(button, button2x), 0);
        QVERIFY(fakes->prompts.asked.isEmpty());
    }

    void withoutTheDoubleSizeFileTheOrdinaryPictureIsShownWithoutAnError()
    {
        // Removed before the program starts, so the button never sees the sharp picture.
        QVERIFY(install->removeProgramFile(QStringLiteral("Graphics/Buttons/BtnNToff@2x.gif")));
        startOnMainMenu();
        ImageButton *button = childOf<ImageButton>(screens().mainMenu, "newButton");
        // The fallback changes the pixels only; the button still has its normal look.
        QCOMPARE(button->look(), ButtonLook::NewAdministration);
        const QImage shown = button->grab().toImage();
        // The ordinary picture enlarged: its colours, but not the sharp one's pixels.
        QCOMPARE(shown.size(), QSize(418, 260));
        // The reference is enlarged here to the size of the grabbed button, so that the two can be
        // compared pixel by pixel.
        const QImage ordinary = QImage(graphics(QStringLiteral("Buttons/BtnNToff.gif")))
                                    .scaled(418, 260, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Two ways of enlarging need not agree exactly. Up to a tenth of the 108680 pixels, that
        // is fewer than 10868, may differ.
        QVERIFY(differingPixels(shown, ordinary) < 418 * 260 / 10);
        QVERIFY(fakes->prompts.asked.isEmpty());
    }

    // Either file of the pair can be the missing one, while the name asked for is the ordinary one
    // in both rows.
    void theCheckRunRequiresBothSizesOfEveryPicture_data()
    {
        QTest::addColumn<QString>("removed");
        QTest::addColumn<QString>("loaded");
        QTest::newRow("double size") << QStringLiteral("Buttons/BtnTHred@2x.gif")
                                     << QStringLiteral("BtnTHred.gif");
        QTest::newRow("ordinary") << QStringLiteral("Buttons/BtnTHred.gif") << QStringLiteral("BtnTHred.gif");
    }
    void theCheckRunRequiresBothSizesOfEveryPicture()
    {
        QFETCH(QString, removed);
        QFETCH(QString, loaded);
        ScreenPictures::setRequireBothSizes(true);
        // With both files present the load succeeds, so the error further on can only come from
        // the file removed in between.
        QVERIFY(!ScreenPictures::load(Folders::Buttons, loaded).isNull());
        QVERIFY(install->removeProgramFile(QStringLiteral("Graphics/") + removed));
        try {
            ScreenPictures::load(Folders::Buttons, loaded);
            // Reached only when load returns without throwing.
            QFAIL("no error");
        } catch (const KspError &e) {
            // The message must name the file that is missing, which in the first row is not the
            // name that was asked for.
            QCOMPARE(e.message(), ProgramFiles::cannotOpenMessage(graphics(removed)));
        }
    }

    void everyPictureOfTheProgramFolderHasItsDoubleSize()
    {
        // Looks at the pictures in the source tree, not at the temporary installation. The macro
        // has to be a string literal, because it is joined to the path at compile time.
        const QString root = QStringLiteral(KSP_SOURCE_DIR "/assets/Graphics/");
        int pairs = 0;
        // The empty string stands for the Graphics folder itself.
        for (const QString &sub : {QString(), QStringLiteral("Buttons/")}) {
            const QStringList names = QDir(root + sub).entryList(QDir::Files);
            for (const QString &name : names) {
                // Double-size files are skipped, otherwise a double of the double would be looked
                // for.
                if (name.contains(u'@'))
                    continue;
                const QString twin = root + sub + ScreenPictures::doubleSizeName(name);
                QVERIFY2(QFile::exists(twin), qPrintable(twin));
                QCOMPARE(QImage(twin).size(), QImage(root + sub + name).size() * 2);
                ++pairs;
            }
        }
        // With an empty or wrong folder the loops would pass without checking a thing; this lower
        // limit prevents that.
        QVERIFY(pairs >= 50);
    }
};

// Written out in place of QTEST_MAIN because the scale factor has to be in the environment before
// the application object is made.
int main(int argc, char **argv)
{
    // Scaling as the platform would set it for a display at 200 %.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestDisplayScale test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_displayscale.moc"
