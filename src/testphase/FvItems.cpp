/*
 * Holds the names of the phoneme-exchange items and the instruction examples as constant data,
 * which SubtestTexts turns into stimuli and captions in table order.
 */
#include "FvItems.h"

// Keep in step with tools/assets/fv_items.tsv; tools/assets/check-assets.sh
// fails when the two disagree.

const std::array<FvItem, Participant::itemCount(Participant::Subtest::FV)> fvItemTable{{
    {1, "Bas Vink", "Vas Bink"},
    {2, "Noor Dijk", "Door Nijk"},
    {3, "Fien Sol", "Sien Fol"},
    {4, "Jet Hoek", "Het Joek"},
    {5, "Roos Tak", "Toos Rak"},
    {6, "Gijs Mos", "Mijs Gos"},
    {7, "Daan Pel", "Paan Del"},
    {8, "Wim Zon", "Zim Won"},
    {9, "Sem Kuip", "Kem Suip"},
    {10, "Lot Beek", "Bot Leek"},
    {11, "Kees Wit", "Wees Kit"},
    {12, "Pien Gans", "Gien Pans"},
}};

// Number 1 keeps its plain name in fvCaptions(); 2 and 3 are shown with bracketed initials.
const std::array<FvItem, 3> fvExampleTable{{
    {1, "Ruud Mol", "Muud Rol"},
    {2, "Saar Ven", "Vaar Sen"},
    {3, "Nel Kop", "Kel Nop"},
}};
