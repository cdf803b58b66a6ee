/*
 * Checks where the data and report folders are read from and what is done with an absent, odd or
 * oversized value. Each test builds a TempInstall, puts settings in it and calls readDataPath or
 * readReportPath. An absent value gives empty text, while a value that is not text throws a
 * KspError. Outside Windows the settings come from files; on Windows they come from registry views
 * searched in a fixed order.
 */
#include "shell/KspError.h"
#include "shell/Settings.h"
#include "support/TempInstall.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(Settings, MissingFileGivesEmptyTexts)
{
    TempInstall install(/*withSettings=*/false);
    EXPECT_EQ(readDataPath(), QString());
    EXPECT_EQ(readReportPath(), QString());
}

TEST(Settings, ReadsBothValuesFromTheUsersFile)
{
    TempInstall install;
    EXPECT_EQ(readDataPath(), install.dataFolder());
    EXPECT_EQ(readReportPath(), install.reportFolder());
}

TEST(Settings, MissingOrEmptyValueIsEmptyText)
{
    TempInstall install(false);
    // One key is present without a value and the other is absent. Both must compare equal to
    // QString(), so a caller cannot tell them apart.
    install.writeSettings(QStringLiteral("datapath=\n"));
    EXPECT_EQ(readDataPath(), QString());
    EXPECT_EQ(readReportPath(), QString());
}

TEST(Settings, ValueOfAnotherKindIsAnError)
{
    TempInstall install(false);
    // In an INI file an unquoted comma makes QSettings return a list, and @Variant(...) marks a
    // serialized value that need not be text. Each key carries one of these.
    install.writeSettings(QStringLiteral("datapath=/a, /b\ntrpath=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n"));
    try {
        readDataPath();
        // Reached only when no exception came, so a list silently accepted as a folder fails the
        // test.
        FAIL() << "a list is not a folder name";
    } catch (const KspError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Invalid data type for 'datapath'"));
    }
    EXPECT_THROW(readReportPath(), KspError);
}

#ifndef Q_OS_WIN
// The settings file and its folders are the Linux form; Windows has the registry (below).
TEST(Settings, UserFileComesBeforeSystemFile)
{
    TempInstall install(false);
    // QSettings looks for a system-wide file under the organisation's folder, named after the
    // application, which is why both names occur in the path.
    const QString system = install.root() + QStringLiteral("/etc-xdg/ORT");
    QDir().mkpath(system);
    QFile file(system + QStringLiteral("/KSP.conf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // This file is written whole, with its group header; the calls to writeSettings pass only the
    // key lines.
    file.write("[SETTINGS]\ndatapath=/srv/ksp\n");
    file.close();
    // No user file exists yet, so the system file answers. After the next write the same call must
    // give the user's folder, so a value may not be remembered between calls.
    EXPECT_EQ(readDataPath(), QStringLiteral("/srv/ksp"));
    install.writeSettings(QStringLiteral("datapath=/home/leider/ksp\n"));
    EXPECT_EQ(readDataPath(), QStringLiteral("/home/leider/ksp"));
}

#endif

TEST(Settings, ValueIsUsedUnexpanded)
{
    TempInstall install(false);
    // The quotes belong to the INI syntax and are dropped on reading; the dollar sign and the name
    // after it stay as typed.
    install.writeSettings(QStringLiteral("datapath=\"$HOME/ksp\"\n"));
    EXPECT_EQ(readDataPath(), QStringLiteral("$HOME/ksp"));
}

#ifndef Q_OS_WIN
TEST(Settings, AFileFarLargerThanTwoFolderNamesIsNotRead)
{
    TempInstall install;
    // A valid datapath line comes first, so the refusal can only be due to the size: 2 MB of
    // filler against a bound of 1 MB.
    install.writeSettings(QStringLiteral("datapath=/data\n") + QString(2 * 1024 * 1024, u'x'));
    try {
        readDataPath();
        FAIL() << "a 2 MB settings file is not ours";
    } catch (const KspError &e) {
        // Only the end is compared, because the message begins with the path of the temporary
        // settings file.
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("is groter dan 1 MB en wordt niet gelezen.")))
            << qPrintable(e.message());
    }
}
#endif

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace
{

// Gives the bytes as the registry stores text: two per UTF-16 unit, so a text of 4 units takes 8
// bytes, or 10 with its NUL. Reading one unit past size() is allowed because c_str() ends in a
// NUL.
QByteArray wide(const QString &text, bool terminated = true)
{
    const std::wstring w = text.toStdWString();
    return QByteArray(reinterpret_cast<const char *>(w.c_str()),
                      qsizetype((w.size() + (terminated ? 1 : 0)) * sizeof(wchar_t)));
}

} // namespace

// The registry values as an installer, an administrator or a stray tool may
// have left them: text is a folder name, taken exactly; anything else is refused.
TEST(SettingsRegistry, EachKindOfValue)
{
    struct Case {
        const char *what;
        DWORD type;
        QByteArray data;
        QString expected; // empty with refused
        bool refused;
    };
    const quint32 dword = 7;
    const quint64 qword = 7;
    // A list of texts ends in an extra NUL, made here by appending an empty terminated text. The
    // text without a NUL must keep its last character, so the stored byte count decides its
    // length, not a terminator.
    const QList<Case> cases{
        {"text", REG_SZ, wide(QStringLiteral("C:\\KSP-data")), QStringLiteral("C:\\KSP-data"), false},
        {"text without its closing NUL", REG_SZ, wide(QStringLiteral("D:\\Juf Ren\u00e9e"), false),
         QStringLiteral("D:\\Juf Ren\u00e9e"), false},
        {"empty text", REG_SZ, wide(QString()), QString(), false},
        {"text that looks like a stored QVariant", REG_SZ, wide(QStringLiteral("@Variant(abc)")),
         QStringLiteral("@Variant(abc)"), false},
        {"expandable text, used unexpanded", REG_EXPAND_SZ, wide(QStringLiteral("%USERPROFILE%\\KSP")),
         QStringLiteral("%USERPROFILE%\\KSP"), false},
        {"number", REG_DWORD, QByteArray(reinterpret_cast<const char *>(&dword), 4), QString(), true},
        {"large number", REG_QWORD, QByteArray(reinterpret_cast<const char *>(&qword), 8), QString(), true},
        {"list of texts", REG_MULTI_SZ, wide(QStringLiteral("C:\\a")) + wide(QString()), QString(), true},
        {"binary", REG_BINARY, wide(QStringLiteral("C:\\a")), QString(), true},
    };
    for (const Case &c : cases) {
        // A new install for each case, so that no value of the previous one is left to be read.
        TempInstall install(false);
        install.writeRegistryValue(QStringLiteral("datapath"), c.type, c.data);
        if (c.refused) {
            try {
                readDataPath();
                // ADD_FAILURE records the failure and goes on, where FAIL would leave the test
                // with the remaining kinds untried.
                ADD_FAILURE() << c.what << " was taken for a folder name";
            } catch (const KspError &e) {
                EXPECT_EQ(e.message(), QStringLiteral("Invalid data type for 'datapath'")) << c.what;
            }
        } else {
            EXPECT_EQ(readDataPath(), c.expected) << c.what;
        }
        EXPECT_EQ(readReportPath(), QString()) << "a missing value is empty text (" << c.what << ")";
    }
}

// The 32-bit view (where earlier installations and the setup program write)
// comes first; the native 64-bit view is read where the 32-bit one lacks a value.
TEST(SettingsRegistry, ThirtyTwoBitViewFirstThenSixtyFour)
{
    TempInstall install(false);
    // The last argument selects the 64-bit view; left out, the value goes to the 32-bit one.
    // Values are added from the lowest rank up, so each read shows the newer one taking over.
    install.writeRegistryText(QStringLiteral("datapath"), QStringLiteral("C:\\64\\data"), true);
    install.writeRegistryText(QStringLiteral("trpath"), QStringLiteral("C:\\64\\rapporten"), true);
    EXPECT_EQ(readDataPath(), QStringLiteral("C:\\64\\data")) << "only in the 64-bit view";
    install.writeRegistryText(QStringLiteral("datapath"), QStringLiteral("C:\\32\\data"));
    EXPECT_EQ(readDataPath(), QStringLiteral("C:\\32\\data")) << "in both views";
    // The fallback works per value, not per key: the 32-bit key exists by now but holds only
    // datapath.
    EXPECT_EQ(readReportPath(), QStringLiteral("C:\\64\\rapporten")) << "the 32-bit key lacks this value";
}

// An installation for the current user alone writes HKCU; the machine's
// settings, in either view, still come first.
TEST(SettingsRegistry, CurrentUserOnlyWhereTheMachineHasNoValue)
{
    TempInstall install(false);
    install.writeUserRegistryText(QStringLiteral("datapath"), QStringLiteral("C:\\Users\\juf\\data"));
    install.writeUserRegistryText(QStringLiteral("trpath"), QStringLiteral("C:\\Users\\juf\\rapporten"));
    // The two names diverge from here: datapath is overridden twice, by the 64-bit and then the
    // 32-bit machine view, while trpath stays with the user throughout.
    EXPECT_EQ(readDataPath(), QStringLiteral("C:\\Users\\juf\\data")) << "only the user's";
    install.writeRegistryText(QStringLiteral("datapath"), QStringLiteral("C:\\64\\data"), true);
    EXPECT_EQ(readDataPath(), QStringLiteral("C:\\64\\data"))
        << "the machine's 64-bit view before the user's";
    install.writeRegistryText(QStringLiteral("datapath"), QStringLiteral("C:\\32\\data"));
    EXPECT_EQ(readDataPath(), QStringLiteral("C:\\32\\data")) << "the machine's 32-bit view first";
    EXPECT_EQ(readReportPath(), QStringLiteral("C:\\Users\\juf\\rapporten"))
        << "the machine lacks this value";
}
#endif
