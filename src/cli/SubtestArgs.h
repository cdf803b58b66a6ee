#pragma once
// The options that combine's followers share: which subtest, which combined
// file, which file to write.
#include "cli/CliCommand.h"
#include "participant/Subtest.h"

#include <QList>
#include <optional>
#include <utility>

struct SubtestArgs {
    Participant::Subtest subtest = Participant::Subtest::FV;
    QString data;
    QString out;
};

// Reads --subtest FV|FW, --data and --out (also as --name=value). On --help,
// on a mistake, or when --out names the combined file itself, it says so and
// returns the exit status; otherwise it returns nothing and fills *parsed.
// outWhat names the file to write in the message for a missing --out.
// A subcommand's own value options come in extraOptions (name, where its value goes).
std::optional<int> parseSubtestArgs(const QStringList &args, CliIo &io, const QString &usage,
                                    const QString &outWhat, SubtestArgs *parsed,
                                    const QList<std::pair<QString, QString *>> &extraOptions = {});
