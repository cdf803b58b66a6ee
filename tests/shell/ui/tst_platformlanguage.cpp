// The platform's own dialogs speak Dutch under an English system language,
// while numbers keep the system's regional settings.
#include "shell/ui/PlatformLanguage.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

// Checks the texts that Qt's own widgets carry after PlatformLanguage::installDutch, by building
// real dialogs without showing them and reading their labels. initTestCase runs first and installs
// the texts once for the whole class; when it fails, QTest runs none of the other tests.
class TestPlatformLanguage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // On a system that is Dutch already the texts could be right without installDutch, so
        // English is checked first.
        QCOMPARE(QLocale::system().language(), QLocale::English);
        QVERIFY(PlatformLanguage::installDutch());
    }

    void messageBoxButtonsAreDutch()
    {
        QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("?"),
                        QMessageBox::Cancel | QMessageBox::Save | QMessageBox::Close | QMessageBox::Yes |
                            QMessageBox::No);
        const QList<std::pair<QMessageBox::StandardButton, QString>> expected{
            {QMessageBox::Cancel, QStringLiteral("Annuleren")},
            {QMessageBox::Save, QStringLiteral("Opslaan")},
            {QMessageBox::Close, QStringLiteral("Sluiten")},
            {QMessageBox::Yes, QStringLiteral("Ja")},
            {QMessageBox::No, QStringLiteral("Nee")},
        };
        // Button texts can carry an ampersand that marks the shortcut letter; without it "&Ja"
        // compares as "Ja".
        for (const auto &[button, text] : expected)
            QCOMPARE(box.button(button)->text().remove(u'&'), text);
    }

    void fileDialogIsDutch()
    {
        QFileDialog dialog;
        // The labels below are children of Qt's own dialog; a native one would not have them to
        // find.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lookInLabel"))->text().remove(u'&'),
                 QStringLiteral("Zoeken in:"));
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("fileNameLabel"))->text().remove(u'&'),
                 QStringLiteral("Bestandsnaam:"));
        auto *buttons = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        QVERIFY(buttons);
        QCOMPARE(buttons->button(QDialogButtonBox::Open)->text().remove(u'&'), QStringLiteral("Openen"));
        QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text().remove(u'&'), QStringLiteral("Annuleren"));
    }

    void printDialogIsDutch()
    {
        QPrinter printer;
        // The dialog keeps a pointer to printer, which is declared first and so outlives it.
        QPrintDialog dialog(&printer);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Afdrukken"));
    }

    void numbersKeepTheSystemsSettings()
    {
        // Texts change, regional settings do not: the files' decimal separator
        // still comes from the system.
        QCOMPARE(QLocale().decimalPoint(), QStringLiteral("."));
        // Dutch settings would write this number as "2,5".
        QCOMPARE(QLocale().toString(2.5), QStringLiteral("2.5"));
    }
};

int main(int argc, char **argv)
{
    // An English system, whatever the machine running the test is set to.
    qputenv("LC_ALL", "en_US.UTF-8");
    qputenv("LANG", "en_US.UTF-8");
    qputenv("LANGUAGE", "en");
    // The variables must be set before this line, because Qt takes the locale from them. LC_ALL
    // overrides LANG, and LANGUAGE can name the languages for texts separately.
    QApplication app(argc, argv);
    TestPlatformLanguage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_platformlanguage.moc"
