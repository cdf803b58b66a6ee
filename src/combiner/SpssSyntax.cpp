#include "combiner/SpssSyntax.h"

#include "combiner/CombinedData.h"

namespace Combiner
{

namespace
{

QString kk(int k)
{
    return QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
}

// The names of the twelve items' times or accuracies: "FVitem01tij" ... "FVitem12tij".
QStringList itemNames(const QString &code, const QString &suffix)
{
    QStringList names;
    for (int k = 1; k <= 12; ++k)
        names << code + QStringLiteral("item") + kk(k) + suffix;
    return names;
}

// Lines 1-15 of both templates: the particulars and the state code.
QStringList particulars()
{
    return {
        QStringLiteral("DATA LIST LIST (\";\") "),
        QStringLiteral("/Naam(A35) "),
        QStringLiteral("Test(A6) "),
        QStringLiteral("Geslacht(A8) "),
        QStringLiteral("GebDag(F2) "),
        QStringLiteral("GebMnd(F2) "),
        QStringLiteral("GebJaar(F4) "),
        QStringLiteral("AfnDag(F2) "),
        QStringLiteral("AfnMnd(F2) "),
        QStringLiteral("AfnJaar(F4) "),
        QStringLiteral("School(A35) "),
        QStringLiteral("Groep(A2) "),
        QStringLiteral("Testleider(A35) "),
        QStringLiteral("LaatsteItem(F2) "),
        QStringLiteral("Testfase(F1) "),
    };
}

// From the blank line after "END DATA." to the age: the same in both templates.
QStringList dates()
{
    return {
        QString(),
        QStringLiteral("CACHE."),
        QString(),
        QStringLiteral("compute GebDatum = Date.DMY (GebDag, GebMnd, GebJaar)."),
        QStringLiteral("compute AfnameDatum = Date.DMY (AfnDag, AfnMnd, AfnJaar)."),
        QStringLiteral("compute Leeftijd = Datediff(AfnameDatum, GebDatum, \"Months\")."),
    };
}

// From the time conversion of the items to the variable formats; the
// example times of phoneme deletion are not converted and not summed.
QStringList totals(const QString &code, const QString &name)
{
    QStringList out;
    for (int k = 1; k <= 12; ++k)
        out << QStringLiteral("compute %1item%2tij= %1item%2tij/10.").arg(code, kk(k));
    out << QStringLiteral("compute %1tt= rnd(%2).")
               .arg(code, itemNames(code, QStringLiteral("tij")).join(u'+'))
        << QStringLiteral("Set format F4.0.")
        << QStringLiteral("compute %1ta= rnd(%2).")
               .arg(code, itemNames(code, QStringLiteral("acc")).join(u'+'))
        << QStringLiteral("Set format F4.0.") << QStringLiteral("Compute %1ssSnelh = %1ss.").arg(code)
        << QStringLiteral(
               "Variable Labels Leeftijd 'Leeftijd in maanden' / %1tt 'Totaaltijd %2 over 12 items "
               "(seconden)' / %1ta 'Totale accuratesse %2 (max = 12)' / %1ssSnelh 'Standaardscore "
               "%2-snelheid (Wechsler)'.")
               .arg(code, name)
        << QStringLiteral("Variable width %1tt (8) / %1ta (8).").arg(code)
        << QStringLiteral(
               "Variable Alignment GebDatum(center) / AfnameDatum(center) / Naam(left) / Test(center) / "
               "Geslacht(center) / School(left) / Groep(center) / GebDag(center) / GebMnd(center) /")
        << QStringLiteral(
               "GebJaar(center) / AfnDag(center) / AfnMnd(center) / AfnJaar(center) / %1tt(right) / "
               "%1ta(right) /")
               .arg(code)
        << itemNames(code, QStringLiteral("acc")).join(u' ') +
               QStringLiteral("(center) / %1ssSnelh(right).").arg(code)
        << QStringLiteral("FORMATS GebDatum (DATE11) AfnameDatum (DATE11) %1ssSnelh (F4.1).").arg(code)
        << QString() << QStringLiteral("EXECUTE.") << QString();
    return out;
}

QStringList buildFV()
{
    QStringList t = particulars();
    for (int k = 1; k <= 12; ++k) {
        t << QStringLiteral("FVitem%1tij(F4.1) ").arg(kk(k));
        t << (k < 12 ? QStringLiteral("FVitem%1acc(F1) ").arg(kk(k)) : QStringLiteral("FVitem12acc(F1)"));
    }
    t << QStringLiteral("FVss(F4.1)") << QStringLiteral(".") << QStringLiteral("BEGIN DATA")
      << QStringLiteral("END DATA.");
    t << dates();
    t << totals(QStringLiteral("FV"), QStringLiteral("FoneemVerwisseling"));
    t << QStringLiteral(
             "DELETE VARIABLES GebDag GebMnd GebJaar AfnDag AfnMnd AfnJaar LaatsteItem Testfase FVss.")
      << QString() << QStringLiteral("DATASET NAME DataSet1 WINDOW=FRONT.");
    return t;
}

QStringList buildFW()
{
    QStringList t = particulars();
    for (int k = 1; k <= 3; ++k)
        t << QStringLiteral("FWoef%1tij(F4.1)").arg(kk(k)) << QStringLiteral("FWoef%1acc(F1)").arg(kk(k));
    for (int k = 1; k <= 12; ++k)
        t << QStringLiteral("FWitem%1tij(F4.1)").arg(kk(k)) << QStringLiteral("FWitem%1acc(F1)").arg(kk(k));
    t << QStringLiteral("FWss(F4.1)") << QStringLiteral(".") << QStringLiteral("BEGIN DATA")
      << QStringLiteral("END DATA.");
    t << dates();
    t << totals(QStringLiteral("FW"), QStringLiteral("FoneemWeglating"));
    t << QStringLiteral("DELETE VARIABLES FWoef01tij FWoef01acc FWoef02tij FWoef02acc FWoef03tij FWoef03acc")
      << QStringLiteral("GebDag GebMnd GebJaar AfnDag AfnMnd AfnJaar LaatsteItem Testfase FWss.") << QString()
      << QStringLiteral("DATASET NAME DataSet1 WINDOW=FRONT.");
    return t;
}

} // namespace

const QStringList &FVini()
{
    static const QStringList lines = buildFV();
    return lines;
}

const QStringList &FWini()
{
    static const QStringList lines = buildFW();
    return lines;
}

const QStringList &syntaxTemplate(int subtest)
{
    return subtest == SubtestFV ? FVini() : FWini();
}

QStringList MaakSyntax(int subtest, const QStringList &data)
{
    const QStringList &t = syntaxTemplate(subtest);
    const qsizetype begin = t.indexOf(QStringLiteral("BEGIN DATA"));
    QStringList out;
    out.reserve(t.size() + data.size());
    out << t.mid(0, begin + 1) << data << t.mid(begin + 1);
    return out;
}

QString proposedSyntaxName(int subtest, const QDate &date, const QLocale &locale)
{
    return proposedName(subtest, date, locale);
}

} // namespace Combiner
