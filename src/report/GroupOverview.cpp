/*
 * Builds a table of test results from a list of result files and folders. The paths are expanded
 * to single files, the last result line of each is read, and lines of the same child and date are
 * joined into one administration with one or both subtests. Each administration goes through the
 * report's own calculation to become a row; the rows are sorted by child and date, and only then
 * are the speed changes, schools, groups and date range derived. A file that cannot be used adds a
 * message to skipped and does not stop the others.
 */
#include "report/GroupOverview.h"

#include "participant/StoredResult.h"
#include "participant/Subtest.h"
#include "report/ReportPage.h"
#include "report/ScoreBlock.h"
#include "scoring/Rounding.h"
#include "shell/KspError.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>

namespace Report
{

namespace
{

using Participant::Subtest;

struct FoundLine {
    QString path;
    QString line;
    bool corrected = false;
};

// The lines of one administration, one per subtest. keep() fills a slot as soon as the pair
// exists, so at least one of the two is set by the time rows are made.
struct Pair {
    std::optional<FoundLine> fv, fw;
};

QString shown(const QString &path)
{
    return printableText(QDir::toNativeSeparators(path));
}

std::optional<Subtest> subtestOfFile(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == Participant::resultFileExtension(Subtest::FV))
        return Subtest::FV;
    if (suffix == Participant::resultFileExtension(Subtest::FW))
        return Subtest::FW;
    return std::nullopt;
}

// The files named, folders expanded, each once, in the order given.
QStringList resultFiles(const QStringList &paths, QStringList &skipped)
{
    QStringList files;
    QSet<QString> seen;
    const auto add = [&](const QString &path) {
        const QFileInfo info(path);
        // The canonical path makes a file count once when it is named twice, through a link or
        // also by way of its folder. It is empty when the file cannot be resolved, and then the
        // absolute path serves as key.
        const QString key =
            info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
        if (seen.contains(key))
            return;
        seen.insert(key);
        files << path;
    };
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (info.isDir()) {
            QDir folder(path);
            // Only the folder itself is read, not its subfolders, and the names come sorted. A
            // folder without result files adds nothing, not even a message.
            const QStringList names =
                folder.entryList({QStringLiteral("*.") + Participant::resultFileExtension(Subtest::FV),
                                  QStringLiteral("*.") + Participant::resultFileExtension(Subtest::FW)},
                                 QDir::Files | QDir::Hidden, QDir::Name);
            for (const QString &name : names)
                add(folder.filePath(name));
        } else if (!info.exists()) {
            skipped << QStringLiteral("%1: bestaat niet.").arg(shown(path));
        } else if (!subtestOfFile(path)) {
            skipped << QStringLiteral("%1: geen resultaatbestand (.vda of .wda).").arg(shown(path));
        } else {
            add(path);
        }
    }
    return files;
}

QString sexText(int sex)
{
    return sex == 0 ? QStringLiteral("meisje") : sex == 1 ? QStringLiteral("jongen") : QStringLiteral("-");
}

QString speedText(long double score)
{
    return score != 0 ? Participant::scoreText(score) : NotApplicable;
}

// The date fields of a line as a date; invalid when they are no date.
QDate lineDate(const QStringList &fields)
{
    // value() gives an empty text for a field that is absent, which toInt() refuses, so a short
    // line yields an invalid date. So does a date such as 31 February, because QDate checks it.
    bool dayOk = false, monthOk = false, yearOk = false;
    const int day = fields.value(6).trimmed().toInt(&dayOk);
    const int month = fields.value(7).trimmed().toInt(&monthOk);
    const int year = fields.value(8).trimmed().toInt(&yearOk);
    if (!dayOk || !monthOk || !yearOk)
        return {};
    return QDate(year, month, day);
}

// Of two lines of the same administration and subtest, the corrected one
// counts; of two of the same kind the first stays and the other is said.
void keep(std::optional<FoundLine> &slot, FoundLine found, QStringList &skipped)
{
    if (!slot) {
        slot = std::move(found);
        return;
    }
    if (found.corrected && !slot->corrected) {
        skipped << QStringLiteral("%1: vervangen door het gecorrigeerde bestand %2.")
                       .arg(shown(slot->path), shown(found.path));
        slot = std::move(found);
        return;
    }
    if (found.corrected == slot->corrected)
        skipped << QStringLiteral("%1: dubbel, dezelfde code en afnamedatum als %2.")
                       .arg(shown(found.path), shown(slot->path));
    else
        skipped << QStringLiteral("%1: vervangen door het gecorrigeerde bestand %2.")
                       .arg(shown(found.path), shown(slot->path));
}

// Rounds to one decimal first and then counts in whole tenths, so that 10.1, which has no exact
// binary form, becomes exactly 101.
qint64 tenths(long double score)
{
    return std::llround(Scoring::roundHalfAwayFromZeroUnchecked(score, 1) * 10);
}

bool rowBefore(const OverviewRow &a, const OverviewRow &b)
{
    if (Participant::childBefore(a.child, b.child))
        return true;
    if (Participant::childBefore(b.child, a.child))
        return false;
    return a.date < b.date;
}

// A subtest's own speed score, 0 when there is none to show: that of an
// unfinished subtest scores its missing items' marker as seconds, so it is
// neither shown nor compared.
long double fwSpeedOf(const OverviewRow &row)
{
    return row.fwIncomplete.isEmpty() ? row.scores.SpeedSSFW : 0;
}

long double fvSpeedOf(const OverviewRow &row)
{
    return row.fvIncomplete.isEmpty() ? row.scores.SpeedSSFV : 0;
}

// A subtest the report shows numbers for but whose items are not all answered.
QString incompleteOf(const QString &shownTime, int answered)
{
    // A time of - means that the report has no numbers for the subtest, which is not the same as
    // unfinished. An empty result therefore covers both a complete and an absent subtest.
    return shownTime != QStringLiteral("-") && answered < Scoring::ItemsPerSubtest ? incompleteText(answered)
                                                                                   : QString();
}

QStringList distinctSorted(const QList<OverviewRow> &rows, QString OverviewRow::*field)
{
    QStringList values;
    for (const OverviewRow &row : rows)
        if (!(row.*field).trimmed().isEmpty())
            values << (row.*field).trimmed();
    // Duplicates are removed by exact comparison while the sort ignores case, so two spellings
    // that differ in case both stay, next to each other.
    values.removeDuplicates();
    std::sort(values.begin(), values.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return values;
}

} // namespace

QString printableText(QString text)
{
    // Replaces control characters, those below 0x20 and from 0x7F to 0x9F, one for one, so that a
    // line break or escape in a name or path cannot disturb the text it is put in.
    for (QChar &c : text)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F))
            c = u'?';
    return text;
}

QString incompleteText(int answered)
{
    return QStringLiteral("onvolledig, %1 van %2").arg(answered).arg(Scoring::ItemsPerSubtest);
}

QString speedChangeText(long double previous, long double current)
{
    // Subtracts the rounded scores, so the change agrees with the two figures at one decimal. From
    // 10.04 to 10.06 is 100 to 101 tenths and so a change of 0.1, although the scores differ by
    // 0.02. No change gets no sign.
    const qint64 change = tenths(current) - tenths(previous);
    const QString size = Participant::scoreText((change < 0 ? -change : change) / 10.0L);
    if (change > 0)
        return u'+' + size;
    if (change < 0)
        return u'-' + size;
    return size;
}

GroupOverview collectGroupOverview(const QStringList &paths)
{
    GroupOverview overview;
    const QStringList files = resultFiles(paths, overview.skipped);

    // Administrations in the order their first file was found.
    QHash<QString, int> index;
    // index holds positions in this list rather than pointers, because the list may move its
    // elements when it grows.
    QList<Pair> pairs;
    for (const QString &path : files) {
        const Subtest subtest = *subtestOfFile(path);
        FoundLine found;
        found.path = path;
        found.corrected = QFileInfo(path).completeBaseName().contains(QStringLiteral("_gecorrigeerd"));
        try {
            found.line = Participant::lastResultLine(path, subtest);
        } catch (const KspError &error) {
            overview.skipped << QStringLiteral("%1: %2").arg(shown(path), printableText(error.message()));
            continue;
        }
        const QStringList fields = Participant::splitFields(found.line);
        const QString code = fields.value(0).trimmed();
        const Participant::ChildIdentity child = Participant::childOfFields(fields);
        const QDate date = lineDate(fields);
        if (code.isEmpty()) {
            overview.skipped << QStringLiteral("%1: de resultaatregel heeft geen code.").arg(shown(path));
            continue;
        }
        if (!date.isValid()) {
            overview.skipped
                << QStringLiteral("%1: de resultaatregel heeft geen geldige afnamedatum.").arg(shown(path));
            continue;
        }
        // Two children sharing a code may be tested on one day.
        const QString key = child.code + u'\n' + child.birthDate + u'\n' + date.toString(Qt::ISODate);
        auto at = index.find(key);
        if (at == index.end()) {
            at = index.insert(key, int(pairs.size()));
            pairs.append(Pair{});
        }
        // Both subtests of one administration arrive here under the same key, whatever the order
        // of the files. The reference is used at once, before another append could invalidate it.
        Pair &pair = pairs[*at];
        keep(subtest == Subtest::FV ? pair.fv : pair.fw, std::move(found), overview.skipped);
    }

    for (const Pair &pair : pairs) {
        const QString fvLine = pair.fv ? pair.fv->line : QString();
        const QString fwLine = pair.fw ? pair.fw->line : QString();
        const QString named = shown(pair.fv ? pair.fv->path : pair.fw->path);
        try {
            const QDate date = lineDate(Participant::splitFields(fvLine.isEmpty() ? fwLine : fvLine));
            const Participant::Administration admin =
                Participant::administrationFromLines(fvLine, fwLine, date);
            // The report window draws a new report on the day of the
            // administration, so its age is the age on that day.
            const ReportContent content = reportContent(reportInputFrom(admin, date));
            const Participant::Particulars &p = admin.particulars;
            OverviewRow row;
            row.child = Participant::childOf(p);
            row.code = printableText(p.code.trimmed());
            row.sex = sexText(p.sex);
            row.ageText = content.outcome.ageText;
            row.date = date;
            row.school = printableText(p.school.trimmed());
            row.group = printableText(p.group.trimmed());
            row.fwTime = content.texts.fwTime;
            row.fwCorrect = content.texts.fwCorrect;
            row.fvTime = content.texts.fvTime;
            row.fvCorrect = content.texts.fvCorrect;
            row.scores = content.outcome.scores;
            // Has to come before the times are cleared below, because incompleteOf() looks at the
            // shown time. The speed texts in turn come after it, since fwSpeedOf() and fvSpeedOf()
            // give 0 for an unfinished subtest.
            row.fwIncomplete = incompleteOf(row.fwTime, Scoring::FWanswered(admin.fwItemScores));
            row.fvIncomplete = incompleteOf(row.fvTime, Scoring::FVanswered(admin.fvItemScores));
            // The totals of an unfinished subtest count each missing item as 999.
            if (!row.fwIncomplete.isEmpty())
                row.fwTime = row.fwCorrect = QString();
            if (!row.fvIncomplete.isEmpty())
                row.fvTime = row.fvCorrect = QString();
            row.fwSpeed = speedText(fwSpeedOf(row));
            row.fvSpeed = speedText(fvSpeedOf(row));
            row.speedScore = content.texts.speedScore;
            row.speedBand = content.texts.speedBand;
            row.accuracyScore = content.texts.accuracyScore;
            row.accuracyBand = content.texts.accuracyBand;
            row.indexScore = content.texts.indexScore;
            row.indexBand = content.texts.indexBand;
            row.fvFile = pair.fv ? pair.fv->path : QString();
            row.fwFile = pair.fw ? pair.fw->path : QString();
            row.corrected = (pair.fv && pair.fv->corrected) || (pair.fw && pair.fw->corrected);
            // Appended last, so an administration that throws on the way leaves a message but no
            // half-filled row.
            overview.rows.append(row);
        } catch (const KspError &error) {
            overview.skipped << QStringLiteral("%1: %2").arg(named, printableText(error.message()));
        }
    }

    // The sort puts the administrations of one child next to each other and in order of date,
    // which the backward walk below relies on.
    std::stable_sort(overview.rows.begin(), overview.rows.end(), rowBefore);
    // Each speed score against the same child's previous administration that has one.
    for (qsizetype i = 1; i < overview.rows.size(); ++i) {
        OverviewRow &row = overview.rows[i];
        std::optional<long double> previousFw, previousFv;
        // Looks back for each subtest by itself and stops at another child. If the second of three
        // administrations has no FW score, the third takes its FW change from the first and its FV
        // change from the second.
        for (qsizetype j = i - 1; j >= 0 && overview.rows[j].child == row.child; --j) {
            if (!previousFw && fwSpeedOf(overview.rows[j]) != 0)
                previousFw = fwSpeedOf(overview.rows[j]);
            if (!previousFv && fvSpeedOf(overview.rows[j]) != 0)
                previousFv = fvSpeedOf(overview.rows[j]);
        }
        if (previousFw && fwSpeedOf(row) != 0)
            row.fwChange = speedChangeText(*previousFw, fwSpeedOf(row));
        if (previousFv && fvSpeedOf(row) != 0)
            row.fvChange = speedChangeText(*previousFv, fvSpeedOf(row));
    }

    overview.schools = distinctSorted(overview.rows, &OverviewRow::school);
    overview.groups = distinctSorted(overview.rows, &OverviewRow::group);
    for (const OverviewRow &row : overview.rows) {
        // An invalid date marks that none has been taken yet, so the first row sets both ends.
        if (!overview.firstDate.isValid() || row.date < overview.firstDate)
            overview.firstDate = row.date;
        if (!overview.lastDate.isValid() || row.date > overview.lastDate)
            overview.lastDate = row.date;
    }
    return overview;
}

} // namespace Report
