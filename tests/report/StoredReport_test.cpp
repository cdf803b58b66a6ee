// The names of a stored report, its PDF and its corrected copy.
#include "report/StoredReport.h"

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
