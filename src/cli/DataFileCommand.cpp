#include "cli/DataFileCommand.h"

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
        io.err << "Geef met --data het combinatiebestand en met --out het doelbestand op.\n" << Usage;
        return 2;
    }
    // Writing over the combined file would lose the only copy of the lines.
    const QFileInfo dataInfo(data), outInfo(out);
    if (outInfo.exists() && dataInfo.exists() &&
        outInfo.canonicalFilePath() == dataInfo.canonicalFilePath()) {
        io.err << "--out is het combinatiebestand zelf; kies een ander doelbestand.\n";
        return 2;
    }
    try {
        const QStringList lines = Combiner::readCombined(data);
        const Combiner::DataSet set = Combiner::MaakDataSet(subtest, lines);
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
