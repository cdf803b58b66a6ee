// Correcting a stored administration: loading it by report name, the accuracy
// choices, the check at confirmation and the corrected result files.
#include "participant/Correction.h"
#include "participant/TypingFilter.h"
#include "scoring/SpeedScore.h"
#include "shell/KspError.h"
#include "shell/Paths.h"
#include "shell/TextFile.h"
#include "support/Fakes.h"
#include "support/TempInstall.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <gtest/gtest.h>

using namespace Participant;

// Stores a pair of result files in a temporary install, loads them through Correction, changes
// choices or particulars, and compares the saved "_gecorrigeerd" files with the stored ones field
// by field. Stored holds what varies between administrations; fvLine and fwLine turn it into lines
// and store writes them. A saving test goes through load, checkParticulars and saveCorrection in
// that order. PrintTo stands in QString's own namespace because GoogleTest finds it by
// argument-dependent lookup, which makes failed comparisons readable.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << s.toStdString();
}
QT_END_NAMESPACE

namespace
{

// The dates contain their own semicolons, so each fills three fields of the line. A count of 0
// means the subtest was not given: the count field stays empty and no pairs follow.
struct Stored {
    QString code = QStringLiteral("AB12");
    QString birth = QStringLiteral("15;03;2003");
    QString administered = QStringLiteral("05;03;2011");
    QString school = QStringLiteral("Zuid");
    int fvItems = 12;   // items given
    int fwEntries = 15; // examples and items given
    int testfase = 7;
};

// FV item k takes 20 + k tenths and is correct except item 3; FW entry k
// takes 30 + k tenths and is correct except entry 6.
QString fvLine(const Stored &s)
{
    // Fields 0 to 13 are the fixed part: code, subtest, sex, birth date (3 to 5), administration
    // date (6 to 8), school (9), two more, the count (12) and testfase (13). The pairs start at
    // field 14.
    QString line = s.code + QStringLiteral(";FV;jongen;") + s.birth + u';' + s.administered + u';' +
                   s.school + QStringLiteral(";5;Piet;") +
                   (s.fvItems ? QString::number(s.fvItems) : QString()) + u';' + QString::number(s.testfase);
    // Item 3 becomes ";23;0" and item 4 becomes ";24;1".
    for (int k = 1; k <= s.fvItems; ++k)
        line += QStringLiteral(";%1;%2").arg(20 + k).arg(k == 3 ? 0 : 1);
    // Only a complete subtest ends with a score; a shorter line stops after its last pair.
    if (s.fvItems == 12)
        line += QStringLiteral(";9,4");
    return line;
}

// Has the same layout as fvLine, but its entries begin with three examples, so item n is entry n +
// 3 and the wrong entry 6 is item 3.
QString fwLine(const Stored &s)
{
    QString line = s.code + QStringLiteral(";FW;jongen;") + s.birth + u';' + s.administered + u';' +
                   s.school + QStringLiteral(";5;Piet;") +
                   (s.fwEntries ? QString::number(s.fwEntries) : QString()) + u';' +
                   QString::number(s.testfase);
    for (int k = 1; k <= s.fwEntries; ++k)
        line += QStringLiteral(";%1;%2").arg(30 + k).arg(k == 6 ? 0 : 1);
    if (s.fwEntries == 15)
        line += QStringLiteral(";8");
    return line;
}

class CorrectionTest : public ::testing::Test
{
protected:
    // The default locale belongs to the whole process, so it is set before each test rather than
    // left to the machine; Dutch number formatting writes a decimal comma, as in the stored "9,4".
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands)); }

    QString dataPath(const QString &file) const
    {
        return install.dataFolder() + QStringLiteral("/Data/") + file;
    }

    void store(const Stored &s, const QString &name = QStringLiteral("AB12_05-03-2011"))
    {
        TextFile::writeLines(dataPath(name + QStringLiteral("_FW.wda")), {fwLine(s)});
        TextFile::writeLines(dataPath(name + QStringLiteral("_FV.vda")), {fvLine(s)});
    }

    QStringList fields(const QString &file) const
    {
        // For a file without lines value(0) gives an empty string, so the result is one empty
        // field and not an empty list.
        return TextFile::readLines(dataPath(file)).value(0).split(u';');
    }

    // Members are destroyed in reverse order, so the correction goes first, while the fake
    // services and the folder still exist.
    FakeServices fakes;
    TempInstall install;
    Correction c;
};

} // namespace

TEST_F(CorrectionTest, LoadsParticularsStoredDateAndAccuracyChoices)
{
    store(Stored{});
    ASSERT_EQ(c.load(install.dataFolder(), QStringLiteral("AB12_05-03-2011")), ReadResult::Read);
    EXPECT_EQ(c.admin.particulars.code, QStringLiteral("AB12"));
    EXPECT_EQ(c.admin.particulars.testDay + c.admin.particulars.testMonth + c.admin.particulars.testYear,
              QStringLiteral("05032011"));
    EXPECT_EQ(c.admin.identityLines, QStringList{QStringLiteral("AB12_05-03-2011")});
    // The state comes from the testfase field of the stored lines, which is 7 by default.
    EXPECT_EQ(Participant::stateNumber(c.admin.state), 7);
    for (int k = 1; k <= AccuracyItems; ++k) {
        EXPECT_TRUE(c.fvChoices[k - 1].enabled);
        EXPECT_TRUE(c.fwChoices[k - 1].enabled);
        EXPECT_EQ(c.fvChoices[k - 1].choice, k == 3 ? 0 : 1) << k;
        EXPECT_EQ(c.fwChoices[k - 1].choice, k == 3 ? 0 : 1) << k; // entry 6 is FW item 3
    }
    // Twelve items less the one wrong answer, item 3, gives 11 for both subtests; the FW examples
    // do not count.
    EXPECT_EQ(c.admin.FVta(), 11);
    EXPECT_EQ(c.admin.FWta(), 11);
    EXPECT_TRUE(c.fwComplete());
    EXPECT_TRUE(c.fvComplete());
}

TEST_F(CorrectionTest, FwItemFiveFromGoodToWrongChangesTheEighthPairAndKeepsTheTimes)
{
    store(Stored{});
    c.load(install.dataFolder(), QStringLiteral("AB12_05-03-2011"));
    const QStringList before = fields(QStringLiteral("AB12_05-03-2011_FW.wda"));
    c.setChoice(Subtest::FW, 5, 0);
    // Item 5 comes after three examples, so it is entry 8, at index 7.
    EXPECT_EQ(c.admin.fwItemScores[7].accuracy, QStringLiteral("0"));
    EXPECT_EQ(c.admin.FWta(), 10);

    // The day passed here is the day of correcting; the file name below shows that the stored
    // administration date stays in use.
    ASSERT_EQ(c.checkParticulars(QDate(2011, 6, 1)), CheckOutcome::Valid);
    ASSERT_EQ(c.saveCorrection(install.dataFolder()), CorrectedSave::Saved);
    const QStringList after = fields(QStringLiteral("AB12_05-03-2011_gecorrigeerd_FW.wda"));
    // Pair p holds fields 12 + 2p (time) and 13 + 2p (accuracy).
    ASSERT_EQ(after.size(), before.size());
    // The last field is left out because it holds the score, which is computed anew and may differ
    // from the stored "8".
    for (int i = 0; i < after.size() - 1; ++i) {
        // This is field 29, the accuracy of pair 8; its time in field 28 must still be "38".
        if (i == 13 + 2 * 8)
            EXPECT_EQ(after[i], QStringLiteral("0"));
        else
            EXPECT_EQ(after[i], before[i]) << "field " << i;
    }
    // The uncorrected files are left as they were.
    EXPECT_EQ(fields(QStringLiteral("AB12_05-03-2011_FW.wda")), before);
}

TEST_F(CorrectionTest, ItemsNotAdministeredAddNothingAndCarryNoEarlierChoice)
{
    // A complete administration corrected first, so every list has a choice...
    store(Stored{});
    c.load(install.dataFolder(), QStringLiteral("AB12_05-03-2011"));
    c.setChoice(Subtest::FW, 2, 0);

    // ...then one with phoneme exchange only, loaded into the same screen.
    Stored fvOnly;
    fvOnly.code = QStringLiteral("Kim");
    fvOnly.fwEntries = 0;
    fvOnly.testfase = 3;
    store(fvOnly, QStringLiteral("Kim_05-03-2011"));
    // The same object is used again, so it is cleared before the next load, as the screen would
    // be; otherwise the choice made for AB12 could show up here.
    c.clear();
    c.load(install.dataFolder(), QStringLiteral("Kim_05-03-2011"));
    for (const AccuracyChoice &list : c.fwChoices) {
        EXPECT_FALSE(list.enabled);
        EXPECT_EQ(list.choice, -1);
    }
    c.setChoice(Subtest::FV, 1, 0);
    c.setChoice(Subtest::FW, 1, 1); // a disabled list takes no choice
    for (int row = 0; row < TableRows; ++row)
        EXPECT_TRUE(c.admin.fwItemScores[row].accuracy.isEmpty()) << row;
    // Not administered stays missing, exactly as the stored line says.
    EXPECT_EQ(c.admin.FWta(), 12 * Scoring::MissingItem);
    // Item 3 was already wrong and item 1 has just been set wrong, so 12 becomes 10.
    EXPECT_EQ(c.admin.FVta(), 10);

    ASSERT_EQ(c.checkParticulars(QDate(2011, 6, 1)), CheckOutcome::Valid);
    ASSERT_EQ(c.saveCorrection(install.dataFolder()), CorrectedSave::Saved);
    // The whole line must match, so the empty count stays empty and no score is added at the end
    // for a subtest that was not given.
    EXPECT_EQ(fields(QStringLiteral("Kim_05-03-2011_gecorrigeerd_FW.wda")), fwLine(fvOnly).split(u';'));
}

TEST_F(CorrectionTest, SchoolKeepsTwelveCharactersInTheCorrectedFiles)
{
    Stored s;
    s.school = QStringLiteral("Basisschool De Regenb"); // 21 characters
    store(s);
    c.load(install.dataFolder(), QStringLiteral("AB12_05-03-2011"));
    ASSERT_EQ(c.checkParticulars(QDate(2011, 6, 1)), CheckOutcome::Valid);
    ASSERT_EQ(c.saveCorrection(install.dataFolder()), CorrectedSave::Saved);
    // "Basisschool" has 11 letters, so the twelfth character is the space; it is kept, not
    // trimmed.
    EXPECT_EQ(fields(QStringLiteral("AB12_05-03-2011_gecorrigeerd_FW.wda"))[9],
              QStringLiteral("Basisschool "));
    EXPECT_EQ(fields(QStringLiteral("AB12_05-03-2011_gecorrigeerd_FV.vda"))[9],
              QStringLiteral("Basisschool "));
}

TEST_F(CorrectionTest, ChangedCodeNamesTheCorrectedFilesAndLeavesTheUncorrectedOnes)
{
    Stored s;
    s.code = QStringLiteral("Jan");
    store(s, QStringLiteral("Jan_05-03-2011"));
    QFile fw(dataPath(QStringLiteral("Jan_05-03-2011_FW.wda")));
    ASSERT_TRUE(fw.open(QIODevice::ReadOnly));
    const QByteArray uncorrected = fw.readAll();
    // Closed here because the same QFile is opened again after saving, and opening one that is
    // still open fails.
    fw.close();

    c.load(install.dataFolder(), QStringLiteral("Jan_05-03-2011"));
    c.admin.particulars.code = QStringLiteral("Jan2");
    ASSERT_EQ(c.checkParticulars(QDate(2012, 1, 9)), CheckOutcome::Valid);
    // The name is put together again from the new code and the stored administration date, not
    // from the day in 2012 passed to the check.
    EXPECT_EQ(c.admin.administrationName, QStringLiteral("Jan2_05-03-2011"));
    ASSERT_EQ(c.saveCorrection(install.dataFolder()), CorrectedSave::Saved);

    EXPECT_EQ(fields(QStringLiteral("Jan2_05-03-2011_gecorrigeerd_FW.wda"))[0], QStringLiteral("Jan2"));
    EXPECT_EQ(fields(QStringLiteral("Jan2_05-03-2011_gecorrigeerd_FV.vda"))[0], QStringLiteral("Jan2"));
    ASSERT_TRUE(fw.open(QIODevice::ReadOnly));
    EXPECT_EQ(fw.readAll(), uncorrected);
    EXPECT_TRUE(QFile::exists(dataPath(QStringLiteral("Jan_05-03-2011_FV.vda"))));
    EXPECT_FALSE(QFile::exists(dataPath(QStringLiteral("Jan_05-03-2011_gecorrigeerd_FW.wda"))));
    // No resume file is written for a correction.
    EXPECT_TRUE(QDir(install.dataFolder() + QStringLiteral("/Incomplete afnames")).isEmpty());
}

TEST_F(CorrectionTest, AgeAtTheStoredAdministrationDateKeepsTheNormGroup)
{
    Stored s;
    s.birth = QStringLiteral("01;10;2003"); // 7;5 on 05-03-2011, 8;5 a year later
    store(s);
    c.load(install.dataFolder(), QStringLiteral("AB12_05-03-2011"));
    // Corrected a year later to the day, so an age taken from this date would be 101 months
    // instead of 89.
    ASSERT_EQ(c.checkParticulars(QDate(2012, 3, 5)), CheckOutcome::Valid);
    EXPECT_EQ(c.admin.ageMonths, 89);
    EXPECT_EQ(c.admin.ageText, QStringLiteral("7;5"));
    // These two assertions guard the premise: if both ages fell into the same norm group, the test
    // could not tell which one was used.
    ASSERT_EQ(Scoring::normGroupFor(89, true), 1);
    ASSERT_NE(Scoring::normGroupFor(101, true), 1);

    ASSERT_EQ(c.saveCorrection(install.dataFolder()), CorrectedSave::Saved);
    const auto atAdministration = Scoring::computeSpeedScores(c.admin.FVtt(), c.admin.FWtt(), 89, true);
    const auto atCorrection = Scoring::computeSpeedScores(c.admin.FVtt(), c.admin.FWtt(), 101, true);
    // The two ages must also lead to different score texts for these times, or the comparison with
    // the saved field would prove nothing.
    ASSERT_NE(scoreText(atAdministration.FWss), scoreText(atCorrection.FWss));
    EXPECT_EQ(fields(QStringLiteral("AB12_05-03-2011_gecorrigeerd_FW.wda")).last(),
              scoreText(atAdministration.FWss));
}

TEST_F(CorrectionTest, ConfirmationRefusals)
{
    struct Case {
        const char *name;
        QString code, birthDay, administrationDay;
        CheckOutcome outcome;
        QStringList messages;
    };
    // The month is always 02 (see the loop), so day 31 spoils the birth date and day 30 the
    // administration date. "/." is no day either, yet the outcome is UnsafeName: the file name is
    // judged before the administration date.
    const QList<Case> cases{
        {"empty code",
         QString(),
         QStringLiteral("15"),
         QStringLiteral("05"),
         CheckOutcome::EmptyCode,
         {EmptyCodeMessage}},
        {"birth date",
         QStringLiteral("AB12"),
         QStringLiteral("31"),
         QStringLiteral("05"),
         CheckOutcome::BadBirthDate,
         {QStringLiteral("Ongeldige ingave! Vul een correcte geboortedatum [dd-mm-jjjj] in s.v.p.!")}},
        // 31-03 is a date, 30-02 is not: refused, and nothing is said about it.
        {"administration date",
         QStringLiteral("AB12"),
         QStringLiteral("15"),
         QStringLiteral("30"),
         CheckOutcome::BadAdministrationDate,
         {}},
        {"unsafe date",
         QStringLiteral("AB12"),
         QStringLiteral("15"),
         QStringLiteral("/."),
         CheckOutcome::UnsafeName,
         {Paths::unsafeNameMessage(QStringLiteral("AB12_/.-02-2011"))}},
    };
    for (const Case &t : cases) {
        // A fresh object for each case, so that nothing set by an earlier one can influence the
        // outcome.
        Correction k;
        k.admin.particulars.code = t.code;
        k.admin.particulars.sex = 1;
        k.admin.particulars.birthDay = t.birthDay;
        k.admin.particulars.birthMonth = QStringLiteral("02");
        k.admin.particulars.birthYear = QStringLiteral("2003");
        k.admin.particulars.testDay = t.administrationDay;
        k.admin.particulars.testMonth = QStringLiteral("02");
        k.admin.particulars.testYear = QStringLiteral("2011");
        fakes.prompts.asked.clear();
        EXPECT_EQ(k.checkParticulars(QDate(2012, 1, 9)), t.outcome) << t.name;
        EXPECT_FALSE(k.admin.particularsValid) << t.name;
        EXPECT_EQ(fakes.prompts.messages(), t.messages) << t.name;
        // Result lines may exist after a refusal only when the administration date was the reason;
        // in the other cases none may have been built.
        EXPECT_TRUE(k.admin.fwResultLines.isEmpty() || t.outcome == CheckOutcome::BadAdministrationDate)
            << t.name;
    }
}

TEST_F(CorrectionTest, FailedWriteOfTheCorrectedFilesIsReported)
{
    store(Stored{});
    c.load(install.dataFolder(), QStringLiteral("AB12_05-03-2011"));
    // The check has to pass first, so that the failures below can come only from the writing.
    ASSERT_EQ(c.checkParticulars(QDate(2011, 6, 1)), CheckOutcome::Valid);
    fakes.prompts.asked.clear();
    // A data folder without its "Data" folder, and one that is not configured.
    for (const QString &folder : {install.root() + QStringLiteral("/elsewhere"), QString()}) {
        fakes.prompts.asked.clear();
        EXPECT_EQ(c.saveCorrection(folder), CorrectedSave::Failed);
        ASSERT_EQ(fakes.prompts.messages().size(), 1);
        // Only the beginning is compared, because further text may follow it.
        EXPECT_TRUE(fakes.prompts.messages()[0].startsWith(CorrectedNotSavedMessage));
    }
    EXPECT_FALSE(QFile::exists(dataPath(QStringLiteral("AB12_05-03-2011_gecorrigeerd_FW.wda"))));
}

TEST_F(CorrectionTest, LoadFailures)
{
    // A missing file is an error; an unsafe name is refused before anything is read.
    EXPECT_THROW(c.load(install.dataFolder(), QStringLiteral("Nobody_05-03-2011")), KspError);
    // The name leads back into the Data folder itself, so it is refused for its form and not for
    // where it ends up.
    EXPECT_THROW(c.load(install.dataFolder(), QStringLiteral("../Data/AB12_05-03-2011")), KspError);
    EXPECT_TRUE(c.admin.fwResultLines.isEmpty());

    // A phoneme-exchange line in the phoneme-deletion file.
    Stored s;
    TextFile::writeLines(dataPath(QStringLiteral("AB12_05-03-2011_FW.wda")), {fvLine(s)});
    TextFile::writeLines(dataPath(QStringLiteral("AB12_05-03-2011_FV.vda")), {fvLine(s)});
    c.clear();
    // The FW file is judged first. Its line says FV, so loading stops there: one message appears,
    // and neither the particulars nor the FV line, which is itself good, is taken over.
    EXPECT_EQ(c.load(install.dataFolder(), QStringLiteral("AB12_05-03-2011")), ReadResult::WrongSubtest);
    EXPECT_EQ(fakes.prompts.messages(), QStringList{WrongFWMessage});
    EXPECT_TRUE(c.admin.particulars.code.isEmpty());
    EXPECT_TRUE(c.admin.fvResultLines.isEmpty());
}

TEST(TypingFilter, RulesShared)
{
    struct Case {
        FieldFilter filter;
        QString typed;
        QString refusal;
    };
    // An empty refusal means the typed text is accepted. The semicolon separates the fields of a
    // result line, so one typed into a field would shift all fields after it; only the filter None
    // lets it through.
    const QList<Case> cases{
        {FieldFilter::Code, QStringLiteral("aZ09#()-_"), QString()},
        {FieldFilter::Code, QStringLiteral(" "), CodeRefused},
        {FieldFilter::Code, QStringLiteral("é"), CodeRefused},
        {FieldFilter::Code, QStringLiteral(";"), CodeRefused},
        {FieldFilter::Digits, QStringLiteral("0123456789"), QString()},
        {FieldFilter::Digits, QStringLiteral("a"), DigitsRefused},
        {FieldFilter::FreeText, QStringLiteral("De Es 2"), QString()},
        {FieldFilter::FreeText, QStringLiteral(";"), SemicolonRefused},
        {FieldFilter::None, QStringLiteral(";"), QString()},
    };
    for (const Case &t : cases)
        EXPECT_EQ(typingRefusal(t.filter, t.typed), t.refusal) << t.typed.toStdString();
    // Each semicolon is dropped, neighbouring ones too, and nothing is put in its place.
    EXPECT_EQ(withoutSeparators(QStringLiteral("a;b;;c")), QStringLiteral("abc"));
}
