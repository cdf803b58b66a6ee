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
    install.writeSettings(QStringLiteral("datapath=\n"));
    EXPECT_EQ(readDataPath(), QString());
    EXPECT_EQ(readReportPath(), QString());
}

TEST(Settings, ValueOfAnotherKindIsAnError)
{
    TempInstall install(false);
    install.writeSettings(QStringLiteral("datapath=/a, /b\ntrpath=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n"));
    try {
        readDataPath();
        FAIL() << "a list is not a folder name";
    } catch (const KspError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Invalid data type for 'datapath'"));
    }
    EXPECT_THROW(readReportPath(), KspError);
}

TEST(Settings, UserFileComesBeforeSystemFile)
{
    TempInstall install(false);
    const QString system = install.root() + QStringLiteral("/etc-xdg/ORT");
    QDir().mkpath(system);
    QFile file(system + QStringLiteral("/KSP.conf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[SETTINGS]\ndatapath=/srv/ksp\n");
    file.close();
    EXPECT_EQ(readDataPath(), QStringLiteral("/srv/ksp"));
    install.writeSettings(QStringLiteral("datapath=/home/leider/ksp\n"));
    EXPECT_EQ(readDataPath(), QStringLiteral("/home/leider/ksp"));
}

TEST(Settings, ValueIsUsedUnexpanded)
{
    TempInstall install(false);
    install.writeSettings(QStringLiteral("datapath=\"$HOME/ksp\"\n"));
    EXPECT_EQ(readDataPath(), QStringLiteral("$HOME/ksp"));
}

TEST(Settings, AFileFarLargerThanTwoFolderNamesIsNotRead)
{
    TempInstall install;
    install.writeSettings(QStringLiteral("datapath=/data\n") + QString(2 * 1024 * 1024, u'x'));
    try {
        readDataPath();
        FAIL() << "a 2 MB settings file is not ours";
    } catch (const KspError &e) {
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("is groter dan 1 MB en wordt niet gelezen.")))
            << qPrintable(e.message());
    }
}
