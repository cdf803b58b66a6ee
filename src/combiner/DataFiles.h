#pragma once
// The data set of the SPSS syntax, written as a ready data file: an SPSS
// system file (.sav) for SPSS, PSPP, R, jamovi and Python, or a CSV file
// (UTF-8, header row, ISO dates, decimal point) for everything else.
// Both are written whole or not at all; failures throw KspError.
#include "combiner/SpssDataSet.h"

namespace Combiner
{

// Whether this build can write .sav files (it needs ReadStat); without it
// writeSav refuses with a message that points to the CSV file.
bool savAvailable();
void writeSav(const QString &path, const DataSet &set);
void writeCsv(const QString &path, const DataSet &set);

// The .sav file's bytes, as writeSav writes them; path only names the file
// in messages.
QByteArray savBytes(const DataSet &set, const QString &path);

// The CSV text of the data set, as writeCsv writes it.
QByteArray csvText(const DataSet &set);

} // namespace Combiner
