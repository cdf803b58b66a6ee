#pragma once
// The group overview: every administration found in a set of result files,
// one row each, with the scores of the child's own report. Each row is made
// by the report's own reader and composer (administrationFromLines,
// reportInputFrom, reportContent) with the age at the administration date, so
// it equals the page the report window draws on the day of the
// administration. A child tested again gets a row per administration and the
// change of each speed standard score since its previous one; a child is its
// code with its birth date (ChildIdentity), so two children sharing a code
// are never compared with each other.
#include "participant/ChildIdentity.h"
#include "participant/ResultLine.h"
#include "scoring/ReportScores.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace Report
{

struct OverviewRow {
    Participant::ChildIdentity child;
    QString code;
    QString sex; // "meisje", "jongen" or "-"
    QString ageText;
    QDate date;
    QString school, group;
    // As the report's score block shows them ("-" for a subtest not given).
    QString fwTime, fwCorrect, fvTime, fvCorrect;
    // A subtest given but not finished: "onvolledig, 7 van 12" in place of its
    // time, number correct and speed score, whose sums count every missing
    // item as 999 and so say nothing; empty for a finished or absent subtest.
    QString fwIncomplete, fvIncomplete;
    // The speed standard score of each subtest; "n.v.t." when there is none
    // or the subtest is not finished.
    QString fwSpeed, fvSpeed;
    // Change of each speed score since the child's previous administration
    // ("+1,5", "-0,3", "0"); empty without a previous score to compare with.
    QString fwChange, fvChange;
    QString speedScore, speedBand, accuracyScore, accuracyBand, indexScore, indexBand;
    Scoring::ReportScores scores;
    // The result files the row was read from, and whether they are corrected ones.
    QString fvFile, fwFile;
    bool corrected = false;
};

struct GroupOverview {
    // Sorted by name, then birth date, then date.
    QList<OverviewRow> rows;
    // The distinct schools and groups of the rows, sorted; empty texts left out.
    QStringList schools, groups;
    QDate firstDate, lastDate;
    // One Dutch line for every file or administration that was left out, and why.
    QStringList skipped;
};

// Reads the result files named in paths; a folder is read for its *.vda and
// *.wda files (not its subfolders). Files are paired into administrations by
// the code and administration date of their lines, never by their names; of
// an administration's corrected and uncorrected files the corrected one
// counts. Nothing in the files can make it throw: what cannot be read or
// scored is left out and said in skipped.
GroupOverview collectGroupOverview(const QStringList &paths);

// The text of a subtest with answered of its 12 items done: "onvolledig, 7 van 12".
QString incompleteText(int answered);

// The change of a speed score (two one-decimal report values) as the overview shows it.
QString speedChangeText(long double previous, long double current);

// A code or text from a file, fit to print: control characters become "?".
QString printableText(QString text);

} // namespace Report
