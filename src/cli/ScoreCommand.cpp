// ksp-cli score: the report's standard scores and bands from totals and age,
// computed by the same code as the entry screen and the report.
#include "cli/CliCommand.h"
#include "cli/JsonLines.h"
#include "scoring/ReportScores.h"
#include "scoring/SpeedScore.h"

namespace
{

// Handed to handleArguments, which deals with the arguments before any scoring starts.
const QString Usage = QStringLiteral(
    "Gebruik: ksp-cli score < invoer\n"
    "Leest per regel een JSON-object met de gehele getallen FVtt, FWtt, FVta, FWta en Leeftijd\n"
    "(maanden) en eventueel birthDateComplete (true/false, standaard true). Schrijft per regel\n"
    "NormGroup, FVss, FWss, SpeedSSFW, SpeedSSFV, AccuracySSFW, IndexG1, SpeedSS, AccuracySS,\n"
    "IndexSS (onafgerond, 0 = geen score) en SpeedBand, AccuracyBand, IndexBand.\n"
    "Een onbruikbare regel geeft {\"error\": ...}; de afsluitcode is dan 1.\n");

// Turns one input object into one output line; JsonLines::run gets it as the function to apply. It
// keeps nothing between calls, so a line's scores depend on that line alone.
QString scoreLine(const QJsonObject &in)
{
    using namespace JsonLines;
    // The names an input line may use. birthDateComplete is among them although it may be left
    // out: booleanField below is given true as its fallback.
    checkKeys(in, {QStringLiteral("FVtt"), QStringLiteral("FWtt"), QStringLiteral("FVta"),
                   QStringLiteral("FWta"), QStringLiteral("Leeftijd"), QStringLiteral("birthDateComplete")});
    Scoring::ReportScoreInput input;
    input.FVtt = integerField(in, QStringLiteral("FVtt"));
    input.FWtt = integerField(in, QStringLiteral("FWtt"));
    input.FVta = integerField(in, QStringLiteral("FVta"));
    input.FWta = integerField(in, QStringLiteral("FWta"));
    // The age is in months and goes in under the key Leeftijd: a child of 8 years and 3 months is
    // 99.
    input.ageMonths = integerField(in, QStringLiteral("Leeftijd"));
    input.birthDateComplete = booleanField(in, QStringLiteral("birthDateComplete"), true);

    // Computed apart from the report scores because FVss and FWss in the output are taken from
    // this result. It gets the same totals, age and birthDateComplete as the call below, so both
    // sets of scores describe the same child; a change to one call's input belongs in the other as
    // well.
    const Scoring::SpeedScores speed =
        Scoring::computeSpeedScores(input.FVtt, input.FWtt, input.ageMonths, input.birthDateComplete);
    const Scoring::ReportScores r = Scoring::computeReportScores(input);
    // NormGroup is written with QString::number as it stands, the scores go through number() and
    // the bands through string(). The keys are the ones the usage text promises, so renaming one
    // changes what scripts read.
    return object({
        {QStringLiteral("NormGroup"), QString::number(r.normGroup)},
        {QStringLiteral("FVss"), number(speed.FVss)},
        {QStringLiteral("FWss"), number(speed.FWss)},
        {QStringLiteral("SpeedSSFW"), number(r.SpeedSSFW)},
        {QStringLiteral("SpeedSSFV"), number(r.SpeedSSFV)},
        {QStringLiteral("AccuracySSFW"), number(r.AccuracySSFW)},
        {QStringLiteral("IndexG1"), number(r.IndexG1)},
        {QStringLiteral("SpeedSS"), number(r.SpeedSS)},
        {QStringLiteral("AccuracySS"), number(r.AccuracySS)},
        {QStringLiteral("IndexSS"), number(r.IndexSS)},
        {QStringLiteral("SpeedBand"), string(r.SpeedBand)},
        {QStringLiteral("AccuracyBand"), string(r.AccuracyBand)},
        {QStringLiteral("IndexBand"), string(r.IndexBand)},
    });
}

// A status from handleArguments ends the command at once; only without one does run() start on the
// input, and its result becomes the exit status.
static CliRegistration reg("score",
                           CliCommand{"standaardscores en banden uit totalen en leeftijd (JSON per regel)",
                                      [](const QStringList &args, CliIo &io) {
                                          if (const std::optional<int> status =
                                                  JsonLines::handleArguments(args, io, Usage))
                                              return *status;
                                          return JsonLines::run(io, scoreLine);
                                      },
                                      false});

} // namespace
