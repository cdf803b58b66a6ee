/*
 * Decides whether a new administration may begin and under which name. The checks run in a fixed
 * order and stop at the first refusal. The numbering looks for a resume file under the formed name
 * and loops until a name is free, the existing one is accepted or the question is closed, changing
 * code, name and record together as it goes.
 */
#include "participant/StartStep.h"

#include "participant/Administration.h"
#include "participant/ResultLine.h"
#include "shell/Paths.h"
#include "shell/Prompts.h"
#include "shell/Services.h"
#include "shell/TextFile.h"

#include <QFile>

namespace Participant
{

namespace
{

StartRefusal refuse(StartRefusal why, const QString &text)
{
    prompts().message(text, MessageKind::Confirmation);
    return why;
}

QString resumeFile(const QString &dataFolder, const QString &administrationName)
{
    return Paths::join(dataFolder, {Folders::Incomplete, administrationName + QStringLiteral(".kta")});
}

} // namespace

StartRefusal checkStart(Administration &admin, const QDate &today)
{
    if (admin.particulars.code.isEmpty())
        return refuse(StartRefusal::NoCode, NoCodeMessage);
    if (admin.findCode(admin.particulars.code) > 0)
        return refuse(StartRefusal::CodeExists, CodeExistsMessage);
    if (admin.particulars.sex < 0)
        return refuse(StartRefusal::NoSex, NoSexMessage);
    if (!admin.mayContinue(today))
        return refuse(StartRefusal::BadBirthDate, BadBirthDateMessage);
    // A pasted code could point outside the data folder.
    if (!Paths::isSafeFileName(admin.administrationNameFor(admin.particulars.code)))
        return refuse(StartRefusal::UnsafeName, Paths::unsafeNameMessage(admin.particulars.code));
    return StartRefusal::None;
}

bool numberAdministration(Administration &admin, const QString &dataFolder)
{
    // A question closed without an answer leaves everything as it was.
    const QString shownCode = admin.particulars.code, shownName = admin.administrationName;
    const QStringList shownRecord = admin.identityLines;
    // Puts back the values from before the loop, not those of the last round: closing the question
    // at "Jan #2" restores "Jan".
    auto unanswered = [&] {
        admin.particulars.code = shownCode;
        admin.administrationName = shownName;
        admin.identityLines = shownRecord;
        return false;
    };
    admin.administrationName = admin.administrationNameFor(admin.particulars.code);
    admin.identityLines = {admin.administrationName, QString()};
    int k = 0;
    for (;;) {
        const QString existing = resumeFile(dataFolder, admin.administrationName);
        // An empty path counts as no existing file, so the name is taken as free. The record then
        // stores k: 0 when no earlier one was found, 2 for "Jan #2".
        if (existing.isEmpty() || !QFile::exists(existing)) {
            admin.identityLines = {admin.administrationName, QString::number(k)};
            return true;
        }
        admin.identityLines = TextFile::readLines(existing);
        // A second line that is absent or no whole number makes this throw KspError before the
        // question is asked.
        const int loaded = strictInt(admin.identityLines.value(1));
        k = loaded;
        switch (prompts().askYesNo(ExistingQuestion, ExistingCaption, Answer::No)) {
        case Answer::Yes:
            // The record just read stays in place, so the number it holds is kept.
            return true;
        case Answer::No:
            break;
        default:
            return unanswered();
        }
        // The unnumbered administration counts as the first, so 0 goes to 2; after that 2 gives 3.
        k = k == 0 ? 2 : k + 1;
        QString code = admin.particulars.code;
        // The number as loaded decides whether the code already carries a suffix, because k has
        // been raised by now.
        if (loaded <= 0) {
            code += QStringLiteral(" #") + QString::number(k);
        } else {
            // "Jan #2" becomes "Jan #3": the part before the "#", less its space.
            QString base = code.left(code.indexOf(u'#'));
            base.chop(1);
            code = base + QStringLiteral(" #") + QString::number(k);
        }
        admin.particulars.code = code;
        admin.administrationName = admin.administrationNameFor(code);
        if (admin.identityLines.isEmpty())
            admin.identityLines << QString();
        admin.identityLines[0] = admin.administrationName;
    }
}

} // namespace Participant
