#pragma once
// Names of a stored report and its corrected copy. The page file is named
// "code - dd-mm-yyyy.krp" in the report folder and its PDF
// "PDF/KSP - code_dd-mm-yyyy.pdf"; the part after "KSP - " is the
// administration name that also names the result files.
#include "participant/ChildIdentity.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace StoredReport
{

inline const QString TitlePrefix = QStringLiteral("KSP-rapport - ");

// The administration name of a report from its print job title ("KSP-rapport - "
// and the file's full path): the base name with its " - " before the date
// replaced by "_". "...\AB12 - 05-03-2011.krp" gives AB12_05-03-2011; a base
// name without a space gets "_" in front.
QString reportNameFromTitle(const QString &title);

// The page file and PDF that closing the report window writes for code on date (dd-mm-yyyy);
// empty when reportFolder is empty.
QString pageFilePath(const QString &reportFolder, const QString &code, const QString &date);
QString newPdfPath(const QString &reportFolder, const QString &code, const QString &date);

// The PDF of a report of administration name reportName, in reportFolder.
QString pdfPath(const QString &reportFolder, const QString &reportName);

// The report folder's PDF folder as the report windows name it to the leader,
// in the platform's own form (D:\Rapporten\PDF on Windows), so both windows
// say the same and the leader can type it into the file manager as shown.
QString pdfFolderText(const QString &reportFolder);

// The corrected report of code on the date day-month-year, page file and PDF.
QString correctedPageFileName(const QString &code, const QString &day, const QString &month,
                              const QString &year);
QString correctedPageFilePath(const QString &reportFolder, const QString &code, const QString &day,
                              const QString &month, const QString &year);
QString correctedPdfPath(const QString &reportFolder, const QString &code, const QString &day,
                         const QString &month, const QString &year);

// The code of an administration name (code_dd-mm-yyyy, perhaps with
// "_gecorrigeerd" after it); empty when the name is not of that form.
QString codeOfReportName(const QString &reportName);

// The child whose administration reportName is, as its result files in
// dataFolder's "Data" say (the FV file, else the FW file); nullopt when
// neither can be read.
std::optional<Participant::ChildIdentity> childOfReport(const QString &dataFolder, const QString &reportName);

// The child's other stored reports: the page files in reportFolder of the same
// child (code and birth date, as childOfReport finds them in dataFolder) on
// other dates, and the corrected or uncorrected one of the same date, oldest
// first, without the report of reportName itself. A page file's name carries
// only the code, so a report whose child cannot be told from its result files
// is left out, as are all when the child of reportName cannot be told: it may
// be another child's with the same code.
QStringList otherReportsOf(const QString &reportFolder, const QString &reportName, const QString &dataFolder);

} // namespace StoredReport
