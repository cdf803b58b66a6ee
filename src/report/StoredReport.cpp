#include "report/StoredReport.h"

#include <QDir>

#include "shell/Paths.h"

#include <algorithm>

namespace StoredReport
{

namespace
{

QString dateText(const QString &day, const QString &month, const QString &year)
{
    return day + u'-' + month + u'-' + year;
}

} // namespace

QString reportNameFromTitle(const QString &title)
{
    // The title carries a Windows or a local path; either separator ends the folder part.
    const qsizetype slash = std::max(title.lastIndexOf(u'\\'), title.lastIndexOf(u'/'));
    const qsizetype dot = title.lastIndexOf(u'.');
    QString base = dot > slash ? title.mid(slash + 1, dot - slash - 1) : title.mid(slash + 1);
    const qsizetype space = base.lastIndexOf(u' ');
    if (space < 0)
        return u'_' + base;
    // The three characters ending at the last space are the " - " between code and date.
    const qsizetype from = std::max<qsizetype>(0, space - 2);
    base.replace(from, space - from + 1, QStringLiteral("_"));
    return base;
}

QString pageFilePath(const QString &reportFolder, const QString &code, const QString &date)
{
    return Paths::join(reportFolder, code + QStringLiteral(" - ") + date + QStringLiteral(".krp"));
}

QString newPdfPath(const QString &reportFolder, const QString &code, const QString &date)
{
    return Paths::join(
        reportFolder, {Folders::Pdf, QStringLiteral("KSP - ") + code + u'_' + date + QStringLiteral(".pdf")});
}

QString pdfPath(const QString &reportFolder, const QString &reportName)
{
    return Paths::join(reportFolder,
                       {Folders::Pdf, QStringLiteral("KSP - ") + reportName + QStringLiteral(".pdf")});
}

QString pdfFolderText(const QString &reportFolder)
{
    return QDir::toNativeSeparators(reportFolder + u'/' + Folders::Pdf);
}

QString correctedPageFileName(const QString &code, const QString &day, const QString &month,
                              const QString &year)
{
    return code + QStringLiteral(" - ") + dateText(day, month, year) + QStringLiteral("_gecorrigeerd.krp");
}

QString correctedPageFilePath(const QString &reportFolder, const QString &code, const QString &day,
                              const QString &month, const QString &year)
{
    return Paths::join(reportFolder, correctedPageFileName(code, day, month, year));
}

QString correctedPdfPath(const QString &reportFolder, const QString &code, const QString &day,
                         const QString &month, const QString &year)
{
    return pdfPath(reportFolder, code + u'_' + dateText(day, month, year) + QStringLiteral("_gecorrigeerd"));
}

} // namespace StoredReport
