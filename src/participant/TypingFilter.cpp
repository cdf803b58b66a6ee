#include "participant/TypingFilter.h"

#include <algorithm>

namespace Participant
{

namespace
{

bool isAsciiDigit(QChar c)
{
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

QString typingRefusal(FieldFilter filter, const QString &typed)
{
    switch (filter) {
    case FieldFilter::Code:
        return std::all_of(typed.begin(), typed.end(), codeChar) ? QString() : CodeRefused;
    case FieldFilter::Digits:
        return std::all_of(typed.begin(), typed.end(), isAsciiDigit) ? QString() : DigitsRefused;
    case FieldFilter::FreeText:
        return typed.contains(u';') ? SemicolonRefused : QString();
    case FieldFilter::None:
        break;
    }
    return {};
}

QString withoutSeparators(const QString &text)
{
    QString clean = text;
    clean.remove(u';');
    return clean;
}

} // namespace Participant
