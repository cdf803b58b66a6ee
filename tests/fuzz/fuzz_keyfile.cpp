// The key file of data without names, which the user keeps and may have
// opened and saved in a spreadsheet, or been handed by someone else: a key
// that is read is written back exactly, stays readable when it grows, and
// never holds a cell a spreadsheet would run.
#include "FuzzSupport.h"

#include "combiner/PseudonymKey.h"
#include "shell/KspError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QTemporaryDir &scratch = fuzz::setUp();
    const QString path =
        fuzz::writeFile(scratch.filePath(QStringLiteral("sleutel.csv")), fuzz::bytes(data, size));
    using Combiner::PseudonymKey;
    PseudonymKey key;
    try {
        key = PseudonymKey::load(path);
    } catch (const KspError &) {
        return 0;
    }
    for (const PseudonymKey::Entry &e : key.entries())
        if (!PseudonymKey::unsafeReason(e.original).isEmpty() || e.original.isEmpty() ||
            !PseudonymKey::unsafeReason(e.birthDate).isEmpty() ||
            (e.kind != PseudonymKey::Kind::Child && !e.birthDate.isEmpty()) ||
            key.originalOf(e.kind, e.pseudonym) != e.original)
            std::abort();
    const QByteArray written = key.toCsv();
    // Grown by the children of a next export, it reads back with everyone in place.
    for (PseudonymKey::Kind kind : {PseudonymKey::Kind::School, PseudonymKey::Kind::TestLeader}) {
        const QString known = key.entries().isEmpty() ? QString() : key.entries().first().original;
        const QString before = known.isEmpty() ? QString() : key.pseudonymFor(kind, known);
        (void)key.pseudonymFor(kind, QStringLiteral("Nieuw kind"));
        if (!known.isEmpty() && key.pseudonymFor(kind, known) != before)
            std::abort();
    }
    // A child of the key and a new one, each one child however often met; a
    // row without a birth date is taken for the new child's birth date.
    const QString born = QStringLiteral("01-01-2004");
    const Participant::ChildIdentity newChild{QStringLiteral("Nieuw kind"), born};
    QList<Participant::ChildIdentity> children{newChild, newChild};
    for (const PseudonymKey::Entry &e : key.entries())
        if (e.kind == PseudonymKey::Kind::Child) {
            children.append({e.original, e.birthDate.isEmpty() ? born : e.birthDate});
            break;
        }
    try {
        key.settleRowsWithoutBirthDate(children);
    } catch (const KspError &) {
        std::abort(); // no code stands for two children here
    }
    const QString newPseudonym = key.pseudonymFor(newChild);
    const QString knownPseudonym = key.pseudonymFor(children.last());
    if (key.pseudonymFor(newChild) != newPseudonym || key.pseudonymFor(children.last()) != knownPseudonym ||
        (knownPseudonym == newPseudonym) != (children.last() == newChild))
        std::abort();
    try {
        const PseudonymKey reread = PseudonymKey::parse(written, path);
        if (reread.toCsv() != written || reread.changed())
            std::abort();
        const PseudonymKey grown = PseudonymKey::parse(key.toCsv(), path);
        if (grown.entries().size() != key.entries().size())
            std::abort();
    } catch (const KspError &) {
        std::abort();
    }
    return 0;
}
