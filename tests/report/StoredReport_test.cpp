// The names of a stored report, its PDF and its corrected copy.
#include "report/StoredReport.h"

#include "shell/TextFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace StoredReport;

TEST(StoredReport, ReportNameFromTitle)
{
    struct Case {
        const char *title;
        const char *name;
    };
    const Case cases[] = {
        {"KSP-rapport - D:\\Rapporten\\AB12 - 05-03-2011.krp", "AB12_05-03-2011"},
        {"KSP-rapport - D:\\Rapporten\\AB12 - 05-03-2011_gecorrigeerd.krp", "AB12_05-03-2011_gecorrigeerd"},
        {"KSP-rapport - D:\\Rapporten\\AB12 #2 - 05-03-2011.krp", "AB12 #2_05-03-2011"},
        {"KSP-rapport - /home/tl/Rapporten/Jan - 05-03-2011.krp", "Jan_05-03-2011"},
        {"KSP-rapport - D:\\Rapporten\\AB12.krp", "_AB12"},
        // A dot in a folder name is not the file's ending.
        {"KSP-rapport - /srv/v1.2/Jan - 05-03-2011", "Jan_05-03-2011"},
    };
    for (const Case &t : cases)
        EXPECT_EQ(reportNameFromTitle(QString::fromUtf8(t.title)).toStdString(), t.name) << t.title;
}

TEST(StoredReport, CorrectedNames)
{
    const QString folder = QStringLiteral("/data/Rapporten");
    EXPECT_EQ(pdfPath(folder, QStringLiteral("AB12_05-03-2011")),
              QStringLiteral("/data/Rapporten/PDF/KSP - AB12_05-03-2011.pdf"));
    const QString code = QStringLiteral("AB12"), d = QStringLiteral("05"), m = QStringLiteral("03"),
                  y = QStringLiteral("2011");
    EXPECT_EQ(correctedPageFilePath(folder, code, d, m, y),
              QStringLiteral("/data/Rapporten/AB12 - 05-03-2011_gecorrigeerd.krp"));
    EXPECT_EQ(correctedPdfPath(folder, code, d, m, y),
              QStringLiteral("/data/Rapporten/PDF/KSP - AB12_05-03-2011_gecorrigeerd.pdf"));
    // The corrected report, opened later, finds its own PDF.
    EXPECT_EQ(
        pdfPath(folder, reportNameFromTitle(TitlePrefix + correctedPageFilePath(folder, code, d, m, y))),
        correctedPdfPath(folder, code, d, m, y));
    // Not configured: no path at all, so nothing is written at the root.
    EXPECT_TRUE(correctedPageFilePath(QString(), code, d, m, y).isEmpty());
    EXPECT_TRUE(pdfPath(QString(), QStringLiteral("AB12_05-03-2011")).isEmpty());
}

namespace
{

// A report folder of page files (their contents do not matter here) and a
// data folder with the result files of some of them.
class OtherReports : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(reports()));
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("data/Data"))));
    }
    QString reports() const { return dir.filePath(QStringLiteral("rapporten")); }
    QString data() const { return dir.filePath(QStringLiteral("data")); }

    // The page file of name (code_dd-mm-yyyy[_gecorrigeerd]) and, when birth
    // is given (dd;mm;yyyy), its result file of subtest.
    QString store(const QString &name, const QString &birth, const QString &subtest = QStringLiteral("FV"))
    {
        const QString page = reportNameToPage(name);
        TextFile::writeLines(page, {QStringLiteral("page")});
        if (!birth.isEmpty()) {
            const QString code = codeOfReportName(name);
            TextFile::writeLines(dir.filePath(QStringLiteral("data/Data/%1_%2.%3")
                                                  .arg(name, subtest, subtest == u"FV" ? u"vda" : u"wda")),
                                 {QStringLiteral("%1;%2;jongen;%3;10;05;2011;De Klimop;4;J. Smit;12;7")
                                      .arg(code, subtest, birth)});
        }
        return page;
    }
    QString reportNameToPage(QString name) const
    {
        const QString code = codeOfReportName(name);
        return QDir(reports()).filePath(code + QStringLiteral(" - ") + name.mid(code.size() + 1) +
                                        QStringLiteral(".krp"));
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(OtherReports, OnlyReportsOfTheSameCodeAndBirthDateAreTheChildsOwn)
{
    store(QStringLiteral("Sam_05-09-2011"), QStringLiteral("15;03;2003"));
    const QString later = store(QStringLiteral("Sam_18-06-2012"), QStringLiteral("15;3;2003"));
    const QString corrected = store(QStringLiteral("Sam_05-09-2011_gecorrigeerd"),
                                    QStringLiteral("15;03;2003"), QStringLiteral("FW"));
    store(QStringLiteral("Sam_01-02-2012"), QStringLiteral("15;03;2002")); // another Sam
    store(QStringLiteral("Sam_03-03-2012"), QString());                    // whose, nobody can tell
    store(QStringLiteral("Kim_18-06-2012"), QStringLiteral("15;03;2003"));

    EXPECT_EQ(otherReportsOf(reports(), QStringLiteral("Sam_05-09-2011"), data()),
              (QStringList{corrected, later}));
    EXPECT_EQ(childOfReport(data(), QStringLiteral("Sam_01-02-2012")),
              (Participant::ChildIdentity{QStringLiteral("Sam"), QStringLiteral("15-03-2002")}));
    // The other Sam has no other report of his own.
    EXPECT_EQ(otherReportsOf(reports(), QStringLiteral("Sam_01-02-2012"), data()), QStringList());
    // Without the child's own result files no report can be told to be the same child's.
    EXPECT_EQ(otherReportsOf(reports(), QStringLiteral("Sam_03-03-2012"), data()), QStringList());
    EXPECT_EQ(otherReportsOf(reports(), QStringLiteral("Sam_05-09-2011"), QString()), QStringList());
}
