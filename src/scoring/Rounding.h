#pragma once
// Decimal rounding of the scores and item times. Everything is done in
// extended precision: stored scores were always rounded that way, and a
// double can land on the other side of a half (1.005 to two decimals).
#include <QtGlobal>

namespace Scoring
{

// Rounds to `decimals` decimals (tens, hundreds... for negative decimals),
// exact halves away from zero; the item times use it with one decimal. Throws
// KspError("RoundN: Value must be in -12..12") when |decimals| > 12: that
// message is the routine's established wording and stays as it is.
long double roundHalfAwayFromZero(long double value, int decimals);

// The same rounding for any number of decimals, without the range check; the
// scores in the result lines and on the report use it with one decimal. For
// negative decimals it multiplies by the inexact factor 10^decimals instead of
// dividing by 10^-decimals, which can differ in the last bit.
long double roundHalfAwayFromZeroUnchecked(long double value, int decimals);

// Nearest whole number with an exact half going to the even neighbour, the
// rounding used to pick a row of the band tables.
qint64 roundHalfToEven(long double value);

} // namespace Scoring
