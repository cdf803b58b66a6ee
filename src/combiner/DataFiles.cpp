/*
 * Renders a DataSet as the bytes of a .sav file or as CSV text, and hands the finished bytes to
 * AtomicFile. Both formats walk the variables and the cases by the same index, so every case must
 * hold one value for each variable, in the same order. Whether .sav can be made is settled when
 * the program is built: with ReadStat its writer produces the bytes, without it savBytes only
 * throws. Because rendering ends before writing begins, an error in the data leaves the target
 * file alone.
 */
#include "combiner/DataFiles.h"

#include "shell/AtomicFile.h"
#include "shell/KspError.h"

#include <QDir>
#include <charconv>
#ifdef KSP_HAVE_READSTAT
#include <readstat.h>
#endif

namespace Combiner
{

namespace
{

#ifdef KSP_HAVE_READSTAT
// Right leaves the switch and shares the return at the end, so a value outside the enum also gives
// a result.
readstat_alignment_t toReadstat(Alignment a)
{
    switch (a) {
    case Alignment::Left:
        return READSTAT_ALIGNMENT_LEFT;
    case Alignment::Center:
        return READSTAT_ALIGNMENT_CENTER;
    case Alignment::Right:
        break;
    }
    return READSTAT_ALIGNMENT_RIGHT;
}

// ReadStat streams the file; it is gathered in memory (a combined file holds
// thousands of short cases at most) and handed to the one writer as a whole.
ssize_t writeBytes(const void *data, size_t length, void *context)
{
    // The context is the QByteArray whose address savBytes passes to readstat_begin_writing_sav;
    // returning the full length reports that every byte was taken.
    static_cast<QByteArray *>(context)->append(static_cast<const char *>(data), qsizetype(length));
    return ssize_t(length);
}

// Lets unique_ptr free the writer on every way out of savBytes, also when a check throws halfway.
struct WriterDeleter {
    void operator()(readstat_writer_t *w) const { readstat_writer_free(w); }
};

// A string value as a C string: a NUL byte would end it early anyway.
QByteArray cString(const QByteArray &text)
{
    const qsizetype nul = text.indexOf('\0');
    return nul < 0 ? text : text.left(nul);
}
#endif

// std::to_chars without a precision gives the shortest text that reads back as the same double,
// with a decimal point in any locale: 0.1 stays "0.1". Negative zero is written as "0".
QByteArray shortestNumber(double v)
{
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    if (ec != std::errc())
        return {};
    QByteArray text(buffer, end - buffer);
    return text == "-0" ? QByteArray("0") : text;
}

QByteArray csvField(QByteArray text)
{
    // SPSS pads strings with spaces; they carry no meaning.
    while (text.endsWith(' '))
        text.chop(1);
    if (text.contains(',') || text.contains('"') || text.contains('\n') || text.contains('\r')) {
        // Inner quotes are doubled before the outer ones are added, or the outer ones would be
        // doubled as well: a "b" becomes "a ""b""".
        text.replace("\"", "\"\"");
        text = '"' + text + '"';
    }
    return text;
}

} // namespace

#ifndef KSP_HAVE_READSTAT
// Both builds define this function and savBytes, so callers need no conditional code and can ask
// before they offer the format.
bool savAvailable()
{
    return false;
}

QByteArray savBytes(const DataSet &, const QString &path)
{
    // Nothing is written, and the test leader is told so and what to do.
    throw KspError(
        QStringLiteral("Kan het SPSS-databestand \"%1\" niet maken: deze versie van het programma "
                       "kan geen SPSS-databestanden schrijven. Maak een CSV-bestand en lees dat in SPSS in.")
            .arg(QDir::toNativeSeparators(path)));
}
#else
bool savAvailable()
{
    return true;
}

QByteArray savBytes(const DataSet &set, const QString &path)
{
    QByteArray bytes;
    std::unique_ptr<readstat_writer_t, WriterDeleter> writer(readstat_writer_init());
    if (!writer)
        throw KspError(QStringLiteral("Onvoldoende geheugen voor het SPSS-databestand."));
    // Turns each ReadStat result code into an exception, so that no step runs after a failed one.
    auto check = [&](readstat_error_t error) {
        if (error == READSTAT_OK)
            return;
        throw KspError(QStringLiteral("Kan het SPSS-databestand \"%1\" niet maken: %2.")
                           .arg(path, QString::fromUtf8(readstat_error_message(error))));
    };
    check(readstat_set_data_writer(writer.get(), writeBytes));
    check(readstat_writer_set_compression(writer.get(), READSTAT_COMPRESS_ROWS));

    std::vector<readstat_variable_t *> variables;
    for (const DataVariable &v : set.variables) {
        readstat_variable_t *rv = readstat_add_variable(
            writer.get(), v.name.toUtf8().constData(),
            v.isString() ? READSTAT_TYPE_STRING : READSTAT_TYPE_DOUBLE, size_t(v.width));
        if (!rv)
            throw KspError(
                QStringLiteral("Kan variabele %1 niet aan het SPSS-databestand toevoegen.").arg(v.name));
        if (!v.label.isEmpty())
            readstat_variable_set_label(rv, v.label.toUtf8().constData());
        readstat_variable_set_format(rv, v.format.toUtf8().constData());
        readstat_variable_set_alignment(rv, toReadstat(v.alignment));
        readstat_variable_set_measure(rv, v.measure == Measure::Nominal ? READSTAT_MEASURE_NOMINAL
                                                                        : READSTAT_MEASURE_SCALE);
        readstat_variable_set_display_width(rv, v.columns);
        // Kept in the order of set.variables, so that one index finds the variable, its
        // description and its value in the loop over the cases.
        variables.push_back(rv);
    }

    // The variables must be complete by now, and the number of cases is announced before the first
    // row.
    check(readstat_begin_writing_sav(writer.get(), &bytes, long(set.cases.size())));
    check(readstat_validate_metadata(writer.get()));
    for (readstat_variable_t *rv : variables)
        check(readstat_validate_variable(writer.get(), rv));
    for (const std::vector<DataValue> &values : set.cases) {
        check(readstat_begin_row(writer.get()));
        for (size_t i = 0; i < variables.size(); ++i) {
            // at() throws when a case has fewer values than there are variables, instead of
            // reading past its end.
            const DataValue &value = values.at(i);
            if (set.variables.at(i).isString())
                check(readstat_insert_string_value(writer.get(), variables[i],
                                                   cString(value.text).constData()));
            else if (value.number)
                check(readstat_insert_double_value(writer.get(), variables[i], *value.number));
            else
                check(readstat_insert_missing_value(writer.get(), variables[i]));
        }
        check(readstat_end_row(writer.get()));
    }
    // The bytes form a complete file only after this call has succeeded.
    check(readstat_end_writing(writer.get()));
    return bytes;
}
#endif

void writeSav(const QString &path, const DataSet &set)
{
    // savBytes runs to its end before writeOrThrow is entered, so a refusal there never reaches
    // the disk.
    AtomicFile::writeOrThrow(path, savBytes(set, path));
}

QByteArray csvText(const DataSet &set)
{
    QByteArray out;
    for (size_t i = 0; i < set.variables.size(); ++i) {
        if (i)
            out += ',';
        out += csvField(set.variables[i].name.toUtf8());
    }
    out += "\r\n";
    for (const std::vector<DataValue> &values : set.cases) {
        for (size_t i = 0; i < set.variables.size(); ++i) {
            if (i)
                out += ',';
            // The order of the tests matters: a date is also a number and would otherwise come out
            // as its raw value. A missing number writes nothing between its commas, so "Jan", no
            // number and 14 December 2010 give "Jan,,2010-12-14".
            const DataVariable &v = set.variables[i];
            const DataValue &value = values.at(i);
            if (v.isString())
                out += csvField(value.text);
            else if (value.number && v.isDate())
                out += Spss::toDate(*value.number).toString(Qt::ISODate).toLatin1();
            else if (value.number)
                out += shortestNumber(*value.number);
        }
        out += "\r\n";
    }
    return out;
}

void writeCsv(const QString &path, const DataSet &set)
{
    AtomicFile::writeOrThrow(path, csvText(set));
}

} // namespace Combiner
