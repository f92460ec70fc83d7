// The converters' style services: pitch, font quads, the display preset and the native style
// streams written from a converter's records.

#include <gtest/gtest.h>

#include <vector>

#include "control/styles/converter_style_services.h"
#include "control/styles/style_record_io.h"
#include "control/styles/style_streams.h"
#include "tests/control/styles/style_sheet_fixture.h"
#include "tests/control/styles/style_stream_test_support.h"

namespace vlk {
namespace {

using style_test::NewStorage;

// Returns a fresh layout by value, so members changed for one case cannot carry over into the
// next.
CDocPageLayout DefaultLayout() {
    CDocPageLayout layout{};
    DefaultDocPageLayout(layout);
    return layout;
}

// With column type 1 the pitch comes from the character: 1000 at ratio 50 is 500, half of that is
// 250, and a relative space of 1024 adds another 250, giving 500. In the absolute row 353 halves
// to 176, rounded down, and 20 is added for 196. Column type 0 divides the 16000 passed in by the
// count, 16000 / 40 = 400. A count of zero yields pitch 0, and the call still returns 1.
TEST(ConverterStyleServicesTest, ThePitchFollowsTheColumnType) {
    struct Case {
        const char* name;
        uint8_t columnType;
        int32_t charSize;
        uint16_t hRatio;
        uint8_t spaceMode;
        int32_t space;
        int16_t count;
        int32_t pitch;
    };
    const Case cases[] = {
        {"half width, relative full spacing", 1, 1000, 50, 0, 1024, 0, 500},
        {"full width, absolute spacing", 1, 353, 100, 1, 20, 0, 196},
        {"by characters per line", 0, 353, 100, 0, 0, 40, 400},
        {"no characters per line", 0, 353, 100, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CDocPageLayout layout = DefaultLayout();
        layout.Body.ColumnType = c.columnType;
        layout.Body.CharSize = c.charSize;
        layout.Body.CharHRatio = c.hRatio;
        layout.Body.CharSpaceMode = c.spaceMode;
        layout.Body.CharSpace = c.space;
        layout.Body.CharCount = c.count;
        // No row expects -1, so a pitch that was never written cannot pass for the 0 of the last
        // row.
        int32_t pitch = -1;
        EXPECT_EQ(CharPitchOf(layout, 16000, pitch), 1) << c.name;
        EXPECT_EQ(pitch, c.pitch) << c.name;
    }
}

TEST(ConverterStyleServicesTest, FontQuadsTakeOrKeepSlotsByMode) {
    FontQuad quad = {1, 1, 2, 3};
    // Neither 7 nor 8 enters the quad here: slots 2 and 3 give up their 2 and 3 and both end at 1,
    // a font the quad already held.
    MergeFontQuad(quad, {{0, 3, 1}, {7, 8}});
    EXPECT_EQ(quad[0], 1);
    EXPECT_EQ(quad[1], 1);
    EXPECT_EQ(quad[2], 1);  // the Japanese slot
    EXPECT_EQ(quad[3], 1);  // the roman slot
    // Works on the quad left by the first merge, so the order of the two calls matters: slot 3
    // keeps the 1 it received there.
    MergeFontQuad(quad, {{1, 1, 2}, {7, 8}});
    EXPECT_EQ(quad[0], 7);
    EXPECT_EQ(quad[1], 7);
    EXPECT_EQ(quad[2], 8);
    EXPECT_EQ(quad[3], 1);  // kept

    // The same quad is passed on. Slot 3 changes from 1 to 5, which shows that it is filled from
    // the settings here and not kept.
    FontQuadFromSettings({{0, 1, 3}, {5, 6}}, quad);
    EXPECT_EQ(quad[1], 5);
    EXPECT_EQ(quad[2], 6);
    EXPECT_EQ(quad[3], 5);
    FontQuadFromSettings({{0, 3, 0}, {5, 6}}, quad);
    EXPECT_EQ(quad[2], 5);
    EXPECT_EQ(quad[3], 5);
}

TEST(ConverterStyleServicesTest, TheDisplayPresetIsScaled) {
    DisplayPresetRecord scale = {500, 2000, 0, 0, 0, 0, 0, 0, 77, 0, 0, 0, 0, 0};
    DisplayPresetRecord record = {};
    int32_t first = -1;
    int32_t second = -1;
    EXPECT_EQ(GetDisplayPreset(0, scale, first, second, record), 1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(record[0], 0u);
    // Preset 1 derives the two outputs from the scale and also hands back the scale's own entries
    // 0, 1 and 8, where preset 0 gave zeros. An index of 2 is refused with 0.
    EXPECT_EQ(GetDisplayPreset(1, scale, first, second, record), 1);
    EXPECT_EQ(first, 450);
    EXPECT_EQ(second, 200);
    EXPECT_EQ(record[0], 500u);
    EXPECT_EQ(record[1], 2000u);
    EXPECT_EQ(record[8], 77u);
    EXPECT_EQ(GetDisplayPreset(2, scale, first, second, record), 0);
}

TEST(ConverterStyleServicesTest, TheLayoutRecordHidesTheDecorationsAndIsFramed) {
    CDocPageLayout layout = DefaultLayout();
    // All areas start visible, so the zeros checked after the write can only come from
    // WriteDocLayoutRecord, which changes the caller's layout as well as the stream.
    for (CHeaderFooterRecord& record : layout.HeaderFooter) record.Visible = 1;
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    plat::ComPtr<plat::IStream> stream;
    ASSERT_TRUE(CreateStyleStream(storage.Get(), "DocumentViewStyles", stream));
    uint32_t length = 0;
    ASSERT_EQ(WriteDocLayoutRecord(stream.Get(), layout, length), 1);
    for (const CHeaderFooterRecord& record : layout.HeaderFooter) EXPECT_EQ(record.Visible, 0);
    ASSERT_GT(length, 4u);
    // The header: type 0x1000 and the length, big-endian.
    stream.Reset();
    ASSERT_EQ(OpenStyleStream(storage.Get(), "DocumentViewStyles", stream), StyleStreamOpen::kOpened);
    uint8_t header[6] = {};
    uint32_t read = 0;
    ASSERT_TRUE(plat::Succeeded(stream->Read(header, 6, &read)));
    EXPECT_EQ(header[0], 0x10);
    EXPECT_EQ(header[1], 0x00);
    // Each byte is widened to 32 unsigned bits before its shift, so the top byte cannot run into
    // the sign bit of an int.
    EXPECT_EQ((uint32_t{header[2]} << 24) | (uint32_t{header[3]} << 16) | (uint32_t{header[4]} << 8) | header[5],
              length);
}

TEST(ConverterStyleServicesTest, APageStyleListFillsSegmentsFromThreeInOrder) {
    // The vector gets its full size up front because the list keeps pointers to its elements, and
    // growing it later could move them.
    std::vector<CPageStyleEntry> entries(3);
    std::vector<const CPageStyleEntry*> list;
    for (size_t k = 0; k < entries.size(); ++k) {
        ResetPageLayoutStyle(entries[k].record, 1, 1, 1);
        entries[k].name = std::u16string(u"s") + static_cast<char16_t>(u'1' + k);
        entries[k].id = static_cast<uint16_t>(10 + k);
        list.push_back(&entries[k]);
    }
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    plat::ComPtr<plat::IStream> stream;
    ASSERT_TRUE(CreateStyleStream(storage.Get(), "PageLayoutStyle", stream));
    uint32_t total = 0;
    ASSERT_EQ(SavePageStyleList(stream.Get(), list, total), 1);
    EXPECT_GT(total, 0u);
    stream.Reset();
    CSegmentStream segments;
    ASSERT_EQ(OpenStyleSegments(storage.Get(), "PageLayoutStyle", stream, segments), StyleStreamOpen::kOpened);
    CStyleNameIndex index;
    ASSERT_EQ(index.Read(segments), 1);
    ASSERT_EQ(index.GetIdCount(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        uint16_t id = 0;
        std::u16string name;
        ASSERT_TRUE(index.EntryAt(i, id, name));
        EXPECT_EQ(name, entries[i].name);
        EXPECT_EQ(id, entries[i].id);
        EXPECT_EQ(index.SegmentAt(i), 3 + i);
    }
    static_cast<void>(segments.Detach(false));
    stream.Reset();
    ASSERT_TRUE(CreateStyleStream(storage.Get(), "PageLayoutStyle", stream));
    // A non-zero start value shows that an empty list still succeeds and sets the total to 0.
    uint32_t none = 7;
    EXPECT_EQ(SavePageStyleList(stream.Get(), {}, none), 1);
    EXPECT_EQ(none, 0u);
}

}  // namespace
}  // namespace vlk
