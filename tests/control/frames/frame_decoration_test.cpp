/*
 * Checks how a frame's decoration is stored, saved for undo and used as a shape. The stored form
 * is a row of tagged chunks: border, background, outline kind, polygon. The border's
 * background-present word and the outline's kind decide whether the background and the polygon are
 * there. Reading returns the number of bytes taken, or 0 on failure. Undo blocks are a separate
 * form, one for each part, and the shape tests clip rectangles and hit points against the outline.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "control/frames/frame_decoration.h"
#include "platform/storage/memory_storage.h"

namespace vlk {
namespace {

// Fills the background and the polygon whatever the flags say, so that a chunk left out can be
// told from an empty part. Values sit in the first and last places of the arrays, where a body cut
// short would show. The fine unit is set because a coarse border would come back with its lengths
// multiplied.
void Decorate(CFrameDecoration& decoration, bool background, bool polygon) {
    decoration.border.values[0] = 25;
    decoration.border.values[14] = -7;
    decoration.border.fineUnit = 1;
    decoration.border.sides74 = 0x0A;
    decoration.border.backgroundPresent = background ? 1 : 0;
    decoration.background.leadingWord = 0x1234;
    decoration.background.data[0] = 0xAB;
    decoration.background.data[239] = 0xCD;
    decoration.outline.kind = polygon ? CFrameOutline::kPolygon : 1;
    decoration.outline.secondWord = 9;
    // The last of the five is the number of points in use.
    decoration.outline.values = {1, 2, 3, 4, 3};
    decoration.outline.points[0] = {10, 20};
    decoration.outline.points[2] = {-5, 70};
    decoration.outline.points[103] = {8, 9};
}

// Compares raw bytes, so fields that are not stored count as well, and a test has to make those
// equal first.
bool SameParts(const CFrameDecoration& a, const CFrameDecoration& b) {
    return std::memcmp(&a.border, &b.border, sizeof(a.border)) == 0 &&
           std::memcmp(&a.background, &b.background, sizeof(a.background)) == 0 &&
           std::memcmp(&a.outline, &b.outline, sizeof(a.outline)) == 0;
}

// Overwrites two bytes in place, high byte first, the way chunk tags and lengths are stored.
void PutU16(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
    bytes[at] = static_cast<uint8_t>(value >> 8);
    bytes[at + 1] = static_cast<uint8_t>(value);
}

TEST(FrameDecorationChunks, RoundTripInTheirOrderWithOptionalChunksByTheParts) {
    struct Case {
        bool background;
        bool polygon;
        size_t size;
    };
    // border 4 + 84, background 4 + 242, outline kind 4 + 8, polygon 4 + 852
    for (const Case c : {Case{false, false, 100}, Case{true, false, 346}, Case{true, true, 1202}, Case{false, true, 956}}) {
        CFrameDecoration written;
        Decorate(written, c.background, c.polygon);
        std::vector<uint8_t> bytes;
        written.AppendChunks(bytes);
        // Border and outline kind make 88 + 12 = 100; the background adds 246 and the polygon 856,
        // so both together give 1202.
        ASSERT_EQ(bytes.size(), c.size);
        EXPECT_EQ(bytes[0], 0x04);
        EXPECT_EQ(bytes[1], 0x01);

        bytes.push_back(0xEE);  // what follows the decoration is not taken
        CFrameDecoration read;
        if (!c.background) read.background = written.background;  // not stored: keeps its own
        // The comma puts both assignments under the condition.
        if (!c.polygon) read.outline.values = written.outline.values, read.outline.points = written.outline.points;
        ASSERT_EQ(read.ReadChunks(bytes), c.size);
        EXPECT_TRUE(SameParts(read, written));
    }
}

TEST(FrameDecorationChunks, DamagedChunksFailAndLeaveTheDecorationUnchanged) {
    CFrameDecoration source;
    Decorate(source, true, true);
    std::vector<uint8_t> good;
    source.AppendChunks(good);
    // The offsets add up the chunks before them: 88 for the border, 334 after the background, 346
    // after the outline kind.
    const size_t background = 88;
    const size_t outlineKind = background + 246;
    const size_t polygon = outlineKind + 12;

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    // Works on a copy, so the cases do not add up. Called with an offset two past a tag, it
    // replaces the chunk's length instead.
    auto withTag = [&](size_t at, uint16_t tag) {
        std::vector<uint8_t> bytes = good;
        PutU16(bytes, at, tag);
        return bytes;
    };
    cases.push_back({"another tag for the border", withTag(0, 0x0402)});
    // This tag is a valid one, but the border has announced a background, so the chunk cannot
    // simply be taken as missing.
    cases.push_back({"outline kind where the background belongs", withTag(background, 0x0403)});
    cases.push_back({"another tag for the outline kind", withTag(outlineKind, 0x0501)});
    cases.push_back({"another tag for the polygon", withTag(polygon, 0x0403)});
    cases.push_back({"short background body", withTag(background + 2, 241)});
    cases.push_back({"short outline kind body", withTag(outlineKind + 2, 4)});
    cases.push_back({"truncated polygon", std::vector<uint8_t>(good.begin(), good.end() - 1)});
    cases.push_back({"nothing", {}});
    std::vector<uint8_t> tooManyPoints = good;
    // After the four header bytes, the fifth value starts at 16 and its low half at 18. The
    // polygon has room for 104 points, so 105 is one too many.
    PutU16(tooManyPoints, polygon + 4 + 18, 105);  // the points in use, low half
    cases.push_back({"105 points in use", tooManyPoints});

    for (const Case& c : cases) {
        CFrameDecoration read;
        Decorate(read, false, false);
        CFrameDecoration before;
        before.CopyFrom(read);
        // Where the damage lies in a later chunk, a good border comes before it, so nothing may be
        // stored until the last chunk has passed.
        EXPECT_EQ(read.ReadChunks(c.bytes), 0u) << c.what;
        EXPECT_TRUE(SameParts(read, before)) << c.what;
    }
}

TEST(FrameDecorationChunks, ABorderOfAnotherSizeIsPassedOverAndTheRestRead) {
    // The length is 80 instead of 84. A wrong length fails the read for a background or an outline
    // kind, but a border is stepped over by the length it gives.
    std::vector<uint8_t> bytes = {0x04, 0x01, 0x00, 80};
    bytes.resize(bytes.size() + 80, 0x11);  // would set the background-present word
    // Kind 3 calls for no polygon, so the read ends with this chunk.
    for (const uint8_t b : {0x04, 0x03, 0x00, 0x08, 0, 0, 0, 3, 0, 0, 0, 4}) bytes.push_back(b);

    CFrameDecoration read;
    read.border.values[2] = 77;
    ASSERT_EQ(read.ReadChunks(bytes), bytes.size());
    EXPECT_EQ(read.border.values[2], 77);
    // The word stays 0 because the skipped body was not used, which is also why no background is
    // expected next.
    EXPECT_EQ(read.border.backgroundPresent, 0);
    EXPECT_EQ(read.outline.kind, 3);
    EXPECT_EQ(read.outline.secondWord, 4);
}

TEST(FrameDecorationChunks, WriteAndReadThroughAStream) {
    plat::ComPtr<plat::IStorage> storage;
    ASSERT_TRUE(plat::Succeeded(plat::CreateMemoryStorage(storage.Out())));
    plat::ComPtr<plat::IStream> stream;
    ASSERT_TRUE(plat::Succeeded(storage->CreateStream(
        u"s", plat::STGM_CREATE | plat::STGM_SHARE_EXCLUSIVE | plat::STGM_READWRITE, stream.Out())));
    CFrameDecoration written;
    Decorate(written, true, true);
    ASSERT_EQ(written.Write(stream.Get()), 1202u);
    // Writing moved the position to the end of the data, so the read has to start from the
    // beginning again.
    ASSERT_TRUE(plat::Succeeded(stream->Seek(0, plat::STREAM_SEEK_SET, nullptr)));
    CFrameDecoration read;
    ASSERT_EQ(read.Read(stream.Get()), 1202u);
    EXPECT_TRUE(SameParts(read, written));
    EXPECT_EQ(read.Read(stream.Get()), 0u);  // nothing more there
}

TEST(FrameDecorationParts, UndoBlocksRestoreEachPartWholeAndOnlyAtTheirSize) {
    CFrameDecoration decoration;
    Decorate(decoration, true, true);
    // These have no place in the stored chunks: the kind chunk holds two words, the polygon five
    // values and 104 points.
    decoration.outline.unstored = {1, 2, 3};
    CFrameDecoration copy;
    copy.CopyFrom(decoration);
    for (const auto part : {CFrameDecoration::Part::kBorder, CFrameDecoration::Part::kBackground, CFrameDecoration::Part::kOutline}) {
        const std::vector<uint8_t> block = decoration.SavePart(part);
        CFrameDecoration restored;
        EXPECT_FALSE(restored.RestorePart(part, std::span(block).first(block.size() - 1)));
        ASSERT_TRUE(restored.RestorePart(part, block));
        // Saving again compares just the part that was restored; the other two still have their
        // defaults.
        EXPECT_EQ(restored.SavePart(part), copy.SavePart(part));
    }
}

TEST(FrameDecorationShapes, OutlineClipsTheBandAndHitsInsideThePolygonOnly) {
    CFrameDecoration decoration;
    decoration.outline.kind = CFrameOutline::kPolygon;
    decoration.outline.values[4] = 3;
    decoration.outline.points[0] = {0, 0};
    decoration.outline.points[1] = {100, 0};
    decoration.outline.points[2] = {0, 100};
    const FrameRect frame{0, 0, 100, 100};

    FrameRect rect = frame;
    ASSERT_EQ(decoration.ClipToShape(rect, {0, 40, 1000, 60}), 1);
    EXPECT_EQ(rect.left, 0);
    // The slanted side runs along x + y = 100, so the triangle is 60 wide at the band's top and 50
    // at its middle.
    EXPECT_LE(rect.right, 60);  // the triangle narrows downwards
    EXPECT_GE(rect.right, 50);
    // Clipping changes the rectangle passed in, so it is set back to the frame before each call.
    rect = frame;
    EXPECT_EQ(decoration.ClipToShape(rect, {0, 200, 1000, 300}), 0);  // band below the frame

    bool inside = false;
    ASSERT_EQ(decoration.HitOutline(frame, {10, 10}, inside), 1);
    EXPECT_TRUE(inside);
    // The return value says that the test could be made, and inside holds the answer. The point
    // lies in the frame but beyond the slanted side, as 90 + 90 is more than 100.
    ASSERT_EQ(decoration.HitOutline(frame, {90, 90}, inside), 1);
    EXPECT_FALSE(inside);

    rect = frame;
    // Here the right edge comes from the band, 1000, where the plain intersection further down
    // stops at the frame's 100.
    ASSERT_EQ(decoration.ClipToShapeEx(rect, {50, 40, 1000, 60}, false), 1);  // box shape, to the band's right
    EXPECT_EQ(rect.left, 50);
    EXPECT_EQ(rect.right, 1000);
    EXPECT_EQ(rect.top, 40);
    EXPECT_EQ(rect.bottom, 60);

    // A polygon that cannot be built leaves the plain intersection.
    CFrameDecoration flat;
    flat.outline.kind = CFrameOutline::kPolygon;
    rect = frame;
    ASSERT_EQ(flat.ClipToShape(rect, {50, 40, 1000, 60}), 1);
    EXPECT_EQ(rect.left, 50);
    EXPECT_EQ(rect.right, 100);
    // Hit testing has no such fallback: 0 means there is no answer, so inside must not be used.
    ASSERT_EQ(flat.HitOutline(frame, {10, 10}, inside), 0);
}

}  // namespace
}  // namespace vlk
