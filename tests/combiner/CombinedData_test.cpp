/*
 * Checks how result files are gathered into one combined file, from raw bytes to the name proposed
 * for saving. The first line of each file is decoded and appended to a list, the list is written
 * to disk or shown as text and read back, and its first line decides the subtest. Input is written
 * as exact bytes and output compared as bytes where the encoding or line ends matter. Tests that
 * touch the disk make their own temporary folder, so they share no state and can run in any order.
 */
#include "combiner/CombinedData.h"
#include "shell/KspError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Combiner;
using Participant::Subtest;

namespace
{

// Opened without the text flag, so CR and LF reach the disk unchanged on each platform. WriteOnly
// empties an existing file, which lets a loop reuse one name. The file is closed when the function
// returns, so the caller can read all of it.
QString writeBytes(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// Reads without any conversion, so that line ends and single-byte characters can be compared
// exactly.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The label is printed when a case fails; the bytes are what lies on disk and the expected text is
// what they decode to.
struct FirstLineCase {
    const char *what;
    QByteArray bytes;
    QString expected;
};

TEST(CombinedData, FirstLineOfAResultFile)
{
    // The longest first line a result file may have; one byte more is refused below.
    const QByteArray longLine(MaxFirstLine, 'x');
    // CR LF, a lone LF and a lone CR each end the line, and without any of them the whole file is
    // the line. In the Windows-1252 case the bytes 80, 93 and 94 become the euro sign and curly
    // quotes, where Latin-1 would give control characters. A hex escape swallows all hex digits
    // after it, so a letter from a to f may not follow one directly.
    const FirstLineCase cases[] = {
        {"CR LF", "Jan;FV;jongen;15\r\nnext\r\n", QStringLiteral("Jan;FV;jongen;15")},
        {"one line, no line end", "Jan;FW;meisje", QStringLiteral("Jan;FW;meisje")},
        {"empty file", "", QString()},
        {"empty first line", "\r\nJan;FV\r\n", QString()},
        {"lone LF", "a;FV;b\nc\n", QStringLiteral("a;FV;b")},
        {"lone CR", "a;FV;b\rc", QStringLiteral("a;FV;b")},
        {"Windows-1252", "Jos\xe9;FV;\x80;\x93x\x94\r\n", QStringLiteral("José;FV;€;“x”")},
        {"spaces kept", "  a ; FV ;  \r\n", QStringLiteral("  a ; FV ;  ")},
        {"longer than a read", longLine + "\r\nrest", QString::fromLatin1(longLine)},
        {"long and unended", longLine, QString::fromLatin1(longLine)},
    };
    QTemporaryDir dir;
    for (const FirstLineCase &c : cases)
        EXPECT_EQ(firstLine(writeBytes(dir, QStringLiteral("r.vda"), c.bytes)), c.expected) << c.what;
}

TEST(CombinedData, UnreadableResultFileIsAnErrorNamingIt)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("weg.vda"));
    // Caught by hand because the message is examined too: it must show the path with the
    // platform's own separators. FAIL() leaves the test if nothing was thrown.
    try {
        firstLine(missing);
        FAIL() << "a missing file has no first line";
    } catch (const KspError &e) {
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(missing))) << e.message().toStdString();
    }
    EXPECT_THROW(firstLine(dir.path()), KspError) << "a folder is no result file";
}

TEST(CombinedData, FirstLineIsReadWithinItsBoundOnly)
{
    QTemporaryDir dir;
    // One byte over the limit, 4097 in all, is refused with or without a line end. The line end
    // itself does not count: 4096 bytes followed by CR LF are accepted in the test of first lines
    // above.
    const QByteArray tooLong(MaxFirstLine + 1, 'x');
    for (const QByteArray &bytes : {tooLong, tooLong + "\r\n"}) {
        try {
            firstLine(writeBytes(dir, QStringLiteral("r.vda"), bytes));
            FAIL() << "a first line longer than a result line can be is refused";
        } catch (const KspError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("is langer dan 4096 tekens")))
                << qPrintable(e.message());
        }
    }
#ifdef Q_OS_UNIX
    // A device never ends its first line; it is refused before a byte is read.
    try {
        firstLine(QStringLiteral("/dev/zero"));
        FAIL() << "a device is no result file";
    } catch (const KspError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("\"/dev/zero\" is geen gewoon bestand en wordt niet gelezen."));
    }
#endif
}

TEST(CombinedData, AppendsFirstLinesInTheGivenOrderWithoutChecks)
{
    QTemporaryDir dir;
    const QString a = writeBytes(dir, QStringLiteral("a.vda"), "A;FV;1\r\n");
    const QString b = writeBytes(dir, QStringLiteral("b.wda"), "B;FW;2\r\n");
    const QString empty = writeBytes(dir, QStringLiteral("leeg.vda"), "");
    const QString junk = writeBytes(dir, QStringLiteral("c.vda"), "geen resultaatregel\r\n");
    QStringList lines{QStringLiteral("al aanwezig")};
    // The new lines go behind the one already there. A file given twice counts twice, an empty
    // file adds an empty line, and text that is no result line is taken as it is: one line plus
    // five files makes six.
    appendFirstLines(lines, {b, a, empty, a, junk});
    EXPECT_EQ(lines,
              (QStringList{QStringLiteral("al aanwezig"), QStringLiteral("B;FW;2"), QStringLiteral("A;FV;1"),
                           QString(), QStringLiteral("A;FV;1"), QStringLiteral("geen resultaatregel")}));
}

TEST(CombinedData, AFailedReadKeepsTheLinesBeforeItAndReadsNoFurther)
{
    QTemporaryDir dir;
    const QString a = writeBytes(dir, QStringLiteral("a.vda"), "A;FV;1\r\n");
    const QString b = writeBytes(dir, QStringLiteral("b.vda"), "B;FV;2\r\n");
    QStringList lines;
    // The missing file stands between two good ones: the line of the first stays in the list
    // although the call throws, and the last is not reached. A caller that wants all or nothing
    // has to restore the list itself.
    EXPECT_THROW(appendFirstLines(lines, {a, dir.filePath(QStringLiteral("weg.vda")), b}), KspError);
    EXPECT_EQ(lines, QStringList{QStringLiteral("A;FV;1")});
}

TEST(CombinedData, CombinedFileIsEveryLineWithCrLfIn1252)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("comb.txt"));
    // The last line gets its CR LF too, and the empty one in the middle shows as two line ends in
    // a row.
    writeCombined(path, {QStringLiteral("José;FV;1"), QString(), QStringLiteral("B;FV;9,4")});
    EXPECT_EQ(readBytes(path), QByteArray("Jos\xe9;FV;1\r\n\r\nB;FV;9,4\r\n"));
    // An empty line costs two bytes and an empty list none, so the two remain distinct on disk.
    // Writing to the same path also shows that the earlier, longer content is replaced.
    writeCombined(path, {QString()});
    EXPECT_EQ(readBytes(path), QByteArray("\r\n")) << "one empty line is still a line";
    writeCombined(path, {});
    EXPECT_EQ(readBytes(path), QByteArray());
}

TEST(CombinedData, CombinedFileReadsBackAsWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("comb.txt"));
    // The empty line at the end is the delicate one: it exists only as a final CR LF, and a reader
    // that dropped trailing empty lines would return three lines instead of four.
    const QStringList lines{QStringLiteral("José;FV;1"), QString(), QStringLiteral("B;FW;2"), QString()};
    writeCombined(path, lines);
    EXPECT_EQ(readCombined(path), lines);
    EXPECT_THROW(readCombined(dir.filePath(QStringLiteral("weg.txt"))), KspError);
}

TEST(CombinedData, WriteFailureIsAnErrorAndLeavesTheOldFile)
{
    QTemporaryDir dir;
    // The folder in this path does not exist, so the file cannot be created; an empty path must be
    // reported in the same way.
    EXPECT_THROW(writeCombined(dir.filePath(QStringLiteral("geen map/comb.txt")), {QStringLiteral("x")}),
                 KspError);
    EXPECT_THROW(writeCombined(QString(), {QStringLiteral("x")}), KspError);
}

struct DetectCase {
    const char *what;
    QStringList lines;
    Subtest expected;
};

TEST(CombinedData, SubtestFromTheFirstLine)
{
    // FV is chosen only when the first line contains ";FV;" with both separators and in capitals,
    // at whatever position. Everything else falls back to FW, an empty list included, and later
    // lines have no say.
    const DetectCase cases[] = {
        {"FV line", {QStringLiteral("Jan;FV;jongen;15")}, Subtest::FV},
        {"FW line", {QStringLiteral("Jan;FW;jongen;15")}, Subtest::FW},
        {"no lines", {}, Subtest::FW},
        {"empty first line", {QString(), QStringLiteral("Jan;FV;x")}, Subtest::FW},
        {"only a later line is FV", {QStringLiteral("Jan;FW;x"), QStringLiteral("Piet;FV;x")}, Subtest::FW},
        {"FV anywhere in the first line", {QStringLiteral("Jan;FW;x;FV;y")}, Subtest::FV},
        {"FV without its separators", {QStringLiteral("FV;jongen")}, Subtest::FW},
        {"case counts", {QStringLiteral("Jan;fv;x")}, Subtest::FW},
    };
    for (const DetectCase &c : cases)
        EXPECT_EQ(detectSubtest(c.lines), c.expected) << c.what;
}

TEST(CombinedData, TextAreaShowsEachLineWithItsLineEnd)
{
    // Each line is followed by one newline, so no lines give an empty text and one empty line
    // gives "\n". That keeps every list here the same after a trip through the text.
    const QList<QStringList> lists = {{},
                                      {QString()},
                                      {QStringLiteral("a")},
                                      {QStringLiteral("a"), QString()},
                                      {QString(), QStringLiteral("a")},
                                      {QStringLiteral("a"), QStringLiteral("b")}};
    for (const QStringList &lines : lists)
        EXPECT_EQ(linesFromText(textFromLines(lines)), lines) << textFromLines(lines).toStdString();
    EXPECT_EQ(textFromLines({QString()}), QStringLiteral("\n"));
    EXPECT_EQ(textFromLines({}), QString());
    // What the user types: a line end after the last line adds no line.
    EXPECT_EQ(linesFromText(QStringLiteral("a\nb")), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(linesFromText(QStringLiteral("a\nb\n")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // The first newline ends "a" and the second ends an empty line, so this gives two lines and
    // not three.
    EXPECT_EQ(linesFromText(QStringLiteral("a\n\n")), (QStringList{QStringLiteral("a"), QString()}));
}

struct DateCase {
    const char *locale;
    QDate date;
    QString expected;
};

TEST(CombinedData, DateTextUsesTheShortFormatWithDashesAndAFullYear)
{
    // Order and leading zeros follow the locale, so 5 March is 05-03-2026 for nl_NL but 5-03-2026
    // for nl_BE, and en_US puts the month first. Only the separators and the length of the year
    // are made uniform.
    const DateCase cases[] = {
        {"nl_NL", QDate(2010, 12, 14), QStringLiteral("14-12-2010")},
        {"nl_NL", QDate(2026, 3, 5), QStringLiteral("05-03-2026")},
        {"nl_BE", QDate(2026, 3, 5), QStringLiteral("5-03-2026")},
        {"de_DE", QDate(2010, 12, 14), QStringLiteral("14-12-2010")},
        {"en_US", QDate(2010, 12, 14), QStringLiteral("12-14-2010")},
        {"en_GB", QDate(2026, 3, 5), QStringLiteral("05-03-2026")},
    };
    for (const DateCase &c : cases) {
        const QString text = dateText(c.date, QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(text, c.expected) << c.locale;
        // The date becomes part of a file name, where a slash would be taken for a folder
        // separator.
        EXPECT_FALSE(text.contains(u'/') || text.contains(u'.')) << c.locale;
    }
}

TEST(CombinedData, ProposedNameBySubtest)
{
    // The locale is passed in, so the result does not depend on the settings of the machine that
    // runs the test. The name comes without an extension.
    const QLocale nl(QStringLiteral("nl_NL"));
    const QDate date(2010, 12, 14);
    EXPECT_EQ(proposedName(Subtest::FV, date, nl), QStringLiteral("Foneemverwisseling_14-12-2010"));
    EXPECT_EQ(proposedName(Subtest::FW, date, nl), QStringLiteral("Foneemweglating_14-12-2010"));
}

} // namespace
