#pragma once
// The option parser of every ksp-cli subcommand. Scripts depend on each
// subcommand's exact words and exit statuses, and those grew up apart: the
// few ways in which the subcommands differ are settings here, not one style
// forced on all. QCommandLineParser cannot serve: it takes --name=value for
// every option and forgets whether --help or a mistake came first, and both
// decide a subcommand's answer.
#include "cli/CliCommand.h"

#include <QList>
#include <optional>

class OptionParser
{
public:
    // usage follows every complaint on stderr; help is what --help or -h
    // prints on stdout, the usage itself when not given.
    explicit OptionParser(QString usage, QString help = {});

    // "--name VALUE"; a repeated option keeps its last value. The value is
    // the next argument, whatever it looks like.
    void addValue(const QString &name, QString *value);
    // "--name VALUE...": the values run up to the next argument that starts
    // with "--". *given tells whether the option was there, even without
    // values; a repeated option adds to the values.
    void addList(const QString &name, QStringList *values, bool *given);

    enum class Operands {
        // Arguments that are no option; "--" ends the options, and any other
        // argument starting with "-" (but "-" itself) is an unknown option.
        AfterOptions,
        // Every argument, "--" and "--help" among several included: no options at all.
        Verbatim,
    };
    // Without operands, an argument that is no option is refused as unknown.
    void setOperands(QStringList *operands, Operands style);

    // --help and -h count only as the one argument; among others they are
    // arguments like any other.
    void setHelpOnlyAlone() { m_helpOnlyAlone = true; }
    // "--name=VALUE" too.
    void setInlineValues() { m_inlineValues = true; }
    // An empty value counts as a missing one.
    void setRefuseEmptyValues() { m_refuseEmptyValues = true; }
    // The complaint about a value option at the end (or with an empty value),
    // %1 being the option.
    void setMissingValueMessage(const QString &format) { m_missingValue = format; }
    // The complaint about an unknown argument, %1 being the argument; shown
    // printable when asked, since it may hold control characters.
    void setUnknownMessage(const QString &format, bool printableArgument = false);

    // Reads args (without the program and subcommand) in order. On --help,
    // or on the first mistake, it prints the help or the complaint with the
    // usage and returns the exit status (0 or 2); otherwise nothing.
    std::optional<int> parse(const QStringList &args, CliIo &io) const;

private:
    struct Option {
        QString name;
        QString *value = nullptr;
        QStringList *values = nullptr;
        bool *given = nullptr;
    };
    const Option *option(const QString &name) const;

    QString m_usage;
    QString m_help;
    QList<Option> m_options;
    QStringList *m_operands = nullptr;
    Operands m_operandStyle = Operands::AfterOptions;
    bool m_helpOnlyAlone = false;
    bool m_inlineValues = false;
    bool m_refuseEmptyValues = false;
    QString m_missingValue;
    QString m_unknown;
    bool m_printableUnknown = false;
};
