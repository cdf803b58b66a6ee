/*
 * Pins the SPSS syntax of the two subtests to the exact text of two templates held here as marked
 * raw strings. expectedLines() turns a marked string into a list of lines, expectedBytes() gives
 * the bytes such a list must have on disk, and writtenBytes() sends generated lines through
 * TextFile::writeLines and reads them back, so that both content and line ends are compared. Other
 * tests put data lines between BEGIN DATA and END DATA and check that the text around them only
 * shifts. The last test covers refusedDataLine(): makeSyntax() inserts what it is given, free text
 * included, so refusing a line takes a separate call.
 */
#include "combiner/CombinedData.h"
#include "combiner/SpssSyntax.h"
#include "shell/TextFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Combiner;
using Participant::Subtest;

namespace
{

// The two templates as written out line by line; "$" marks the end of each
// line so that a trailing space is visible.
const char *const FVText = R"($
DATA LIST LIST (";") $
/Naam(A35) $
Test(A6) $
Geslacht(A8) $
GebDag(F2) $
GebMnd(F2) $
GebJaar(F4) $
AfnDag(F2) $
AfnMnd(F2) $
AfnJaar(F4) $
School(A35) $
Groep(A2) $
Testleider(A35) $
LaatsteItem(F2) $
Testfase(F1) $
FVitem01tij(F4.1) $
FVitem01acc(F1) $
FVitem02tij(F4.1) $
FVitem02acc(F1) $
FVitem03tij(F4.1) $
FVitem03acc(F1) $
FVitem04tij(F4.1) $
FVitem04acc(F1) $
FVitem05tij(F4.1) $
FVitem05acc(F1) $
FVitem06tij(F4.1) $
FVitem06acc(F1) $
FVitem07tij(F4.1) $
FVitem07acc(F1) $
FVitem08tij(F4.1) $
FVitem08acc(F1) $
FVitem09tij(F4.1) $
FVitem09acc(F1) $
FVitem10tij(F4.1) $
FVitem10acc(F1) $
FVitem11tij(F4.1) $
FVitem11acc(F1) $
FVitem12tij(F4.1) $
FVitem12acc(F1)$
FVss(F4.1)$
.$
BEGIN DATA$
END DATA.$
$
CACHE.$
$
compute GebDatum = Date.DMY (GebDag, GebMnd, GebJaar).$
compute AfnameDatum = Date.DMY (AfnDag, AfnMnd, AfnJaar).$
compute Leeftijd = Datediff(AfnameDatum, GebDatum, "Months").$
compute FVitem01tij= FVitem01tij/10.$
compute FVitem02tij= FVitem02tij/10.$
compute FVitem03tij= FVitem03tij/10.$
compute FVitem04tij= FVitem04tij/10.$
compute FVitem05tij= FVitem05tij/10.$
compute FVitem06tij= FVitem06tij/10.$
compute FVitem07tij= FVitem07tij/10.$
compute FVitem08tij= FVitem08tij/10.$
compute FVitem09tij= FVitem09tij/10.$
compute FVitem10tij= FVitem10tij/10.$
compute FVitem11tij= FVitem11tij/10.$
compute FVitem12tij= FVitem12tij/10.$
compute FVtt= rnd(FVitem01tij+FVitem02tij+FVitem03tij+FVitem04tij+FVitem05tij+FVitem06tij+FVitem07tij+FVitem08tij+FVitem09tij+FVitem10tij+FVitem11tij+FVitem12tij).$
Set format F4.0.$
compute FVta= rnd(FVitem01acc+FVitem02acc+FVitem03acc+FVitem04acc+FVitem05acc+FVitem06acc+FVitem07acc+FVitem08acc+FVitem09acc+FVitem10acc+FVitem11acc+FVitem12acc).$
Set format F4.0.$
Compute FVssSnelh = FVss.$
Variable Labels Leeftijd 'Leeftijd in maanden' / FVtt 'Totaaltijd FoneemVerwisseling over 12 items (seconden)' / FVta 'Totale accuratesse FoneemVerwisseling (max = 12)' / FVssSnelh 'Standaardscore FoneemVerwisseling-snelheid (Wechsler)'.$
Variable width FVtt (8) / FVta (8).$
Variable Alignment GebDatum(center) / AfnameDatum(center) / Naam(left) / Test(center) / Geslacht(center) / School(left) / Groep(center) / GebDag(center) / GebMnd(center) /$
GebJaar(center) / AfnDag(center) / AfnMnd(center) / AfnJaar(center) / FVtt(right) / FVta(right) /$
FVitem01acc FVitem02acc FVitem03acc FVitem04acc FVitem05acc FVitem06acc FVitem07acc FVitem08acc FVitem09acc FVitem10acc FVitem11acc FVitem12acc(center) / FVssSnelh(right).$
FORMATS GebDatum (DATE11) AfnameDatum (DATE11) FVssSnelh (F4.1).$
$
EXECUTE.$
$
DELETE VARIABLES GebDag GebMnd GebJaar AfnDag AfnMnd AfnJaar LaatsteItem Testfase FVss.$
$
DATASET NAME DataSet1 WINDOW=FRONT.$
)";

// Has seven lines more than FVText: six fields for the FWoef pairs, and a DELETE VARIABLES command
// that takes two lines instead of one, so 78 + 6 + 1 = 85. The six extra fields also move BEGIN
// DATA from index 41 to index 47.
const char *const FWText = R"($
DATA LIST LIST (";") $
/Naam(A35) $
Test(A6) $
Geslacht(A8) $
GebDag(F2) $
GebMnd(F2) $
GebJaar(F4) $
AfnDag(F2) $
AfnMnd(F2) $
AfnJaar(F4) $
School(A35) $
Groep(A2) $
Testleider(A35) $
LaatsteItem(F2) $
Testfase(F1) $
FWoef01tij(F4.1)$
FWoef01acc(F1)$
FWoef02tij(F4.1)$
FWoef02acc(F1)$
FWoef03tij(F4.1)$
FWoef03acc(F1)$
FWitem01tij(F4.1)$
FWitem01acc(F1)$
FWitem02tij(F4.1)$
FWitem02acc(F1)$
FWitem03tij(F4.1)$
FWitem03acc(F1)$
FWitem04tij(F4.1)$
FWitem04acc(F1)$
FWitem05tij(F4.1)$
FWitem05acc(F1)$
FWitem06tij(F4.1)$
FWitem06acc(F1)$
FWitem07tij(F4.1)$
FWitem07acc(F1)$
FWitem08tij(F4.1)$
FWitem08acc(F1)$
FWitem09tij(F4.1)$
FWitem09acc(F1)$
FWitem10tij(F4.1)$
FWitem10acc(F1)$
FWitem11tij(F4.1)$
FWitem11acc(F1)$
FWitem12tij(F4.1)$
FWitem12acc(F1)$
FWss(F4.1)$
.$
BEGIN DATA$
END DATA.$
$
CACHE.$
$
compute GebDatum = Date.DMY (GebDag, GebMnd, GebJaar).$
compute AfnameDatum = Date.DMY (AfnDag, AfnMnd, AfnJaar).$
compute Leeftijd = Datediff(AfnameDatum, GebDatum, "Months").$
compute FWitem01tij= FWitem01tij/10.$
compute FWitem02tij= FWitem02tij/10.$
compute FWitem03tij= FWitem03tij/10.$
compute FWitem04tij= FWitem04tij/10.$
compute FWitem05tij= FWitem05tij/10.$
compute FWitem06tij= FWitem06tij/10.$
compute FWitem07tij= FWitem07tij/10.$
compute FWitem08tij= FWitem08tij/10.$
compute FWitem09tij= FWitem09tij/10.$
compute FWitem10tij= FWitem10tij/10.$
compute FWitem11tij= FWitem11tij/10.$
compute FWitem12tij= FWitem12tij/10.$
compute FWtt= rnd(FWitem01tij+FWitem02tij+FWitem03tij+FWitem04tij+FWitem05tij+FWitem06tij+FWitem07tij+FWitem08tij+FWitem09tij+FWitem10tij+FWitem11tij+FWitem12tij).$
Set format F4.0.$
compute FWta= rnd(FWitem01acc+FWitem02acc+FWitem03acc+FWitem04acc+FWitem05acc+FWitem06acc+FWitem07acc+FWitem08acc+FWitem09acc+FWitem10acc+FWitem11acc+FWitem12acc).$
Set format F4.0.$
Compute FWssSnelh = FWss.$
Variable Labels Leeftijd 'Leeftijd in maanden' / FWtt 'Totaaltijd FoneemWeglating over 12 items (seconden)' / FWta 'Totale accuratesse FoneemWeglating (max = 12)' / FWssSnelh 'Standaardscore FoneemWeglating-snelheid (Wechsler)'.$
Variable width FWtt (8) / FWta (8).$
Variable Alignment GebDatum(center) / AfnameDatum(center) / Naam(left) / Test(center) / Geslacht(center) / School(left) / Groep(center) / GebDag(center) / GebMnd(center) /$
GebJaar(center) / AfnDag(center) / AfnMnd(center) / AfnJaar(center) / FWtt(right) / FWta(right) /$
FWitem01acc FWitem02acc FWitem03acc FWitem04acc FWitem05acc FWitem06acc FWitem07acc FWitem08acc FWitem09acc FWitem10acc FWitem11acc FWitem12acc(center) / FWssSnelh(right).$
FORMATS GebDatum (DATE11) AfnameDatum (DATE11) FWssSnelh (F4.1).$
$
EXECUTE.$
$
DELETE VARIABLES FWoef01tij FWoef01acc FWoef02tij FWoef02acc FWoef03tij FWoef03acc$
GebDag GebMnd GebJaar AfnDag AfnMnd AfnJaar LaatsteItem Testfase FWss.$
$
DATASET NAME DataSet1 WINDOW=FRONT.$
)";

// The marked text as lines: the first line break only opens the raw string.
QStringList expectedLines(const char *marked)
{
    // The raw string opens with "$" and a line break, two characters that belong to no template
    // line. Without mid(2) the list would start with an empty line and each index below would be
    // one too high.
    QString text = QString::fromUtf8(marked).mid(2);
    // Splitting on the marker together with the line break keeps a space that stands before "$",
    // and a line holding just "$" becomes an empty string.
    QStringList lines = text.split(QStringLiteral("$\n"));
    // The text ends with a marker, so split() leaves one empty piece after it. That piece is no
    // line of the template.
    lines.removeLast();
    return lines;
}

// What the file must hold: every line followed by CR LF.
QByteArray expectedBytes(const QStringList &lines)
{
    // The templates are plain ASCII, so toLatin1() loses nothing here. An empty line still
    // contributes its CR LF, and the last line is ended like the others.
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

// Shows what TextFile::writeLines really puts on disk. The file is opened without QIODevice::Text,
// because that flag would turn CR LF into LF on reading and hide a wrong line end.
QByteArray writtenBytes(const QStringList &lines)
{
    // The folder and its content disappear when the function returns. The file object is declared
    // later and so is destroyed first, which closes the file before its folder is removed.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.sps"));
    TextFile::writeLines(path, lines);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Fourteen fixed fields come first, then pairs of time and accuracy, then possibly a score. L1 has
// 14 + 6 + 1 = 21 fields, L2 has 14 + 6 = 20 and L3 has 14 + 2 = 16, with its third field empty.
const QString L1 = QStringLiteral("Jan;FV;jongen;15;03;2003;10;05;2011;Zuid;5;TL1;12;3;23;1;41;0;18;1;9,4");
const QString L2 = QStringLiteral("Els;FV;meisje;01;02;2004;10;05;2011;Zuid;5;TL1;4;1;30;1;22;0;31;1");
const QString L3 = QStringLiteral("Piet;FV;;07;07;2003;11;05;2011;Noord;6;TL2;12;7;20;1");

TEST(SpssSyntax, TemplatesAreExactlyTheTextWrittenOutHere)
{
    const QStringList fv = expectedLines(FVText);
    const QStringList fw = expectedLines(FWText);
    // The sizes are asserted first, so a line lost from or added to the text above is reported as
    // a wrong count before two long lists are compared.
    ASSERT_EQ(fv.size(), 78);
    ASSERT_EQ(fw.size(), 85);
    EXPECT_EQ(FVini(), fv);
    EXPECT_EQ(FWini(), fw);
    // With no data the generated syntax must equal the bare template, here down to the bytes of
    // the written file.
    EXPECT_EQ(writtenBytes(makeSyntax(Subtest::FV, {})), expectedBytes(fv));
    EXPECT_EQ(writtenBytes(makeSyntax(Subtest::FW, {})), expectedBytes(fw));
}

TEST(SpssSyntax, WithoutLinesBeginDataIsFollowedByEndData)
{
    const QStringList fv = makeSyntax(Subtest::FV, {});
    // This has to be an ASSERT: at() on an index past the end is a programming error in Qt and
    // could end the whole test program.
    ASSERT_EQ(fv.size(), 78);
    EXPECT_EQ(fv.at(41), QStringLiteral("BEGIN DATA"));
    EXPECT_EQ(fv.at(42), QStringLiteral("END DATA."));
    const QStringList fw = makeSyntax(Subtest::FW, {});
    ASSERT_EQ(fw.size(), 85);
    EXPECT_EQ(fw.at(47), QStringLiteral("BEGIN DATA"));
    EXPECT_EQ(fw.at(48), QStringLiteral("END DATA."));
}

TEST(SpssSyntax, LinesGoUnchangedBetweenBeginAndEndData)
{
    // L2 and L3 stop before the score: their state codes leave it out.
    const QStringList data{L1, L2, L3};
    // Three lines are inserted at index 42, so 78 becomes 81, the data take indexes 42 to 44 and
    // END DATA moves to 45.
    const QStringList out = makeSyntax(Subtest::FV, data);
    ASSERT_EQ(out.size(), 81);
    EXPECT_EQ(out.mid(42, 3), data);                    // lines 43-45
    EXPECT_EQ(out.at(45), QStringLiteral("END DATA.")); // line 46
    EXPECT_EQ(out.mid(0, 42), FVini().mid(0, 42));
    // The tail of the template, from index 42 on, must come back unchanged from index 45 on.
    // Together with the head compared above, this covers the complete output.
    EXPECT_EQ(out.mid(45), FVini().mid(42));

    // Empty entries and free text with outer spaces show that makeSyntax() neither trims, drops
    // nor judges a line. Five entries make 85 + 5 = 90 lines, at indexes 48 to 52, with END DATA
    // at 53.
    const QStringList withEmpty{QString(), L1, QString(), QStringLiteral("  vrije tekst ; "), QString()};
    const QStringList fw = makeSyntax(Subtest::FW, withEmpty);
    ASSERT_EQ(fw.size(), 90);
    EXPECT_EQ(fw.mid(48, 5), withEmpty);
    EXPECT_EQ(fw.at(53), QStringLiteral("END DATA."));
}

// Guards against data left behind in a shared template. If the first call kept its two lines, the
// second result would hold four and differ from the first.
TEST(SpssSyntax, EveryGenerationStartsFromTheConstantTemplate)
{
    const QStringList fvBefore = FVini();
    const QStringList first = makeSyntax(Subtest::FV, {L1, L2});
    const QStringList second = makeSyntax(Subtest::FV, {L1, L2});
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.count(L1), 1);
    EXPECT_EQ(FVini(), fvBefore);
    EXPECT_EQ(FVini().size(), 78);
}

// Compares with the template functions themselves, so a mix-up of the two subtests shows even
// where the texts are alike.
TEST(SpssSyntax, EachSubtestGetsItsTemplate)
{
    EXPECT_EQ(makeSyntax(Subtest::FW, {}), FWini());
    EXPECT_EQ(makeSyntax(Subtest::FV, {}), FVini());
}

// Records the 1-based numbers of the lines that mention FWoef. A line is counted once however many
// names it holds, so the DELETE line with six of them adds one entry. A compute line that took in
// an example would add its own number and break the comparison.
TEST(SpssSyntax, DeletionExamplesAreReadAndDeletedButNeitherConvertedNorSummed)
{
    const QStringList fw = FWini();
    QStringList uses;
    for (qsizetype i = 0; i < fw.size(); ++i)
        if (fw.at(i).contains(QStringLiteral("FWoef")))
            uses << QString::number(i + 1);
    // Read by lines 16-21, deleted by line 82; nowhere else.
    EXPECT_EQ(uses, (QStringList{QStringLiteral("16"), QStringLiteral("17"), QStringLiteral("18"),
                                 QStringLiteral("19"), QStringLiteral("20"), QStringLiteral("21"),
                                 QStringLiteral("82")}));
}

TEST(SpssSyntax, ProposedNameFollowsTheTemplate)
{
    // The locale is passed explicitly, so the date comes out as 14-12-2010 whatever the machine's
    // settings are. The name carries no suffix.
    const QLocale nl(QStringLiteral("nl_NL"));
    EXPECT_EQ(proposedSyntaxName(Subtest::FW, QDate(2010, 12, 14), nl),
              QStringLiteral("Foneemweglating_14-12-2010"));
    EXPECT_EQ(proposedSyntaxName(Subtest::FV, QDate(2010, 12, 14), nl),
              QStringLiteral("Foneemverwisseling_14-12-2010"));
}

} // namespace

// An empty result means that the lines are accepted; otherwise the result is the message for the
// user. Empty lines pass too, as the list with QString() shows.
TEST(SpssSyntax, OnlyResultLinesOfTheSubtestMayGoIntoTheData)
{
    // The last item is an example code, "vb2", which is accepted for FW. The cases below expect
    // "vb1" to be refused for FV.
    const QString fw = QStringLiteral("Els;FW;meisje;01;02;2004;10;05;2011;Noord;4;TL2;vb2;2;40;1;35;0");
    const QString fwComplete = QStringLiteral("AB12 #2;FW;meisje;15;03;2003;10;05;2011;De Klimop;4;J. "
                                              "Smit;15;7;30;1;30;1;30;1;30;1;30;1;30;1;30;1;30;1;30;0;"
                                              "30;1;30;1;30;1;30;1;30;1;30;1;10");
    // Real lines, also from older files (a name with an accent, no sex, no pairs yet).
    EXPECT_EQ(refusedDataLine(Subtest::FV, {L1, L2, L3, QString(), L1}), QString());
    // Exactly fourteen fields, the smallest number accepted, with both the sex and the last item
    // left empty.
    EXPECT_EQ(refusedDataLine(Subtest::FV, {QStringLiteral("José;FV;;15;03;2003;10;05;2011;Zuid;5;TL1;;1")}),
              QString());
    EXPECT_EQ(refusedDataLine(Subtest::FW, {fw, fwComplete}), QString());

    // The `why` text is a fragment the message must contain, so a line refused for the wrong
    // reason fails as well. The `what` text serves to name the case in a failure report.
    struct Case {
        const char *what;
        Subtest subtest;
        QString line;
        const char *why;
    };
    // Most cases spoil one thing in an otherwise good line. "END DATA." alone is a single field,
    // while the same text followed by thirteen good fields gets past the count and must be caught
    // as a code. L1 with thirty extra fields has 21 + 30 = 51, over the limit of 45. The last case
    // turns the one capital Z of L1, in the school, into a form feed.
    const QList<Case> cases = {
        {"commands after END DATA.", Subtest::FV, QStringLiteral("END DATA."), "1 velden"},
        {"a command", Subtest::FV, QStringLiteral("HOST COMMAND=['rm -rf ~']."), "1 velden"},
        {"END DATA as the code", Subtest::FV,
         QStringLiteral("END DATA.;FV;jongen;15;03;2003;10;05;2011;Zuid;5;TL1;12;3"),
         "geen proefpersooncode"},
        {"a command as the code", Subtest::FV,
         QStringLiteral("EXECUTE.;FV;jongen;15;03;2003;10;05;2011;Zuid;5;TL1;12;3"), "geen proefpersooncode"},
        {"the other subtest", Subtest::FW, L1, "het tweede veld is niet FW"},
        {"too few fields", Subtest::FV, QStringLiteral("Jan;FV;jongen;15;03;2003;10;05;2011;Zuid;5;TL1;12"),
         "13 velden"},
        {"too many fields", Subtest::FV, L1 + QStringLiteral(";1").repeated(30), "hooguit 45"},
        {"a date that is no number", Subtest::FV,
         QStringLiteral("Jan;FV;jongen;15;03;2003;10;05;20x1;Zuid;5;TL1;12;3"), "AfnJaar is geen getal"},
        {"a state code that is no number", Subtest::FV,
         QStringLiteral("Jan;FV;jongen;15;03;2003;10;05;2011;Zuid;5;TL1;12;DELETE"),
         "Testfase is geen getal"},
        {"an example in the exchange test", Subtest::FV,
         QStringLiteral("Jan;FV;jongen;15;03;2003;10;05;2011;Zuid;5;TL1;vb1;3"), "LaatsteItem"},
        {"a time that is no number", Subtest::FV,
         QStringLiteral("Jan;FV;jongen;15;03;2003;10;05;2011;Zuid;5;TL1;12;3;2 3;1"), "veld 15"},
        {"a score that is no number", Subtest::FV,
         QStringLiteral("Jan;FV;jongen;15;03;2003;10;05;2011;Zuid;5;TL1;12;3;23;1;x"), "standaardscore"},
        {"a control character", Subtest::FV, QString(L1).replace(u'Z', u'\x0c'), "stuurteken"},
    };
    for (const Case &c : cases) {
        const QString message = refusedDataLine(c.subtest, {c.subtest == Subtest::FV ? L1 : fw, c.line});
        EXPECT_TRUE(message.startsWith(QStringLiteral("Regel 2 van de data is geen resultaatregel van de ")))
            << c.what << ": " << qPrintable(message);
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.why))) << c.what << ": " << qPrintable(message);
        EXPECT_TRUE(message.endsWith(QStringLiteral("Er is geen SPSS-syntax gemaakt."))) << c.what;
    }
}
