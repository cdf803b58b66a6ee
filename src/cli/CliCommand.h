#pragma once
// ksp-cli subcommands register themselves here, one file each, so adding a
// subcommand never touches the dispatcher.
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <map>
#include <string>

struct CliIo {
    QTextStream &in;
    QTextStream &out;
    QTextStream &err;
};

struct CliCommand {
    std::string summary;
    // args excludes the program name and the subcommand itself; returns the exit status.
    std::function<int(const QStringList &args, CliIo &io)> run;
};

std::map<std::string, CliCommand> &cliCommands();

struct CliRegistration {
    CliRegistration(const std::string &name, CliCommand command);
};
