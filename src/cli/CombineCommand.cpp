// ksp-cli combine: the combined data file that Setbouwer writes after adding
// these result files in this order and saving, made by the same code.
#include "cli/CliCommand.h"
#include "cli/OptionParser.h"
#include "combiner/CombinedData.h"
#include "shell/KspError.h"

#include <QDir>

namespace
{

const QString Usage = QStringLiteral(
    "Gebruik: ksp-cli combine --out BESTAND RESULTAATBESTAND...\n"
    "Schrijft het combinatiebestand met de eerste regel van elk resultaatbestand (.vda of .wda),\n"
    "in de opgegeven volgorde, zoals Setbouwer het opslaat (Windows-1252, CR LF). Er wordt niets\n"
    "gecontroleerd; een leeg bestand geeft een lege regel. Kan een bestand niet worden gelezen,\n"
    "dan wordt er niets geschreven en is de afsluitcode 1.\n");

// Returns 2 for unusable arguments, 1 when reading or writing raises a KspError, and 0 on success.
int combine(const QStringList &args, CliIo &io)
{
    QString out;
    QStringList inputs;
    OptionParser parser(Usage);
    parser.addValue(QStringLiteral("--out"), &out);
    // Accepts --out=FILE beside --out FILE.
    parser.setInlineValues();
    // File names are collected in the order given, which becomes the line order of the combined
    // file. After "--" a name may also begin with a dash.
    parser.setOperands(&inputs, OptionParser::Operands::AfterOptions);
    parser.setMissingValueMessage(QStringLiteral("%1 heeft een bestandsnaam nodig.\n"));
    parser.setUnknownMessage(QStringLiteral("Onbekende optie: %1\n"));
    if (const std::optional<int> status = parser.parse(args, io))
        return *status;
    // Covers both a missing --out and an empty one such as "--out=", which the parser stores as an
    // empty string.
    if (out.isEmpty()) {
        io.err << "Geef met --out aan waar het combinatiebestand moet komen.\n" << Usage;
        return 2;
    }
    if (inputs.isEmpty()) {
        io.err << "Geef een of meer resultaatbestanden op.\n" << Usage;
        return 2;
    }
    try {
        QStringList lines;
        // All inputs are read before the output is written, so a KspError raised here skips
        // writeCombined and leaves the output file as it was. The count reported afterwards is the
        // number of collected lines.
        Combiner::appendFirstLines(lines, inputs);
        Combiner::writeCombined(out, lines);
        io.out << "Combinatiebestand geschreven: " << QDir::toNativeSeparators(out) << " (" << lines.size()
               << (lines.size() == 1 ? " regel)\n" : " regels)\n");
    } catch (const KspError &error) {
        io.err << error.message() << '\n';
        return 1;
    }
    return 0;
}

static CliRegistration reg("combine", CliCommand{"combinatiebestand uit resultaatbestanden (zoals Setbouwer)",
                                                 combine, false});

} // namespace
