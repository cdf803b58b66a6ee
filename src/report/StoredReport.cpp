/*
 * Builds the paths of a report's page file and PDF, takes such names apart again, and uses both to
 * find the other reports of one child. The link is the administration name: reportNameFromTitle
 * derives it from a page file's name, nameParts splits it into code, date and correction mark, and
 * childOfReport turns it into result file names. otherReportsOf runs a folder's page files through
 * these three in turn. Nothing is kept between calls, so the builders and the parser must agree on
 * separators and suffix.
 */
#include "report/StoredReport.h"

#include <QDate>
#include <QDir>
#include <QRegularExpression>

#include "participant/Correction.h"
#include "participant/StoredResult.h"
#include "shell/KspError.h"
#include "shell/Paths.h"

#include <algorithm>
#include <optional>

namespace StoredReport
{

namespace
{

// The parts are joined as given, without padding: nameParts recognises a date only with a
// two-digit day and month and a four-digit year.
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
    // A dot before the last separator belongs to a folder name, so it does not end the base name.
    // Without any separator slash is -1 and the base starts at 0, which lets otherReportsOf pass a
    // bare file name.
    QString base = dot > slash ? title.mid(slash + 1, dot - slash - 1) : title.mid(slash + 1);
    const qsizetype space = base.lastIndexOf(u' ');
    if (space < 0)
        return u'_' + base;
    // The three characters ending at the last space are the " - " between code and date.
    const qsizetype from = std::max<qsizetype>(0, space - 2);
    // In "AB12 - 05-03-2011" the last space is at 6, so the three characters from 4 give way to
    // "_".
    base.replace(from, space - from + 1, QStringLiteral("_"));
    return base;
}

QString pageFilePath(const QString &reportFolder, const QString &code, const QString &date)
{
    return Paths::join(reportFolder, code + QStringLiteral(" - ") + date + QStringLiteral(".krp"));
}

QString newPdfPath(const QString &reportFolder, const QString &code, const QString &date)
{
    // With "_" between code and date this is the path pdfPath gives for the name
    // reportNameFromTitle derives from the page file.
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
    // The suffix follows the date and holds no space, so the last space is still the one before
    // the date and nameParts finds the suffix at the end.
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

namespace
{

struct NameParts {
    QString code;
    QDate date;
    bool corrected = false;
};

std::optional<NameParts> nameParts(const QString &reportName)
{
    // The first group is greedy and the date is anchored near the end, so a code may itself hold
    // underscores: "A_B_05-03-2011" gives "A_B". Only digits are checked, so a day such as 99
    // matches but leaves the date invalid.
    static const QRegularExpression form(
        QStringLiteral("^(.+)_([0-9]{2}-[0-9]{2}-[0-9]{4})(_gecorrigeerd)?$"));
    const QRegularExpressionMatch match = form.match(reportName);
    if (!match.hasMatch())
        return std::nullopt;
    return NameParts{match.captured(1), QDate::fromString(match.captured(2), QStringLiteral("dd-MM-yyyy")),
                     match.hasCaptured(3)};
}

} // namespace

QString codeOfReportName(const QString &reportName)
{
    const std::optional<NameParts> parts = nameParts(reportName);
    return parts ? parts->code : QString();
}

std::optional<Participant::ChildIdentity> childOfReport(const QString &dataFolder, const QString &reportName)
{
    if (dataFolder.isEmpty() || !Paths::isSafeFileName(reportName))
        return std::nullopt;
    const QString data = Paths::join(dataFolder, Folders::Data);
    const std::pair<QString, Participant::Subtest> files[] = {
        {Participant::fvFileName(reportName), Participant::Subtest::FV},
        {Participant::fwFileName(reportName), Participant::Subtest::FW},
    };
    // The first file with a non-empty last line decides. Reading and parsing share the try, so a
    // KspError from either moves on to the next file.
    for (const auto &[name, subtest] : files) {
        try {
            const QString line = Participant::lastResultLine(Paths::join(data, name), subtest);
            if (!line.isEmpty())
                return Participant::childOfLine(line);
        } catch (const KspError &) {
            // A damaged file tells nothing; the other subtest's may.
        }
    }
    return std::nullopt;
}

QStringList otherReportsOf(const QString &reportFolder, const QString &reportName, const QString &dataFolder)
{
    const std::optional<NameParts> opened = nameParts(reportName);
    if (reportFolder.isEmpty() || !opened)
        return {};
    const std::optional<Participant::ChildIdentity> child = childOfReport(dataFolder, reportName);
    if (!child)
        return {};
    struct Found {
        QString path;
        NameParts parts;
    };
    QList<Found> found;
    const QDir folder(reportFolder);
    // Only names that begin with the code can be its reports.
    const QStringList names = folder.entryList({QStringLiteral("*.krp")}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        // This cheap test spares reading result files for other codes, but "AB12 - X -
        // 05-03-2011.krp" passes it for AB12 too; the comparison of the parsed code below drops
        // that one.
        if (!name.startsWith(opened->code + QStringLiteral(" - ")))
            continue;
        const QString otherName = reportNameFromTitle(name);
        const std::optional<NameParts> parts = nameParts(otherName);
        // The child is compared last because that reads files. A report without a known child
        // yields nullopt, which never equals the child found above, so it is skipped.
        if (!parts || parts->code != opened->code || otherName == reportName ||
            childOfReport(dataFolder, otherName) != child)
            continue;
        found.append({folder.filePath(name), *parts});
    }
    std::sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        // Compared as dates, since the names start with the day: by name 05-03-2012 would come
        // before 12-01-2011.
        if (a.parts.date != b.parts.date)
            return a.parts.date < b.parts.date;
        // On the same date false sorts before true, so the uncorrected report precedes its
        // corrected copy.
        return a.parts.corrected < b.parts.corrected;
    });
    QStringList paths;
    for (const Found &f : found)
        paths << f.path;
    return paths;
}

} // namespace StoredReport
