#pragma once
// The texts and recording names of both subtests: the captions the test
// phases and instruction screens show, the file each step plays, and what
// the last-item field records. The screens only put them on show.
#include "participant/Subtest.h"

#include <QString>
#include <QStringList>

namespace SubtestTexts
{

// Phoneme exchange (FV): twelve items, played as FVi01.wav .. FVi12.wav.
namespace Fv
{
constexpr int ItemCount = Participant::itemCount(Participant::Subtest::FV);

// "Zeg item 8".
QString itemCaption(int itemNr);
// "FVi08.wav"; an item outside 1..12 throws KspError (the range error).
QString itemFile(int itemNr);
// The two-word names of the items, in item order (kept, never shown).
QStringList stimuli();
// fvLastItem after item itemNr was stopped: "7".
QString lastItemText(int itemNr);
} // namespace Fv

// Phoneme deletion (FW): fifteen entries, examples 1..3 then items 1..12
// (item = entry - 3), each played in two parts a and b.
namespace Fw
{
constexpr int EntryCount = Participant::scoreRowCount(Participant::Subtest::FW);
constexpr int ExampleCount = Participant::exampleRowCount(Participant::Subtest::FW);

// "vb1: voet[bal]" .. "i12: st[r]eek": the word with the part left out in brackets.
QString description(int entry);
QStringList descriptions();
// "Zeg voorbeeld 1a" / "Zeg item 1a"; part is 'a' or 'b'.
QString partCaption(int entry, char part);
// "FWv01a.wav" / "FWi01b.wav"; an entry outside 1..15 throws KspError.
QString partFile(int entry, char part);
// fwLastItem after entry was stopped: "vb2" for an example, the entry number ("4") for an item.
QString lastItemText(int entry);
} // namespace Fw

// The five recorded steps of an instruction screen.
namespace Intro
{
constexpr int StepCount = 5;

// Captions of steps 1..5 on the phoneme-exchange screen: "Inleiding",
// "vb1 - 'Ruud Mol'", "vb2 - '[S]aar [V]en'", "vb3 - '[N]el [K]op'", "Instructie".
QStringList fvCaptions();
// On the phoneme-deletion screen: "Inleiding " (with its blank), "Hoofdpijn",
// "Hoofd - Pijn", "Boek", "Instructie".
QStringList fwCaptions();
// prefix ("FVn" or "FWn") + two-digit step + ".wav": "FVn01.wav".
QString stepFile(const QString &prefix, int step);
} // namespace Intro

} // namespace SubtestTexts
