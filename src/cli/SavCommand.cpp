// ksp-cli sav: the SPSS data file of a combined data file, as Setbouwer's
// "Maak SPSS-databestand" writes it.
#include "cli/DataFileCommand.h"

namespace
{

int sav(const QStringList &args, CliIo &io)
{
    return runDataFileCommand(DataFileKind::Sav, args, io);
}

static CliRegistration reg("sav", CliCommand{"SPSS-databestand (.sav) van een combinatiebestand", sav});

} // namespace
