/*
 * Builds the captions, recording names and last-item texts of both subtests from item or entry
 * numbers. The functions keep no state: they format numbers and look up constant tables, so the
 * same number gives the same text. Recording names pass a range check that throws before the name
 * is built, while captions and last-item texts are formatted unchecked.
 */
#include "testphase/SubtestTexts.h"

#include "shell/KspError.h"
#include "testphase/FvItems.h"

namespace SubtestTexts
{

namespace
{

// The width of 2 is a minimum: 7 gives "07", 12 stays "12", and a longer number is not cut.
QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

void requireRange(const char *what, int n, int last)
{
    // Both ends are allowed, so with last 12 the numbers 0 and 13 throw while 1 and 12 pass.
    if (n < 1 || n > last)
        throw KspError(QStringLiteral("%1 %2 valt buiten het bereik 1..%3.")
                           .arg(QString::fromLatin1(what))
                           .arg(n)
                           .arg(last));
}

// "Saar Ven" becomes "[S]aar [V]en": the sounds that change places.
QString markInitials(const QString &name)
{
    QStringList words = name.split(u' ', Qt::SkipEmptyParts);
    // Taken by reference, so the bracketed form replaces the word in the list that is joined again
    // below.
    for (QString &word : words)
        word = u'[' + word.left(1) + u']' + word.mid(1);
    return words.join(u' ');
}

// Entry n stands at index n - 1, the examples first; description() relies on this order.
const char *const FwDescriptions[Fw::EntryCount] = {
    "vb1: voet[bal]", "vb2: [avond]eten", "vb3: k[at]",  "i1: [krui]wagen", "i2: d[ak]",
    "i3: kraa[l]",    "i4: [v]lag",       "i5: [i]glo",  "i6: spi[n]",      "i7: [t]roep",
    "i8: kloo[f]",    "i9: schel[p]",     "i10: [b]ord", "i11: kor[s]t",    "i12: st[r]eek",
};

} // namespace

namespace Fv
{

QString itemCaption(int itemNr)
{
    return QStringLiteral("Zeg item ") + QString::number(itemNr);
}

QString itemFile(int itemNr)
{
    requireRange("Item", itemNr, ItemCount);
    return QStringLiteral("FVi") + twoDigits(itemNr) + QStringLiteral(".wav");
}

QStringList stimuli()
{
    QStringList out;
    for (const FvItem &item : fvItemTable)
        out << QString::fromUtf8(item.name);
    return out;
}

QString lastItemText(int itemNr)
{
    return QString::number(itemNr);
}

} // namespace Fv

namespace Fw
{

QString description(int entry)
{
    requireRange("Opgave", entry, EntryCount);
    return QString::fromUtf8(FwDescriptions[entry - 1]);
}

QStringList descriptions()
{
    QStringList out;
    for (const char *d : FwDescriptions)
        out << QString::fromUtf8(d);
    return out;
}

QString partCaption(int entry, char part)
{
    if (entry <= ExampleCount)
        return QStringLiteral("Zeg voorbeeld ") + QString::number(entry) + QChar::fromLatin1(part);
    // Items count from 1 again after the examples: entry 4 with part 'a' reads "Zeg item 1a".
    return QStringLiteral("Zeg item ") + QString::number(entry - ExampleCount) + QChar::fromLatin1(part);
}

QString partFile(int entry, char part)
{
    requireRange("Opgave", entry, EntryCount);
    const QString letter = QString(QChar::fromLatin1(part));
    if (entry <= ExampleCount)
        return QStringLiteral("FWv") + twoDigits(entry) + letter + QStringLiteral(".wav");
    return QStringLiteral("FWi") + twoDigits(entry - ExampleCount) + letter + QStringLiteral(".wav");
}

QString lastItemText(int entry)
{
    if (entry <= ExampleCount)
        return QStringLiteral("vb") + QString::number(entry);
    // The entry number is kept unshifted here, so entry 4, captioned as item 1, is recorded as
    // "4".
    return QString::number(entry);
}

} // namespace Fw

namespace Intro
{

QStringList fvCaptions()
{
    QStringList out{QStringLiteral("Inleiding")};
    for (const FvItem &example : fvExampleTable) {
        const QString name = QString::fromUtf8(example.name);
        out << QStringLiteral("vb%1 - '%2'").arg(example.nr).arg(example.nr == 1 ? name : markInitials(name));
    }
    out << QStringLiteral("Instructie");
    return out;
}

QStringList fwCaptions()
{
    return {QStringLiteral("Inleiding "), QStringLiteral("Hoofdpijn"), QStringLiteral("Hoofd - Pijn"),
            QStringLiteral("Boek"), QStringLiteral("Instructie")};
}

QString stepFile(const QString &prefix, int step)
{
    // Checked against the step count before the name is built: 6 throws, 5 gives "FVn05.wav".
    requireRange("Stap", step, StepCount);
    return prefix + twoDigits(step) + QStringLiteral(".wav");
}

} // namespace Intro

} // namespace SubtestTexts
