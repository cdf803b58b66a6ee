/*
 * Reopens a stored administration, lets its accuracy scores and particulars be changed, and writes
 * the result under a corrected name. load fills admin and the choice lists from both result files,
 * setChoice carries a choice into the score tables, checkParticulars settles the name, age and
 * speed scores, and saveCorrection writes the pair of files. The steps share admin and depend on
 * that order: saving uses the administration name that checkParticulars sets, and refuses an empty
 * one.
 */
#include "participant/Correction.h"

#include "participant/AdministrationLock.h"
#include "participant/StartStep.h"
#include "scoring/Age.h"
#include "shell/AtomicFile.h"
#include "shell/KspError.h"
#include "shell/Paths.h"
#include "shell/Prompts.h"
#include "shell/Services.h"
#include "shell/TextFile.h"

namespace Participant
{

namespace
{

// A date from the three fields as they stand, day-month-year; invalid when any is not a number.
QDate fieldsDate(const QString &day, const QString &month, const QString &year)
{
    int d = 0, m = 0, y = 0;
    if (!isInteger(day.trimmed(), &d) || !isInteger(month.trimmed(), &m) || !isInteger(year.trimmed(), &y))
        return {};
    // QDate is invalid for a day that does not exist, such as 31-02-2010, so callers need no check
    // beyond isValid().
    return QDate(y, m, d);
}

} // namespace

QString fwFileName(const QString &administrationName)
{
    return administrationName + resultFileSuffix(Subtest::FW);
}

QString fvFileName(const QString &administrationName)
{
    return administrationName + resultFileSuffix(Subtest::FV);
}

Correction::Correction()
{
    clear();
}

void Correction::clear()
{
    admin.clear(QDate());
    // No administration date is presumed: today's date in these fields would give the child the
    // wrong age for the norms.
    admin.particulars.testDay.clear();
    admin.particulars.testMonth.clear();
    admin.particulars.testYear.clear();
    admin.state = AdministrationState::NothingChosen;
    admin.administrationName.clear();
    admin.particularsValid = false;
    admin.ageMonths = 0;
    admin.FVss = 0;
    admin.FWss = 0;
    // A choice left from an earlier correction would reach the totals of an
    // item that this administration never gave.
    fvChoices.fill({});
    fwChoices.fill({});
}

QString Correction::keepTwelve(const QString &text)
{
    return text.left(CorrectedTextLimit);
}

ReadResult Correction::load(const QString &dataFolder, const QString &reportName)
{
    // Checked before the name becomes part of a path.
    Paths::requireSafeFileName(reportName);
    admin.identityLines = QStringList{reportName};
    const QString data = Paths::join(dataFolder, Folders::Data);
    admin.fwResultLines = TextFile::readLines(Paths::join(data, fwFileName(reportName)));
    admin.fvResultLines = TextFile::readLines(Paths::join(data, fvFileName(reportName)));

    for (Subtest subtest : {Subtest::FW, Subtest::FV}) {
        const QStringList &lines = subtest == Subtest::FW ? admin.fwResultLines : admin.fvResultLines;
        // The number of lines is passed as the line to read, so it follows the length of each
        // file; an empty file passes 0.
        const ReadResult read = subtest == Subtest::FW ? admin.readFwLine(static_cast<int>(lines.size()))
                                                       : admin.readFvLine(static_cast<int>(lines.size()));
        if (read == ReadResult::WrongSubtest) {
            // FW may already have been read when FV turns out wrong, so everything is emptied
            // rather than left half loaded.
            clear();
            return read;
        }
    }
    admin.particulars.school = keepTwelve(admin.particulars.school);
    admin.particulars.testLeader = keepTwelve(admin.particulars.testLeader);

    for (Subtest subtest : {Subtest::FW, Subtest::FV}) {
        const Scoring::ItemScoreTable &table =
            subtest == Subtest::FW ? admin.fwItemScores : admin.fvItemScores;
        auto &lists = choices(subtest);
        for (int k = 1; k <= AccuracyItems; ++k) {
            const QString &stored = table[itemRow(subtest, k)].accuracy;
            AccuracyChoice &list = lists[k - 1];
            // An empty accuracy means the item was not given, and its list stays closed to
            // setChoice and copyChoices. A stored "1" opens the list with choice 1; a stored "7"
            // opens it with -1, which leaves the "7" in the table until a choice is made.
            list.enabled = !stored.isEmpty();
            if (!list.enabled)
                continue;
            // Only "0" and "1" are entries of the list; anything else shows no choice.
            const int value = strictInt(stored);
            list.choice = value == 0 || value == 1 ? value : -1;
        }
    }
    return ReadResult::Read;
}

void Correction::setChoice(Subtest subtest, int k, int choice)
{
    // k counts from 1 and the lists from 0, so this range check also guards the index k - 1 below.
    // A choice of -1 stands for none.
    if (k < 1 || k > AccuracyItems || choice < -1 || choice > 1)
        return;
    AccuracyChoice &list = choices(subtest)[k - 1];
    if (!list.enabled)
        return;
    list.choice = choice;
    copyChoices();
}

void Correction::copyChoices()
{
    for (Subtest subtest : {Subtest::FV, Subtest::FW}) {
        Scoring::ItemScoreTable &table = subtest == Subtest::FV ? admin.fvItemScores : admin.fwItemScores;
        const auto &lists = choices(subtest);
        for (int k = 1; k <= AccuracyItems; ++k) {
            const AccuracyChoice &list = lists[k - 1];
            // Without the test on choice, a list showing no choice would write "-1" over the
            // stored accuracy.
            if (list.enabled && list.choice >= 0)
                table[itemRow(subtest, k)].accuracy = QString::number(list.choice);
        }
    }
}

CheckOutcome Correction::checkParticulars(const QDate &today)
{
    CheckOutcome outcome = CheckOutcome::Valid;
    // An empty code or a bad birth date does not end the check: the age is still worked out below
    // when both dates can be read. An unsafe name returns at once, before the administration name
    // or the lines are touched.
    if (admin.particulars.code.isEmpty()) {
        prompts().message(EmptyCodeMessage, MessageKind::Confirmation);
        admin.particularsValid = false;
        outcome = CheckOutcome::EmptyCode;
    } else if (!admin.mayContinue(today)) {
        prompts().message(BadBirthDateMessage, MessageKind::Confirmation);
        outcome = CheckOutcome::BadBirthDate;
    } else {
        const QString name = admin.administrationNameFor(admin.particulars.code);
        // The date fields come from a stored line: they must not lead the
        // corrected files out of their folders.
        if (!Paths::isSafeFileName(correctedName(name))) {
            prompts().message(Paths::unsafeNameMessage(name), MessageKind::Error);
            admin.particularsValid = false;
            return CheckOutcome::UnsafeName;
        }
        admin.administrationName = name;
        admin.identityLines = QStringList{name};
        // The lines read by load are dropped first, so each list starts again with the corrected
        // line. They are made before the age and speed scores below are known; saveCorrection
        // calls rebuildLines before writing.
        admin.fwResultLines.clear();
        admin.fvResultLines.clear();
        admin.appendFwLine();
        admin.appendFvLine();
    }

    const QDate birth =
        fieldsDate(admin.particulars.birthDay, admin.particulars.birthMonth, admin.particulars.birthYear);
    const QDate administered =
        fieldsDate(admin.particulars.testDay, admin.particulars.testMonth, admin.particulars.testYear);
    if (!birth.isValid() || !administered.isValid()) {
        admin.particularsValid = false;
        // The first problem found is the one reported: an empty code with an unreadable date still
        // answers EmptyCode. BadAdministrationDate is returned without a message of its own.
        return outcome == CheckOutcome::Valid ? CheckOutcome::BadAdministrationDate : outcome;
    }
    // The norms are those of the child's age on the day of the administration,
    // however long afterwards the correction is made.
    const Scoring::Age age = Scoring::computeAge(administered, birth);
    admin.ageMonths = age.ageMonths;
    admin.ageText = age.text;
    // The age is filled in even after a failed check, but speed scores are computed only for
    // particulars that passed.
    if (outcome == CheckOutcome::Valid)
        admin.computeSpeedScores();
    return outcome;
}

CorrectedSave Correction::saveCorrectionLocked(const QString &dataFolder)
{
    // The lock is taken on the corrected name, whose files are the ones written, and as a local it
    // lasts until saveCorrection has returned.
    std::unique_ptr<AdministrationLock> lock;
    // takeOrTell has already told the user why, so Failed needs no further message here. It also
    // answers true where no lock can be made; the write itself then reports any failure.
    if (!takeOrTell(lock, dataFolder, correctedName(admin.administrationName)))
        return CorrectedSave::Failed;
    return saveCorrection(dataFolder);
}

CorrectedSave Correction::saveCorrection(const QString &dataFolder)
{
    // Comes before the checks and the write, so that choices made since checkParticulars reach the
    // lines that are encoded below.
    admin.rebuildLines();
    if (admin.particulars.code.isEmpty())
        return CorrectedSave::Skipped;
    const QString name = correctedName(admin.administrationName);
    // The empty name is tested separately because isSafeFileName sees the name after correctedName
    // has worked on it.
    if (admin.administrationName.isEmpty() || !Paths::isSafeFileName(name)) {
        prompts().message(Paths::unsafeNameMessage(admin.administrationName), MessageKind::Error);
        return CorrectedSave::Refused;
    }
    const QString data = Paths::join(dataFolder, Folders::Data);
    const QString fw = Paths::join(data, fwFileName(name));
    const QString fv = Paths::join(data, fvFileName(name));
    // Both corrected files replace their predecessors together, or neither does.
    QString error;
    if (!AtomicFile::writeAll({{fw, TextFile::encodeLines(admin.fwResultLines)},
                               {fv, TextFile::encodeLines(admin.fvResultLines)}},
                              &error)) {
        // The message carries the text writeAll left in error, so the user sees the cause as well.
        prompts().message(CorrectedNotSavedMessage + u'\n' + error, MessageKind::Error);
        return CorrectedSave::Failed;
    }
    return CorrectedSave::Saved;
}

bool Correction::fwComplete() const
{
    int last = 0;
    // Complete means the last item given is the final score row; text that is not a whole number
    // counts as incomplete.
    return isInteger(admin.fwLastItem, &last) && last == scoreRowCount(Subtest::FW);
}

bool Correction::fvComplete() const
{
    int last = 0;
    return isInteger(admin.fvLastItem, &last) && last == scoreRowCount(Subtest::FV);
}

} // namespace Participant
