#include "testphase/ItemTiming.h"

#include "scoring/Rounding.h"
#include "shell/KspError.h"
#include "testphase/Stopwatch.h"

#include <cmath>

namespace ItemTiming
{

namespace
{
constexpr long double OneDayFraction = 1.0L / 86400.0L;
}

long double roundedSeconds(double elapsedSeconds)
{
    return Scoring::roundHalfAwayFromZero(static_cast<long double>(elapsedSeconds) + OneDayFraction, 1);
}

qint64 recordedTenths(double elapsedSeconds)
{
    // The rounding leaves a value with one decimal; times ten it is whole up to the
    // last bit, which llroundl takes away.
    return static_cast<qint64>(std::llroundl(roundedSeconds(elapsedSeconds) * 10.0L));
}

QString itemTimeText(double elapsedSeconds)
{
    // Always the plain whole number: the totals read these cells back as
    // integers, so an exponent form for very long answers would break them.
    return QString::number(recordedTenths(elapsedSeconds));
}

QString runningTimeText(double elapsedSeconds, const QLocale &locale)
{
    const double v = static_cast<double>(roundedSeconds(elapsedSeconds));
    return QStringLiteral("Tijd: ") + locale.toString(v, 'f', 1) + QStringLiteral(" sec.");
}

double answerSeconds(const Stopwatch &chrono)
{
    const double seconds = chrono.elapsedSeconds();
    if (seconds < 0)
        throw KspError(Stopwatch::rangeErrorMessage());
    return seconds;
}

} // namespace ItemTiming
