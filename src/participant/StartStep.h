#pragma once
// The checks of the start button and the numbering of a second or third
// administration of one code on one day (Jan, Jan #2, Jan #3).
#include <QDate>
#include <QString>

namespace Participant
{

class Administration;

enum class StartRefusal { None, NoCode, CodeExists, NoSex, BadBirthDate, UnsafeName };

inline const QString NoCodeMessage = QStringLiteral("Type eerst een proefpersoonnaam...");
inline const QString CodeExistsMessage =
    QStringLiteral("Proefpersoon bestaat al, type een andere code in s.v.p.!");
inline const QString NoSexMessage = QStringLiteral("Geef het geslacht van de proefpersoon in s.v.p.!");
inline const QString BadBirthDateMessage =
    QStringLiteral("Ongeldige ingave! Vul een correcte geboortedatum [dd-mm-jjjj] in s.v.p.!");
inline const QString ExistingCaption = QStringLiteral("Bestaande testafname gevonden...");
inline const QString ExistingQuestion = QStringLiteral(
    "Er bestaat al een testafname van vandaag voor deze proefpersoon. Wilt u deze afname overschrijven? "
    "(`Nee` maakt een nieuwe afname aan met toevoeging van `#[volgnr]`.)");

// The first failing check shows its message (confirmation box, OK) and is
// returned; the particulars stay as typed. A code that cannot name a file is
// refused too, before anything is looked up on disk.
StartRefusal checkStart(Administration &admin, const QDate &today);

// Forms administrationName and the resume record, asking about an administration of
// today that already has a resume file in dataFolder's "Incomplete afnames".
// "Ja" reuses its name and number; "Nee" renames the code with the next
// number and looks again. False when the question was closed without an answer.
bool numberAdministration(Administration &admin, const QString &dataFolder);

} // namespace Participant
