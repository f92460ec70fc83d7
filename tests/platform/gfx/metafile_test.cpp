// Metafiles by handle and the metafile picture block: handles that are stale or forged are
// refused, a block too short to hold a description reads as none.

#include <gtest/gtest.h>

#include "platform/gfx/devices.h"
#include "platform/gfx/metafile.h"

namespace plat::gfx {
namespace {

// The recorder's picture outlives the recorder through the shared pointer. EXPECT is used because
// ASSERT cannot return from a function with a result.
std::shared_ptr<const Picture> SmallPicture() {
    auto recorder = PictureDevice::Create(Rect{0, 0, 10, 10}, 1);
    EXPECT_TRUE(recorder->FillRect({0, 0, 10, 10}, kBlack));
    return recorder->EndPicture();
}

TEST(Metafile, BlockNamesItsPictureUntilFreed) {
    const auto picture = SmallPicture();
    const MetafileHandle metafile = AddMetafile(picture);
    ASSERT_NE(metafile, 0u);
    EXPECT_EQ(GetMetafile(metafile), picture);
    // The negative height checks that the sign survives being stored in the block and read back.
    const GlobalHandle block = MakeMetafilePictBlock({kMappingHiMetric, 2540, -1270, metafile});
    const auto read = ReadMetafilePictBlock(block);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->mappingMode, kMappingHiMetric);
    EXPECT_EQ(read->xExt, 2540);
    EXPECT_EQ(read->yExt, -1270);
    EXPECT_EQ(read->metafile, metafile);
    // Freeing the block also deletes the metafile it names, so both handles are stale afterwards
    // and a second free or delete must fail.
    EXPECT_TRUE(FreeMetafilePictBlock(block));
    EXPECT_FALSE(GetMetafile(metafile));
    EXPECT_FALSE(DeleteMetafile(metafile));
    EXPECT_FALSE(FreeMetafilePictBlock(block));
    EXPECT_FALSE(ReadMetafilePictBlock(block));
}

TEST(Metafile, RefusesNullPicturesForgedHandlesAndShortBlocks) {
    EXPECT_EQ(AddMetafile(nullptr), 0u);
    EXPECT_FALSE(GetMetafile(0));
    EXPECT_FALSE(GetMetafile(0xFFFFFFF0u));
    // One byte too small for a description. The block itself is real, as the successful GlobalFree
    // shows, so the read is refused for its size and not for its handle.
    const GlobalHandle shortBlock = GlobalAlloc(kMetafilePictSize - 1);
    EXPECT_FALSE(ReadMetafilePictBlock(shortBlock));
    EXPECT_TRUE(GlobalFree(shortBlock));
    EXPECT_FALSE(ReadMetafilePictBlock(0));
}

}  // namespace
}  // namespace plat::gfx
