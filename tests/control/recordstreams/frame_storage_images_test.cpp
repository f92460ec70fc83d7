/*
 * Stores pictures and storage images in record fields and opens them again, both from good data
 * and from a damaged field. Pictures go through a full round trip: added to one set of bodies,
 * written to a stream, read into a second set and compared. For storage images a text field has to
 * be made first, then filled once; the test then falsifies its leading count. Data that cannot be
 * opened gives -2, while a store into a filled field gives -1.
 */
#include "control/recordstreams/frame_storage_images.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "control/records/record_streams.h"
#include "control/recordstreams/document_records.h"
#include "platform/storage/memory_storage.h"
#include "platform/util/byte_order.h"
#include "tests/control/records/record_body_fixture.h"

namespace vlk {
namespace {

TEST(FrameStorageImages, PicturesGoInPiecesIntoTheirOwnImageAndReadBackAfterTheRecord) {
    CFrameRecordBodies bodies;
    std::vector<uint8_t> picture(2500);
    // Since 7 is odd, the pattern runs through 256 different values before it repeats, so a lost
    // or shifted piece shows up unless the shift is a multiple of 256.
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(i * 7);
    ASSERT_EQ(AddFramePicture(bodies, picture), 0);
    ASSERT_EQ(AddFramePicture(bodies, std::vector<uint8_t>{1, 2, 3}), 1);
    EXPECT_EQ(bodies.FramePictures().Fields().FieldCount(), 2);

    // The record is written and read back whole.
    const record_test::StreamFixture out;
    uint32_t length = 0;
    ASSERT_EQ(bodies.FramePictures().Write(out.Stream(), &length), 1);
    plat::StatStg stat;
    ASSERT_TRUE(plat::Succeeded(out.Stream()->Stat(&stat, plat::STATFLAG_NONAME)));
    ASSERT_EQ(stat.size, length);
    // Writing left the stream position at the end, so it must go back to 0 before the record is
    // read.
    ASSERT_TRUE(plat::Succeeded(out.Stream()->Seek(0, plat::STREAM_SEEK_SET, nullptr)));
    CFrameRecordBodies loaded;
    ASSERT_EQ(loaded.BodyOfTag(document_record_tag::kFramePictures)->Read(out.Stream(), length), 1);

    std::vector<uint8_t> back;
    ASSERT_EQ(ReadFramePicture(loaded, 0, back), 1);
    EXPECT_EQ(back, picture);
    ASSERT_EQ(ReadFramePicture(loaded, 1, back), 1);
    EXPECT_EQ(back, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(ReadFramePicture(loaded, 2, back), -2);
}

TEST(FrameStorageImages, ImageCountPastTheFieldIsBadData) {
    CFrameRecordBodies bodies;
    ASSERT_EQ(bodies.NextFrameTextField(), 0);
    plat::ComPtr<plat::IStorage> storage;
    ASSERT_TRUE(plat::Succeeded(plat::CreateMemoryStorage(storage.Out())));
    ASSERT_EQ(StoreStorageImage(bodies.FrameTexts(), 0, storage.Get()), 1);
    // A filled field takes no second image.
    EXPECT_EQ(StoreStorageImage(bodies.FrameTexts(), 0, storage.Get()), -1);
    plat::ComPtr<plat::IStorage> opened;
    ASSERT_EQ(OpenStorageImage(bodies.FrameTexts(), 0, opened), 1);

    CRecordFields& fields = bodies.FrameTexts().Fields();
    const uint32_t units = fields.UnitCount(0);
    std::vector<uint8_t> count(4);
    // The field starts with a 4-byte count, so units - 4 bytes follow it. The new count is one
    // more than that: a field of 100 units holds 96 bytes but claims 97.
    plat::StoreLittle<uint32_t>(count.data(), units - 3);
    // Taking out four units and putting four back keeps the field's size, so the count is the one
    // thing that is wrong.
    ASSERT_EQ(fields.RemoveUnits(0, 0, 4), 4u);
    ASSERT_EQ(fields.InsertUnits(0, 0, 4, count), 4u);
    EXPECT_EQ(OpenStorageImage(bodies.FrameTexts(), 0, opened), -2);
    // A field just made holds no image, and opening it gives the same -2 as damaged data.
    ASSERT_EQ(bodies.NextFrameTextField(), 1);
    EXPECT_EQ(OpenStorageImage(bodies.FrameTexts(), 1, opened), -2);
}

}  // namespace
}  // namespace vlk
