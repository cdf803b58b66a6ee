#pragma once
// The data of the current administration and the operations on it: the
// particulars, the state code, both item score tables, the result lines, the
// speed standard scores and the resume record. The entry screen owns one and
// shows it; the test phases, prompts and report reach it through that screen.
#include "participant/ResultLine.h"
#include "participant/Subtest.h"
#include "scoring/Totals.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace Participant
{

enum class ReadResult {
    Nothing,      // no such line, or an empty one
    Read,         // particulars, Testfase, last item, itemNr and the table were set
    WrongSubtest, // the message was shown and the line list cleared; the screen empties itself
};

class Administration
{
public:
    Administration();

    // The entry fields.
    Particulars particulars;
    // Hidden age field of the entry screen and the age in whole months.
    QString ageText = QStringLiteral("leeftijd (jr;mnd)");
    int ageMonths = 0;
    bool particularsValid = false;

    Participant::AdministrationState state = Participant::AdministrationState::NothingChosen;
    Scoring::ItemScoreTable fvItemScores;
    Scoring::ItemScoreTable fwItemScores;
    QString fvLastItem;
    QString fwLastItem;
    // The next item of each test phase; the first itemNr - 1 rows are written.
    int fvNextItem = 1;
    int fwNextItem = 1;
    QStringList fvResultLines;
    QStringList fwResultLines;
    long double FVss = 0;
    long double FWss = 0;
    QString administrationName;
    QStringList identityLines; // line 1 administrationName, line 2 Volgnummer
    // Why a silent save between items failed, until a save reports it.
    QString silentSaveFailure;

    // The data part of emptying the entry screen: empty particulars with the
    // administration date of today, empty tables, lists, name, scores, age and
    // validity. Testfase stays: the subtest choice sets it before the screen empties.
    void clear(const QDate &today);

    // Validity of the particulars (and the age against today when valid).
    // A day or month that is not a number throws KspError, as typing cannot
    // produce one but pasting can.
    bool mayContinue(const QDate &today);

    // Sets FVss and FWss from the totals, ageMonths and the birth-date fields.
    void computeSpeedScores();
    // The FW line first: it computes the scores the FV line carries.
    QString makeFwLine();
    QString makeFvLine() const;
    void appendFwLine();
    void appendFvLine();
    // n counts from 1; a number outside the list changes nothing.
    void replaceFwLine(int n);
    void replaceFvLine(int n);
    // The number of the last FW line whose code is exactly code; 0 when none or code is empty.
    int findCode(const QString &code) const;
    // Reads line n (from 1) back into the particulars, Testfase, the last-item
    // text, itemNr and the table. A Testfase field that is not a number throws
    // KspError after the particulars and the last item were set.
    ReadResult readFvLine(int n);
    ReadResult readFwLine(int n);

    qint64 FVtt() const { return Scoring::FVtt(fvItemScores); }
    qint64 FVta() const { return Scoring::FVta(fvItemScores); }
    qint64 FWtt() const { return Scoring::FWtt(fwItemScores); }
    qint64 FWta() const { return Scoring::FWta(fwItemScores); }

    bool birthDateComplete() const;

    // Administration name for code on the administration date shown: code_dd-mm-yyyy.
    QString administrationNameFor(const QString &code) const;

    // Rebuilds both lines of the current code (FW first), as every save does.
    void rebuildLines();

private:
    ReadResult readLine(Subtest subtest, int n);
};

// Texts the operations show.
inline const QString WrongFVMessage =
    QStringLiteral("Data foutief of niet van de %1test!").arg(subtestName(Subtest::FV));
inline const QString WrongFWMessage =
    QStringLiteral("Data foutief of niet van de %1test!").arg(subtestName(Subtest::FW));

} // namespace Participant
