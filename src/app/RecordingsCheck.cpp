/*
 * Builds the list of recording names, runs each through Recording::check and words the failures as
 * one Dutch warning. The steps are separate: damagedRecordings() walks programRecordings(), and
 * warning() formats the list it is given.
 */
#include "app/RecordingsCheck.h"

#include "shell/Paths.h"
#include "testphase/SubtestTexts.h"

#include <QDir>

namespace RecordingsCheck
{

namespace
{
// A box taller than the screen hides its own button; the rest is counted.
constexpr int ListedAtMost = 12;
} // namespace

QStringList programRecordings()
{
    using namespace SubtestTexts;
    QStringList out;
    for (const char *name : {"start.wav", "Save.wav", "Tstop.wav"})
        out << Folders::Audio + u'/' + QLatin1String(name);
    // The loops run on the counts in SubtestTexts, so a changed count changes the check with it.
    for (int step = 1; step <= Intro::StepCount; ++step)
        out << Folders::AudioFV + u'/' + Intro::stepFile(QStringLiteral("FVn"), step);
    for (int item = 1; item <= Fv::ItemCount; ++item)
        out << Folders::AudioFV + u'/' + Fv::itemFile(item);
    for (int step = 1; step <= Intro::StepCount; ++step)
        out << Folders::AudioFW + u'/' + Intro::stepFile(QStringLiteral("FWn"), step);
    // Two files for each entry, part a before part b.
    for (int entry = 1; entry <= Fw::EntryCount; ++entry)
        for (char part : {'a', 'b'})
            out << Folders::AudioFW + u'/' + Fw::partFile(entry, part);
    return out;
}

QList<Damaged> damagedRecordings(const QString &programFolder)
{
    QList<Damaged> out;
    // The stored name stays relative; the program folder is joined on for the check alone.
    for (const QString &file : programRecordings())
        if (const std::optional<RecordingFault> fault = Recording::check(Paths::join(programFolder, file)))
            out.append({file, *fault});
    return out;
}

QString warning(const QList<Damaged> &damaged)
{
    QStringList lines;
    for (const Damaged &d : damaged.mid(0, ListedAtMost))
        lines << QStringLiteral("- %1 %2").arg(QDir::toNativeSeparators(d.file),
                                               RecordingUnplayable::describe(d.fault));
    // With 15 damaged files, 12 are listed and this line says 3 more; with exactly 12 it is left
    // out.
    if (damaged.size() > ListedAtMost)
        lines << QStringLiteral("- en nog %1 andere").arg(damaged.size() - ListedAtMost);
    return QStringLiteral(
               "Opnames van KSP ontbreken of zijn beschadigd:\n\n%1\n\nEen kind hoort deze opnames niet, "
               "dus de testafnames die ze nodig hebben kunnen niet worden gegeven. Installeer KSP "
               "opnieuw om de opnames te herstellen.")
        .arg(lines.join(u'\n'));
}

} // namespace RecordingsCheck
