/*
 * Checks how paths are joined from a root and parts, and which texts may serve as a file name.
 * Joining and folder endings are compared as exact text, without touching the disk. Name checks
 * run over lists of refused and accepted names, with the offending name printed on failure.
 */
#include "shell/KspError.h"
#include "shell/Paths.h"

#include <gtest/gtest.h>

struct JoinCase {
    const char *root;
    QStringList parts;
    const char *expected;
};

TEST(Paths, JoinsWithExactlyOneSeparator)
{
    // Separators at the edges of root and parts are trimmed, those inside are kept: "C:\KSP\" with
    // "\Data\" gives "C:\KSP/Data". A root of "/" alone still gives "/Data", not "//Data".
    const JoinCase cases[] = {
        {"/data", {"Data", "AB12_05-03-2011_FV.vda"}, "/data/Data/AB12_05-03-2011_FV.vda"},
        {"/data/", {"/Data/", "x.vda"}, "/data/Data/x.vda"},
        {"/data//",
         {"Incomplete afnames", "AB12_05-03-2011.kta"},
         "/data/Incomplete afnames/AB12_05-03-2011.kta"},
        {"C:\\KSP\\", {"\\Data\\", "x.wda"}, "C:\\KSP/Data/x.wda"},
        {"/data", {"Setbouwer/Combined KSP-Datafiles"}, "/data/Setbouwer/Combined KSP-Datafiles"},
        {"/", {"Data"}, "/Data"},
    };
    for (const JoinCase &c : cases)
        EXPECT_EQ(Paths::join(QString::fromUtf8(c.root), c.parts), QString::fromUtf8(c.expected)) << c.root;
}

TEST(Paths, EmptyRootNeverBecomesTheFileSystemRoot)
{
    // Joined blindly, an empty root would give "/Data/x.vda", a path at the top of the disk.
    EXPECT_TRUE(Paths::join(QString(), {"Data", "x.vda"}).isEmpty());
    EXPECT_TRUE(Paths::folder(QString()).isEmpty());
}

TEST(Paths, FolderEndsInOneSeparator)
{
    EXPECT_EQ(Paths::folder(QStringLiteral("/data")), QStringLiteral("/data/"));
    EXPECT_EQ(Paths::folder(QStringLiteral("/data///")), QStringLiteral("/data/"));
}

TEST(Paths, NamesThatWouldLeaveTheirFolderAreRefused)
{
    for (const char *bad : {"../x", "..", "a/b", "a\\b", "C:x", "AB\x01", "", "x..y"})
        EXPECT_FALSE(Paths::isSafeFileName(QString::fromUtf8(bad))) << bad;
    for (const char *good : {"AB12_05-03-2011", "AB12 #2_05-03-2011", "Jan(3)-x_y", "é"})
        EXPECT_TRUE(Paths::isSafeFileName(QString::fromUtf8(good))) << good;
    EXPECT_THROW(Paths::requireSafeFileName(QStringLiteral("../etc")), KspError);
}

TEST(Paths, NamesThatAnyPlatformRefusesOrMisreadsAreRefusedEverywhere)
{
    // Windows reads "Jan:x" as the stream "x" of the file "Jan"; macOS shows ":" as "/".
    for (const char *bad :
         {"Jan:x", "AB12_05:03", "a<b",    "a>b",       "a\"b",    "a|b",      "a?b", "a*b",  "Jan.",
          "Jan ",  "CON",        "con",    "NUL",       "Nul.txt", "PRN",      "AUX", "COM1", "com9",
          "LPT1",  "LPT9.krp",   "CON .x", "COM\u00b9", "a\x7f",   "a\u0085b", "a\tb"})
        EXPECT_FALSE(Paths::isSafeFileName(QString::fromUtf8(bad))) << bad;
    // The longest accepted name has 255 characters; 256 is one too many.
    EXPECT_FALSE(Paths::isSafeFileName(QString(256, u'a')));
    // A device name is refused only when it is the whole part before the dot: "COM1" is, "COM10"
    // is not. A leading space is allowed, a trailing one is not.
    for (const char *good : {"CONSOLE", "COM10", "NULL_05-03-2011", "LPT", "Jan #2_05-03-2011", " Jan",
                             "AB12 - 05-03-2011_gecorrigeerd"})
        EXPECT_TRUE(Paths::isSafeFileName(QString::fromUtf8(good))) << good;
    EXPECT_TRUE(Paths::isSafeFileName(QString(255, u'a')));
}

TEST(Paths, TheRefusalNeverEchoesControlCharacters)
{
    // The literal is split because "b" is a hex digit and would otherwise join the \x07 escape.
    // Escape and bell each become one "?".
    const QString message = Paths::unsafeNameMessage(QStringLiteral("a\x1b]0;x\x07"
                                                                    "b"));
    EXPECT_TRUE(message.contains(QStringLiteral("\"a?]0;x?b\""))) << qPrintable(message);
    for (QChar c : message)
        EXPECT_GE(c.unicode(), 0x20);
}
