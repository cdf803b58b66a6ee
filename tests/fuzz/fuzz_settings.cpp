// The settings file (ORT/KSP.conf under the user's config folder), read for
// the data and report folders.
#include "FuzzSupport.h"

#include "shell/KspError.h"
#include "shell/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QTemporaryDir &scratch = fuzz::setUp();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(scratch.path()));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(scratch.filePath(QStringLiteral("none"))));
    fuzz::writeFile(scratch.filePath(QStringLiteral("ORT/KSP.conf")), fuzz::bytes(data, size));
    try {
        (void)readDataPath();
        (void)readReportPath();
    } catch (const KspError &) {
    }
    return 0;
}
