#pragma once
// The test report of one stored administration, composed from the last lines of
// its result files and written as page file and PDF where closing the report
// window writes them. Shared by "report" (one administration) and "reports"
// (many in one run).
#include "CliCommand.h"
#include "report/ReportPage.h"

#include <QDate>
#include <QString>

class OptionParser;

namespace CliReport
{

struct Written {
    QString pageFile;
    QString pdfFile;
};

// name is the administration name (code_dd-mm-yyyy, with "_gecorrigeerd" for a
// corrected one) of the files in dataFolder/Data. Throws KspError.
Written writeReport(const QString &dataFolder, const QString &name, const QString &reportFolder,
                    const QDate &today, const Report::ReportPictures &pictures);

// --today as dd-mm-jjjj, or today when it is empty; false, after saying so, when
// it is no date.
bool readToday(const QString &text, CliIo &io, QDate *today);

// The options both take, each with a separate, non-empty value, and their
// complaints.
void addFolderOptions(OptionParser &parser, QString *dataFolder, QString *reportFolder, QString *today,
                      QString *graphics);

// --graphics, or the Graphics folder beside the program.
QString graphicsFolder(const QString &given);

// The suffix of corrected result files and reports.
inline const QString CorrectedSuffix = QStringLiteral("_gecorrigeerd");

} // namespace CliReport
