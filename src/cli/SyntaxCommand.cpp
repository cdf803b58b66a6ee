// ksp-cli syntax: the SPSS syntax file that Setbouwer's " Maak SPSS-syntax"
// writes for the lines of a combined data file, made by the same code.
#include "cli/CliCommand.h"
#include "combiner/CombinedData.h"
#include "combiner/SpssSyntax.h"
#include "shell/KspError.h"
#include "shell/TextFile.h"

#include <QDir>

namespace
{

const QString Usage = QStringLiteral(
    "Gebruik: ksp-cli syntax --subtest FV|FW --data COMBINATIEBESTAND --out BESTAND.sps\n"
    "Schrijft de SPSS-syntax van de subtest (FV: FoneemVerwisseling, FW: FoneemWeglating) met\n"
    "alle regels van het combinatiebestand tussen BEGIN DATA en END DATA., zoals Setbouwer.\n"
    "Een regel die geen resultaatregel van de subtest is, wordt geweigerd: dan wordt er niets\n"
    "geschreven en is de afsluitcode 1.\n");

int syntax(const QStringList &args, CliIo &io)
{
    QString subtestText, data, out;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == u"--help" || arg == u"-h") {
            io.out << Usage;
            return 0;
        }
        QString *target = nullptr;
        QString value;
        for (const auto &[name, field] :
             {std::pair{QStringLiteral("--subtest"), &subtestText},
              std::pair{QStringLiteral("--data"), &data}, std::pair{QStringLiteral("--out"), &out}}) {
            if (arg == name) {
                if (i + 1 >= args.size()) {
                    io.err << name << " heeft een waarde nodig.\n" << Usage;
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
            io.err << "Onbekend argument: " << arg << '\n' << Usage;
            return 2;
        }
        *target = value;
    }
    int subtest = Combiner::SubtestNone;
    if (subtestText == u"FV")
        subtest = Combiner::SubtestFV;
    else if (subtestText == u"FW")
        subtest = Combiner::SubtestFW;
    if (subtest == Combiner::SubtestNone) {
        io.err << (subtestText.isEmpty()
                       ? QStringLiteral("Geef met --subtest FV of FW de subtest op.\n")
                       : QStringLiteral("Onbekende subtest \"%1\": kies FV of FW.\n").arg(subtestText))
               << Usage;
        return 2;
    }
    if (data.isEmpty() || out.isEmpty()) {
        io.err << "Geef met --data het combinatiebestand en met --out het syntaxbestand op.\n" << Usage;
        return 2;
    }
    try {
        const QStringList lines = Combiner::readCombined(data);
        if (const QString refused = Combiner::refusedDataLine(subtest, lines); !refused.isEmpty())
            throw KspError(refused);
        TextFile::writeLines(out, Combiner::MaakSyntax(subtest, lines));
        io.out << "SPSS-syntax geschreven: " << QDir::toNativeSeparators(out) << " (" << lines.size()
               << (lines.size() == 1 ? " dataregel)\n" : " dataregels)\n");
    } catch (const KspError &error) {
        io.err << error.message() << '\n';
        return 1;
    }
    return 0;
}

static CliRegistration reg("syntax", CliCommand{"SPSS-syntax voor een combinatiebestand (zoals Setbouwer)",
                                                syntax, false});

} // namespace
