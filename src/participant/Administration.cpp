#include "participant/Administration.h"

#include "participant/Testfase.h"
#include "scoring/Age.h"
#include "scoring/SpeedScore.h"
#include "shell/Prompts.h"
#include "shell/Services.h"

#include <limits>

namespace Participant
{

namespace
{

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

Administration::Administration() : SGRscoreFV(TableRows), SGRscoreFW(TableRows) {}

void Administration::clear(const QDate &today)
{
    MdataFV.clear();
    MdataFW.clear();
    p = Particulars{};
    ELaatsteFV.clear();
    ElaatsteFW.clear();
    p.Eafndag = twoDigits(today.day());
    p.Eafnmnd = twoDigits(today.month());
    p.Eafnjaar = QString::number(today.year());
    ItemNrFV = 1;
    ItemNrFW = 1;
    SGRscoreFV.assign(TableRows, {});
    SGRscoreFW.assign(TableRows, {});
    MemoCom.clear();
    // Nothing of the previous child may reach the next one's files or scores.
    AfnameNaam.clear();
    silentSaveFailure.clear();
    FVss = 0;
    FWss = 0;
    InvoerGeldig = false;
    Leeftijd = 0;
    LeeftijdText = QStringLiteral("leeftijd (jr;mnd)");
}

bool Administration::birthDateComplete() const
{
    return !p.Egebdag.isEmpty() && !p.Egebmnd.isEmpty() && !p.Egebjaar.isEmpty();
}

bool Administration::MayContinue(const QDate &today)
{
    // The checks run in this order and stop at the first that fails, so a day
    // is only converted once the code and the sex are there.
    const bool valid = [&] {
        if (p.Ecode.isEmpty() || p.sekse < 0)
            return false;
        if (p.Egebdag.isEmpty() || strictInt(p.Egebdag) >= 32 || p.Egebdag.size() != 2)
            return false;
        if (p.Egebmnd.isEmpty() || strictInt(p.Egebmnd) >= 13 || p.Egebmnd.size() != 2)
            return false;
        if (p.Egebjaar.isEmpty() || p.Egebjaar.size() != 4)
            return false;
        int d = 0, m = 0, y = 0;
        if (!isInteger(p.Egebdag, &d) || !isInteger(p.Egebmnd, &m) || !isInteger(p.Egebjaar, &y))
            return false;
        return QDate(y, m, d).isValid();
    }();
    InvoerGeldig = valid;
    if (valid) {
        const Scoring::Age age = Scoring::BerekenLeeftijd(
            today, QDate(strictInt(p.Egebjaar), strictInt(p.Egebmnd), strictInt(p.Egebdag)));
        LeeftijdText = age.text;
        Leeftijd = age.Leeftijd;
    }
    return valid;
}

void Administration::BerekenSpeedSS()
{
    const Scoring::SpeedScores scores =
        Scoring::BerekenSpeedSS(FVtt(), FWtt(), Leeftijd, birthDateComplete());
    FVss = scores.FVss;
    FWss = scores.FWss;
}

QString Administration::MaakRegelFW()
{
    BerekenSpeedSS();
    return buildLine({p, Subtest::FW, ElaatsteFW, Testfase, &SGRscoreFW, ItemNrFW,
                      Testfase::lineCarriesScore(Subtest::FW, Testfase), FWss});
}

QString Administration::MaakRegelFV() const
{
    return buildLine({p, Subtest::FV, ELaatsteFV, Testfase, &SGRscoreFV, ItemNrFV,
                      Testfase::lineCarriesScore(Subtest::FV, Testfase), FVss});
}

void Administration::VoegRegelToeFW()
{
    MdataFW.append(MaakRegelFW());
}
void Administration::VoegRegelToeFV()
{
    MdataFV.append(MaakRegelFV());
}

void Administration::VervangRegelFW(int n)
{
    if (n >= 1 && n <= MdataFW.size())
        MdataFW[n - 1] = MaakRegelFW();
}

void Administration::VervangRegelFV(int n)
{
    if (n >= 1 && n <= MdataFV.size())
        MdataFV[n - 1] = MaakRegelFV();
}

int Administration::ZoekCode(const QString &code) const
{
    if (code.isEmpty())
        return 0;
    int found = 0;
    for (int i = 0; i < MdataFW.size(); ++i)
        if (splitFields(MdataFW[i]).value(0) == code)
            found = i + 1;
    return found;
}

void Administration::rebuildLines()
{
    const int n = ZoekCode(p.Ecode);
    if (n > 0) {
        VervangRegelFW(n);
        VervangRegelFV(n);
    }
}

ReadResult Administration::LeesRegelFV(int n)
{
    return leesRegel(Subtest::FV, n);
}
ReadResult Administration::LeesRegelFW(int n)
{
    return leesRegel(Subtest::FW, n);
}

ReadResult Administration::leesRegel(Subtest subtest, int n)
{
    QStringList &lines = subtest == Subtest::FV ? MdataFV : MdataFW;
    if (n < 1 || n > lines.size() || lines[n - 1].isEmpty())
        return ReadResult::Nothing;
    QStringList f = splitFields(lines[n - 1]);
    while (f.size() < MaxFields)
        f << QString();

    if (f[1] != subtestCode(subtest)) {
        prompts().message(subtest == Subtest::FV ? WrongFVMessage : WrongFWMessage,
                          MessageKind::Confirmation);
        lines.clear();
        return ReadResult::WrongSubtest;
    }

    const int sekse = sekseFromField(f[2]);
    p.Ecode = f[0];
    p.Egebdag = f[3];
    p.Egebmnd = f[4];
    p.Egebjaar = f[5];
    p.Eafndag = f[6];
    p.Eafnmnd = f[7];
    p.Eafnjaar = f[8];
    p.Eschool = f[9];
    p.Egroep = f[10];
    p.Etl = f[11];
    QString &laatste = subtest == Subtest::FV ? ELaatsteFV : ElaatsteFW;
    laatste = f[12];

    Testfase = strictInt(f[13]);
    p.sekse = sekse;

    if (subtest == Subtest::FW && (laatste == u"vb1" || laatste == u"vb2" || laatste == u"vb3"))
        laatste = laatste.right(1);

    int last = 0;
    // A damaged last item may be any number; the next item is one further,
    // without overflowing, and a line never holds more rows than its table.
    (subtest == Subtest::FV ? ItemNrFV : ItemNrFW) =
        isInteger(laatste, &last) ? (last < std::numeric_limits<int>::max() ? last + 1 : last) : 1;

    Scoring::ItemScoreTable &table = subtest == Subtest::FV ? SGRscoreFV : SGRscoreFW;
    table.assign(TableRows, {});
    for (int k = 1; k <= TableRows; ++k) {
        table[k - 1].time = f[12 + 2 * k];
        table[k - 1].accuracy = f[13 + 2 * k];
    }
    return ReadResult::Read;
}

QString Administration::afnameNaamFor(const QString &code) const
{
    return code + u'_' + p.Eafndag + u'-' + p.Eafnmnd + u'-' + p.Eafnjaar;
}

} // namespace Participant
