#include "cli/SubtestArgs.h"

#include <QFileInfo>

std::optional<int> parseSubtestArgs(const QStringList &args, CliIo &io, const QString &usage,
                                    const QString &outWhat, SubtestArgs *parsed)
{
    QString subtestText, data, out;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == u"--help" || arg == u"-h") {
            io.out << usage;
            return 0;
        }
        QString *target = nullptr;
        QString value;
        for (const auto &[name, field] :
             {std::pair{QStringLiteral("--subtest"), &subtestText},
              std::pair{QStringLiteral("--data"), &data}, std::pair{QStringLiteral("--out"), &out}}) {
            if (arg == name) {
                if (i + 1 >= args.size()) {
                    io.err << name << " heeft een waarde nodig.\n" << usage;
                    return 2;
                }
                target = field;
                value = args.at(++i);
            } else if (arg.startsWith(name + u'=')) {
                target = field;
                value = arg.mid(name.size() + 1);
            }
        }
        if (!target) {
            io.err << "Onbekend argument: " << printable(arg) << '\n' << usage;
            return 2;
        }
        *target = value;
    }
    const std::optional<Participant::Subtest> subtest = Participant::subtestFromCode(subtestText);
    if (!subtest) {
        io.err << (subtestText.isEmpty() ? QStringLiteral("Geef met --subtest FV of FW de subtest op.\n")
                                         : QStringLiteral("Onbekende subtest \"%1\": kies FV of FW.\n")
                                               .arg(printable(subtestText)))
               << usage;
        return 2;
    }
    if (data.isEmpty() || out.isEmpty()) {
        io.err << "Geef met --data het combinatiebestand en met --out " << outWhat << " op.\n" << usage;
        return 2;
    }
    // Writing over the combined file would lose the only copy of the lines.
    const QFileInfo dataInfo(data), outInfo(out);
    if (outInfo.exists() && dataInfo.exists() &&
        outInfo.canonicalFilePath() == dataInfo.canonicalFilePath()) {
        io.err << "--out is het combinatiebestand zelf; kies een ander doelbestand.\n";
        return 2;
    }
    *parsed = {*subtest, data, out};
    return std::nullopt;
}
