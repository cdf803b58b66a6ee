/*
 * Builds the SPSS syntax as a list of text lines and judges whether data lines may go into it.
 * Each subtest's template is put together once, from shared blocks (particulars, dates, totals)
 * with the subtest's own item variables between them, and is then kept for the rest of the run.
 * makeSyntax() splices the data into a copy of it. refusedDataLine() is a separate step that
 * makeSyntax() does not call, so a caller has to run it first and stop when it returns a message.
 */
#include "combiner/SpssSyntax.h"

#include "combiner/CombinedData.h"

#include <QRegularExpression>

namespace Combiner
{

using Participant::Subtest;

namespace
{

// Pads to two digits, so 1 gives "01" and 12 gives "12". The DELETE VARIABLES command in buildFW()
// spells out names such as FWoef01tij, which match only with this padding.
QString kk(int k)
{
    return QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
}

// The names of the items' times or accuracies: "FVitem01tij" ... "FVitem12tij".
QStringList itemNames(Subtest subtest, const QString &suffix)
{
    // The names made here have to equal those declared in buildFV() and buildFW(), since the
    // totals and alignments refer to them.
    const QString code = Participant::subtestCode(subtest);
    QStringList names;
    for (int k = 1; k <= Participant::itemCount(subtest); ++k)
        names << code + QStringLiteral("item") + kk(k) + suffix;
    return names;
}

// Lines 1-15 of both templates: the particulars and the state code.
QStringList particulars()
{
    // DATA LIST LIST hands out the fields by position, so this order is the order of the fields in
    // a result line. lineRefusal() relies on it too: Test is field 1 counted from 0, the six date
    // parts are 3 to 8, LaatsteItem is 12 and Testfase 13.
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
    // Leeftijd is computed from the two dates, so it has to come after them, and all three need
    // the day, month and year variables that the template deletes at its end.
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
QStringList totals(Subtest subtest)
{
    const QString code = Participant::subtestCode(subtest);
    const QString items = QString::number(Participant::itemCount(subtest));
    QStringList out;
    // The division comes before the sum below, so that the total adds up converted times: a value
    // of 125 counts as 12.5.
    for (int k = 1; k <= Participant::itemCount(subtest); ++k)
        out << QStringLiteral("compute %1item%2tij= %1item%2tij/10.").arg(code, kk(k));
    // The standard score is copied to a variable ending in ssSnelh because the original ss
    // variable is deleted at the end of the template. The closing EXECUTE carries out the pending
    // computations, which SPSS requires before DELETE VARIABLES can run.
    out << QStringLiteral("compute %1tt= rnd(%2).")
               .arg(code, itemNames(subtest, QStringLiteral("tij")).join(u'+'))
        << QStringLiteral("Set format F4.0.")
        << QStringLiteral("compute %1ta= rnd(%2).")
               .arg(code, itemNames(subtest, QStringLiteral("acc")).join(u'+'))
        << QStringLiteral("Set format F4.0.") << QStringLiteral("Compute %1ssSnelh = %1ss.").arg(code)
        << QStringLiteral(
               "Variable Labels Leeftijd 'Leeftijd in maanden' / %1tt 'Totaaltijd %2 over %3 items "
               "(seconden)' / %1ta 'Totale accuratesse %2 (max = %3)' / %1ssSnelh 'Standaardscore "
               "%2-snelheid (Wechsler)'.")
               .arg(code, Participant::subtestCamelName(subtest), items)
        << QStringLiteral("Variable width %1tt (8) / %1ta (8).").arg(code)
        << QStringLiteral(
               "Variable Alignment GebDatum(center) / AfnameDatum(center) / Naam(left) / Test(center) / "
               "Geslacht(center) / School(left) / Groep(center) / GebDag(center) / GebMnd(center) /")
        << QStringLiteral(
               "GebJaar(center) / AfnDag(center) / AfnMnd(center) / AfnJaar(center) / %1tt(right) / "
               "%1ta(right) /")
               .arg(code)
        << itemNames(subtest, QStringLiteral("acc")).join(u' ') +
               QStringLiteral("(center) / %1ssSnelh(right).").arg(code)
        << QStringLiteral("FORMATS GebDatum (DATE11) AfnameDatum (DATE11) %1ssSnelh (F4.1).").arg(code)
        << QString() << QStringLiteral("EXECUTE.") << QString();
    return out;
}

// With twelve items the parts add up to 15 + 24 + 4 + 6 + 26 + 3 = 78 lines: particulars, item
// variables, the score up to END DATA, dates, totals and the closing commands.
QStringList buildFV()
{
    const int items = Participant::itemCount(Subtest::FV);
    QStringList t = particulars();
    for (int k = 1; k <= items; ++k) {
        t << QStringLiteral("FVitem%1tij(F4.1) ").arg(kk(k));
        // The last variable of the list has no blank after it.
        t << (k < items ? QStringLiteral("FVitem%1acc(F1) ") : QStringLiteral("FVitem%1acc(F1)")).arg(kk(k));
    }
    // The lone period ends the DATA LIST command that particulars() opened, so no variable line
    // before it may end in one. "BEGIN DATA" has to stay an element of its own with exactly this
    // text, because makeSyntax() searches for it.
    t << QStringLiteral("FVss(F4.1)") << QStringLiteral(".") << QStringLiteral("BEGIN DATA")
      << QStringLiteral("END DATA.");
    t << dates();
    t << totals(Subtest::FV);
    t << QStringLiteral(
             "DELETE VARIABLES GebDag GebMnd GebJaar AfnDag AfnMnd AfnJaar LaatsteItem Testfase FVss.")
      << QString() << QStringLiteral("DATASET NAME DataSet1 WINDOW=FRONT.");
    return t;
}

// The example rows come before the items, in the order of the fields. With three example rows and
// twelve items this makes 15 + 6 + 24 + 4 + 6 + 26 + 4 = 85 lines.
QStringList buildFW()
{
    QStringList t = particulars();
    for (int k = 1; k <= Participant::exampleRowCount(Subtest::FW); ++k)
        t << QStringLiteral("FWoef%1tij(F4.1)").arg(kk(k)) << QStringLiteral("FWoef%1acc(F1)").arg(kk(k));
    for (int k = 1; k <= Participant::itemCount(Subtest::FW); ++k)
        t << QStringLiteral("FWitem%1tij(F4.1)").arg(kk(k)) << QStringLiteral("FWitem%1acc(F1)").arg(kk(k));
    t << QStringLiteral("FWss(F4.1)") << QStringLiteral(".") << QStringLiteral("BEGIN DATA")
      << QStringLiteral("END DATA.");
    t << dates();
    t << totals(Subtest::FW);
    // One command over two lines; only the second ends in a period. The example variables are
    // written out for three rows, so this list has to change along with exampleRowCount().
    t << QStringLiteral("DELETE VARIABLES FWoef01tij FWoef01acc FWoef02tij FWoef02acc FWoef03tij FWoef03acc")
      << QStringLiteral("GebDag GebMnd GebJaar AfnDag AfnMnd AfnJaar LaatsteItem Testfase FWss.") << QString()
      << QStringLiteral("DATASET NAME DataSet1 WINDOW=FRONT.");
    return t;
}

} // namespace

const QStringList &FVini()
{
    // Built at the first call and never changed afterwards, so the returned reference stays valid
    // for callers that hold on to it.
    static const QStringList lines = buildFV();
    return lines;
}

const QStringList &FWini()
{
    static const QStringList lines = buildFW();
    return lines;
}

const QStringList &syntaxTemplate(Subtest subtest)
{
    // Any subtest other than FV gets the FW template.
    return subtest == Subtest::FV ? FVini() : FWini();
}

QStringList makeSyntax(Subtest subtest, const QStringList &data)
{
    const QStringList &t = syntaxTemplate(subtest);
    // For FV the marker is at index 41: 42 lines go before the data and the other 36, from END
    // DATA on, after them. Without data the two markers simply follow each other.
    const qsizetype begin = t.indexOf(QStringLiteral("BEGIN DATA"));
    QStringList out;
    out.reserve(t.size() + data.size());
    out << t.mid(0, begin + 1) << data << t.mid(begin + 1);
    return out;
}

namespace
{

bool isWhole(const QString &text, bool allowEmpty)
{
    // Nine digits at most keep the value within a 32-bit integer. The $ would also match before a
    // closing newline, but lineRefusal() has refused control characters by the time it calls this.
    static const QRegularExpression whole(QStringLiteral("^-?[0-9]{1,9}$"));
    return (allowEmpty && text.isEmpty()) || whole.match(text).hasMatch();
}

// Why line is no result line of the subtest, or an empty string when it is one.
QString lineRefusal(Subtest subtest, const QString &line)
{
    const QString code = Participant::subtestCode(subtest);
    // Runs before all other checks: a line break inside an element would otherwise turn one data
    // line into several lines of syntax.
    for (QChar c : line)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F))
            return QStringLiteral("de regel bevat een stuurteken");
    // Empty fields are kept, so positions do not shift, and a line ending in a semicolon counts
    // one more, empty, field.
    const QStringList fields = line.split(u';');
    // Particulars, last item and state code, then a pair of time and accuracy
    // for each row of a score table, and the standard score once the subtest
    // is complete.
    constexpr int fixedFields = 14, maxPairs = Participant::TableRows;
    if (fields.size() < fixedFields)
        return QStringLiteral("%1 velden, een resultaatregel heeft er minstens %2")
            .arg(fields.size())
            .arg(fixedFields);
    if (fields.size() > fixedFields + 2 * maxPairs + 1)
        return QStringLiteral("%1 velden, een resultaatregel heeft er hooguit %2")
            .arg(fields.size())
            .arg(fixedFields + 2 * maxPairs + 1);
    if (fields.at(1) != code)
        return QStringLiteral("het tweede veld is niet %1").arg(code);
    // The code opens the line, where SPSS looks for END DATA and for commands:
    // letters, digits and # ( ) - _ as typed, and the " #n" that numbering adds.
    static const QRegularExpression numbered(QStringLiteral("^[^ ]+( #[0-9]{1,9})?$"));
    const QString name = fields.at(0);
    // The expression settles where a space may stand, the loop which characters may occur. "jan01
    // #2" passes both; "END DATA." fails on its space, and "a.b" fits the expression but is
    // stopped in the loop by its period. Letters may have accents, since isLetterOrNumber() goes
    // by Unicode.
    bool nameOk = !name.isEmpty() && numbered.match(name).hasMatch();
    for (qsizetype i = 0; nameOk && i < name.size(); ++i) {
        const QChar c = name.at(i);
        nameOk = c.isLetterOrNumber() || c == u'#' || c == u'(' || c == u')' || c == u'-' || c == u'_' ||
                 (c == u' ' && i + 1 < name.size() && name.at(i + 1) == u'#');
    }
    if (!nameOk)
        return QStringLiteral("de code in het eerste veld is geen proefpersooncode");
    static const char *const dateNames[] = {"GebDag", "GebMnd", "GebJaar", "AfnDag", "AfnMnd", "AfnJaar"};
    // The names follow the order of fields 3 to 8, so that the message names the right one. An
    // empty or signed field is refused.
    for (int i = 0; i < 6; ++i) {
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,4}$"));
        if (!digits.match(fields.at(3 + i)).hasMatch())
            return QStringLiteral("het veld %1 is geen getal").arg(QLatin1String(dateNames[i]));
    }
    const QString last = fields.at(12);
    // Only FW has example items, so vb1 to vb3 are accepted there as the last item besides a whole
    // number or nothing.
    const bool example = subtest == Subtest::FW && (last == u"vb1" || last == u"vb2" || last == u"vb3");
    if (!example && !isWhole(last, true))
        return QStringLiteral("het veld LaatsteItem is geen getal");
    if (!isWhole(fields.at(13), false))
        return QStringLiteral("het veld Testfase is geen getal");
    // An odd number of remaining fields means that the last one is the standard score. With 21
    // fields, rest is 7: six fields form three pairs and the seventh is the score. With exactly 14
    // fields both checks below are skipped.
    const qsizetype rest = fields.size() - fixedFields;
    const qsizetype pairFields = rest - rest % 2;
    for (qsizetype i = 0; i < pairFields; ++i)
        if (!isWhole(fields.at(fixedFields + i), true))
            return QStringLiteral("veld %1 (tijd of accuratesse) is geen getal").arg(fixedFields + i + 1);
    // Accepts a comma or a point, as in "12,5" or "12.5", but not an empty score; a line that ends
    // in a semicolon after a full pair is therefore refused.
    static const QRegularExpression score(QStringLiteral("^-?[0-9]{1,9}([.,][0-9]{1,9})?$"));
    if (rest % 2 && !score.match(fields.last()).hasMatch())
        return QStringLiteral("de standaardscore is geen getal");
    return {};
}

} // namespace

QString refusedDataLine(Subtest subtest, const QStringList &data)
{
    // Stops at the first refused line. Empty lines still count in the number shown, so it matches
    // the line's place in the data, counted from one.
    for (qsizetype i = 0; i < data.size(); ++i) {
        // An empty line (an empty result file) carries nothing and stays, as it always has.
        if (data.at(i).isEmpty())
            continue;
        const QString why = lineRefusal(subtest, data.at(i));
        if (!why.isEmpty())
            return QStringLiteral("Regel %1 van de data is geen resultaatregel van de %2 (%3). Er is geen "
                                  "SPSS-syntax gemaakt.")
                .arg(i + 1)
                .arg(Participant::subtestCamelName(subtest) + QStringLiteral("test"), why);
    }
    return {};
}

QString proposedSyntaxName(Subtest subtest, const QDate &date, const QLocale &locale)
{
    return proposedName(subtest, date, locale);
}

} // namespace Combiner
