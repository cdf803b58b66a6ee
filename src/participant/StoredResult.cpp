/*
 * Turns stored result files back into an administration: one function picks and checks the last
 * filled line of a file, the other feeds such lines to the administration's own reading methods.
 */
#include "participant/StoredResult.h"

#include "participant/ResultLine.h"
#include "shell/KspError.h"
#include "shell/TextFile.h"

#include <QFileInfo>

namespace Participant
{

QString lastResultLine(const QString &path, Subtest subtest)
{
    if (!QFileInfo::exists(path))
        return {};
    const QStringList lines = TextFile::readLines(path);
    QString last;
    // Blank lines are passed over, so trailing ones do not hide the last result. Only the line
    // that remains has its subtest checked.
    for (const QString &line : lines)
        if (!line.trimmed().isEmpty())
            last = line;
    if (last.isEmpty())
        throw KspError(QStringLiteral("Het bestand \"%1\" bevat geen resultaatregel.").arg(path));
    if (splitFields(last).value(1) != subtestCode(subtest))
        throw KspError(subtest == Subtest::FV ? WrongFVMessage : WrongFWMessage);
    return last;
}

Administration administrationFromLines(const QString &fvLine, const QString &fwLine, const QDate &today)
{
    Administration admin;
    // Clearing comes before reading, as it would otherwise wipe what the lines set.
    admin.clear(today);
    if (!fwLine.isEmpty()) {
        admin.fwResultLines = {fwLine};
        admin.readFwLine(1);
    }
    if (!fvLine.isEmpty()) {
        admin.fvResultLines = {fvLine};
        admin.readFvLine(1);
    }
    return admin;
}

} // namespace Participant
