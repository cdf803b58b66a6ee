#include "shell/Paths.h"

#include "shell/KspError.h"

namespace Paths
{

static bool isSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

QString folder(const QString &root)
{
    if (root.isEmpty())
        return {};
    QString out = root;
    while (out.size() > 1 && isSeparator(out.back()))
        out.chop(1);
    if (!isSeparator(out.back()))
        out += u'/';
    return out;
}

QString join(const QString &root, const QStringList &parts)
{
    if (root.isEmpty())
        return {};
    QString out = folder(root);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QString part = parts.at(i);
        while (!part.isEmpty() && isSeparator(part.front()))
            part.remove(0, 1);
        while (!part.isEmpty() && isSeparator(part.back()))
            part.chop(1);
        if (part.isEmpty())
            continue;
        if (!out.isEmpty() && !isSeparator(out.back()))
            out += u'/';
        out += part;
    }
    return out;
}

// "NUL.txt" is the null device too, in every folder.
bool isReservedDeviceName(const QString &name)
{
    QString base = name.left(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
    while (!base.isEmpty() && base.back() == u' ')
        base.chop(1);
    base = base.toUpper();
    for (const char *reserved : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (base == QLatin1String(reserved))
            return true;
    if (base.size() == 4 &&
        (base.startsWith(QLatin1String("COM")) || base.startsWith(QLatin1String("LPT")))) {
        const QChar n = base.at(3);
        // COM0-COM9 and LPT0-LPT9, and the superscript digits Windows also maps.
        return (n >= u'0' && n <= u'9') || n == QChar(0x00B9) || n == QChar(0x00B2) || n == QChar(0x00B3);
    }
    return false;
}

bool isSafeFileName(const QString &name)
{
    // One rule on every platform: a name that one of them refuses or misreads
    // would make the same data folder unusable on another.
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    if (name.contains(QStringLiteral("..")))
        return false;
    // Windows drops a trailing dot or space, so "Jan." and "Jan" would be one file.
    if (name.back() == u'.' || name.back() == u' ')
        return false;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if (isSeparator(c) || u < 0x20 || (u >= 0x7F && u <= 0x9F))
            return false;
        // ":" makes a drive prefix or an alternate data stream on Windows and a
        // separator on macOS; the rest are wildcards or redirections there.
        if (u == u':' || u == u'<' || u == u'>' || u == u'"' || u == u'|' || u == u'?' || u == u'*')
            return false;
    }
    if (isReservedDeviceName(name))
        return false;
    // The longest file-name component the file systems take (bytes on Linux).
    return name.toUtf8().size() <= 255;
}

QString unsafeNameMessage(const QString &name)
{
    // The name itself may hold control characters: show them as "?" so the
    // message cannot rewrite a terminal or a log.
    QString shown = name;
    for (QChar &c : shown)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F))
            c = u'?';
    return QStringLiteral(
               "De naam \"%1\" kan niet als bestandsnaam worden gebruikt: "
               "hij bevat een mapscheiding, \"..\", een van de tekens : * ? \" < > |, een "
               "stuurteken, eindigt op een punt of spatie, of is een apparaatnaam zoals CON of NUL.")
        .arg(shown);
}

void requireSafeFileName(const QString &name)
{
    if (!isSafeFileName(name))
        throw KspError(unsafeNameMessage(name));
}

} // namespace Paths
