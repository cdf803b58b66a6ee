#pragma once
// The data set that running the SPSS syntax on the combined lines leaves
// behind: the same variables in the same order, the auxiliary ones removed,
// item times in seconds, dates, age and totals derived, with the syntax's
// labels, column widths, alignments and formats. Built here once, so the
// SPSS data file and the CSV file hold the same values.
//
// The syntax reads the lines as SPSS does with a decimal comma (the
// results are written on Dutch systems); a field that is no number there
// becomes system-missing, as in the syntax run, and is listed as a warning.
#include "participant/Subtest.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace Combiner
{

enum class Alignment { Left, Right, Center };
enum class Measure { Nominal, Scale };

struct DataVariable {
    QString name;
    QString label;
    // 0 for a number; otherwise the string's width in bytes (UTF-8).
    int width = 0;
    // Print and write format, as SPSS names it: "A35", "F5.1", "DATE11".
    QString format;
    // Column width in the data editor.
    int columns = 8;
    Alignment alignment = Alignment::Right;
    Measure measure = Measure::Scale;

    bool isString() const { return width > 0; }
    bool isDate() const { return format.startsWith(QStringLiteral("DATE")); }
};

// A number (empty when system-missing) or a string of at most the variable's width.
struct DataValue {
    std::optional<double> number;
    QByteArray text; // UTF-8
};

struct DataSet {
    std::vector<DataVariable> variables;
    std::vector<std::vector<DataValue>> cases;
    // Fields the syntax run reads as system-missing although they hold text,
    // one Dutch sentence each.
    QStringList warnings;
};

// Every line must be a result line of the subtest: at least the fields up to
// and including the state code, and the subtest's code in the second field.
// Throws KspError with a Dutch message naming the first line that is not.
// Two-digit years count from today's year as SPSS counts them (69 back).
DataSet makeDataSet(Participant::Subtest subtest, const QStringList &lines,
                    int currentYear = QDate::currentDate().year());

// The fewest fields a result line has: the particulars and the state code.
constexpr int MinimumFields = 14;

namespace Spss
{
// A field read with an F format and a decimal comma; empty when SPSS would
// read it as system-missing. *invalid tells whether it held text that is no number.
std::optional<double> readNumber(const QString &field, bool *invalid = nullptr);
// Date.DMY: seconds since 14 October 1582, or empty when SPSS gives system-missing.
std::optional<double> dateDmy(std::optional<double> day, std::optional<double> month,
                              std::optional<double> year, int currentYear);
// Datediff(later, earlier, "Months"): whole months, counted towards zero.
std::optional<double> monthsBetween(std::optional<double> later, std::optional<double> earlier);
// rnd: halves away from zero, with SPSS's default fuzz of 6 bits.
double rnd(double x);
// The calendar date of an SPSS date value.
QDate toDate(double spssDate);
} // namespace Spss

} // namespace Combiner
