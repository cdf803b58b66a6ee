// Result lines and result files: read as the entry screen and the report read
// them, then built again as a save would.
#include "FuzzSupport.h"

#include "participant/Administration.h"
#include "participant/ResultLine.h"
#include "shell/KspError.h"
#include "shell/TextFile.h"

// Writes the input to a scratch file, reads it back as lines and tries the field parsers on each.
// Up to 64 lines then go to an Administration, once as FV and once as FW results. One
// Administration serves a whole pass, so what a line leaves behind is there for the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QTemporaryDir &scratch = fuzz::setUp();
    const QString path = fuzz::writeFile(scratch.filePath(QStringLiteral("Data/X_10-05-2011_FV.vda")),
                                         fuzz::bytes(data, size));
    QStringList lines;
    try {
        lines = TextFile::readLines(path);
    } catch (const KspError &) {
        return 0;
    }
    for (const QString &line : std::as_const(lines)) {
        (void)Participant::splitFields(line);
        int value = 0;
        (void)Participant::isInteger(line, &value);
        (void)Participant::sexFromField(line);
    }
    for (const bool fv : {true, false}) {
        Participant::Administration admin;
        admin.clear(QDate(2011, 5, 10));
        (fv ? admin.fvResultLines : admin.fwResultLines) = lines.mid(0, 64);
        // Fixed before the loop, since a line that is read through appends an empty one to both
        // lists and a live size would keep growing. From 100 lines, n runs 1 to 64.
        const int count = int((fv ? admin.fvResultLines : admin.fwResultLines).size());
        for (int n = 1; n <= count; ++n) {
            try {
                // A wrong subtest ends the pass, while a KspError only moves on to the next line.
                if ((fv ? admin.readFvLine(n) : admin.readFwLine(n)) == Participant::ReadResult::WrongSubtest)
                    break;
                (void)admin.FVtt();
                (void)admin.FVta();
                (void)admin.FWtt();
                (void)admin.FWta();
                admin.mayContinue(QDate(2011, 5, 10));
                admin.fwResultLines << QString();
                admin.fvResultLines << QString();
                admin.rebuildLines();
            } catch (const KspError &) {
                // A refusal with a message is a correct outcome.
            }
        }
    }
    return 0;
}
