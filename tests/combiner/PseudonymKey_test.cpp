// Research data without names: what the pseudonymised data set keeps and
// drops, how the key file is read, extended and refused, and where and in
// which order the key and the data are written.
#include "combiner/DataFiles.h"
#include "combiner/PseudonymKey.h"
#include "combiner/SpssDataSet.h"
#include "shell/AtomicFile.h"
#include "shell/KspError.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Combiner;
using Participant::Subtest;
using Kind = PseudonymKey::Kind;

namespace
{

// Handed to each data set call as the current year, so that the results do not change with the
// year in which the tests run.
constexpr int ThisYear = 2026;

// Two administrations of José (start and end of a school year), one of Els
// at another school with no test leader typed.
const QString JoseSeptember = QStringLiteral(
    "Jos\u00e9;FV;jongen;15;03;2003;10;09;2010;De Linde, Noord;4;Mevr. Bakker;12;3;23;1;41;0;18;1;"
    "25;1;30;1;22;0;31;1;27;1;20;1;33;0;29;1;27;1;9,4");
// Same code and birth date as the September line, but another test date and group. Tests use the
// pair to show that one child keeps one pseudonym while the age differs per administration.
const QString JoseJune = QStringLiteral(
    "Jos\u00e9;FV;jongen;15;03;2003;20;06;2011;De Linde, Noord;5;Mevr. Bakker;12;3;20;1;30;1;15;1;"
    "22;1;25;1;20;1;25;1;22;1;18;1;30;1;25;1;22;1;11,2");
// The empty field between group 3 and the 4 is the test leader. Only four time and accuracy pairs
// follow, so this line also brings missing items into the comparisons.
const QString ElsStopped =
    QStringLiteral("Els;FV;meisje;31;01;2004;30;04;2011;Zuid;3;;4;1;30;1;35;0;28;1;40;1");

// A child with code born on 15-03-2003.
Participant::ChildIdentity child(const QString &code)
{
    // The birth date is fixed, so two children made here differ by their code alone.
    return {code, QStringLiteral("15-03-2003")};
}

const QRegularExpression ChildPseudonym(QStringLiteral("^P[23456789ABCDEFGHJKLMNPQRSTUVWXYZ]{8}$"));

// Gives the index of the variable called name, or -1. Callers that cast the result to size_t rely
// on at(): -1 becomes a huge index, which throws and so fails the test instead of reading outside
// the vector.
int column(const DataSet &set, const QString &name)
{
    for (size_t i = 0; i < set.variables.size(); ++i)
        if (set.variables[i].name == name)
            return int(i);
    return -1;
}

// Takes the stored bytes as UTF-8, so that accented codes can be compared as QString.
QString textAt(const DataSet &set, size_t row, const QString &name)
{
    return QString::fromUtf8(set.cases.at(row).at(size_t(column(set, name))).text);
}

// An unreadable file gives a marker text and not empty bytes, so a missing file cannot pass for an
// empty one in a comparison.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// ASSERT_TRUE needs a function that returns void. When it fails it leaves only this helper, and
// the calling test goes on. The file is flushed and closed when the QFile goes out of scope.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Gives the message with which parse refuses bytes, or an empty string when it accepts them. Only
// a KspError counts as a refusal; another exception would reach the test and fail it. The name
// sleutel.csv comes back in the messages.
QString refusalOf(const QByteArray &bytes)
{
    try {
        PseudonymKey::parse(bytes, QStringLiteral("sleutel.csv"));
    } catch (const KspError &e) {
        return e.message();
    }
    return {};
}

} // namespace

// The ordinary data set of the same lines serves as the yardstick, so a variable added to
// makeDataSet later is also compared here without a change to this test, unless it is one that
// must be left out.
TEST(PseudonymisedDataSet, LeavesOutTheDatesAndKeepsEveryOtherVariableAndValue)
{
    const QStringList lines{JoseSeptember, ElsStopped, JoseJune};
    PseudonymKey key;
    const DataSet plain = makeDataSet(Subtest::FV, lines, ThisYear);
    const DataSet set = pseudonymisedDataSet(Subtest::FV, lines, key, ThisYear);

    QStringList names, expected;
    for (const DataVariable &v : set.variables)
        names << v.name;
    // The expected order follows from the plain set: AfnameJaar stands where GebDatum stood, and
    // AfnameDatum goes without a substitute.
    for (const DataVariable &v : plain.variables)
        expected << (v.name == u"GebDatum" ? QStringLiteral("AfnameJaar") : v.name);
    expected.removeAll(QStringLiteral("AfnameDatum"));
    EXPECT_EQ(names, expected);
    const DataVariable &year = set.variables.at(size_t(column(set, QStringLiteral("AfnameJaar"))));
    EXPECT_EQ(year.label, QStringLiteral("Jaar van afname"));
    EXPECT_EQ(year.format, QStringLiteral("F4.0"));
    EXPECT_FALSE(year.isString() || year.isDate());
    ASSERT_EQ(set.cases.size(), plain.cases.size());

    // Only the label and the values of these three may differ from the plain set. Their format,
    // width, columns, alignment and measure are still compared, as for the other variables.
    const QSet<QString> replaced{QStringLiteral("Naam"), QStringLiteral("School"),
                                 QStringLiteral("Testleider")};
    for (const DataVariable &v : set.variables) {
        const int p = column(plain, v.name);
        // AfnameJaar has no counterpart in the plain set; its label, format and type were checked
        // above.
        if (p < 0)
            continue;
        const DataVariable &w = plain.variables.at(size_t(p));
        EXPECT_EQ(v.format, w.format) << v.name.toStdString();
        EXPECT_EQ(v.width, w.width) << v.name.toStdString();
        EXPECT_EQ(v.columns, w.columns) << v.name.toStdString();
        EXPECT_TRUE(v.alignment == w.alignment && v.measure == w.measure) << v.name.toStdString();
        if (replaced.contains(v.name))
            continue;
        EXPECT_EQ(v.label, w.label) << v.name.toStdString();
        for (size_t r = 0; r < set.cases.size(); ++r) {
            const DataValue &a = set.cases[r].at(size_t(column(set, v.name)));
            const DataValue &b = plain.cases[r].at(size_t(p));
            // Number and text are both compared, and number is optional, so a missing value
            // matches only a missing value. The items Els never reached are covered by this.
            EXPECT_TRUE(a.number == b.number && a.text == b.text) << v.name.toStdString() << " row " << r;
        }
    }
    // The age in months at each administration, and its year.
    const std::vector<std::pair<double, double>> ageAndYear{{89, 2010}, {86, 2011}, {99, 2011}};
    // José, born 15-03-2003, was tested on 10-09-2010: seven years are 84 months, and 15 August
    // makes 89, since the 15th of September had not come yet. Els, born 31-01-2004, reaches 86 on
    // 30-04-2011, because 30 comes before 31. José on 20-06-2011 is 8 years and 3 months, so 99.
    for (size_t r = 0; r < set.cases.size(); ++r) {
        EXPECT_EQ(set.cases[r].at(size_t(column(set, QStringLiteral("Leeftijd")))).number,
                  ageAndYear[r].first);
        EXPECT_EQ(set.cases[r].at(size_t(column(set, QStringLiteral("AfnameJaar")))).number,
                  ageAndYear[r].second);
    }
}

TEST(PseudonymisedDataSet, OneChildOnePseudonymSchoolsAndLeadersNumberedInOrder)
{
    // José's two lines stand around the line of Els, so his second one must be found again in the
    // key, not just compared with the line before it.
    PseudonymKey key;
    const DataSet set =
        pseudonymisedDataSet(Subtest::FV, {JoseSeptember, ElsStopped, JoseJune}, key, ThisYear);
    const QString jose = textAt(set, 0, QStringLiteral("Naam"));
    EXPECT_TRUE(ChildPseudonym.match(jose).hasMatch()) << jose.toStdString();
    EXPECT_EQ(textAt(set, 2, QStringLiteral("Naam")), jose);
    // The children differ, and so must their pseudonyms; otherwise their results would run
    // together in the data.
    EXPECT_NE(textAt(set, 1, QStringLiteral("Naam")), jose);
    EXPECT_EQ(textAt(set, 0, QStringLiteral("School")), QStringLiteral("S1"));
    EXPECT_EQ(textAt(set, 1, QStringLiteral("School")), QStringLiteral("S2"));
    // The June line names De Linde again and gets S1 back. Numbers are given at the first
    // appearance and are not counted per line.
    EXPECT_EQ(textAt(set, 2, QStringLiteral("School")), QStringLiteral("S1"));
    EXPECT_EQ(textAt(set, 0, QStringLiteral("Testleider")), QStringLiteral("T1"));
    // Nothing typed is nobody: it stays empty and gets no code.
    EXPECT_EQ(textAt(set, 1, QStringLiteral("Testleider")), QString());
    // Two children, two schools and one test leader. José's second line adds nothing, and neither
    // does the empty leader of Els.
    EXPECT_EQ(key.entries().size(), 5);

    // The way back from pseudonym to original is asked per kind, and it needs the key; the data
    // set holds only the pseudonyms.
    EXPECT_EQ(key.originalOf(Kind::Child, jose), QStringLiteral("Jos\u00e9"));
    EXPECT_EQ(key.originalOf(Kind::School, QStringLiteral("S1")), QStringLiteral("De Linde, Noord"));
    EXPECT_EQ(key.originalOf(Kind::TestLeader, QStringLiteral("T1")), QStringLiteral("Mevr. Bakker"));
}

TEST(PseudonymisedDataSet, TheSameKeyGivesTheSamePseudonymsAndOnlyNewChildrenAreAdded)
{
    PseudonymKey first;
    const DataSet before = pseudonymisedDataSet(Subtest::FV, {JoseSeptember}, first, ThisYear);
    // Reading a key counts as no change, however many rows it has. writeWithKey depends on this to
    // leave an unchanged key file alone.
    PseudonymKey reread = PseudonymKey::parse(first.toCsv(), QStringLiteral("sleutel.csv"));
    EXPECT_FALSE(reread.changed());

    // The other subtest of the same child, and a new child.
    const QString joseFw = QStringLiteral("Jos\u00e9;FW;jongen;15;03;2003;10;09;2010;De Linde, Noord;4;"
                                          "Mevr. Bakker;vb2;2;90;1;85;0");
    // Child, school and test leader are all in the key already, so a line of the other subtest
    // must find them and leave changed() false. The pseudonym belongs to the child and not to the
    // subtest, which lets the two data sets be linked.
    const DataSet after = pseudonymisedDataSet(Subtest::FW, {joseFw}, reread, ThisYear);
    EXPECT_EQ(textAt(after, 0, QStringLiteral("Naam")), textAt(before, 0, QStringLiteral("Naam")));
    EXPECT_FALSE(reread.changed());
    // Of these two lines only Els and her school Zuid are new. The data set itself is not needed
    // here, just what the call does to the key.
    pseudonymisedDataSet(Subtest::FV, {ElsStopped, JoseJune}, reread, ThisYear);
    EXPECT_TRUE(reread.changed());
    const QByteArray extended = reread.toCsv();
    // The old file must be an exact beginning of the new one, header included. The last row is S2
    // because Els has no test leader, and its last cell is empty because a school has no birth
    // date.
    EXPECT_TRUE(extended.startsWith(first.toCsv())) << "earlier rows keep their place";
    EXPECT_TRUE(extended.endsWith("School,S2,Zuid,\r\n")) << extended.toStdString();
}

// Covers both ways of making pseudonyms: drawn at random for children, numbered for schools and
// test leaders.
TEST(PseudonymisedDataSet, PseudonymsAreRandomUniqueAndNeverSomebodysRealCode)
{
    PseudonymKey key;
    QSet<QString> seen;
    for (int i = 0; i < 2000; ++i) {
        // All codes share one birth date, so the 2000 calls stand for 2000 children. The set drops
        // duplicates, and its size afterwards shows whether each child got a pseudonym of its own.
        const QString p = key.pseudonymFor(child(QStringLiteral("K%1").arg(i)));
        EXPECT_TRUE(ChildPseudonym.match(p).hasMatch()) << p.toStdString();
        seen.insert(p);
    }
    EXPECT_EQ(seen.size(), 2000);
    // Drawn anew, not derived from the code: another key gives other pseudonyms.
    PseudonymKey other;
    // The second call finds K0 in the key from the loop, while the first draws for an empty key.
    // With 32 to the power 8 combinations, some 1.1 million million, two random draws are very
    // unlikely to agree by chance.
    EXPECT_NE(other.pseudonymFor(child(QStringLiteral("K0"))), key.pseudonymFor(child(QStringLiteral("K0"))));

    // A school that is really called "S1" must not find its name in the data.
    PseudonymKey schools;
    // The school called S2 comes first and gets S1. For the next school the number 2 would be due,
    // but S2 is by then the real name of a school in the key, so it is passed over and S3 is
    // given.
    EXPECT_EQ(schools.pseudonymFor(Kind::School, QStringLiteral("S2")), QStringLiteral("S1"));
    EXPECT_EQ(schools.pseudonymFor(Kind::School, QStringLiteral("S1")), QStringLiteral("S3"));
    // Numbering goes on after the highest number in the key, never back into a gap.
    PseudonymKey gap =
        PseudonymKey::parse("Soort,Pseudoniem,Origineel\r\nTestleider,T7,Piet\r\n", QStringLiteral("k"));
    // T1 to T6 are free, but 7 is the highest number in the key, so the next is 8. A number
    // missing from the file may have been used in data written earlier, and giving it again would
    // let it stand for two people.
    EXPECT_EQ(gap.pseudonymFor(Kind::TestLeader, QStringLiteral("Ans")), QStringLiteral("T8"));
}

// A spreadsheet may take a cell that begins with =, +, - or @ for a formula. Such a value is
// refused before it can end up in the key file.
TEST(PseudonymisedDataSet, AValueASpreadsheetWouldRunIsRefusedWithItsLineAndTheKeyUntouched)
{
    // In the line of Els, from is replaced by to; what is a piece of text the refusal must
    // contain, so that the user can find the field.
    struct Case {
        QString from, to, what;
    };
    // The four cases cover the code, the school and the test leader, and each of the four opening
    // characters once. Each from text occurs once in the line, so only the intended field changes.
    const QList<Case> cases{
        {QStringLiteral("Els;"), QStringLiteral("-Els;"),
         QStringLiteral("de code \"-Els\" begint met \"-\"")},
        {QStringLiteral(";Zuid;"), QStringLiteral(";=HYPERLINK(\"x\");"), QStringLiteral("de school")},
        {QStringLiteral(";3;;"), QStringLiteral(";3;@SUM(A1);"), QStringLiteral("de testleider")},
        {QStringLiteral(";Zuid;"), QStringLiteral(";+31 20;"), QStringLiteral("begint met \"+\"")},
    };
    for (const Case &c : cases) {
        QString bad = ElsStopped;
        bad.replace(c.from, c.to);
        PseudonymKey key;
        try {
            pseudonymisedDataSet(Subtest::FV, {JoseSeptember, bad}, key, ThisYear);
            ADD_FAILURE() << "accepted " << bad.toStdString();
        } catch (const KspError &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Regel 2 van het combinatiebestand: ")))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(c.what)) << e.message().toStdString();
        }
        // José's line is valid and comes first, yet he may not be in the key either. A refusal has
        // to leave the key as if the call had not been made, or a later write would store people
        // who are in no data set.
        EXPECT_TRUE(key.entries().isEmpty());
    }
}

namespace
{

// José's September line as another child's: code Sam, born day;month;year, at school.
QString sam(const QString &birth, const QString &school = QStringLiteral("De Linde, Noord"))
{
    // The birth argument holds three fields with their semicolons, such as 15;03;2003, and so
    // fills day, month and year at once.
    QString line = JoseSeptember;
    // The text sought must equal the start of JoseSeptember exactly. If that constant is changed
    // and this one is not, replace finds nothing and the line stays José's.
    line.replace(QStringLiteral("Jos\u00e9;FV;jongen;15;03;2003;10;09;2010;De Linde, Noord;"),
                 QStringLiteral("Sam;FV;jongen;%1;10;09;2010;%2;").arg(birth, school));
    return line;
}

// A key in the three-column form, without birth dates. Sam and Jan have a pseudonym but no date,
// and the school is quoted because of its comma. The tests below use it to see what happens when
// such rows meet data that do have birth dates.
const QByteArray OldKey = "Soort,Pseudoniem,Origineel\r\nNaam,PABCDEFGH,Sam\r\nNaam,PABCDEFGJ,Jan\r\n"
                          "School,S1,\"De Linde, Noord\"\r\n";

} // namespace

// Neither the school nor the way the date is typed makes another child; a different birth date
// under the same code does.
TEST(PseudonymisedDataSet, AChildIsItsCodeWithItsBirthDate)
{
    struct Case {
        const char *name;
        QStringList lines;
        bool oneChild;
    };
    // The second case writes the month once as 03 and once as 3. Both must come down to
    // 15-03-2003, or one child would get two pseudonyms.
    const Case cases[] = {
        {"same code, born a year apart", {sam("15;03;2003"), sam("15;03;2002")}, false},
        {"same code and birth date at two schools", {sam("15;03;2003"), sam("15;3;2003", "Zuid")}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PseudonymKey key;
        const DataSet set = pseudonymisedDataSet(Subtest::FV, c.lines, key, ThisYear);
        const QString first = textAt(set, 0, QStringLiteral("Naam")),
                      second = textAt(set, 1, QStringLiteral("Naam"));
        EXPECT_TRUE(ChildPseudonym.match(first).hasMatch()) << first.toStdString();
        EXPECT_EQ(first == second, c.oneChild) << first.toStdString() << " " << second.toStdString();
        // What links each pseudonym back, birth date and all, stays in the key.
        const PseudonymKey reread = PseudonymKey::parse(key.toCsv(), QStringLiteral("k"));
        // Only the child rows are collected, after a round trip through CSV, so the birth dates
        // are shown to survive writing and reading. One child must give one row, even with two
        // lines in the data.
        QStringList children;
        for (const PseudonymKey::Entry &e : reread.entries())
            if (e.kind == Kind::Child)
                children << e.pseudonym + u' ' + e.original + u' ' + e.birthDate;
        EXPECT_EQ(children, c.oneChild ? QStringList{first + QStringLiteral(" Sam 15-03-2003")}
                                       : QStringList({first + QStringLiteral(" Sam 15-03-2003"),
                                                      second + QStringLiteral(" Sam 15-03-2002")}));
    }
}

// The old pseudonyms must live on, because data written earlier already use them.
TEST(PseudonymisedDataSet, AKeyWithoutBirthDatesKeepsItsPseudonymsWhereTheyNameOneChild)
{
    // One Sam, tested at two schools: the old row is his, and gets his birth date.
    PseudonymKey key = PseudonymKey::parse(OldKey, QStringLiteral("oud.csv"));
    // Both lines have the same code and birth date, so just one child can be meant by the old Sam
    // row, although the schools differ.
    const DataSet set =
        pseudonymisedDataSet(Subtest::FV, {sam("15;03;2003"), sam("15;03;2003", "Zuid")}, key, ThisYear);
    EXPECT_EQ(textAt(set, 0, QStringLiteral("Naam")), QStringLiteral("PABCDEFGH"));
    EXPECT_EQ(textAt(set, 1, QStringLiteral("Naam")), QStringLiteral("PABCDEFGH"));
    EXPECT_EQ(textAt(set, 0, QStringLiteral("School")), QStringLiteral("S1"));
    // Filling in a birth date counts as a change, just as a new row does; otherwise the completed
    // row would not be written. In the text below the old rows keep their order, and T1 comes
    // before S2 because the first line brings the test leader and only the second brings school
    // Zuid.
    EXPECT_TRUE(key.changed());
    // Jan was not in these data: his row stays as it was, its birth date empty.
    EXPECT_EQ(key.toCsv().toStdString(), std::string("Soort,Pseudoniem,Origineel,Geboortedatum\r\n"
                                                     "Naam,PABCDEFGH,Sam,15-03-2003\r\n"
                                                     "Naam,PABCDEFGJ,Jan,\r\n"
                                                     "School,S1,\"De Linde, Noord\",\r\n"
                                                     "Testleider,T1,Mevr. Bakker,\r\n"
                                                     "School,S2,Zuid,\r\n"));
    // Now the other Sam is another child, with a pseudonym of his own.
    PseudonymKey next = PseudonymKey::parse(key.toCsv(), QStringLiteral("k"));
    // The Sam of 2002 comes first on purpose. The row for PABCDEFGH now has the date 15-03-2003,
    // so he may not claim it just by being the first with that code.
    const DataSet later =
        pseudonymisedDataSet(Subtest::FV, {sam("15;03;2002"), sam("15;03;2003")}, next, ThisYear);
    EXPECT_NE(textAt(later, 0, QStringLiteral("Naam")), QStringLiteral("PABCDEFGH"));
    EXPECT_EQ(textAt(later, 1, QStringLiteral("Naam")), QStringLiteral("PABCDEFGH"));
}

// With two birth dates for one undated row, either choice could tie earlier data to the wrong
// child, so the call refuses and leaves the decision to the user.
TEST(PseudonymisedDataSet, AKeyRowWithoutBirthDateForTwoChildrenIsRefusedNamingThem)
{
    PseudonymKey key = PseudonymKey::parse(OldKey, QStringLiteral("oud.csv"));
    try {
        // José stands between the two Sams and has no problem of his own, yet he may not be added
        // either, as the check on the entries below shows.
        pseudonymisedDataSet(Subtest::FV, {sam("15;03;2003"), JoseJune, sam("15;03;2002")}, key, ThisYear);
        ADD_FAILURE() << "two Sams under one old pseudonym accepted";
    } catch (const KspError &e) {
        // The whole message is compared, since it tells the user which cell to fill in. The dates
        // are in ascending order, 2002 before 2003, although the lines have them the other way
        // round.
        EXPECT_EQ(e.message(),
                  QStringLiteral(
                      "Het sleutelbestand \"oud.csv\" geeft de code \"Sam\" het pseudoniem PABCDEFGH zonder "
                      "geboortedatum, maar in deze gegevens zijn er 2 kinderen met die code, geboren op "
                      "15-03-2002 en 15-03-2003. Het sleutelbestand zegt niet van welk kind dat pseudoniem "
                      "is, dus is er niets geschreven. Vul in het sleutelbestand bij PABCDEFGH de "
                      "geboortedatum van het juiste kind in (kolom Geboortedatum, dd-mm-jjjj), of kies een "
                      "ander sleutelbestand."));
    }
    // Nothing was guessed, nor anybody added.
    EXPECT_FALSE(key.changed());
    // The three rows of OldKey: Sam, Jan and the school. Their birth dates must still be empty, so
    // no half-finished assignment stays behind after the refusal.
    EXPECT_EQ(key.entries().size(), 3);
    for (const PseudonymKey::Entry &e : key.entries())
        EXPECT_TRUE(e.birthDate.isEmpty()) << e.original.toStdString();
}

TEST(PseudonymKeyFile, RoundTripsWhatASpreadsheetMayHaveSavedAndQuotes)
{
    PseudonymKey key;
    // The comma and the quotes in this name force the cell into quotes, with each inner quote
    // doubled.
    key.pseudonymFor(Kind::School, QStringLiteral("De Linde, \"Noord\""));
    const QString p = key.pseudonymFor(child(QStringLiteral("Jos\u00e9")));
    const QByteArray csv = key.toCsv();
    EXPECT_TRUE(csv.contains("School,S1,\"De Linde, \"\"Noord\"\"\",\r\n")) << csv.toStdString();
    EXPECT_TRUE(csv.contains("Jos\xc3\xa9,15-03-2003\r\n")) << csv.toStdString();

    // Imitates a file saved again by another program: a UTF-8 byte order mark in front and bare
    // line feeds as line ends.
    QByteArray saved = "\xEF\xBB\xBF" + csv;
    saved.replace("\r\n", "\n");
    // This must come after the replacement, when a line end is one byte. Before it, chopping one
    // byte would leave a lone carriage return.
    saved.chop(1); // no line end after the last row
    const PseudonymKey again = PseudonymKey::parse(saved, QStringLiteral("k"));
    EXPECT_EQ(again.originalOf(Kind::Child, p), QStringLiteral("Jos\u00e9"));
    EXPECT_EQ(again.originalOf(Kind::School, QStringLiteral("S1")), QStringLiteral("De Linde, \"Noord\""));
    // The byte order mark and the other line ends do not come back: writing gives the same bytes
    // as the original key, whatever form was read.
    EXPECT_EQ(again.toCsv(), csv);
}

TEST(PseudonymKeyFile, ADamagedOrHostileKeyIsRefusedNotRepaired)
{
    // Both headers are accepted, and the header decides how many cells a row must have: three
    // under this one, four under the other.
    const QByteArray head = "Soort,Pseudoniem,Origineel\r\n";
    const QByteArray withBirth = "Soort,Pseudoniem,Origineel,Geboortedatum\r\n";
    // The field says holds a piece of the reason expected; the opening of the message is the same
    // for all cases and is checked in the loop.
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *says;
    };
    const QList<Case> cases{
        {"empty file", "", "de eerste regel moet \"Soort,Pseudoniem,Origineel,Geboortedatum\" zijn"},
        {"a combined file", "Jan;FV;jongen;15;03;2003\r\n", "geen sleutelbestand van Setbouwer"},
        {"header in other case", "soort,pseudoniem,origineel\r\n", "geen sleutelbestand"},
        {"two cells", head + "Naam,PABCDEFGH\r\n", "regel 2 heeft 2 velden in plaats van 3"},
        {"four cells", head + "Naam,PABCDEFGH,Jan,x\r\n", "heeft 4 velden"},
        {"unknown kind", head + "Leerling,PABCDEFGH,Jan\r\n", "als soort \"Leerling\""},
        {"short pseudonym", head + "Naam,P1,Jan\r\n", "\"P1\", wat geen pseudoniem"},
        {"lower case", head + "Naam,pabcdefgh,Jan\r\n", "geen pseudoniem"},
        {"confusable letter", head + "Naam,PABCDEFGO,Jan\r\n", "geen pseudoniem"},
        {"school with leader's prefix", head + "School,T1,Zuid\r\n", "geen pseudoniem"},
        {"leading zero", head + "School,S01,Zuid\r\n", "geen pseudoniem"},
        {"no original", head + "Naam,PABCDEFGH,\r\n", "heeft geen origineel"},
        {"formula", head + "School,S1,=HYPERLINK(A1)\r\n", "begint met \"=\""},
        {"plus", head + "Testleider,T1,+31201234567\r\n", "begint met \"+\""},
        {"minus", head + "Naam,PABCDEFGH,-2+3\r\n", "begint met \"-\""},
        {"at", head + "Naam,PABCDEFGH,@SUM(A1)\r\n", "begint met \"@\""},
        {"tab", head + "Naam,PABCDEFGH,\tJan\r\n", "begint met een tab"},
        {"quoted formula", head + "School,S1,\"=1+1\"\r\n", "begint met \"=\""},
        {"control", head + "Naam,PABCDEFGH,Ja\x1bn\r\n", "stuurteken"},
        {"same pseudonym twice", head + "Naam,PABCDEFGH,Jan\r\nNaam,PABCDEFGH,Els\r\n",
         "regel 3 heeft het pseudoniem PABCDEFGH, dat al op regel 2 staat"},
        {"same child twice", head + "Naam,PABCDEFGH,Jan\r\nNaam,PABCDEFGJ,Jan\r\n",
         "regel 3 heeft \"Jan\" als Naam, dat al op regel 2 een pseudoniem heeft"},
        {"blank row", head + "School,S1,Zuid\r\n\r\nSchool,S2,Noord\r\n", "regel 3 is leeg"},
        {"three cells under four columns", withBirth + "Naam,PABCDEFGH,Jan\r\n", "3 velden in plaats van 4"},
        {"birth date of a school", withBirth + "School,S1,Zuid,01-01-2004\r\n",
         "geboortedatum bij een school"},
        {"formula as birth date", withBirth + "Naam,PABCDEFGH,Jan,=1+1\r\n", "geboortedatum die begint met"},
        {"same child twice with birth date",
         withBirth + "Naam,PABCDEFGH,Jan,01-01-2004\r\nNaam,PABCDEFGJ,Jan,01-01-2004\r\n",
         "regel 3 heeft het kind Jan (geboren 01-01-2004), dat al op regel 2 een pseudoniem heeft"},
        {"stray quote", head + "School,S1,De \"Linde\"\r\n", "aanhalingsteken"},
        {"open quote", head + "School,S1,\"De Linde\r\n", "aanhalingsteken"},
        {"not UTF-8", head + "Naam,PABCDEFGH,Jos\xe9\r\n", "geen UTF-8-tekst"},
    };
    for (const Case &c : cases) {
        // A key that is wrongly accepted gives an empty message, which fails the check on the
        // opening words and is reported with the name of the case.
        const QString message = refusalOf(c.bytes);
        EXPECT_TRUE(
            message.startsWith(QStringLiteral("Het sleutelbestand \"sleutel.csv\" wordt niet gebruikt: ")))
            << c.name << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.says))) << c.name << ": " << message.toStdString();
    }
    // The same pseudonym for a child and a school is no clash: their letters differ anyway,
    // and the same original may stand as a school and as a test leader.
    EXPECT_EQ(refusalOf(head + "School,S1,Zuid\r\nTestleider,T1,Zuid\r\n"), QString());
    // Two children sharing a code, and a row without a birth date beside them.
    EXPECT_EQ(refusalOf(withBirth + "Naam,PABCDEFGH,Jan,01-01-2004\r\nNaam,PABCDEFGJ,Jan,02-01-2004\r\n"
                                    "Naam,PABCDEFGK,Jan,\r\n"),
              QString());
}

TEST(PseudonymKeyFile, LoadingWhereNoFileIsGivesAnEmptyKeyAndAFolderIsRefused)
{
    QTemporaryDir dir;
    // A path without a file is the normal start of a new key and no error.
    EXPECT_TRUE(PseudonymKey::load(dir.filePath("nieuw.csv")).entries().isEmpty());
    // Something that exists but cannot be read as a key file must not pass for a new key. Going on
    // with an empty one would give known children new pseudonyms.
    EXPECT_THROW(PseudonymKey::load(dir.path()), KspError);
}

// Whoever receives the folder with the data should not find the key beside or below it, because
// the key turns the pseudonyms back into names.
TEST(KeyLocation, AKeyInOrBelowTheDataFilesFolderIsRefused)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    // Only onderzoek, deel and sleutels are made. The data file and the folders nog/niet/gemaakt
    // do not exist, so the check has to work for paths that are still to be created.
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("onderzoek/deel")));
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("sleutels")));
    const QString data = root + QStringLiteral("/onderzoek/fv.sav");
    struct Case {
        QString key;
        bool refused;
    };
    // The path through sleutels/.. ends in the data folder after all and is refused. The folder
    // onderzoek-sleutels merely begins with the same letters and is allowed, so whole folder names
    // must be compared and not the start of the text. A key in the folder above the data is
    // allowed too.
    QList<Case> cases{
        {root + QStringLiteral("/onderzoek/sleutel.csv"), true},
        {root + QStringLiteral("/onderzoek/deel/sleutel.csv"), true},
        {root + QStringLiteral("/onderzoek/nog/niet/gemaakt/sleutel.csv"), true},
        {root + QStringLiteral("/sleutels/../onderzoek/sleutel.csv"), true},
        {data, true},
        {root + QStringLiteral("/sleutels/sleutel.csv"), false},
        {root + QStringLiteral("/sleutel.csv"), false},
        {root + QStringLiteral("/onderzoek-sleutels/sleutel.csv"), false},
    };
#ifdef Q_OS_WIN
    // One folder, however its name is cased.
    cases.append({root + QStringLiteral("/ONDERZOEK/sleutel.csv"), true});
#else
    // The data folder reached through a link is the same folder.
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/onderzoek"), root + QStringLiteral("/link")));
    // The link points to the data folder, so a key directly in it or in deel below it is refused,
    // although the text of the path does not contain onderzoek.
    cases.append({root + QStringLiteral("/link/sleutel.csv"), true});
    cases.append({root + QStringLiteral("/link/deel/sleutel.csv"), true});
    // The other way round: here the data path goes through the link and the key path does not.
    // Both paths have to be resolved before they are compared.
    EXPECT_FALSE(
        keyLocationRefusal(root + QStringLiteral("/onderzoek/k.csv"), root + QStringLiteral("/link/fv.sav"))
            .isEmpty());
#endif
    for (const Case &c : cases) {
        // An empty string means the place is allowed; any other text is the reason for refusing
        // it.
        const QString refusal = keyLocationRefusal(c.key, data);
        EXPECT_EQ(!refusal.isEmpty(), c.refused) << c.key.toStdString();
    }
    EXPECT_TRUE(
        keyLocationRefusal(root + QStringLiteral("/onderzoek/k.csv"), data)
            .startsWith(QStringLiteral("Het sleutelbestand mag niet in de map van het databestand staan")));
}

// Gives each test a temporary folder with sleutels and data side by side, a layout that the rule
// on the key's location accepts.
class WriteWithKey : public ::testing::Test
{
protected:
    // The hook is static and outlives the test. Left in place, it would make writes in later tests
    // fail, or call a lambda that refers to a local variable that no longer exists.
    void TearDown() override { AtomicFile::setFaultHook({}); }
    QTemporaryDir dir;
    QString keyPath() const { return dir.filePath("sleutels/sleutel.csv"); }
    QString dataPath() const { return dir.filePath("data/fv.csv"); }
    void SetUp() override
    {
        QDir(dir.path()).mkpath("sleutels");
        QDir(dir.path()).mkpath("data");
    }
};

TEST_F(WriteWithKey, TheKeyIsWrittenBeforeTheDataAndAnUnchangedKeyNotAtAll)
{
    QStringList created;
    // The hook sees each step of a write and returns 0 to let it go on. Only the renames are
    // noted, because a file appears under its final name at that step, so the list gives the order
    // in which the files came into being.
    AtomicFile::setFaultHook([&created](AtomicFile::Step step, const QString &path) {
        if (step == AtomicFile::Step::Rename)
            created << QFileInfo(path).fileName();
        return 0;
    });
    PseudonymKey key;
    const DataSet set = pseudonymisedDataSet(Subtest::FV, {ElsStopped}, key, ThisYear);
    writeWithKey(dataPath(), csvText(set), keyPath(), key);
    // The key goes first. If writing stopped between the two files, there would be a key with
    // unused rows, whereas the other order could leave data whose pseudonyms nobody can trace
    // back.
    EXPECT_EQ(created, (QStringList{"sleutel.csv", "fv.csv"}));
    EXPECT_EQ(readBytes(keyPath()), key.toCsv());

    // The second round starts with the key as stored on disk. Els and her school are in it
    // already, so changed() stays false and only the data file may be renamed into place. The
    // contents do not matter here, hence the single x.
    created.clear();
    PseudonymKey again = PseudonymKey::load(keyPath());
    pseudonymisedDataSet(Subtest::FV, {ElsStopped}, again, ThisYear);
    writeWithKey(dataPath(), "x", keyPath(), again);
    EXPECT_EQ(created, QStringList{"fv.csv"});
}

TEST_F(WriteWithKey, WhenTheKeyCannotBeWrittenNeitherIsTheData)
{
    // An earlier data file is put in place first, so that the test can tell keeping it from
    // writing nothing new.
    writeBytes(dataPath(), "earlier data");
    // Returning an error number makes a step fail. Only writing the key fails here, as on a full
    // disk; a write of the data would succeed, so if the data stay unchanged it is because they
    // were not attempted.
    AtomicFile::setFaultHook([](AtomicFile::Step step, const QString &path) {
        return step == AtomicFile::Step::Write && path.endsWith(u"sleutel.csv") ? ENOSPC : 0;
    });
    PseudonymKey key;
    // The new entry makes the key changed. Without it the key would not be written at all and the
    // failure would not occur.
    key.pseudonymFor(child(QStringLiteral("Els")));
    EXPECT_THROW(writeWithKey(dataPath(), "new data", keyPath(), key), KspError);
    EXPECT_EQ(readBytes(dataPath()), "earlier data");
    // The failed write may not leave a partial key under the final name, where the next load would
    // read it.
    EXPECT_FALSE(QFile::exists(keyPath()));
}

TEST_F(WriteWithKey, AKeyInTheDataFolderIsRefusedBeforeAnythingIsWritten)
{
    PseudonymKey key;
    key.pseudonymFor(child(QStringLiteral("Els")));
    // The key path lies in the same folder as the data. writeWithKey has to check this itself and
    // not count on its caller having asked keyLocationRefusal.
    EXPECT_THROW(writeWithKey(dataPath(), "data", dir.filePath("data/sleutel.csv"), key), KspError);
    // Hidden entries are counted too, so a leftover temporary file would be noticed as well as a
    // key or a data file.
    EXPECT_TRUE(QDir(dir.filePath("data")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}
