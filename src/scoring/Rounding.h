#pragma once
// Decimal rounding of the scores and item times. Everything is done in
// extended precision: stored scores were always rounded that way, and a
// double can land on the other side of a half (1.005 to two decimals).
#include <QtGlobal>

namespace Scoring
{

// Rounds to `digits` decimals (tens, hundreds... for negative digits), exact
// halves away from zero. Throws KspError("RoundN: Value must be in -12..12")
// when |digits| > 12.
long double RoundN(int digits, long double value);

// The same rounding for any number of digits, without the range check; the
// result lines and the report use it with one digit.
long double RoundD(int digits, long double value);

// Nearest whole number with an exact half going to the even neighbour, the
// rounding used to pick a row of the band tables.
qint64 roundHalfToEven(long double value);

} // namespace Scoring
