#pragma once
// The alpha values a screen passes through when it fades in or out.
#include <QList>

namespace Fade
{

// 0 first, then up in steps of delta to maxAlpha (the first value shown is 0).
// A delta below 1 is taken as 1 so the fade always ends.
QList<int> inSequence(int delta, int maxAlpha);
// Down from maxAlpha in steps of delta to 0 (maxAlpha itself is not repeated).
QList<int> outSequence(int delta, int maxAlpha);

} // namespace Fade
