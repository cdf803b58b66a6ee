#pragma once
// ksp-cli sav and csv share their arguments and their checks: both write the
// data set that the SPSS syntax of a combined data file leaves behind.
#include "cli/CliCommand.h"

enum class DataFileKind { Sav, Csv };

int runDataFileCommand(DataFileKind kind, const QStringList &args, CliIo &io);
