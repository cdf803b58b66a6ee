// The combined data file and what Setbouwer makes of it: its first line as a
// result file gives it, the subtest it is taken for, the check of its lines
// and the SPSS syntax.
#include "FuzzSupport.h"

#include "combiner/CombinedData.h"
#include "combiner/SpssSyntax.h"
#include "shell/KspError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QTemporaryDir &scratch = fuzz::setUp();
    const QString path =
        fuzz::writeFile(scratch.filePath(QStringLiteral("combined.txt")), fuzz::bytes(data, size));
    try {
        (void)Combiner::firstLine(path);
        const QStringList lines = Combiner::readCombined(path);
        const Participant::Subtest subtest = Combiner::detectSubtest(lines);
        const QString refused = Combiner::refusedDataLine(subtest, lines);
        const QStringList syntax = Combiner::makeSyntax(subtest, lines);
        if (syntax.size() != Combiner::syntaxTemplate(subtest).size() + lines.size())
            std::abort();
        if (refused.isEmpty()) {
            // Accepted data can never end the inline data early.
            for (const QString &line : lines)
                if (line.trimmed().startsWith(QStringLiteral("END DATA"), Qt::CaseInsensitive))
                    std::abort();
        }
        if (Combiner::linesFromText(Combiner::textFromLines(lines)) != lines && !lines.isEmpty()) {
            // The text area shows what the file holds; only line ends inside a
            // line could differ, and the reader splits at every one of them.
            for (const QString &line : lines)
                if (line.contains(u'\r') || line.contains(u'\n'))
                    return 0;
            std::abort();
        }
    } catch (const KspError &) {
    }
    return 0;
}
