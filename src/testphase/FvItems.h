#pragma once

#include "participant/Subtest.h"

#include <array>

// The spoken names of the phoneme-exchange subtest. The recordings in
// Audio/FV say exactly these names, so the texts live in one table that the
// asset script's source (tools/assets/fv_items.tsv) is checked against.
struct FvItem {
    int nr;
    const char *name;   // as spoken on the recording
    const char *answer; // the name with the two initial sounds exchanged
};

// Items 1..12, played as FVi01.wav .. FVi12.wav.
extern const std::array<FvItem, Participant::itemCount(Participant::Subtest::FV)> fvItemTable;

// The three worked examples of the instruction screen, spoken in
// FVn02.wav .. FVn04.wav.
extern const std::array<FvItem, 3> fvExampleTable;
