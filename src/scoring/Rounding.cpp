#include "scoring/Rounding.h"

#include "shell/KspError.h"

#include <cmath>

namespace Scoring
{

namespace
{

// Exact up to 10^27, which still fits the 64-bit mantissa. Past 10^5000 the
// result is infinite anyway, so the loop stops there whatever it is asked.
long double powerOfTen(qint64 exponent)
{
    long double power = 1.0L;
    for (qint64 i = 0; i < exponent && i < 5000; ++i)
        power *= 10.0L;
    return power;
}

// Int(x) + Int(Frac(x) * 2): the fraction keeps the sign of x, so a half
// moves away from zero on both sides.
long double nearestWholeHalfAwayFromZero(long double x)
{
    const long double whole = std::trunc(x);
    return whole + std::trunc((x - whole) * 2.0L);
}

} // namespace

long double roundHalfAwayFromZero(long double value, int decimals)
{
    if (decimals < -12 || decimals > 12)
        throw KspError(QStringLiteral("RoundN: Value must be in -12..12"));
    if (decimals > 0) {
        const long double factor = powerOfTen(decimals);
        return nearestWholeHalfAwayFromZero(value * factor) / factor;
    }
    if (decimals == 0)
        return nearestWholeHalfAwayFromZero(value);
    const long double divisor = powerOfTen(-decimals);
    return nearestWholeHalfAwayFromZero(value / divisor) * divisor;
}

long double roundHalfAwayFromZeroUnchecked(long double value, int decimals)
{
    // A negative power is one correctly rounded division; the rounding then
    // divides by that inexact factor, so scores stored in existing result files
    // come out the same.
    const long double factor = decimals >= 0 ? powerOfTen(decimals) : 1.0L / powerOfTen(-qint64(decimals));
    return nearestWholeHalfAwayFromZero(value * factor) / factor;
}

qint64 roundHalfToEven(long double value)
{
    // Only scores of 1-19 are looked up; this merely keeps the conversion defined.
    if (!std::isfinite(value))
        return 0;
    if (std::fabs(value) > 1e18L)
        return value < 0 ? qint64(-1e18) : qint64(1e18);
    const long double lower = std::floor(value);
    const long double diff = value - lower;
    qint64 result = static_cast<qint64>(lower);
    if (diff > 0.5L || (diff == 0.5L && (result % 2 != 0)))
        ++result;
    return result;
}

} // namespace Scoring
