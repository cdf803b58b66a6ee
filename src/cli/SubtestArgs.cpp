/*
 * Reads the command line of a subcommand that turns a combined file into another file. The parser
 * first fills local strings; the subtest, the two required paths and the identity of the two files
 * are then checked in that order. The first complaint ends the call with a status, and *parsed is
 * filled only when everything has passed.
 */
#include "cli/SubtestArgs.h"

#include "cli/OptionParser.h"

#include <QFileInfo>

std::optional<int> parseSubtestArgs(const QStringList &args, CliIo &io, const QString &usage,
                                    const QString &outWhat, SubtestArgs *parsed,
                                    const QList<std::pair<QString, QString *>> &extraOptions)
{
    QString subtestText, data, out;
    OptionParser parser(usage);
    parser.addValue(QStringLiteral("--subtest"), &subtestText);
    parser.addValue(QStringLiteral("--data"), &data);
    parser.addValue(QStringLiteral("--out"), &out);
    for (const auto &[name, value] : extraOptions)
        parser.addValue(name, value);
    parser.setInlineValues();
    parser.setMissingValueMessage(QStringLiteral("%1 heeft een waarde nodig.\n"));
    parser.setUnknownMessage(QStringLiteral("Onbekend argument: %1\n"), true);
    if (const std::optional<int> status = parser.parse(args, io))
        return status;
    // A missing and an unknown subtest both give no value; the text tells them apart for the
    // message.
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
    // Canonical paths see through relative paths and symbolic links. They are empty for a file
    // that does not exist, so without the exists() checks two missing files would count as the
    // same one.
    if (outInfo.exists() && dataInfo.exists() &&
        outInfo.canonicalFilePath() == dataInfo.canonicalFilePath()) {
        io.err << "--out is het combinatiebestand zelf; kies een ander doelbestand.\n";
        return 2;
    }
    *parsed = {*subtest, data, out};
    return std::nullopt;
}
