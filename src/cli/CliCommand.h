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
    // Subcommands that draw (report pages, PDF) need fonts and a paint device,
    // so a headless GUI application; the others start a plain core application,
    // which is much cheaper when a script calls them thousands of times.
    bool draws = true;
};

std::map<std::string, CliCommand> &cliCommands();

// Text taken from files may hold control characters that would rewrite the
// terminal: they are shown as "?".
inline QString printable(QString text)
{
    for (QChar &c : text)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F))
            c = u'?';
    return text;
}

struct CliRegistration {
    CliRegistration(const std::string &name, CliCommand command);
};
