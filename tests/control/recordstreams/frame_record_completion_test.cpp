/*
 * Fills frame record bodies by hand, completes or anchors them, and reads the results back as
 * little-endian words. The first test pairs registered frames with a list of states and gives two
 * fillers that log their calls, so both the order of filling and the record reached can be
 * checked. The second appends entries of different stored kinds and checks which of them pass an
 * extent on to a record. A result of 1 means success; 0 or a negative code is a refusal.
 */
#include "control/recordstreams/frame_record_completion.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "control/recordstreams/frame_entry_anchor.h"
#include "platform/util/byte_order.h"
#include "tests/control/frames/frame_test_support.h"

namespace vlk {
namespace {

// There is no bounds check, so the two bytes at the offset must lie inside the record.
uint16_t CompletionWord(std::span<const uint8_t> record, uint32_t offset) {
    return plat::LoadLittle<uint16_t>(record.data() + offset);
}

// Marks the filled record with the order in which the frames came.
struct CompletionFiller {
    std::string order;
    // The filler captures this, so the object must outlive it. Fillers made from one object share
    // the order string, and it grows before its size is stored: the first call stores 1, the
    // second 2, whichever mark they carry.
    FrameRecordFiller Fill(char mark) {
        return [this, mark](const CDocFrame&, std::span<uint8_t> working) {
            order += mark;
            plat::StoreLittle(working.data() + frame_working::kText, static_cast<uint16_t>(order.size()));
            return 1;
        };
    }
};

TEST(FrameRecordCompletion, MergeFieldsComeFirstThenLayoutBoxesEachAtItsState) {
    CDocFrameTable frames{nullptr};
    for (const int16_t kind : {CDocFrame::kLayoutBox, CDocFrame::kMergeField, CDocFrame::kFigure, CDocFrame::kLayoutBox}) {
        ASSERT_GE(frames.RegisterFrame(std::make_unique<test::TestFrame>(kind)), 0);
    }
    CFrameRecordBodies bodies;
    const std::array<uint8_t, kLayoutBoxWorkingSize> box{};
    const std::array<uint8_t, kMergeFieldWorkingSize> merge{};
    ASSERT_EQ(bodies.AddLayoutBoxRecord(box), 0);
    ASSERT_EQ(bodies.AddLayoutBoxRecord(box), 1);
    ASSERT_EQ(bodies.AddMergeFieldRecord(merge), 0);
    // Layout boxes and merge fields are numbered apart, so 0 can appear twice. Frame 0 goes to box
    // record 1, frame 1 to merge-field record 0, frame 3 to box record 0, and the figure has no
    // record.
    const std::array<int16_t, 4> states = {1, 0, -1, 0};

    CompletionFiller filler;
    ASSERT_EQ(CompleteFrameRecords(bodies, frames, states, filler.Fill('m'), filler.Fill('b')), 1);
    EXPECT_EQ(filler.order, "mbb");
    EXPECT_EQ(bodies.GetBoxText(1), 2);  // frame 0, the first box
    // Frame 3 is filled last, so record 0 holds 3 although it comes first in the body.
    EXPECT_EQ(bodies.GetBoxText(0), 3);
    std::array<uint8_t, kMergeFieldWorkingSize> filled{};
    ASSERT_EQ(bodies.GetMergeFieldRecord(0, filled), 1);
    EXPECT_EQ(CompletionWord(filled, frame_working::kText), 1);

    const auto refuse = [](const CDocFrame&, std::span<uint8_t>) { return -164; };
    EXPECT_EQ(CompleteFrameRecords(bodies, frames, states, filler.Fill('m'), refuse), -164);
    // State 5 names a box record that was never added.
    const std::array<int16_t, 4> missing = {5, 0, -1, 0};
    EXPECT_EQ(CompleteFrameRecords(bodies, frames, missing, filler.Fill('m'), filler.Fill('b')), -1);
    EXPECT_EQ(CompleteFrameRecords(bodies, frames, std::span(states).first(2), filler.Fill('m'), filler.Fill('b')), -1);
    CFrameRecordBodies none;
    // With no records to complete the call succeeds, although both fillers would refuse.
    EXPECT_EQ(CompleteFrameRecords(none, frames, states, refuse, refuse), 1);
}

TEST(FrameRecordCompletion, AnchorPassesTheExtentToBoxesAndMergeFields) {
    CFrameObjectTables tables;
    CFrameRecordBodies bodies;
    // Index 3 is accepted while the tables hold no entries; with three entries present the same
    // index gives 0.
    EXPECT_EQ(SetFrameEntryAnchor(tables, bodies, 3, 10), 1);
    const std::array<uint8_t, kLayoutBoxWorkingSize> box{};
    ASSERT_EQ(bodies.AddLayoutBoxRecord(box), 0);
    FrameTableEntry entry;
    entry.item.storedKind = stored_frame_kind::kLayoutBox;
    ASSERT_EQ(tables.AppendFrameEntry(entry), 0);
    entry.item.storedKind = stored_frame_kind::kMergeField;
    ASSERT_EQ(tables.AppendFrameEntry(entry), 1);
    entry.item.storedKind = stored_frame_kind::kSimpleBox;
    ASSERT_EQ(tables.AppendFrameEntry(entry), 2);

    ASSERT_EQ(SetFrameEntryAnchor(tables, bodies, 0, 120), 1);
    std::array<uint8_t, kLayoutBoxWorkingSize> record{};
    ASSERT_EQ(bodies.GetLayoutBoxRecord(0, record), 1);
    EXPECT_EQ(CompletionWord(record, frame_working::kAcrossExtent), 120);
    EXPECT_EQ(SetFrameEntryAnchor(tables, bodies, 1, 7), 0);  // no merge-field record
    // A simple box needs no record in the bodies, so storing the extent in its entry is enough.
    EXPECT_EQ(SetFrameEntryAnchor(tables, bodies, 2, 9), 1);
    EXPECT_EQ(SetFrameEntryAnchor(tables, bodies, 3, 9), 0);
    ASSERT_EQ(tables.GetFrameEntry(2, entry), 1);
    EXPECT_EQ(entry.item.acrossExtent, 9);
}

}  // namespace
}  // namespace vlk
