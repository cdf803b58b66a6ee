/*
 * Rewrites a dialog filter: "Text|*.a;*.b" becomes "Text (*.a *.b)", pairs are joined by ";;", and
 * a last part without a partner is dropped.
 */
#include "shell/Prompts.h"

QString qtFilterFromWindows(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1);
        patterns.replace(u';', u' ');
        out << QStringLiteral("%1 (%2)").arg(parts.at(i), patterns);
    }
    return out.join(QStringLiteral(";;"));
}
