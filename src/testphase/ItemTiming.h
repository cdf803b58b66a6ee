#pragma once
// How a stopwatch reading becomes the running display and the recorded item
// time. Readings are rounded to tenths with 1/86 400 s added first: the
// stopwatch works in fractions of a day, so an answer of exactly 2.350 s can
// come out a hair below the half and would otherwise be recorded as 23.
#include <QLocale>
#include <QString>

class Stopwatch;

namespace ItemTiming
{

// The reading rounded to one decimal, halves away from zero.
long double roundedSeconds(double elapsedSeconds);

// The recorded time in whole tenths of a second: 2.349 s gives 23, 2.350 s gives 24.
qint64 recordedTenths(double elapsedSeconds);

// The recorded time as the score table holds it: a plain whole number ("23").
QString itemTimeText(double elapsedSeconds);

// The running display while the stopwatch runs: "Tijd: 2,3 sec." in a Dutch
// locale, with the locale's decimal separator and digit grouping.
QString runningTimeText(double elapsedSeconds, const QLocale &locale = QLocale());

// The stopwatch reading, refused (KspError with the stopwatch's message) when
// it cannot be a real answer time. The stopwatch measures on the steady clock,
// so setting the wall clock no longer produces such a reading.
double answerSeconds(const Stopwatch &chrono);

} // namespace ItemTiming
