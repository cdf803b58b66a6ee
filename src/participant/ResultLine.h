#pragma once
// The result line: one semicolon-separated record per subtest, the format the
// administration program writes and reads and Setbouwer collects. There is no
// quoting or escaping, so no field may contain ";" (the entry screen refuses it).
#include "participant/AdministrationState.h"
#include "participant/Subtest.h"
#include "scoring/Totals.h"

#include <QString>
#include <QStringList>

namespace Participant
{

// The particulars as the entry fields show them.
struct Particulars {
    QString code;
    int sex = -1; // 0 "Meisje", 1 "Jongen", -1 none chosen
    QString birthDay, birthMonth, birthYear;
    // The administration date ("afnamedatum").
    QString testDay, testMonth, testYear;
    QString school, group, testLeader;

    bool operator==(const Particulars &) const = default;
};

// Everything one line carries.
struct LineContent {
    Particulars particulars;
    Subtest subtest = Subtest::FV;
    QString lastItem;
    Participant::AdministrationState state = Participant::AdministrationState::NothingChosen;
    const Scoring::ItemScoreTable *table = nullptr;
    int itemNr = 1;         // the first itemNr - 1 rows are written, at most TableRows
    bool withScore = false; // the subtest is complete: the score closes the line
    long double score = 0;
};

// Field count the reader takes at most; later fields are ignored.
constexpr int MaxFields = 50;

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

// The sex of a stored field 2: empty none, "vrouw" or "girl" girl, anything else boy.
int sexFromField(const QString &field);
QString sexField(int sex);

} // namespace Participant
