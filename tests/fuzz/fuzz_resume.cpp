// The resume record (.kta) and the resume step: the record names the result
// files, which are read from the data folder and restored into an administration.
// Input: the record, a line "----", the FW file, a line "----", the FV file.
#include "FuzzSupport.h"

#include "participant/Administration.h"
#include "participant/Resume.h"
#include "shell/KspError.h"
#include "shell/Paths.h"
#include "shell/TextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QTemporaryDir &scratch = fuzz::setUp();
    const QList<QByteArray> files = fuzz::parts(fuzz::bytes(data, size), 2);
    QDir(scratch.path()).removeRecursively();
    QDir().mkpath(scratch.path());
    const QString kta =
        fuzz::writeFile(scratch.filePath(QStringLiteral("Incomplete afnames/r.kta")), files[0]);
    // The result files under the name the record gives, when it is a usable
    // name (one the file system finds too long is simply not there).
    const QString name = TextFile::decode1252(files[0].left(files[0].indexOf('\r')).left(200));
    if (Paths::isSafeFileName(name)) {
        fuzz::tryWriteFile(Paths::join(scratch.path(), {Folders::Data, name + QStringLiteral("_FW.wda")}),
                           files[1]);
        fuzz::tryWriteFile(Paths::join(scratch.path(), {Folders::Data, name + QStringLiteral("_FV.vda")}),
                           files[2]);
    }
    try {
        const Participant::ResumeFiles read = Participant::loadResumeFiles(kta, scratch.path());
        Participant::Administration admin;
        admin.clear(QDate(2011, 5, 10));
        admin.identityLines = read.identityLines;
        admin.fwResultLines = read.fwResultLines;
        admin.fvResultLines = read.fvResultLines;
        if (admin.readFwLine(int(admin.fwResultLines.size())) != Participant::ReadResult::WrongSubtest)
            admin.readFvLine(int(admin.fvResultLines.size()));
        Participant::continueToday(admin, QDate(2011, 5, 11));
        if (Participant::hasLinesToContinue(admin) && Paths::isSafeFileName(admin.administrationName))
            admin.rebuildLines();
    } catch (const KspError &) {
    }
    return 0;
}
