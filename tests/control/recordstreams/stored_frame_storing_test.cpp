/*
 * Stores frames of a frame table as stored frame items and checks what comes out under different
 * format codes. Each test registers a frame, runs a save pass that sets up a serializer and checks
 * the frames, and then hands StoreFrame the frame's index with an entry to fill. Results show up
 * in three places: the entry itself, the shared object tables, and the working record that the
 * serializer's record bodies keep under the item's index.
 */
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <utility>

#include "control/frames/doc_frame_table.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/frames/merge_field_doc_frame.h"
#include "control/recordstreams/frame_object_tables.h"
#include "control/recordstreams/record_serializer.h"
#include "control/recordstreams/stored_frame_storing.h"
#include "platform/storage/memory_storage.h"
#include "platform/util/byte_order.h"
#include "tests/control/recordstreams/quiet_record_steps.h"

namespace vlk {
namespace {

constexpr int16_t kPlacedFrame = 1;
constexpr int32_t kLineWidth = 4000;  // stored units

class StoredFrameStoringTest : public ::testing::Test {
protected:
    StoredFrameStoringTest() { EXPECT_FALSE(plat::Failed(plat::CreateMemoryStorage(storage_.Out()))); }

    // The size is set before the move, since the pointer is empty afterwards and the table owns
    // the frame. The returned index is what StoreFrame takes as its frame.
    int32_t AddFrame(std::unique_ptr<CDocFrame> frame, int32_t width, int32_t height) {
        frame->SetSize(width, height);
        const int32_t index = frames_.RegisterFrame(std::move(frame));
        EXPECT_GE(index, 0);
        frames_.SetType(index, kPlacedFrame);
        return index;
    }

    // A save pass of the format over the frame table, its frames checked.
    std::unique_ptr<CRecordSerializer> SavePass(int32_t formatCode) {
        RecordSerializerDocument document;
        // The callback captures the fixture, so a serializer from this method must not outlive the
        // test that made it.
        document.frames = [this] { return &frames_; };
        document.frameLayout = [](int32_t, FrameLayoutObject&) { return 1; };
        auto serializer = std::make_unique<CRecordSerializer>(std::move(document), record_serializer_test::QuietSteps());
        RecordPass pass;
        pass.formatCode = formatCode;
        pass.saving = true;
        // Setup comes before the frame check so that the check runs under the pass's format code
        // and saving flag.
        serializer->Setup(pass, storage_.Get());
        EXPECT_EQ(serializer->CheckFramesForSave(), 1);
        return serializer;
    }

    static FrameTableEntry EntryAt(uint8_t placement) {
        FrameTableEntry entry;
        // A nonzero key lets a test recognise its own entry in the object tables, where it must
        // arrive unchanged.
        entry.sortKey = 3;
        entry.item.placement = placement;
        return entry;
    }

    plat::ComPtr<plat::IStorage> storage_;
    CDocFrameTable frames_{nullptr};
    CFrameObjectTables tables_;
};

TEST_F(StoredFrameStoringTest, LayoutBoxesKeepTheirRecordsUnderCode4AndBecomeSimpleBoxesUnderCode3) {
    const int32_t box = AddFrame(std::make_unique<CLayoutBoxDocFrame>(), 4000, 2400);
    for (const int32_t format : {4, 3}) {
        SCOPED_TRACE(format);
        // The tables belong to the fixture and last through both turns. Without the reset the
        // second format would find two entries instead of one.
        tables_.Reset();
        auto serializer = SavePass(format);
        FrameTableEntry entry = EntryAt(1);
        ASSERT_TRUE(StoreFrame(*serializer, tables_, frames_, entry, 144, kLineWidth, box));
        const StoredFrameItem& item = entry.item;
        // Internal lengths are 2.5 times the stored ones: 4000 / 2.5 = 1600 and 2400 / 2.5 = 960.
        // Both lie well below the line width of 4000, so nothing is capped.
        EXPECT_EQ(item.alongExtent, 1600);
        EXPECT_EQ(item.acrossExtent, 960);
        ASSERT_EQ(tables_.FrameEntryCount(), 1);
        EXPECT_EQ(tables_.FrameEntries()[0].sortKey, 3);
        EXPECT_EQ(tables_.FrameEntries()[0].item.storedKind, item.storedKind);
        CFrameRecordBodies& bodies = serializer->FrameBodies();
        if (format == 4) {
            EXPECT_EQ(item.storedKind, stored_frame_kind::kLayoutBox);
            EXPECT_EQ(item.type, 47);
            EXPECT_EQ(item.boxByte, 64);
            // The mask looks at bits 0 to 4 and bit 8 alone: bit 0 must be clear and the other
            // five set. Flags outside the mask are not checked.
            EXPECT_EQ(item.flags & 0x11F, 0x11Eu);
            std::array<uint8_t, kLayoutBoxWorkingSize> record{};
            ASSERT_EQ(bodies.GetLayoutBoxRecord(item.index, record), 1);
            EXPECT_EQ(plat::LoadLittle<uint16_t>(record.data() + frame_working::kPicture), kNoFrameLink)
                << "no picture is drawn";
            EXPECT_EQ(plat::LoadLittle<uint16_t>(record.data() + frame_working::kAcrossExtent), 960);
            // Storing also leaves the record's index as the frame's state, which ties the frame in
            // the table to its record.
            EXPECT_EQ(serializer->GetFrameState(box), item.index);
        } else {
            EXPECT_EQ(item.storedKind, stored_frame_kind::kSimpleBox);
            EXPECT_EQ(item.type, 165);
            EXPECT_EQ(item.boxByte, 0);
            EXPECT_FALSE(bodies.LayoutBoxes().Exists()) << "no record is kept";
        }
    }
}

TEST_F(StoredFrameStoringTest, MergeFieldsKeepTheirItemAndFramesAroundTheLineAreNotEntered) {
    auto merge = std::make_unique<CMergeFieldDocFrame>();
    merge->SetMergeItem(7);
    // 20000 internal units are 8000 stored ones, twice the line width, so the extent has to be cut
    // to 4000 - 2 = 3998.
    const int32_t field = AddFrame(std::move(merge), 20000, 1000);
    auto serializer = SavePass(4);
    FrameTableEntry entry = EntryAt(3);
    ASSERT_TRUE(StoreFrame(*serializer, tables_, frames_, entry, 144, kLineWidth, field));
    EXPECT_EQ(entry.item.storedKind, stored_frame_kind::kMergeField);
    EXPECT_EQ(entry.item.type, 58);
    EXPECT_EQ(entry.item.alongExtent, kLineWidth - 2) << "kept inside the line";
    // StoreFrame succeeds and fills the entry, yet with placement 3 it adds nothing to the tables,
    // whereas the box with placement 1 was entered once.
    EXPECT_EQ(tables_.FrameEntryCount(), 0);
    std::array<uint8_t, kMergeFieldWorkingSize> record{};
    ASSERT_EQ(serializer->FrameBodies().GetMergeFieldRecord(entry.item.index, record), 1);
    EXPECT_EQ(plat::LoadLittle<uint16_t>(record.data() + frame_working::kText), 7);
    EXPECT_EQ(record[15], 1) << "placement 3";
}

TEST_F(StoredFrameStoringTest, OtherFormatsAndUnknownFramesAreRefused) {
    const int32_t box = AddFrame(std::make_unique<CLayoutBoxDocFrame>(), 4000, 2400);
    // Each pair breaks one condition only: format 5 with a registered box, then format 4 with an
    // index that AddFrame never returned. A refusal must leave the tables empty, so no reset is
    // needed between the turns.
    for (const auto& [format, frame] : std::initializer_list<std::pair<int32_t, int32_t>>{{5, box}, {4, box + 1}}) {
        auto serializer = SavePass(format);
        FrameTableEntry entry = EntryAt(0);
        EXPECT_FALSE(StoreFrame(*serializer, tables_, frames_, entry, 144, kLineWidth, frame)) << format;
        EXPECT_EQ(tables_.FrameEntryCount(), 0);
    }
}

}  // namespace
}  // namespace vlk
