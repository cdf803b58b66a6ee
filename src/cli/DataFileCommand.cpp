/*
 * Carries out the sav and csv subcommands as one sequence: parse the arguments, read the combined
 * file, build the data set, write it and report. The two kinds differ in usage text, output format
 * and the wording of the report. A key file switches the run to pseudonymised data, and the same
 * key object then passes from loading through building to writing. Messages about failure and
 * warnings go to err, the result to out.
 */
#include "cli/DataFileCommand.h"
#include "cli/SubtestArgs.h"

#include "combiner/CombinedData.h"
#include "combiner/DataFiles.h"
#include "combiner/PseudonymKey.h"
#include "combiner/SpssDataSet.h"
#include "shell/KspError.h"

#include <QDir>
#include <QFileInfo>

namespace
{

// The same words for both subcommands.
const QString PseudonymiseHelp = QStringLiteral(
    "Met --pseudonymise SLEUTEL.csv zonder persoonsgegevens: elk kind (code en geboortedatum)\n"
    "wordt een willekeurig pseudoniem (P en acht letters en cijfers), school en testleider worden\n"
    "genummerde codes (S1, T1, ...), GebDatum en AfnameDatum vervallen en AfnameJaar komt erbij\n"
    "naast Leeftijd. Het sleutelbestand (CSV, UTF-8: Soort,Pseudoniem,Origineel,Geboortedatum)\n"
    "koppelt de pseudoniemen aan de echte gegevens. Een bestaand sleutelbestand wordt gelezen en\n"
    "aangevuld, zodat een kind zijn pseudoniem houdt; het wordt eerst geschreven, het databestand\n"
    "daarna. Het sleutelbestand mag niet in de map van het databestand staan. Geeft een ouder\n"
    "sleutelbestand (zonder geboortedatums) een code die in de gegevens bij twee kinderen hoort een\n"
    "pseudoniem, dan wordt er niets geschreven.\n");

const QString SavUsage = QStringLiteral(
    "Gebruik: ksp-cli sav --subtest FV|FW --data COMBINATIEBESTAND --out BESTAND.sav\n"
    "                     [--pseudonymise SLEUTEL.csv]\n"
    "Schrijft het SPSS-databestand met de gegevens die de SPSS-syntax van Setbouwer oplevert:\n"
    "dezelfde variabelen in dezelfde volgorde, tijden in seconden, GebDatum en AfnameDatum als\n"
    "datum, Leeftijd in maanden, totalen en standaardscore, met labels en opmaak. Getallen met een\n"
    "decimale komma. Elke regel moet een resultaatregel van de subtest zijn; anders wordt er\n"
    "niets geschreven en is de afsluitcode 1.\n");

const QString CsvUsage = QStringLiteral(
    "Gebruik: ksp-cli csv --subtest FV|FW --data COMBINATIEBESTAND --out BESTAND.csv\n"
    "                     [--pseudonymise SLEUTEL.csv]\n"
    "Schrijft dezelfde gegevens als ksp-cli sav als CSV-bestand: UTF-8, een kopregel met de\n"
    "variabelenamen, komma's tussen de velden, datums als JJJJ-MM-DD en een decimale punt; een\n"
    "ontbrekende waarde is een leeg veld. Elke regel moet een resultaatregel van de subtest zijn;\n"
    "anders wordt er niets geschreven en is de afsluitcode 1.\n");

// The pseudonymise help is appended to either text, so both subcommands describe that option
// identically.
QString usage(DataFileKind kind)
{
    return (kind == DataFileKind::Sav ? SavUsage : CsvUsage) + PseudonymiseHelp;
}

} // namespace

// Returns 2 for unusable arguments, 1 for a KspError, 0 on success, or whatever status
// parseSubtestArgs hands back.
int runDataFileCommand(DataFileKind kind, const QStringList &args, CliIo &io)
{
    const QString Usage = usage(kind);
    SubtestArgs parsed;
    QString keyFile;
    bool pseudonymise = false;
    // Remembers that the option was given at all, because an empty keyFile looks the same for an
    // absent option and for "--pseudonymise=". Without this flag the second case would go on as an
    // ordinary run and write personal data.
    for (const QString &arg : args)
        pseudonymise = pseudonymise || arg == u"--pseudonymise" || arg.startsWith(u"--pseudonymise=");
    if (const std::optional<int> status =
            parseSubtestArgs(args, io, Usage, QStringLiteral("het doelbestand"), &parsed,
                             {{QStringLiteral("--pseudonymise"), &keyFile}}))
        return *status;
    // From here on an empty keyFile means that no pseudonymising was asked for; the branches below
    // rely on it.
    if (pseudonymise && keyFile.isEmpty()) {
        io.err << "Geef met --pseudonymise het sleutelbestand op.\n" << Usage;
        return 2;
    }
    const Participant::Subtest subtest = parsed.subtest;
    const QString &data = parsed.data;
    const QString &out = parsed.out;
    try {
        // The data are read first, so an error in the combined file is reported before any
        // complaint about the key file.
        const QStringList lines = Combiner::readCombined(data);
        if (!keyFile.isEmpty()) {
            // Refused before the key is read: a key beside the data goes wherever they go.
            if (const QString refusal = Combiner::keyLocationRefusal(keyFile, out); !refusal.isEmpty())
                throw KspError(refusal);
        }
        // Stays default-constructed and unused in an ordinary run. Otherwise pseudonymisedDataSet
        // works with the loaded key, and that same object must go to writeWithKey and to the
        // changed() report, or the key file would not match the data.
        Combiner::PseudonymKey key;
        if (!keyFile.isEmpty())
            key = Combiner::PseudonymKey::load(keyFile);
        // Built completely before anything is written, so a KspError raised by an unusable line
        // leaves the output alone.
        const Combiner::DataSet set = keyFile.isEmpty() ? Combiner::makeDataSet(subtest, lines)
                                                        : Combiner::pseudonymisedDataSet(subtest, lines, key);
        // An ordinary run writes its file directly. With a key, the full contents are made first,
        // as arguments of writeWithKey, so a failure while making them comes before that call
        // touches either file.
        if (keyFile.isEmpty() && kind == DataFileKind::Sav)
            Combiner::writeSav(out, set);
        else if (keyFile.isEmpty())
            Combiner::writeCsv(out, set);
        else
            Combiner::writeWithKey(
                out, kind == DataFileKind::Sav ? Combiner::savBytes(set, out) : Combiner::csvText(set),
                keyFile, key);
        // Warnings do not change the exit status: a run with warnings still returns 0.
        for (const QString &warning : set.warnings)
            io.err << "Waarschuwing: " << warning << '\n';
        io.out << (kind == DataFileKind::Sav ? "SPSS-databestand geschreven: " : "CSV-bestand geschreven: ")
               << QDir::toNativeSeparators(out) << " (" << set.cases.size()
               << (set.cases.size() == 1 ? " deelnemer)\n" : " deelnemers)\n");
        if (!keyFile.isEmpty())
            io.out << (key.changed() ? "Sleutelbestand bijgewerkt: " : "Sleutelbestand ongewijzigd: ")
                   << QDir::toNativeSeparators(keyFile) << '\n';
    } catch (const KspError &error) {
        io.err << error.message() << "\nEr is niets geschreven.\n";
        return 1;
    }
    return 0;
}
