/*
 * Walks the arguments from left to right and stores values through pointers that the caller
 * registered beforehand. Those targets must outlive parse, and they may already be partly filled
 * when it returns a status. An empty result means the caller may go on; 0 means help was printed
 * and 2 that an argument was refused.
 */
#include "cli/OptionParser.h"

// The fallback copies m_usage and not usage, which has been moved from by then; m_usage must
// therefore stay declared before m_help.
OptionParser::OptionParser(QString usage, QString help)
    : m_usage(std::move(usage)), m_help(help.isEmpty() ? m_usage : std::move(help))
{
}

void OptionParser::addValue(const QString &name, QString *value)
{
    m_options.append({name, value, nullptr, nullptr});
}

// Both pointers are needed: parse sets *given even when no values follow.
void OptionParser::addList(const QString &name, QStringList *values, bool *given)
{
    m_options.append({name, nullptr, values, given});
}

void OptionParser::setOperands(QStringList *operands, Operands style)
{
    m_operands = operands;
    m_operandStyle = style;
}

void OptionParser::setUnknownMessage(const QString &format, bool printableArgument)
{
    m_unknown = format;
    m_printableUnknown = printableArgument;
}

const OptionParser::Option *OptionParser::option(const QString &name) const
{
    for (const Option &o : m_options)
        if (o.name == name)
            return &o;
    return nullptr;
}

std::optional<int> OptionParser::parse(const QStringList &args, CliIo &io) const
{
    const auto isHelp = [](const QString &arg) { return arg == u"--help" || arg == u"-h"; };
    if (m_helpOnlyAlone && args.size() == 1 && isHelp(args.first())) {
        io.out << m_help;
        return 0;
    }
    // Verbatim operands switch option handling off from the start, so even "--" is kept as an
    // operand.
    bool options = !(m_operands && m_operandStyle == Operands::Verbatim);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (!options) {
            m_operands->append(arg);
            continue;
        }
        if (!m_helpOnlyAlone && isHelp(arg)) {
            io.out << m_help;
            return 0;
        }
        if (m_operands && arg == u"--") {
            options = false;
            continue;
        }
        if (const Option *o = option(arg)) {
            if (o->values) {
                *o->given = true;
                // A list runs up to the next argument starting with "--": in "--a x y --b" it
                // takes x and y. A single dash does not end it.
                while (i + 1 < args.size() && !args.at(i + 1).startsWith(QStringLiteral("--")))
                    o->values->append(args.at(++i));
                continue;
            }
            // A following argument is taken as the value even if it looks like an option; ++i
            // below keeps it from being parsed again.
            if (i + 1 >= args.size() || (m_refuseEmptyValues && args.at(i + 1).isEmpty())) {
                io.err << m_missingValue.arg(arg) << m_usage;
                return 2;
            }
            *o->value = args.at(++i);
            continue;
        }
        if (m_inlineValues) {
            // Splits at the first equals sign, so "--out=a=b" stores "a=b". List options have no
            // value pointer and do not accept this form.
            const qsizetype equals = arg.indexOf(u'=');
            const Option *o = equals > 0 ? option(arg.left(equals)) : nullptr;
            if (o && o->value) {
                *o->value = arg.mid(equals + 1);
                continue;
            }
        }
        // A lone "-" counts as an operand; anything longer that starts with a dash is reported as
        // unknown.
        if (m_operands && !(arg.startsWith(u'-') && arg.size() > 1)) {
            m_operands->append(arg);
            continue;
        }
        io.err << m_unknown.arg(m_printableUnknown ? printable(arg) : arg) << m_usage;
        return 2;
    }
    return std::nullopt;
}
