#include "participant/Correction.h"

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
    return QDate(y, m, d);
}

} // namespace

QString fwFileName(const QString &afnameNaam)
{
    return afnameNaam + QStringLiteral("_FW.wda");
}

QString fvFileName(const QString &afnameNaam)
{
    return afnameNaam + QStringLiteral("_FV.vda");
}

int itemRow(Subtest subtest, int k)
{
    return subtest == Subtest::FV ? k - 1 : k + 2;
}

Correction::Correction()
{
    clear();
}

void Correction::clear()
{
    admin.clear(QDate());
    admin.p.Eafndag.clear();
    admin.p.Eafnmnd.clear();
    admin.p.Eafnjaar.clear();
    admin.Testfase = 0;
    admin.AfnameNaam.clear();
    admin.InvoerGeldig = false;
    admin.Leeftijd = 0;
    admin.FVss = 0;
    admin.FWss = 0;
    // A choice left from an earlier correction would reach the totals of an
    // item that this administration never gave.
    FVacc.fill({});
    FWacc.fill({});
}

QString Correction::keepTwelve(const QString &text)
{
    return text.left(CorrectedTextLimit);
}

ReadResult Correction::load(const QString &dataFolder, const QString &reportName)
{
    Paths::requireSafeFileName(reportName);
    admin.MemoCom = QStringList{reportName};
    const QString data = Paths::join(dataFolder, Folders::Data);
    admin.MdataFW = TextFile::readLines(Paths::join(data, fwFileName(reportName)));
    admin.MdataFV = TextFile::readLines(Paths::join(data, fvFileName(reportName)));

    for (Subtest subtest : {Subtest::FW, Subtest::FV}) {
        const QStringList &lines = subtest == Subtest::FW ? admin.MdataFW : admin.MdataFV;
        const ReadResult read = subtest == Subtest::FW ? admin.LeesRegelFW(static_cast<int>(lines.size()))
                                                       : admin.LeesRegelFV(static_cast<int>(lines.size()));
        if (read == ReadResult::WrongSubtest) {
            clear();
            return read;
        }
    }
    admin.p.Eschool = keepTwelve(admin.p.Eschool);
    admin.p.Etl = keepTwelve(admin.p.Etl);

    for (Subtest subtest : {Subtest::FW, Subtest::FV}) {
        const Scoring::ItemScoreTable &table = subtest == Subtest::FW ? admin.SGRscoreFW : admin.SGRscoreFV;
        auto &lists = choices(subtest);
        for (int k = 1; k <= AccuracyItems; ++k) {
            const QString &stored = table[itemRow(subtest, k)].accuracy;
            AccuracyChoice &list = lists[k - 1];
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
    if (k < 1 || k > AccuracyItems || choice < -1 || choice > 1)
        return;
    AccuracyChoice &list = choices(subtest)[k - 1];
    if (!list.enabled)
        return;
    list.choice = choice;
    AccuChange();
}

void Correction::AccuChange()
{
    for (Subtest subtest : {Subtest::FV, Subtest::FW}) {
        Scoring::ItemScoreTable &table = subtest == Subtest::FV ? admin.SGRscoreFV : admin.SGRscoreFW;
        const auto &lists = choices(subtest);
        for (int k = 1; k <= AccuracyItems; ++k) {
            const AccuracyChoice &list = lists[k - 1];
            if (list.enabled && list.choice >= 0)
                table[itemRow(subtest, k)].accuracy = QString::number(list.choice);
        }
    }
}

CheckOutcome Correction::CheckEdits(const QDate &today)
{
    CheckOutcome outcome = CheckOutcome::Valid;
    if (admin.p.Ecode.isEmpty()) {
        prompts().message(EmptyCodeMessage, MessageKind::Confirmation);
        admin.InvoerGeldig = false;
        outcome = CheckOutcome::EmptyCode;
    } else if (!admin.MayContinue(today)) {
        prompts().message(BadBirthDateMessage, MessageKind::Confirmation);
        outcome = CheckOutcome::BadBirthDate;
    } else {
        const QString name = admin.afnameNaamFor(admin.p.Ecode);
        // The date fields come from a stored line: they must not lead the
        // corrected files out of their folders.
        if (!Paths::isSafeFileName(gecorrigeerd(name))) {
            prompts().message(Paths::unsafeNameMessage(name), MessageKind::Error);
            admin.InvoerGeldig = false;
            return CheckOutcome::UnsafeName;
        }
        admin.AfnameNaam = name;
        admin.MemoCom = QStringList{name};
        admin.MdataFW.clear();
        admin.MdataFV.clear();
        admin.VoegRegelToeFW();
        admin.VoegRegelToeFV();
    }

    const QDate birth = fieldsDate(admin.p.Egebdag, admin.p.Egebmnd, admin.p.Egebjaar);
    const QDate administered = fieldsDate(admin.p.Eafndag, admin.p.Eafnmnd, admin.p.Eafnjaar);
    if (!birth.isValid() || !administered.isValid()) {
        admin.InvoerGeldig = false;
        return outcome == CheckOutcome::Valid ? CheckOutcome::BadAdministrationDate : outcome;
    }
    // The norms are those of the child's age on the day of the administration,
    // however long afterwards the correction is made.
    const Scoring::Age age = Scoring::BerekenLeeftijd(administered, birth);
    admin.Leeftijd = age.Leeftijd;
    admin.LeeftijdText = age.text;
    if (outcome == CheckOutcome::Valid)
        admin.BerekenSpeedSS();
    return outcome;
}

CorrectedSave Correction::Opslaan1Click(const QString &dataFolder)
{
    admin.rebuildLines();
    if (admin.p.Ecode.isEmpty())
        return CorrectedSave::Skipped;
    const QString name = gecorrigeerd(admin.AfnameNaam);
    if (admin.AfnameNaam.isEmpty() || !Paths::isSafeFileName(name)) {
        prompts().message(Paths::unsafeNameMessage(admin.AfnameNaam), MessageKind::Error);
        return CorrectedSave::Refused;
    }
    const QString data = Paths::join(dataFolder, Folders::Data);
    const QString fw = Paths::join(data, fwFileName(name));
    const QString fv = Paths::join(data, fvFileName(name));
    // Both corrected files replace their predecessors together, or neither does.
    QString error;
    if (!AtomicFile::writeAll(
            {{fw, TextFile::encodeLines(admin.MdataFW)}, {fv, TextFile::encodeLines(admin.MdataFV)}},
            &error)) {
        prompts().message(CorrectedNotSavedMessage + u'\n' + error, MessageKind::Error);
        return CorrectedSave::Failed;
    }
    return CorrectedSave::Saved;
}

bool Correction::FWcomplete() const
{
    int last = 0;
    return isInteger(admin.ElaatsteFW, &last) && last == 15;
}

bool Correction::FVcomplete() const
{
    int last = 0;
    return isInteger(admin.ELaatsteFV, &last) && last == 12;
}

} // namespace Participant
