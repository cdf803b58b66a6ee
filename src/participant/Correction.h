#pragma once
// The correction of a stored administration: the correction screen's own copy
// of the administration, loaded from the result files of an opened report,
// the accuracy choice per administered item, the check at confirmation and
// the corrected result files, written beside the uncorrected ones under
// names that carry "_gecorrigeerd". The uncorrected files are never touched.
#include "participant/Administration.h"
#include "participant/Subtest.h"

#include <QDate>
#include <QString>
#include <array>

namespace Participant
{

inline const QString CorrectedSuffix = QStringLiteral("_gecorrigeerd");

// name + "_gecorrigeerd": the corrected copy of a result or report file
// carries the suffix between its name and its ending.
inline QString correctedName(const QString &name)
{
    return name + CorrectedSuffix;
}

// Result files of an administration name, as the save step writes them.
QString fwFileName(const QString &administrationName);
QString fvFileName(const QString &administrationName);

// Items with an accuracy choice per subtest; both subtests' choices share one array type.
constexpr int AccuracyItems = itemCount(Subtest::FV);
static_assert(itemCount(Subtest::FW) == AccuracyItems);

// One accuracy list: "F" (0) or "G" (1), or none chosen (-1). A list whose
// item was not administered is disabled and its row stays empty.
struct AccuracyChoice {
    bool enabled = true;
    int choice = -1;
};

enum class CheckOutcome {
    EmptyCode,             // "Type eerst een proefpersoonnaam" was shown
    BadBirthDate,          // the birth-date message was shown
    BadAdministrationDate, // the stored administration date is no date: refused without a message
    UnsafeName,            // the code and date cannot name a file: refused with a message
    Valid,
};

enum class CorrectedSave {
    Skipped, // no code: nothing written
    Saved,   // both corrected result files are on disk
    Failed,  // a write failed: the message was shown, the files after it were not attempted
    Refused, // the administration name cannot be a file name: nothing written
};

inline const QString EmptyCodeMessage = QStringLiteral("Type eerst een proefpersoonnaam");
inline const QString CorrectionQuestion = QStringLiteral(
    "Hiermee worden de gegevens van deze testafname gewijzigd. Het nieuwe testrapport en de bijbehorende "
    "datafiles worden als nieuw bestand opgeslagen onder dezelfde danwel aangepaste naam met toevoeging van "
    "het "
    "label \"_gecorrigeerd\". Doorgaan?");
// Shown when a corrected result file cannot be written; the reason follows on a new line.
inline const QString CorrectedNotSavedMessage =
    QStringLiteral("Foutmelding: de gecorrigeerde datafiles konden niet worden opgeslagen.");

// Longest school and test-leader text kept in a correction.
constexpr int CorrectedTextLimit = 12;

class Correction
{
public:
    Correction();

    Administration admin;
    std::array<AccuracyChoice, AccuracyItems> fvChoices;
    std::array<AccuracyChoice, AccuracyItems> fwChoices;
    // A confirmed correction waits for the report viewer to save it.
    bool correctionPending = false;

    std::array<AccuracyChoice, AccuracyItems> &choices(Subtest subtest)
    {
        return subtest == Subtest::FV ? fvChoices : fwChoices;
    }
    const std::array<AccuracyChoice, AccuracyItems> &choices(Subtest subtest) const
    {
        return subtest == Subtest::FV ? fvChoices : fwChoices;
    }

    // Empties everything, the administration date included; every list enabled without a choice.
    void clear();

    // Loads reportName + "_FW.wda" and "_FV.vda" from dataFolder's "Data" and
    // reads the last line of each (FW first). A missing file throws KspError
    // with what was loaded so far kept; a line of the other subtest shows its
    // message and empties everything. A report name that would leave the
    // folder throws KspError before anything is read.
    ReadResult load(const QString &dataFolder, const QString &reportName);

    // Sets the choice of item k (1-12) of a subtest and copies the choices
    // into the accuracy column. Ignored for a disabled list.
    void setChoice(Subtest subtest, int k, int choice);
    // Copies the choice of every enabled list into its row; disabled lists and
    // lists without a choice leave their rows as stored.
    void copyChoices();

    // Validation at confirmation. When valid, the administration name is
    // formed with the stored administration date, both lists hold one freshly
    // built line, and ageMonths is the age at the administration date.
    CheckOutcome checkParticulars(const QDate &today);

    // Rebuilds the lines of the code (so the scores use the age of
    // checkParticulars) and writes administrationName + "_gecorrigeerd_FW.wda" and
    // "_FV.vda" into dataFolder's "Data", FW first.
    CorrectedSave saveCorrection(const QString &dataFolder);
    // The same under the lock of the corrected name, as two computers
    // correcting one report would write the same corrected files: Failed
    // after the leader was told another program has it.
    CorrectedSave saveCorrectionLocked(const QString &dataFolder);

    // The viewer's report shows an accuracy score only for a complete administration.
    bool fwComplete() const;
    bool fvComplete() const;

    // School and test leader keep their first 12 characters.
    static QString keepTwelve(const QString &text);
};

} // namespace Participant
