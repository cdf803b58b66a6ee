#include "shell/Paths.h"

#include "shell/KspError.h"

namespace Paths {

static bool isSeparator(QChar c) { return c == u'/' || c == u'\\'; }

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

bool isSafeFileName(const QString &name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    if (name.contains(QStringLiteral("..")))
        return false;
    if (name.size() >= 2 && name.at(1) == u':')
        return false;
    for (QChar c : name) {
        if (isSeparator(c) || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    return true;
}

QString unsafeNameMessage(const QString &name)
{
    return QStringLiteral("De naam \"%1\" kan niet als bestandsnaam worden gebruikt: "
                          "hij bevat een mapscheiding, \"..\", een stationsletter of een stuurteken.")
        .arg(name);
}

void requireSafeFileName(const QString &name)
{
    if (!isSafeFileName(name))
        throw KspError(unsafeNameMessage(name));
}

} // namespace Paths
