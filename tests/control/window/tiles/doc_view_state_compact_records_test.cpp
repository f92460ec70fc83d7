/*
 * Reads and writes the compact view records of a document: one for the screen, one for the grid
 * and one for flags, told apart by their tags. Records are packed from settings with known values,
 * fed to the document's view state, and the settings it gathered are looked at. The state
 * remembers which tags it has taken until it is cleared, and the order relative to the fuller
 * view-state record must not matter.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "control/view/panes/compact_view_records.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/view_settings_stream.h"
#include "control/window/tiles/doc_view_state.h"
#include "platform/util/byte_order.h"
#include "tests/control/window/tiles/view_state_document.h"

namespace vlk {
namespace {

using Bytes = std::vector<uint8_t>;

CViewSettings DraftZoomed(int32_t zoom) {
    CViewSettings settings;
    settings.Draft().zoom = zoom;
    return settings;
}

Bytes ScreenRecord(int32_t draftZoom) {
    const ScreenRecordBytes bytes = PackScreenRecord(DraftZoomed(draftZoom), false);
    return {bytes.begin(), bytes.end()};
}

Bytes GridRecord(int32_t hInterval) {
    CGridSettings grid;
    grid.hInterval = hInterval;
    const GridRecordBytes bytes = PackGridRecord(grid);
    return {bytes.begin(), bytes.end()};
}

Bytes FlagRecord(int32_t flag) {
    CViewSettings settings;
    settings.streamFlag3 = flag;
    const FlagRecordBytes bytes = PackFlagRecord(settings);
    return {bytes.begin(), bytes.end()};
}

TEST(DocViewStateCompactRecords, OnlyTheFirstRecordOfEachTagIsApplied) {
    test::ViewStateDocument doc;
    CDocViewState& state = doc.ViewState();
    // The second pass runs on the same state and succeeds only if Clear has forgotten the tags
    // taken in the first.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_EQ(state.ReadCompactRecord(kScreenRecordTag, ScreenRecord(67), false), 1);
        ASSERT_EQ(state.ReadCompactRecord(kGridRecordTag, GridRecord(1000), false), 1);
        ASSERT_EQ(state.ReadCompactRecord(kFlagRecordTag, FlagRecord(1), false), 1);
        // The second record of a tag still gives 1, so a caller reads on, but its value is
        // ignored: the zoom stays 67 and not 50, the interval 1000 and not 3000.
        ASSERT_EQ(state.ReadCompactRecord(kScreenRecordTag, ScreenRecord(50), false), 1);
        ASSERT_EQ(state.ReadCompactRecord(kGridRecordTag, GridRecord(3000), false), 1);
        ASSERT_EQ(state.ReadCompactRecord(kFlagRecordTag, FlagRecord(0), false), 1);
        const CViewSettings& read = *state.GetPrimarySettings(0);
        EXPECT_EQ(read.Draft().zoom, 67) << "pass " << pass;
        // The test set just the zoom before packing; the special code 102 comes with it on
        // reading.
        EXPECT_EQ(read.Draft().zoomSpecial, 102) << "pass " << pass;
        EXPECT_EQ(read.Grid().hInterval, 1000) << "pass " << pass;
        EXPECT_EQ(read.streamFlag3, 1) << "pass " << pass;
        // The next load counts afresh.
        state.Clear();
    }
    EXPECT_EQ(state.ReadCompactRecord(0x3001, ScreenRecord(67), false), -1) << "not a compact record";
}

TEST(DocViewStateCompactRecords, TheViewStateRecordKeepsItsExactValues) {
    Bytes viewState;
    WriteViewSettingsRecords(DraftZoomed(90), kSettingsExtendedVersion, viewState);
    // Whether the compact record comes before or after the view state, the zoom must end at 90.
    for (const bool viewStateFirst : {true, false}) {
        test::ViewStateDocument doc;
        CDocViewState& state = doc.ViewState();
        if (viewStateFirst) ASSERT_EQ(state.ReadViewStateRecords(viewState, 6, 0), 1);
        ASSERT_EQ(state.ReadCompactRecord(kScreenRecordTag, ScreenRecord(90), false), 1);
        if (!viewStateFirst) ASSERT_EQ(state.ReadViewStateRecords(viewState, 6, 0), 1);
        EXPECT_EQ(state.GetPrimarySettings(0)->Draft().zoom, 90) << "view state first: " << viewStateFirst;
    }
}

TEST(DocViewStateCompactRecords, AShortRecordIsPassedOverAndDoesNotCount) {
    test::ViewStateDocument doc;
    CDocViewState& state = doc.ViewState();
    const Bytes whole = ScreenRecord(67);
    // One byte short gives 1 as well, but the zoom stays at its default of 100. The tag is not
    // used up, so the whole record that follows is still the first to count.
    ASSERT_EQ(state.ReadCompactRecord(kScreenRecordTag, Bytes(whole.begin(), whole.end() - 1), false), 1);
    EXPECT_EQ(state.GetPrimarySettings(0)->Draft().zoom, 100);
    ASSERT_EQ(state.ReadCompactRecord(kScreenRecordTag, whole, false), 1);
    EXPECT_EQ(state.GetPrimarySettings(0)->Draft().zoom, 67);
}

TEST(DocViewStateCompactRecords, WritingPacksThePanesSettings) {
    CViewSettings settings = DraftZoomed(67);
    settings.Grid().hInterval = 2000;
    settings.streamFlag3 = 1;
    test::ViewStateDocument doc(settings);
    const struct {
        uint16_t tag;
        size_t size;
        // An index of 16-bit words within the record: word 1 of the screen record lies at body
        // byte 1 + 1 * 2 = 3, behind the byte already there.
        size_t word;
        // The screen case looks at two bits (0x600) and leaves the rest of that word unchecked;
        // the other two cases compare the whole word.
        uint16_t mask;
        uint16_t value;
    } cases[] = {
        {kScreenRecordTag, kScreenRecordSize, 1, 0x600, 0x200},
        {kGridRecordTag, kGridRecordSize, 2, 0xFFFF, 800},
        {kFlagRecordTag, kFlagRecordSize, 0, 0xFFFF, 0x800C},
    };
    for (const auto& c : cases) {
        // One byte is there beforehand, to show that writing appends and does not overwrite.
        Bytes body{0xAA};
        ASSERT_EQ(doc.ViewState().WriteCompactRecord(c.tag, false, body), 1) << c.tag;
        ASSERT_EQ(body.size(), c.size + 1) << "appended after what was there";
        EXPECT_EQ(plat::LoadLittle<uint16_t>(body.data() + 1 + c.word * 2) & c.mask, c.value) << c.tag;
    }
    Bytes body;
    EXPECT_EQ(doc.ViewState().WriteCompactRecord(0x3001, false, body), -1);
    // A refused tag must leave the output untouched.
    EXPECT_TRUE(body.empty());
}

}  // namespace
}  // namespace vlk
