/*
 * Reads first lines from result files, moves whole line lists to and from the combined file and
 * the text area, and works out the subtest and the file name to propose. The functions share no
 * state: the caller owns the list of lines and passes it along. File access and decoding are left
 * to FileRead and TextFile.
 */
#include "combiner/CombinedData.h"

#include "shell/FileRead.h"
#include "shell/KspError.h"
#include "shell/TextFile.h"

#include <QDir>

#include <algorithm>

namespace Combiner
{

QString firstLine(const QString &path)
{
    // Result files hold one short line, but the user may pick anything: read
    // only as far as a result line can reach.
    QByteArray head = FileRead::readHead(path, MaxFirstLine + 1);
    // CR, LF or CR LF may end the line, and the earliest one counts: "a;b" with CR LF gives cr 3
    // and lf 4, so three bytes stay. One byte beyond the limit was asked for, so a line of exactly
    // 4096 bytes passes and a longer one is noticed.
    const qsizetype cr = head.indexOf('\r'), lf = head.indexOf('\n');
    const qsizetype end = cr < 0 ? lf : lf < 0 ? cr : std::min(cr, lf);
    if (end >= 0)
        head.truncate(end);
    else if (head.size() > MaxFirstLine)
        throw KspError(QStringLiteral("De eerste regel van \"%1\" is langer dan %2 tekens: dit is geen "
                                      "resultaatbestand.")
                           .arg(QDir::toNativeSeparators(path))
                           .arg(MaxFirstLine));
    return TextFile::decode1252(head);
}

void appendFirstLines(QStringList &lines, const QStringList &paths)
{
    lines.reserve(lines.size() + paths.size());
    for (const QString &path : paths)
        lines.append(firstLine(path));
}

QStringList readCombined(const QString &path)
{
    return TextFile::readLines(path, FileRead::CombinedLimit);
}

void writeCombined(const QString &path, const QStringList &lines)
{
    TextFile::writeLines(path, lines);
}

Participant::Subtest detectSubtest(const QStringList &lines)
{
    using Participant::Subtest;
    // The semicolons on both sides make FV count only as a whole field, not as part of a name.
    const QString fvField = u';' + Participant::subtestCode(Subtest::FV) + u';';
    return !lines.isEmpty() && lines.first().contains(fvField) ? Subtest::FV : Subtest::FW;
}

QString textFromLines(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines) {
        text += line;
        text += u'\n';
    }
    return text;
}

QStringList linesFromText(const QString &text)
{
    return TextFile::splitLines(text);
}

QString dateText(const QDate &date, const QLocale &locale)
{
    // Keep the locale's order of day, month and year and the width of day and
    // month; everything between them becomes "-".
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    QStringList fields;
    // Letters between quotes in a format are literal text and must not be taken for day, month or
    // year.
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == u'\'') {
            quoted = !quoted;
            ++i;
            continue;
        }
        if (!quoted && (c == u'd' || c == u'M' || c == u'y')) {
            // A run of one letter is one field: "M/d/yy" gives M, d and yyyy, so 14 December 2010
            // becomes "12-14-2010".
            qsizetype j = i;
            while (j < format.size() && format.at(j) == c)
                ++j;
            const qsizetype count = j - i;
            // Weekday names (ddd, dddd) are no part of a numeric date.
            if (c == u'y')
                fields << QStringLiteral("yyyy");
            else if (!(c == u'd' && count > 2))
                fields << format.mid(i, count);
            i = j;
            continue;
        }
        ++i;
    }
    // A format without any usable field still gives a full date.
    if (fields.isEmpty())
        fields = {QStringLiteral("dd"), QStringLiteral("MM"), QStringLiteral("yyyy")};
    return locale.toString(date, fields.join(u'-'));
}

// No extension is added here; saveCombinedOptions sets the suffix separately.
QString proposedName(Participant::Subtest subtest, const QDate &date, const QLocale &locale)
{
    return Participant::subtestName(subtest) + u'_' + dateText(date, locale);
}

} // namespace Combiner
