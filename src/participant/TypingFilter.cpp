/*
 * Judges text one UTF-16 unit at a time against the rule of its field. Both typingRefusal and
 * keepAllowed ask refusalFor, where an empty string means accepted; the first stops at a refusal,
 * the second goes on and collects what passes. withoutSeparators stands apart and applies no field
 * rule.
 */
#include "participant/TypingFilter.h"

#include "shell/TextFile.h"

#include <algorithm>

namespace Participant
{

namespace
{

bool isAsciiDigit(QChar c)
{
    // Compared by range because QChar::isDigit also accepts the digits of other scripts.
    return c >= u'0' && c <= u'9';
}
bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool codeChar(QChar c)
{
    return isAsciiDigit(c) || isAsciiLetter(c) || QStringLiteral("#()-_").contains(c);
}

} // namespace

namespace
{

bool storable(QChar c)
{
    // A real "?" encodes to the same byte as the replacement for an unstorable character, so it is
    // accepted before the comparison.
    return c == u'?' || TextFile::encode1252(QString(c)) != QByteArrayLiteral("?");
}

// Why the field refuses c, or an empty string.
QString refusalFor(FieldFilter filter, QChar c)
{
    switch (filter) {
    case FieldFilter::Code:
        return codeChar(c) ? QString() : CodeRefused;
    case FieldFilter::Digits:
        return isAsciiDigit(c) ? QString() : DigitsRefused;
    case FieldFilter::FreeText:
        if (c == u';')
            return SemicolonRefused;
        if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
            c.category() == QChar::Separator_Paragraph)
            return LineEndRefused;
        // A character beyond U+FFFF arrives as two surrogates, and each half is refused here.
        if (c.isSurrogate() || !storable(c))
            return UnstorableRefused;
        return {};
    case FieldFilter::None:
        break;
    }
    return {};
}

} // namespace

QString typingRefusal(FieldFilter filter, const QString &typed)
{
    for (QChar c : typed) {
        const QString refusal = refusalFor(filter, c);
        if (!refusal.isEmpty())
            return refusal;
    }
    return {};
}

// With FreeText, "a;b" followed by a line end gives "ab" and SemicolonRefused; the line end is
// dropped without its own message.
QString keepAllowed(FieldFilter filter, const QString &text, QString *refusal)
{
    QString kept;
    kept.reserve(text.size());
    bool told = false;
    for (QChar c : text) {
        const QString why = refusalFor(filter, c);
        if (why.isEmpty()) {
            kept.append(c);
        } else if (!told) {
            told = true;
            if (refusal)
                *refusal = why;
        }
    }
    return kept;
}

QString withoutSeparators(const QString &text)
{
    QString clean = text;
    clean.remove(u';');
    return clean;
}

} // namespace Participant
