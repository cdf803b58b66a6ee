// Reading an interrupted administration back: the record names the result
// files, which come from the data folder only; a name that would leave that
// folder is refused before anything is looked up; the administration then
// continues under today's date.
#include "participant/Administration.h"
#include "participant/Resume.h"
#include "shell/KspError.h"
#include "shell/Paths.h"
#include "shell/TextFile.h"
#include "support/Fakes.h"
#include "support/TempInstall.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Participant;

// Both overloads must be in the namespace of the Qt types, or GoogleTest will not find them when
// it prints a failed comparison.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << s.toStdString();
}
// The bar marks where one line ends and the next begins. An empty list and a list holding one
// empty string both print as nothing.
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << l.join(u'|').toStdString();
}
QT_END_NAMESPACE

namespace
{

// The same text is the first line of the record and the stem of all three file names. It consists
// of the code and the test date, which also stand in the two lines below.
const QString Name = QStringLiteral("Jan_05-03-2011");
const QString FvLine = QStringLiteral("Jan;FV;jongen;15;03;2003;05;03;2011;Zuid;5;TL1;2;1;23;1;41;0");
// An FW line from before the first FW item: the last item is empty, the state is 1 and no pairs
// follow.
const QString FwLine = QStringLiteral("Jan;FW;jongen;15;03;2003;05;03;2011;Zuid;5;TL1;;1");

// A data folder with one interrupted administration. The result files are always stored under
// Name, while the name and content of the record can be chosen, so a test can let the record point
// somewhere else.
struct Stored {
    TempInstall install;
    QString kta;
    Stored(const QString &ktaName = Name, const QStringList &record = {Name, QStringLiteral("0")})
    {
        kta = install.dataFolder() + "/Incomplete afnames/" + ktaName + ".kta";
        TextFile::writeLines(kta, record);
        TextFile::writeLines(install.dataFolder() + "/Data/" + Name + "_FV.vda", {FvLine});
        TextFile::writeLines(install.dataFolder() + "/Data/" + Name + "_FW.wda", {FwLine});
    }
    // Lists names, not contents, and looks directly in the two folders. A file placed in the data
    // folder itself does not show up.
    QStringList dataFiles() const
    {
        return QDir(install.dataFolder() + "/Data").entryList(QDir::Files) +
               QDir(install.dataFolder() + "/Incomplete afnames").entryList(QDir::Files);
    }
};

// Turns the expected exception into text that can be compared. "<no error>" keeps a call that
// succeeded apart from one that failed with an empty message, and exceptions of other types pass
// through and fail the test.
std::string messageOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const KspError &e) {
        return e.message().toStdString();
    }
    return "<no error>";
}

} // namespace

TEST(Resume, readsTheRecordAndBothResultFilesFromTheDataFolder)
{
    FakeServices fakes;
    Stored stored;
    // The first line of the record supplies the name; "_FV.vda" and "_FW.wda" are added to it and
    // looked up in "Data".
    const ResumeFiles files = loadResumeFiles(stored.kta, stored.install.dataFolder());
    EXPECT_EQ(files.identityLines, (QStringList{Name, QStringLiteral("0")}));
    EXPECT_EQ(files.fvResultLines, QStringList{FvLine});
    EXPECT_EQ(files.fwResultLines, QStringList{FwLine});
    // Reading changes nothing on disk; removing the record is the screen's step.
    EXPECT_TRUE(QFile::exists(stored.kta));
}

TEST(Resume, aRecordFromElsewhereStillReadsTheResultFilesOfTheDataFolder)
{
    FakeServices fakes;
    Stored stored;
    QTemporaryDir backup;
    const QString kta = backup.path() + "/" + Name + ".kta";
    TextFile::writeLines(kta, {Name, QStringLiteral("0")});
    // The result files in the backup folder are not the ones read.
    TextFile::writeLines(backup.path() + "/" + Name + "_FV.vda", {QStringLiteral("other")});
    // The path of the record says where the record is and nothing more; the folder for the result
    // files is the second argument. Were the record's own folder used, "other" would come back
    // here.
    EXPECT_EQ(loadResumeFiles(kta, stored.install.dataFolder()).fvResultLines, QStringList{FvLine});

    // Lying only in the backup folder, they are not found.
    QFile::remove(stored.install.dataFolder() + "/Data/" + Name + "_FV.vda");
    const std::string error = messageOf([&] { loadResumeFiles(kta, stored.install.dataFolder()); });
    EXPECT_NE(error.find("Kan bestand"), std::string::npos) << error;
    EXPECT_NE(error.find(QDir::toNativeSeparators("Data/" + Name + "_FV.vda").toStdString()),
              std::string::npos)
        << error;
}

TEST(Resume, aMissingFileIsTheFileOpenError)
{
    FakeServices fakes;
    for (const QString &missing : {QStringLiteral("_FW.wda"), QStringLiteral("_FV.vda")}) {
        // A new folder for each round, so that exactly one file is missing every time.
        Stored stored;
        QFile::remove(stored.install.dataFolder() + "/Data/" + Name + missing);
        const std::string error =
            messageOf([&] { loadResumeFiles(stored.kta, stored.install.dataFolder()); });
        EXPECT_EQ(error,
                  QStringLiteral("Kan bestand \"%1\" niet openen.")
                      .arg(QDir::toNativeSeparators(stored.install.dataFolder() + "/Data/" + Name + missing))
                      .toStdString());
    }
    Stored stored;
    // The record itself is missing this time, and the error has the same form with the path of the
    // record in it.
    EXPECT_EQ(messageOf([&] { loadResumeFiles(stored.kta + "x", stored.install.dataFolder()); }),
              QStringLiteral("Kan bestand \"%1\" niet openen.")
                  .arg(QDir::toNativeSeparators(stored.kta + "x"))
                  .toStdString());
}

TEST(Resume, aNameThatWouldLeaveTheDataFolderIsRefusedBeforeAnythingIsLookedUp)
{
    FakeServices fakes;
    for (const QString &name : {QStringLiteral("../Jan_05-03-2011"), QStringLiteral("..\\..\\x"),
                                QStringLiteral("C:Jan"), QStringLiteral("/etc/passwd"), QString()}) {
        // The record file has a harmless name of its own, so its path raises no objection and the
        // refusal can come only from the name inside it. Both kinds of slash, a drive letter and
        // an empty name are covered, whatever the platform.
        Stored stored(QStringLiteral("evil"), {name, QStringLiteral("0")});
        // A file the name would reach, were it followed.
        TextFile::writeLines(stored.install.dataFolder() + "/Jan_05-03-2011_FV.vda", {FvLine});
        const QStringList before = stored.dataFiles();
        // The text is that of the name check and not "Kan bestand", which shows that the name was
        // refused before a file was opened.
        EXPECT_EQ(messageOf([&] { loadResumeFiles(stored.kta, stored.install.dataFolder()); }),
                  Paths::unsafeNameMessage(name).toStdString());
        EXPECT_EQ(stored.dataFiles(), before);
    }
}

// The name is built anew from the code and the given date, so "Jan #2" on 6 March 2011 becomes
// "Jan #2_06-03-2011". It replaces the first identity line, and the number in the second line
// stays 2.
TEST(Resume, continuesUnderTodaysDateAndKeepsTheNumber)
{
    Administration a;
    a.particulars.code = QStringLiteral("Jan #2");
    a.particulars.testDay = QStringLiteral("05");
    a.particulars.testMonth = QStringLiteral("03");
    a.particulars.testYear = QStringLiteral("2011");
    a.administrationName = QStringLiteral("Jan #2_05-03-2011");
    a.identityLines = {QStringLiteral("Jan #2_05-03-2011"), QStringLiteral("2")};
    continueToday(a, QDate(2011, 3, 6));
    EXPECT_EQ(a.particulars.testDay, QStringLiteral("06"));
    EXPECT_EQ(a.particulars.testMonth, QStringLiteral("03"));
    EXPECT_EQ(a.particulars.testYear, QStringLiteral("2011"));
    EXPECT_EQ(a.administrationName, QStringLiteral("Jan #2_06-03-2011"));
    EXPECT_EQ(a.identityLines, (QStringList{QStringLiteral("Jan #2_06-03-2011"), QStringLiteral("2")}));

    // A record without a number keeps having none; the start step reports that later.
    Administration b;
    b.particulars.code = QStringLiteral("Piet");
    continueToday(b, QDate(2012, 11, 30));
    EXPECT_EQ(b.identityLines, QStringList{QStringLiteral("Piet_30-11-2012")});
}

#ifdef Q_OS_UNIX
TEST(Resume, aRecordOrResultFileThatIsNoRegularFileIsRefused)
{
    QTemporaryDir dir;
    // A record that is a device would be read until memory ran out.
    try {
        // A device has no end of file, so the check on the kind of file must come before the first
        // read.
        Participant::loadResumeFiles(QStringLiteral("/dev/zero"), dir.path());
        FAIL() << "a device is no resume record";
    } catch (const KspError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("\"/dev/zero\" is geen gewoon bestand en wordt niet gelezen."));
    }
    // A result file named by a sound record may be replaced by a device as well.
    QDir(dir.path()).mkpath(QStringLiteral("Data"));
    const QString kta = dir.filePath(QStringLiteral("Jan_05-03-2011.kta"));
    TextFile::writeLines(kta, {QStringLiteral("Jan_05-03-2011"), QStringLiteral("0")});
    // The link has the name of a result file and leads to a device, so the check must look at the
    // target of a link. Asserted, because without the link the rest would prove nothing.
    ASSERT_TRUE(
        QFile::link(QStringLiteral("/dev/zero"), dir.filePath(QStringLiteral("Data/Jan_05-03-2011_FW.wda"))));
    try {
        Participant::loadResumeFiles(kta, dir.path());
        FAIL() << "a device is no result file";
    } catch (const KspError &e) {
        // There is no "_FV.vda" in this folder, yet the error is about the kind of file: the FW
        // file is examined before the absence of the FV file is reported. The start of the message
        // holds the temporary path, hence the comparison of its end.
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("is geen gewoon bestand en wordt niet gelezen.")))
            << qPrintable(e.message());
    }
}
#endif
