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

QString resumeFile(const QString &dataFolder, const QString &afnameNaam)
{
    return Paths::join(dataFolder, {Folders::Incomplete, afnameNaam + QStringLiteral(".kta")});
}

} // namespace

StartRefusal checkStart(Administration &admin, const QDate &today)
{
    if (admin.p.Ecode.isEmpty())
        return refuse(StartRefusal::NoCode, NoCodeMessage);
    if (admin.ZoekCode(admin.p.Ecode) > 0)
        return refuse(StartRefusal::CodeExists, CodeExistsMessage);
    if (admin.p.sekse < 0)
        return refuse(StartRefusal::NoSex, NoSexMessage);
    if (!admin.MayContinue(today))
        return refuse(StartRefusal::BadBirthDate, BadBirthDateMessage);
    // A pasted code could point outside the data folder.
    if (!Paths::isSafeFileName(admin.afnameNaamFor(admin.p.Ecode)))
        return refuse(StartRefusal::UnsafeName, Paths::unsafeNameMessage(admin.p.Ecode));
    return StartRefusal::None;
}

bool numberAdministration(Administration &admin, const QString &dataFolder)
{
    // A question closed without an answer leaves everything as it was.
    const QString shownCode = admin.p.Ecode, shownName = admin.AfnameNaam;
    const QStringList shownRecord = admin.MemoCom;
    auto unanswered = [&] {
        admin.p.Ecode = shownCode;
        admin.AfnameNaam = shownName;
        admin.MemoCom = shownRecord;
        return false;
    };
    admin.AfnameNaam = admin.afnameNaamFor(admin.p.Ecode);
    admin.MemoCom = {admin.AfnameNaam, QString()};
    int k = 0;
    for (;;) {
        const QString existing = resumeFile(dataFolder, admin.AfnameNaam);
        if (existing.isEmpty() || !QFile::exists(existing)) {
            admin.MemoCom = {admin.AfnameNaam, QString::number(k)};
            return true;
        }
        admin.MemoCom = TextFile::readLines(existing);
        const int loaded = strictInt(admin.MemoCom.value(1));
        k = loaded;
        switch (prompts().askYesNo(ExistingQuestion, ExistingCaption, Answer::No)) {
        case Answer::Yes:
            return true;
        case Answer::No:
            break;
        default:
            return unanswered();
        }
        k = k == 0 ? 2 : k + 1;
        QString code = admin.p.Ecode;
        if (loaded <= 0) {
            code += QStringLiteral(" #") + QString::number(k);
        } else {
            // "Jan #2" becomes "Jan #3": the part before the "#", less its space.
            QString base = code.left(code.indexOf(u'#'));
            base.chop(1);
            code = base + QStringLiteral(" #") + QString::number(k);
        }
        admin.p.Ecode = code;
        admin.AfnameNaam = admin.afnameNaamFor(code);
        if (admin.MemoCom.isEmpty())
            admin.MemoCom << QString();
        admin.MemoCom[0] = admin.AfnameNaam;
    }
}

} // namespace Participant
