#pragma once
// The result line: one semicolon-separated record per subtest, the format the
// administration program writes and reads and Setbouwer collects. There is no
// quoting or escaping, so no field may contain ";" (the entry screen refuses it).
#include "scoring/Totals.h"

#include <QString>
#include <QStringList>

namespace Participant
{

enum class Subtest { FV, FW };

// "FV" or "FW", field 1 of the line.
QString subtestCode(Subtest subtest);

// The particulars as the entry fields show them.
struct Particulars {
    QString Ecode;
    int sekse = -1; // 0 "Meisje", 1 "Jongen", -1 none chosen
    QString Egebdag, Egebmnd, Egebjaar;
    QString Eafndag, Eafnmnd, Eafnjaar;
    QString Eschool, Egroep, Etl;

    bool operator==(const Particulars &) const = default;
};

// Everything one line carries.
struct LineContent {
    Particulars particulars;
    Subtest subtest = Subtest::FV;
    QString laatsteItem;
    int Testfase = 0;
    const Scoring::ItemScoreTable *table = nullptr;
    int ItemNr = 1;         // the first ItemNr - 1 rows are written, at most TableRows
    bool withScore = false; // the subtest is complete: the score closes the line
    long double score = 0;
};

// Field count the reader takes at most; later fields are ignored.
constexpr int MaxFields = 50;
// Rows of an item score table.
constexpr int TableRows = 15;

QString buildLine(const LineContent &content);

// Splits at every ";" (adjacent separators give empty fields). A line without
// any ";" gives an empty field 0 and the whole line as field 1. At most
// MaxFields fields.
QStringList splitFields(const QString &line);

// The score rounded to one decimal (halves away from zero) in its shortest
// form with the locale's decimal separator: 19, 12,3 (Dutch), 0.
QString scoreText(long double score);

// Strict whole-number conversion as the stored fields need it; throws KspError
// with the conversion message when text is not an integer.
int strictInt(const QString &text);
// The same without throwing.
bool isInteger(const QString &text, int *value = nullptr);

// The sex of a stored field 2: empty none, "vrouw" or "meisje" girl, anything else boy.
int sekseFromField(const QString &field);
QString sekseField(int sekse);

} // namespace Participant
