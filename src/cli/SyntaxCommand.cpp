// ksp-cli syntax: the SPSS syntax file that Setbouwer's " Maak SPSS-syntax"
// writes for the lines of a combined data file, made by the same code.
#include "cli/CliCommand.h"
#include "cli/SubtestArgs.h"
#include "combiner/CombinedData.h"
#include "combiner/SpssSyntax.h"
#include "shell/KspError.h"
#include "shell/TextFile.h"

#include <QDir>

namespace
{

// Printed by parseSubtestArgs for --help and after its complaints about the arguments.
const QString Usage = QStringLiteral(
    "Gebruik: ksp-cli syntax --subtest FV|FW --data COMBINATIEBESTAND --out BESTAND.sps\n"
    "Schrijft de SPSS-syntax van de subtest (FV: FoneemVerwisseling, FW: FoneemWeglating) met\n"
    "alle regels van het combinatiebestand tussen BEGIN DATA en END DATA., zoals Setbouwer.\n"
    "Een regel die geen resultaatregel van de subtest is, wordt geweigerd: dan wordt er niets\n"
    "geschreven en is de afsluitcode 1.\n");

// Reads all lines, checks them all and only then writes.
int syntax(const QStringList &args, CliIo &io)
{
    SubtestArgs parsed;
    // A value here is final, also when it is 0 after --help, so the test is for having a status
    // and not for its being nonzero.
    if (const std::optional<int> status =
            parseSubtestArgs(args, io, Usage, QStringLiteral("het syntaxbestand"), &parsed))
        return *status;
    const Participant::Subtest subtest = parsed.subtest;
    const QString &data = parsed.data;
    const QString &out = parsed.out;
    try {
        const QStringList lines = Combiner::readCombined(data);
        // Has to stay before writeLines: a refused line then leaves an existing output file
        // untouched. Thrown as a KspError, the refusal takes the same way out as a failure to read
        // or write.
        if (const QString refused = Combiner::refusedDataLine(subtest, lines); !refused.isEmpty())
            throw KspError(refused);
        TextFile::writeLines(out, Combiner::makeSyntax(subtest, lines));
        // The count is that of the data lines, not of the lines in the syntax file.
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
