#include "CliCommand.h"
#include "shell/ProgramFonts.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <memory>
#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

std::map<std::string, CliCommand> &cliCommands()
{
    static std::map<std::string, CliCommand> commands;
    return commands;
}

CliRegistration::CliRegistration(const std::string &name, CliCommand command)
{
    cliCommands().emplace(name, std::move(command));
}

static void printHelp(QTextStream &out)
{
    out << "Gebruik: ksp-cli <opdracht> [argumenten]\n\nOpdrachten:\n";
    for (const auto &[name, command] : cliCommands())
        out << "  " << QString::fromStdString(name).leftJustified(10) << ' '
            << QString::fromStdString(command.summary) << '\n';
    out << "\nksp-cli <opdracht> --help toont de argumenten van een opdracht.\n";
}

int main(int argc, char **argv)
{
    // Report pages need fonts and a paint device, so subcommands that draw get
    // a GUI application made headless; the rest a plain core application.
    const auto chosen = argc > 1 ? cliCommands().find(argv[1]) : cliCommands().end();
    const bool draws = chosen != cliCommands().end() && chosen->second.draws;
    std::unique_ptr<QCoreApplication> application;
    if (draws) {
#ifndef Q_OS_WIN
        // A server or a terminal session may have no screen. Windows' own
        // platform needs none, and measures and draws pages with the font
        // engine KSP itself uses there.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
        application = std::make_unique<QGuiApplication>(argc, argv);
        ProgramFonts::registerBundled();
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication &app = *application;

#ifdef Q_OS_WIN
    // Result lines and reports leave byte for byte as on Linux: the C
    // runtime's text mode would turn each LF into CR LF and eat CRs on input.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    QFile inFile, outFile, errFile;
    inFile.open(stdin, QIODevice::ReadOnly);
    outFile.open(stdout, QIODevice::WriteOnly);
    errFile.open(stderr, QIODevice::WriteOnly);
    QTextStream in(&inFile), out(&outFile), err(&errFile);
    CliIo io{in, out, err};

    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first() == "--help" || args.first() == "-h" || args.first() == "help") {
        printHelp(args.isEmpty() ? err : out);
        return args.isEmpty() ? 2 : 0;
    }
    const auto it = cliCommands().find(args.first().toStdString());
    if (it == cliCommands().end()) {
        err << "Onbekende opdracht: " << args.first() << '\n';
        printHelp(err);
        return 2;
    }
    return it->second.run(args.mid(1), io);
}
