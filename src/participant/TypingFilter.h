#pragma once
// What may be typed into the particulars fields. The entry screen and the
// correction screen share these rules and their messages, so a test leader
// meets the same refusals on both.
#include <QString>

namespace Participant
{

enum class FieldFilter {
    None,     // no filter
    Code,     // codeEdit: digits, letters A-Z a-z and # ( ) - _
    Digits,   // the birth-date fields
    FreeText, // school, group, test leader: anything the files can store, but no ";" and no line end
};

inline const QString CodeRefused = QStringLiteral(
    "Ongeldige ingave! Alleen cijfers {0 t/m 9}, letters {aA t/m zZ} en # ( ) - _ zijn hier toegestaan.");
inline const QString DigitsRefused =
    QStringLiteral("Ongeldige ingave! Alleen de cijfers 0 t/m 9 zijn hier toegestaan.");
// The result line has no escaping: a ";" in a particular would shift every later field.
inline const QString SemicolonRefused =
    QStringLiteral("Ongeldige ingave! Het teken ; is hier niet toegestaan.");

// A line end (or another control character) would split the stored line in two.
inline const QString LineEndRefused =
    QStringLiteral("Ongeldige ingave! Regeleinden en andere stuurtekens zijn hier niet toegestaan.");
// The files are Windows-1252: anything else would be stored as "?".
inline const QString UnstorableRefused = QStringLiteral(
    "Ongeldige ingave! Alleen tekens die in de databestanden kunnen worden opgeslagen zijn hier toegestaan.");

// The message for typed text the field refuses, or an empty string when it is accepted.
QString typingRefusal(FieldFilter filter, const QString &typed);

// The characters of text that the field's filter allows, in order, however the
// text arrived (typed, pasted, dropped). *refusal gets the message for the
// first character left out, and stays untouched when nothing was left out.
QString keepAllowed(FieldFilter filter, const QString &text, QString *refusal = nullptr);

// Pasted text bypasses the typing filter: the ";" that would shift the stored fields is dropped.
QString withoutSeparators(const QString &text);

} // namespace Participant
