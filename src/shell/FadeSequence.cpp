#include "shell/FadeSequence.h"

#include "shell/KspError.h"

namespace Fade
{

static void checkRange(int maxAlpha)
{
    // Alpha is a byte on the platform: a value above 255 is a range error there too.
    if (maxAlpha < 0 || maxAlpha > 255)
        throw KspError(QStringLiteral("Range check error"));
}

QList<int> inSequence(int delta, int maxAlpha)
{
    checkRange(maxAlpha);
    delta = qMax(1, delta);
    QList<int> out{0};
    int v = 0;
    while (v < maxAlpha) {
        v = qMin(v + delta, maxAlpha);
        out << v;
    }
    return out;
}

QList<int> outSequence(int delta, int maxAlpha)
{
    checkRange(maxAlpha);
    delta = qMax(1, delta);
    QList<int> out;
    int v = maxAlpha;
    while (v > 0) {
        v = qMax(v - delta, 0);
        out << v;
    }
    return out;
}

} // namespace Fade
