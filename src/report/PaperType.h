#pragma once
// Paper type codes of the page file: the print-preview component's paper list,
// in order from 0 (Letter) to 66 (a size of the user's own).
#include <QSize>
#include <QString>

class QPageSize;

namespace PaperType
{

constexpr int Letter = 0;
constexpr int Legal = 4;
constexpr int A3 = 7;
constexpr int A4 = 8;
constexpr int A5 = 10;
constexpr int Custom = 66;
constexpr int Count = 67;

// The list's name for a code; empty for a code outside the list.
QString name(int code);

// Portrait size in 0.01 mm; an invalid size for Custom and unknown codes.
QSize size(int code);

// The code of a page size: the first paper in the list with the same portrait
// size (within half a millimetre), else Custom.
int fromPageSize(const QPageSize &pageSize);

} // namespace PaperType
