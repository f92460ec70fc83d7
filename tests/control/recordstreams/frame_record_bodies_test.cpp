/*
 * Checks CFrameRecordBodies, which keeps layout boxes and merge fields as records inside numbered
 * fields, next to kept bodies for pictures and texts. The tests add or load records, change them
 * through the setters, and follow the previous and next links that chain them by index. Loading
 * puts a working record in front of the stored one; saving first rewrites links to new indexes and
 * then puts stored records in front. The last tests cover frame numbering and the reading and
 * writing of kept bodies.
 */
#include "control/recordstreams/frame_record_bodies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "control/recordstreams/document_records.h"
#include "platform/util/byte_order.h"
#include "tests/control/records/record_body_fixture.h"
#include "tests/control/recordstreams/stored_head_codecs.h"

namespace vlk {
namespace {

using record_test::PackStoredHead;
using record_test::UnpackStoredHead;
using FrameBoxRecord = std::array<uint8_t, kLayoutBoxWorkingSize>;
using FrameMergeRecord = std::array<uint8_t, kMergeFieldWorkingSize>;

uint16_t BodyRecordWord(std::span<const uint8_t> record, uint32_t offset) {
    return plat::LoadLittle<uint16_t>(record.data() + offset);
}

// Builds a full working record that is zero except for its links, text, state and last byte. The
// 0xEE at the end shows whether a later rewrite or copy kept the tail. StoreLittle takes its width
// from the argument, so these parameters must stay uint16_t to fill two bytes each.
template <size_t Size>
std::array<uint8_t, Size> BodyChainRecord(uint16_t text, uint16_t previous, uint16_t next, uint16_t state = 0) {
    std::array<uint8_t, Size> record{};
    plat::StoreLittle(record.data() + frame_working::kText, text);
    plat::StoreLittle(record.data() + frame_working::kPrevious, previous);
    plat::StoreLittle(record.data() + frame_working::kNext, next);
    plat::StoreLittle(record.data() + frame_working::kState, state);
    record[Size - 1] = 0xEE;
    return record;
}

// A loaded body of stored layout-box records, one field each.
void LoadStoredBoxRecords(CFrameRecordBodies& bodies, const std::vector<FrameBoxRecord>& boxes) {
    // A failed ASSERT in here only leaves this helper, and the calling test goes on.
    for (const FrameBoxRecord& box : boxes) {
        ASSERT_GE(bodies.AddLayoutBoxRecord(box), 0);
        // A new record becomes the last field, so its index is the field count minus one.
        const uint16_t k = static_cast<uint16_t>(bodies.LayoutBoxes().Fields().FieldCount() - 1);
        // Keep only the stored part, as a load finds it.
        ASSERT_EQ(bodies.LayoutBoxes().Fields().RemoveUnits(k, kStoredFrameRecordSize, kLayoutBoxWorkingSize),
                  kLayoutBoxWorkingSize - kStoredFrameRecordSize);
    }
}

TEST(FrameRecordBodies, WorkingRecordsAreRewrittenInPlace) {
    CFrameRecordBodies bodies;
    // With no record yet, setters report 0 and the text getter reports -1.
    EXPECT_EQ(bodies.SetBoxText(0, 1), 0);
    EXPECT_EQ(bodies.GetBoxText(0), -1);
    ASSERT_EQ(bodies.AddLayoutBoxRecord(BodyChainRecord<kLayoutBoxWorkingSize>(5, kNoFrameLink, 1)), 0);
    ASSERT_EQ(bodies.AddLayoutBoxRecord(BodyChainRecord<kLayoutBoxWorkingSize>(6, 0, kNoFrameLink)), 1);
    EXPECT_EQ(bodies.HasBox(1), 1);
    EXPECT_EQ(bodies.HasBox(2), 0);

    ASSERT_EQ(bodies.SetBoxText(0, 8), 1);
    ASSERT_EQ(bodies.SetBoxText(0, 9), 1);
    ASSERT_EQ(bodies.SetBoxCrossExtent(0, 300), 1);
    std::array<uint8_t, kFramePlacementBlockSize> placement{};
    placement.fill(0x5A);
    ASSERT_EQ(bodies.SetBoxPlacement(0, placement), 1);
    // Four writes have gone into box 0, and its size is still one working record: setters replace
    // bytes and do not insert them.
    EXPECT_EQ(bodies.LayoutBoxes().Fields().UnitCount(0), kLayoutBoxWorkingSize);
    EXPECT_EQ(bodies.GetBoxText(0), 9);
    EXPECT_EQ(bodies.GetBoxNext(0), 1);
    EXPECT_EQ(bodies.HasPreviousBox(0), 0);
    EXPECT_EQ(bodies.HasPreviousBox(1), 1);
    std::array<uint8_t, kFramePlacementBlockSize> back{};
    ASSERT_EQ(bodies.GetBoxPlacement(0, back), 1);
    EXPECT_EQ(back, placement);
    FrameBoxRecord record{};
    ASSERT_EQ(bodies.GetLayoutBoxRecord(0, record), 1);
    EXPECT_EQ(BodyRecordWord(record, frame_working::kAcrossExtent), 300);
    EXPECT_EQ(record.back(), 0xEE);

    // Boxes exist by now, but merge fields live in their own body, so index 0 is still missing
    // there.
    EXPECT_EQ(bodies.SetMergeFieldCrossExtent(0, 1), 0);
    ASSERT_EQ(bodies.AddMergeFieldRecord(BodyChainRecord<kMergeFieldWorkingSize>(1, kNoFrameLink, kNoFrameLink)), 0);
    EXPECT_EQ(bodies.SetMergeFieldCrossExtent(0, 40), 1);
}

TEST(FrameRecordBodies, AShortFieldHasNoRecord) {
    CFrameRecordBodies bodies;
    ASSERT_EQ(bodies.LayoutBoxes().Create(), 1);
    CRecordFields& fields = bodies.LayoutBoxes().Fields();
    ASSERT_EQ(fields.DefineField(0, 1), 1);
    // One byte less than a working record. HasBox only asks for the field and says yes, while
    // reading the text fails and writing it is refused without padding the field. HasBox is
    // therefore no proof that a record can be read.
    const std::vector<uint8_t> part(kLayoutBoxWorkingSize - 1);
    ASSERT_EQ(fields.InsertUnits(0, 0, static_cast<uint32_t>(part.size()), part), part.size());
    EXPECT_EQ(bodies.HasBox(0), 1);
    EXPECT_EQ(bodies.GetBoxText(0), -1);
    EXPECT_EQ(bodies.SetBoxText(0, 1), 0);
    EXPECT_EQ(fields.UnitCount(0), part.size());
}

TEST(FrameRecordBodies, LoadingDropsBoxesNotLoadedAndTheLinksToThem) {
    CFrameRecordBodies bodies;
    LoadStoredBoxRecords(bodies, {BodyChainRecord<kLayoutBoxWorkingSize>(1, kNoFrameLink, kNoFrameLink, kFrameRecordNotLoaded),
                             BodyChainRecord<kLayoutBoxWorkingSize>(2, 0, 2), BodyChainRecord<kLayoutBoxWorkingSize>(3, 1, 7)});
    // Box 0 is marked as not loaded, so its field is removed. The other boxes keep their indexes,
    // and because this happens first, the link from box 1 back to 0 is found dangling when box 1
    // loads.
    EXPECT_EQ(bodies.LoadLayoutBox(0, UnpackStoredHead), 0);
    EXPECT_EQ(bodies.HasBox(0), 0);

    ASSERT_EQ(bodies.LoadLayoutBox(1, UnpackStoredHead), 1);
    EXPECT_EQ(bodies.HasPreviousBox(1), 0);  // its previous box was not loaded
    // Box 2 has not been loaded yet, but its field exists, and that is enough to keep the link.
    EXPECT_EQ(bodies.GetBoxNext(1), 2);
    ASSERT_EQ(bodies.LoadLayoutBox(2, UnpackStoredHead), 1);
    EXPECT_EQ(bodies.GetBoxNext(2), kNoFrameLink);  // no field 7
    // The working record goes in front of the stored one, once.
    ASSERT_EQ(bodies.LoadLayoutBox(2, UnpackStoredHead), 1);
    // The size is one working plus one stored record even after two loads, so loading again does
    // not stack a second working record.
    EXPECT_EQ(bodies.LayoutBoxes().Fields().UnitCount(2), kLayoutBoxWorkingSize + kStoredFrameRecordSize);
    EXPECT_EQ(bodies.LoadLayoutBox(9, UnpackStoredHead), 0);

    // A merge field marked so fails and stays.
    FrameMergeRecord merge = BodyChainRecord<kMergeFieldWorkingSize>(1, kNoFrameLink, kNoFrameLink, kFrameRecordNotLoaded);
    ASSERT_EQ(bodies.AddMergeFieldRecord(merge), 0);
    EXPECT_EQ(bodies.LoadMergeField(0, UnpackStoredHead), 0);
    EXPECT_EQ(bodies.MergeFields().Fields().HasField(0), 1);
}

TEST(FrameRecordBodies, SaveFixesLinksToNewIndexesThenPutsStoredRecordsInFront) {
    CFrameRecordBodies bodies;
    ASSERT_EQ(bodies.AddLayoutBoxRecord(BodyChainRecord<kLayoutBoxWorkingSize>(0, kNoFrameLink, 4)), 0);
    ASSERT_EQ(bodies.AddLayoutBoxRecord(BodyChainRecord<kLayoutBoxWorkingSize>(0, 2, kNoFrameLink)), 1);
    ASSERT_EQ(bodies.AddMergeFieldRecord(BodyChainRecord<kMergeFieldWorkingSize>(0, kNoFrameLink, 3)), 0);
    // Maps old index to new index. Box 0 points on to 4 and gets states[4] = 1, box 1 points back
    // to 2 and gets states[2] = 0, and the merge field points on to 3 and gets 5. Links equal to
    // kNoFrameLink are accepted without an entry here.
    const std::array<int16_t, 5> states = {0, -1, 0, 5, 1};
    ASSERT_EQ(bodies.FixBoxReferences(states), 1);
    EXPECT_EQ(bodies.GetBoxNext(0), 1);
    FrameMergeRecord merge{};
    ASSERT_EQ(bodies.GetMergeFieldRecord(0, merge), 1);
    EXPECT_EQ(BodyRecordWord(merge, frame_working::kNext), 5);

    // Packing comes after the fix because stored records take their links from the working ones.
    // Both copies in box 1 must then show the new previous index 0.
    ASSERT_EQ(bodies.PackFrameRecords(PackStoredHead, PackStoredHead), 1);
    const CRecordFields& boxes = bodies.LayoutBoxes().Fields();
    ASSERT_EQ(boxes.UnitCount(1), kStoredFrameRecordSize + kLayoutBoxWorkingSize);
    std::vector<uint8_t> field(boxes.UnitCount(1));
    ASSERT_EQ(boxes.GetField(1, 0, static_cast<uint32_t>(field.size()), field), field.size());
    EXPECT_EQ(BodyRecordWord(field, frame_working::kPrevious), 0);
    EXPECT_EQ(BodyRecordWord(field, kStoredFrameRecordSize + frame_working::kPrevious), 0);
    EXPECT_EQ(field.back(), 0xEE);

    CFrameRecordBodies unknown;
    // Index 9 lies outside the five states, so the fix fails instead of keeping a stale link.
    ASSERT_EQ(unknown.AddLayoutBoxRecord(BodyChainRecord<kLayoutBoxWorkingSize>(0, 9, kNoFrameLink)), 0);
    EXPECT_EQ(unknown.FixBoxReferences(states), 0);
    const auto refuse = [](std::span<const uint8_t>, std::span<uint8_t>) { return false; };
    // Only a layout box is present, so the refusing packer, passed first, is the one that decides
    // the result.
    EXPECT_EQ(unknown.PackFrameRecords(refuse, PackStoredHead), 0);
}

TEST(FrameRecordBodies, FrameNumbersFollowTheBases) {
    CFrameRecordBodies bodies;
    EXPECT_EQ(bodies.BoxIndexToFrameNumber(0), -1);
    EXPECT_EQ(bodies.NextSimpleBoxNumber(), -1);
    for (int i = 0; i < 3; ++i) {
        ASSERT_GE(bodies.AddLayoutBoxRecord(BodyChainRecord<kLayoutBoxWorkingSize>(0, kNoFrameLink, kNoFrameLink)), 0);
    }
    for (int i = 0; i < 2; ++i) {
        ASSERT_GE(bodies.AddMergeFieldRecord(BodyChainRecord<kMergeFieldWorkingSize>(0, kNoFrameLink, kNoFrameLink)), 0);
    }
    // Merge fields start at 5 and take 5 and 6, the three boxes follow with 7 to 9, the object
    // frames take 10 and 11, and simple boxes begin at 12. An index outside its group gives -1.
    bodies.SetFrameNumberBases(5, 2);
    EXPECT_EQ(bodies.MergeFieldNumber(1), 6);
    EXPECT_EQ(bodies.MergeFieldNumber(2), -1);
    EXPECT_EQ(bodies.BoxIndexToFrameNumber(0), 7);
    EXPECT_EQ(bodies.BoxIndexToFrameNumber(3), -1);
    EXPECT_EQ(bodies.BoxIndexToFrameNumber(-1), -1);
    EXPECT_EQ(bodies.ObjectFrameNumber(1), 11);
    EXPECT_EQ(bodies.NextSimpleBoxNumber(), 12);
    // Each call hands out a number and moves on, so asking twice gives two different numbers.
    EXPECT_EQ(bodies.NextSimpleBoxNumber(), 13);
}

TEST(FrameRecordBodies, KeptBodiesReadAndWriteWhole) {
    CFrameRecordBodies bodies;
    EXPECT_EQ(bodies.BodyOfTag(0x4001), nullptr);
    KeptRecordBody* pictures = bodies.BodyOfTag(document_record_tag::kFramePictures);
    ASSERT_EQ(pictures, &bodies.FramePictures());
    const record_test::StreamFixture none;
    uint32_t length = 0;
    // A body that was never created returns 0 here, unlike an existing empty one, which returns 1
    // with length 0 further down.
    EXPECT_EQ(pictures->Write(none.Stream(), &length), 0);

    ASSERT_EQ(bodies.NextFrameTextField(), 0);
    const std::array<uint8_t, 6> image = {2, 0, 0, 0, 0xAB, 0xCD};
    ASSERT_EQ(bodies.FrameTexts().Fields().InsertUnits(0, 0, 6, image), 6u);
    ASSERT_EQ(bodies.NextFrameTextField(), 1);
    const record_test::StreamFixture out;
    ASSERT_EQ(bodies.FrameTexts().Write(out.Stream(), &length), 1);
    // Two bytes, ten for each of the two fields, and six bytes of content make 28. The second
    // field is empty but still costs its ten.
    EXPECT_EQ(length, 2u + 2 * 10 + 6);

    const record_test::StreamFixture in(out.Bytes());
    // The bytes came from the text body and are read into the picture body, so both share one
    // format.
    ASSERT_EQ(pictures->Read(in.Stream(), length), 1);
    EXPECT_EQ(pictures->Fields().FieldCount(), 2);
    EXPECT_EQ(pictures->Fields().UnitCount(0), 6u);

    // A body that does not read is kept empty; an empty body writes no bytes.
    const record_test::StreamFixture broken(std::vector<uint8_t>{5, 0, 1});
    // The read still returns 1, and the two fields loaded before are gone, so callers cannot
    // detect broken content from the result. Only the null stream below gives an error, -2.
    ASSERT_EQ(pictures->Read(broken.Stream(), 3), 1);
    EXPECT_TRUE(pictures->Exists());
    EXPECT_EQ(pictures->Fields().FieldCount(), 0);
    ASSERT_EQ(pictures->Write(out.Stream(), &length), 1);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(pictures->Read(nullptr, 2), -2);
}

}  // namespace
}  // namespace vlk
