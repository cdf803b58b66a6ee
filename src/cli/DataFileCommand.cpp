#include "cli/DataFileCommand.h"
#include "cli/SubtestArgs.h"

#include "combiner/CombinedData.h"
#include "combiner/DataFiles.h"
#include "combiner/SpssDataSet.h"
#include "shell/KspError.h"

#include <QDir>
#include <QFileInfo>

namespace
{

QString usage(DataFileKind kind)
{
    if (kind == DataFileKind::Sav)
        return QStringLiteral(
            "Gebruik: ksp-cli sav --subtest FV|FW --data COMBINATIEBESTAND --out BESTAND.sav\n"
            "Schrijft het SPSS-databestand met de gegevens die de SPSS-syntax van Setbouwer oplevert:\n"
            "dezelfde variabelen in dezelfde volgorde, tijden in seconden, GebDatum en AfnameDatum als\n"
            "datum, Leeftijd in maanden, totalen en standaardscore, met labels en opmaak. Getallen met een\n"
            "decimale komma. Elke regel moet een resultaatregel van de subtest zijn; anders wordt er\n"
            "niets geschreven en is de afsluitcode 1.\n");
    return QStringLiteral(
        "Gebruik: ksp-cli csv --subtest FV|FW --data COMBINATIEBESTAND --out BESTAND.csv\n"
        "Schrijft dezelfde gegevens als ksp-cli sav als CSV-bestand: UTF-8, een kopregel met de\n"
        "variabelenamen, komma's tussen de velden, datums als JJJJ-MM-DD en een decimale punt; een\n"
        "ontbrekende waarde is een leeg veld. Elke regel moet een resultaatregel van de subtest zijn;\n"
        "anders wordt er niets geschreven en is de afsluitcode 1.\n");
}

} // namespace

int runDataFileCommand(DataFileKind kind, const QStringList &args, CliIo &io)
{
    const QString Usage = usage(kind);
    SubtestArgs parsed;
    if (const std::optional<int> status =
            parseSubtestArgs(args, io, Usage, QStringLiteral("het doelbestand"), &parsed))
        return *status;
    const Participant::Subtest subtest = parsed.subtest;
    const QString &data = parsed.data;
    const QString &out = parsed.out;
    try {
        const QStringList lines = Combiner::readCombined(data);
        const Combiner::DataSet set = Combiner::makeDataSet(subtest, lines);
        if (kind == DataFileKind::Sav)
            Combiner::writeSav(out, set);
        else
            Combiner::writeCsv(out, set);
        for (const QString &warning : set.warnings)
            io.err << "Waarschuwing: " << warning << '\n';
        io.out << (kind == DataFileKind::Sav ? "SPSS-databestand geschreven: " : "CSV-bestand geschreven: ")
               << QDir::toNativeSeparators(out) << " (" << set.cases.size()
               << (set.cases.size() == 1 ? " deelnemer)\n" : " deelnemers)\n");
    } catch (const KspError &error) {
        io.err << error.message() << "\nEr is niets geschreven.\n";
        return 1;
    }
    return 0;
}
