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

QString extractTRfilename(const QString &title)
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

QString pageFilePath(const QString &trpath, const QString &code, const QString &date)
{
    return Paths::join(trpath, code + QStringLiteral(" - ") + date + QStringLiteral(".krp"));
}

QString newPdfPath(const QString &trpath, const QString &code, const QString &date)
{
    return Paths::join(trpath, {Folders::Pdf, QStringLiteral("KSP - ") + code + u'_' + date + QStringLiteral(".pdf")});
}

QString pdfPath(const QString &trpath, const QString &reportName)
{
    return Paths::join(trpath,
                       {Folders::Pdf, QStringLiteral("KSP - ") + reportName + QStringLiteral(".pdf")});
}

QString pdfFolderText(const QString &trpath)
{
    return QDir::toNativeSeparators(trpath + u'/' + Folders::Pdf);
}

QString correctedPageFileName(const QString &code, const QString &day, const QString &month,
                              const QString &year)
{
    return code + QStringLiteral(" - ") + dateText(day, month, year) + QStringLiteral("_gecorrigeerd.krp");
}

QString correctedPageFilePath(const QString &trpath, const QString &code, const QString &day,
                              const QString &month, const QString &year)
{
    return Paths::join(trpath, correctedPageFileName(code, day, month, year));
}

QString correctedPdfPath(const QString &trpath, const QString &code, const QString &day, const QString &month,
                         const QString &year)
{
    return pdfPath(trpath, code + u'_' + dateText(day, month, year) + QStringLiteral("_gecorrigeerd"));
}

} // namespace StoredReport
