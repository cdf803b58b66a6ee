// ksp-cli csv: the same data set as ksp-cli sav, as a CSV file for R,
// Python and spreadsheets.
#include "cli/DataFileCommand.h"

namespace
{

int csv(const QStringList &args, CliIo &io)
{
    return runDataFileCommand(DataFileKind::Csv, args, io);
}

static CliRegistration reg("csv", CliCommand{"CSV-bestand met dezelfde gegevens als sav", csv});

} // namespace
