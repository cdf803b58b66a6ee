/*
 * Checks how the test phase turns an item or entry number into the texts on the screen, the names
 * of the recordings and the last-item cell. The numbers used lie inside the valid range, on its
 * edges and just outside it, where a KspError is expected. No clock, screen or player is set up:
 * the tests pass arguments and compare what comes back.
 */
#include "shell/KspError.h"
#include "testphase/SubtestTexts.h"

#include <gtest/gtest.h>

using namespace SubtestTexts;

namespace
{
struct FwEntry {
    int entry;
    const char *captionA, *captionB, *fileA, *fileB, *last, *description;
};
} // namespace

TEST(FwEntries, CaptionsFilesAndLastItemTexts)
{
    // Entries 1 to 3 are the examples and the items follow, so entry 12 is item 9 and plays FWi09.
    // Entry 13 is item 10, where the leading zero ends. The last-item text counts entries, not
    // items: item 1 gives "4".
    const FwEntry cases[] = {
        {1, "Zeg voorbeeld 1a", "Zeg voorbeeld 1b", "FWv01a.wav", "FWv01b.wav", "vb1", "vb1: voet[bal]"},
        {2, "Zeg voorbeeld 2a", "Zeg voorbeeld 2b", "FWv02a.wav", "FWv02b.wav", "vb2", "vb2: [avond]eten"},
        {3, "Zeg voorbeeld 3a", "Zeg voorbeeld 3b", "FWv03a.wav", "FWv03b.wav", "vb3", "vb3: k[at]"},
        {4, "Zeg item 1a", "Zeg item 1b", "FWi01a.wav", "FWi01b.wav", "4", "i1: [krui]wagen"},
        {12, "Zeg item 9a", "Zeg item 9b", "FWi09a.wav", "FWi09b.wav", "12", "i9: schel[p]"},
        {13, "Zeg item 10a", "Zeg item 10b", "FWi10a.wav", "FWi10b.wav", "13", "i10: [b]ord"},
        {15, "Zeg item 12a", "Zeg item 12b", "FWi12a.wav", "FWi12b.wav", "15", "i12: st[r]eek"},
    };
    for (const FwEntry &c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(Fw::partCaption(c.entry, 'a'), QString::fromUtf8(c.captionA));
        EXPECT_EQ(Fw::partCaption(c.entry, 'b'), QString::fromUtf8(c.captionB));
        EXPECT_EQ(Fw::partFile(c.entry, 'a'), QString::fromUtf8(c.fileA));
        EXPECT_EQ(Fw::partFile(c.entry, 'b'), QString::fromUtf8(c.fileB));
        EXPECT_EQ(Fw::lastItemText(c.entry), QString::fromUtf8(c.last));
        EXPECT_EQ(Fw::description(c.entry), QString::fromUtf8(c.description));
    }
    EXPECT_EQ(Fw::descriptions().size(), 15);
    // Entries run from 1 to 15, so 0 and 16 are the nearest numbers on either side.
    EXPECT_THROW(Fw::partFile(0, 'a'), KspError);
    EXPECT_THROW(Fw::partFile(16, 'b'), KspError);
}

TEST(FvItemsTexts, CaptionsFilesAndRange)
{
    EXPECT_EQ(Fv::itemCaption(8), QStringLiteral("Zeg item 8"));
    EXPECT_EQ(Fv::itemFile(1), QStringLiteral("FVi01.wav"));
    EXPECT_EQ(Fv::itemFile(9), QStringLiteral("FVi09.wav"));
    EXPECT_EQ(Fv::itemFile(12), QStringLiteral("FVi12.wav"));
    EXPECT_EQ(Fv::lastItemText(12), QStringLiteral("12"));
    EXPECT_THROW(Fv::itemFile(0), KspError);
    EXPECT_THROW(Fv::itemFile(13), KspError);
    const QStringList names = Fv::stimuli();
    ASSERT_EQ(names.size(), 12);
    for (const QString &name : names)
        EXPECT_EQ(name.split(u' ').size(), 2) << name.toStdString();
}

TEST(InstructionSteps, CaptionsAndRecordings)
{
    EXPECT_EQ(Intro::fvCaptions(), (QStringList{"Inleiding", "vb1 - 'Ruud Mol'", "vb2 - '[S]aar [V]en'",
                                                "vb3 - '[N]el [K]op'", "Instructie"}));
    // The space after "Inleiding" belongs to the expected text, since the lists are compared
    // exactly.
    EXPECT_EQ(Intro::fwCaptions(),
              (QStringList{"Inleiding ", "Hoofdpijn", "Hoofd - Pijn", "Boek", "Instructie"}));
    EXPECT_EQ(Intro::stepFile(QStringLiteral("FVn"), 1), QStringLiteral("FVn01.wav"));
    EXPECT_EQ(Intro::stepFile(QStringLiteral("FWn"), 5), QStringLiteral("FWn05.wav"));
    // There are five steps, so 6 is the first without a recording.
    EXPECT_THROW(Intro::stepFile(QStringLiteral("FVn"), 6), KspError);
}
