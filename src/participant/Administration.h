#pragma once
// The data of the current administration and the operations on it: the
// particulars, the state code, both item score tables, the result lines, the
// speed standard scores and the resume record. The entry screen owns one and
// shows it; the test phases, prompts and report reach it through that screen.
#include "participant/ResultLine.h"
#include "scoring/Totals.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace Participant
{

enum class ReadResult {
    Nothing,      // no such line, or an empty one
    Read,         // particulars, Testfase, last item, ItemNr and the table were set
    WrongSubtest, // the message was shown and the line list cleared; the screen empties itself
};

class Administration
{
public:
    Administration();

    // The entry fields.
    Particulars p;
    // Hidden age field of the entry screen and the age in whole months.
    QString LeeftijdText = QStringLiteral("leeftijd (jr;mnd)");
    int Leeftijd = 0;
    bool InvoerGeldig = false;

    int Testfase = 0;
    Scoring::ItemScoreTable SGRscoreFV;
    Scoring::ItemScoreTable SGRscoreFW;
    QString ELaatsteFV;
    QString ElaatsteFW;
    // The next item of each test phase; the first ItemNr - 1 rows are written.
    int ItemNrFV = 1;
    int ItemNrFW = 1;
    QStringList MdataFV;
    QStringList MdataFW;
    long double FVss = 0;
    long double FWss = 0;
    QString AfnameNaam;
    QStringList MemoCom; // line 1 AfnameNaam, line 2 Volgnummer
    // Why a silent save between items failed, until a save reports it.
    QString silentSaveFailure;

    // The data part of emptying the entry screen: empty particulars with the
    // administration date of today, empty tables, lists, name, scores, age and
    // validity. Testfase stays: the subtest choice sets it before the screen empties.
    void clear(const QDate &today);

    // Validity of the particulars (and the age against today when valid).
    // A day or month that is not a number throws KspError, as typing cannot
    // produce one but pasting can.
    bool MayContinue(const QDate &today);

    // Sets FVss and FWss from the totals, Leeftijd and the birth-date fields.
    void BerekenSpeedSS();
    // The FW line first: it computes the scores the FV line carries.
    QString MaakRegelFW();
    QString MaakRegelFV() const;
    void VoegRegelToeFW();
    void VoegRegelToeFV();
    // n counts from 1; a number outside the list changes nothing.
    void VervangRegelFW(int n);
    void VervangRegelFV(int n);
    // The number of the last FW line whose code is exactly code; 0 when none or code is empty.
    int ZoekCode(const QString &code) const;
    // Reads line n (from 1) back into the particulars, Testfase, the last-item
    // text, ItemNr and the table. A Testfase field that is not a number throws
    // KspError after the particulars and the last item were set.
    ReadResult LeesRegelFV(int n);
    ReadResult LeesRegelFW(int n);

    qint64 FVtt() const { return Scoring::FVtt(SGRscoreFV); }
    qint64 FVta() const { return Scoring::FVta(SGRscoreFV); }
    qint64 FWtt() const { return Scoring::FWtt(SGRscoreFW); }
    qint64 FWta() const { return Scoring::FWta(SGRscoreFW); }

    bool birthDateComplete() const;

    // Administration name for code on the administration date shown: code_dd-mm-yyyy.
    QString afnameNaamFor(const QString &code) const;

    // Rebuilds both lines of the current code (FW first), as every save does.
    void rebuildLines();

private:
    ReadResult leesRegel(Subtest subtest, int n);
};

// Texts the operations show.
inline const QString WrongFVMessage = QStringLiteral("Data foutief of niet van de Foneemverwisselingtest!");
inline const QString WrongFWMessage = QStringLiteral("Data foutief of niet van de Foneemweglatingtest!");

} // namespace Participant
