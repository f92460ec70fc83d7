/*
 * Checks both directions of CHtmlMapConverter: MapFromModel turns the areas of an HTML image map
 * into a click map record for a frame, and MapToModel turns a record into model data kept by
 * TheHtmlTagData under a handle. Import builds a model from ModelArea rows and returns the record,
 * which Regions reads back as the frames do. Export converts a record, copies the result out and
 * releases the handle. Coordinates are comma-separated pixel texts in the model and whole document
 * units in the record, 2540 units to 96 pixels.
 */
#include "control/html/html_map_converter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/frames/click_map_block.h"
#include "control/frames/link_records.h"
#include "platform/modules/html/html_map_datum.h"
#include "platform/modules/html/html_tag_data.h"
#include "tests/control/frames/click_map_blocks.h"

namespace vlk {
namespace {

using plat::html::HtmlMapDatum;
using plat::html::TheHtmlTagData;

// One area as a page gives it: shape 1 is a rectangle, 2 a circle, 3 a polygon and 4 the default
// area for the whole object.
struct ModelArea {
    int32_t shape = 1;
    std::u16string coords;
    std::u16string link;
    std::u16string target;
    int32_t noLink = 0;
};

std::unique_ptr<HtmlMapDatum> Model(const std::vector<ModelArea>& areas, std::u16string name = u"map") {
    auto datum = std::make_unique<HtmlMapDatum>();
    datum->name = std::move(name);
    for (size_t i = 0; i < areas.size(); ++i) {
        plat::html::HtmlMapAreaEntry entry;
        entry.number = static_cast<int32_t>(i + 1);
        entry.shape = areas[i].shape;
        entry.noLink = areas[i].noLink;
        datum->entries.push_back(entry);
        datum->texts.push_back({areas[i].coords, areas[i].link, areas[i].target});
    }
    // Link comes after both vectors are complete, since a later push_back could move the elements
    // and leave any pointer into them stale.
    datum->Link();
    return datum;
}

// The record's areas as the frames read them; fails the test when the record is not well formed.
std::vector<ClickMapBlockRegion> Regions(const std::vector<uint8_t>& record) {
    std::vector<ClickMapBlockRegion> regions;
    EXPECT_EQ(ReadClickMapBlock(record, regions), ClickMapBlockStatus::kWellFormed);
    return regions;
}

std::vector<uint8_t> Import(const std::vector<ModelArea>& areas, int32_t cx = 1, int32_t cy = 1, int32_t ex = 1,
                            int32_t ey = 1) {
    // The model is held in a local because its data is passed by address and must live through the
    // conversion.
    const auto model = Model(areas);
    std::vector<uint8_t> record;
    EXPECT_EQ(CHtmlMapConverter().MapFromModel(&model->Data(), record, cx, cy, ex, ey), 1);
    return record;
}

const int32_t kOnePixel = CHtmlMapConverter::PixelsToDoc(1);

// Counting and parsing must agree on what a number is, so that the count can size the buffer for
// the parse. The last number needs no comma after it, and values beyond 32 bits stop at the limits
// of int32_t.
TEST(HtmlMapConverter, CoordinateTextsCountNumbersBeforeCommas) {
    struct Case {
        const char16_t* text;
        std::vector<int32_t> numbers;
    };
    const Case cases[] = {
        {u"1,2,3,4", {1, 2, 3, 4}},
        {u" 10 , -20,+30", {10, -20, 30}},
        {u"x,5,,7", {5, 7}},       // items that are not numbers are skipped
        {u"0,00", {0, 0}},         // a zero read counts
        {u"3 4,5", {3, 5}},        // what follows a number up to the comma is passed over
        {u"99999999999,-99999999999", {INT32_MAX, INT32_MIN}},
        {u"", {}},
        {nullptr, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CHtmlMapConverter::CountMapNumbers(c.text), static_cast<int32_t>(c.numbers.size()));
        // One slot more than expected, so a number too many would show in the returned count and
        // not be cut off by the buffer's size.
        std::vector<int32_t> values(c.numbers.size() + 1, -7);
        const int32_t stored = CHtmlMapConverter::ParseMapNumbers(c.text, values);
        EXPECT_EQ(stored, static_cast<int32_t>(c.numbers.size()));
        values.resize(c.numbers.size());
        EXPECT_EQ(values, c.numbers);
    }
    int32_t two[2] = {};
    // The buffer bounds the parse: four numbers, two slots, two stored.
    EXPECT_EQ(CHtmlMapConverter::ParseMapNumbers(u"1,2,3,4", two), 2);
    EXPECT_EQ(two[1], 2);
    // The terminating NUL is counted, so a null text still takes one unit.
    EXPECT_EQ(CHtmlMapConverter::MapStringUnits(nullptr), 1);
    EXPECT_EQ(CHtmlMapConverter::MapStringUnits(u"abc"), 4);
}

// Seven areas go in and four come out: two are dropped as marked, the first default moves to the
// end and the second is ignored. The polygon's numbers pair up as (1,2) and (3,4), and the 5 is
// left over.
TEST(HtmlMapConverter, ImportKeepsUsableAreasInOrderWithTheDefaultLast) {
    const std::vector<uint8_t> record = Import({
        {4, u"", u"first-default.htm", u""},
        {1, u"1,2,3", u"short.htm", u""},  // three numbers: dropped
        {2, u"10,20,5", u"circle.htm", u"main"},
        {4, u"", u"second-default.htm", u""},
        {3, u"1,2,3,4,5", u"poly.htm", u""},  // five numbers: two points
        {1, u"0,0,10,10", u"rect.htm", u""},
        {9, u"0,0,10,10", u"odd.htm", u""},  // unknown shape: dropped
    });
    const std::vector<ClickMapBlockRegion> regions = Regions(record);
    ASSERT_EQ(regions.size(), 4u);
    EXPECT_EQ(regions[0].address, u"circle.htm");
    EXPECT_EQ(regions[0].subAddress, u"main");
    EXPECT_EQ(regions[1].shape, ClickMapBlockRegion::kPolygon);
    ASSERT_EQ(regions[1].points.size(), 2u);
    EXPECT_EQ(regions[1].points[1], (plat::gfx::Point{CHtmlMapConverter::PixelsToDoc(3), CHtmlMapConverter::PixelsToDoc(4)}));
    EXPECT_EQ(regions[2].address, u"rect.htm");
    EXPECT_EQ(regions[3].shape, ClickMapBlockRegion::kWholeObject);
    EXPECT_EQ(regions[3].address, u"first-default.htm");
}

// The page gives no default area, so the converter appends one with empty texts.
TEST(HtmlMapConverter, ImportAddsADefaultAreaWithoutLink) {
    const std::vector<uint8_t> record = Import({{1, u"0,0,10,10", u"a.htm", u""}});
    const std::vector<ClickMapBlockRegion> regions = Regions(record);
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[1].shape, ClickMapBlockRegion::kWholeObject);
    EXPECT_TRUE(regions[1].address.empty());
    EXPECT_TRUE(regions[1].subAddress.empty());
    // Lengths 1 and 1: the area record is its head and two NULs.
    uint32_t defaultOffset = 0;
    // The offset of the second area is a little-endian 32-bit value at byte 16 of the record.
    ASSERT_TRUE(plat::LoadAt<plat::ByteOrder::kLittle>(std::span<const uint8_t>(record), 16, defaultOffset));
    EXPECT_EQ(record[defaultOffset + 4], 1);
    EXPECT_EQ(record[defaultOffset + 6], 1);
    EXPECT_EQ(record[defaultOffset], 0);  // the last area
}

// A radius of 0 becomes one pixel and -3 becomes 3. A circle is stored as an ellipse with equal
// radii and no rotation.
TEST(HtmlMapConverter, ImportCircleRadiusIsPositiveAndAtLeastOnePixel) {
    const std::vector<uint8_t> record = Import({{2, u"10,20,0", u"z.htm", u""}, {2, u"10,20,-3", u"n.htm", u""}});
    const std::vector<ClickMapBlockRegion> regions = Regions(record);
    ASSERT_EQ(regions.size(), 3u);
    EXPECT_EQ(regions[0].shape, ClickMapBlockRegion::kEllipse);
    EXPECT_EQ(regions[0].radiusX, kOnePixel);
    EXPECT_EQ(regions[0].radiusY, kOnePixel);
    EXPECT_EQ(regions[0].rotation, 0);
    EXPECT_EQ(regions[0].centre, (plat::gfx::Point{CHtmlMapConverter::PixelsToDoc(10), CHtmlMapConverter::PixelsToDoc(20)}));
    EXPECT_EQ(regions[1].radiusX, CHtmlMapConverter::PixelsToDoc(3));
}

// The values 2, 1, 1, 2 double x and halve y: 96 pixels across become 192, or 5080 units, and 96
// down become 48, or 1270.
TEST(HtmlMapConverter, ImportScalesXAndYApart) {
    const std::vector<uint8_t> record = Import({{1, u"96,96,192,192", u"a", u""}}, 2, 1, 1, 2);
    const std::vector<ClickMapBlockRegion> regions = Regions(record);
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[0].rect, (plat::gfx::Rect{5080, 1270, 10160, 2540}));
}

// 200 rectangles and no default: 127 rectangles are kept, and the added default takes the last
// place, index 127.
TEST(HtmlMapConverter, ImportKeepsAtMost128AreasWithTheDefaultReplacingTheLast) {
    std::vector<ModelArea> areas;
    for (int i = 0; i < 200; ++i) areas.push_back({1, u"0,0,1,1", std::u16string(1, static_cast<char16_t>(u'A' + i % 26)), u""});
    const std::vector<ClickMapBlockRegion> regions = Regions(Import(areas));
    ASSERT_EQ(regions.size(), 128u);
    EXPECT_EQ(regions[126].shape, ClickMapBlockRegion::kRectangle);
    EXPECT_EQ(regions[127].shape, ClickMapBlockRegion::kWholeObject);
}

// A refusal returns 0 and empties the record; the 1, 2, 3 put in first make the clearing visible.
TEST(HtmlMapConverter, ImportRefusesOtherDataAndRecordsTooLargeForAFrame) {
    auto model = Model({{1, u"0,0,1,1", u"a", u""}});
    std::vector<uint8_t> record{1, 2, 3};
    EXPECT_EQ(CHtmlMapConverter().MapFromModel(nullptr, record, 1, 1, 1, 1), 0);
    EXPECT_TRUE(record.empty());
    EXPECT_EQ(CHtmlMapConverter().MapFromModel(&model->Data(), record, 1, 1, 0, 1), 0);

    plat::html::HtmlMapData bad = model->Data();
    bad.code = 510;
    EXPECT_EQ(CHtmlMapConverter().MapFromModel(&bad, record, 1, 1, 1, 1), 0);
    // bad is a shallow copy whose pointers still lead into the model, so the element is copied too
    // before it is changed.
    plat::html::HtmlMapElement element = *model->Data().element;
    element.last = 1;
    bad = model->Data();
    bad.element = &element;
    EXPECT_EQ(CHtmlMapConverter().MapFromModel(&bad, record, 1, 1, 1, 1), 0);
    plat::html::HtmlMapAreaList empty{0, nullptr};
    // A fresh copy undoes the change to last, which leaves the empty area list as the only
    // difference. bad.element already points to this variable.
    element = *model->Data().element;
    element.areas = &empty;
    EXPECT_EQ(CHtmlMapConverter().MapFromModel(&bad, record, 1, 1, 1, 1), 0);

    // 20000 polygon numbers would need 80000 bytes: more than a frame's map can hold.
    std::u16string coords;
    for (int i = 0; i < 20000; ++i) coords += u"1,";
    const auto large = Model({{3, coords, u"a", u""}});
    EXPECT_EQ(CHtmlMapConverter().MapFromModel(&large->Data(), record, 1, 1, 1, 1), 0);
    EXPECT_TRUE(record.empty());
}

TEST(HtmlMapConverter, ImportedRecordIsTakenByTheFrame) {
    const std::vector<uint8_t> record = Import({{3, u"0,0,10,0,10,10", u"p.htm", u"_top"}, {4, u"", u"", u""}});
    CClickableMapRecord map;
    ASSERT_EQ(map.SetMap(record), 1);
    EXPECT_EQ(map.GetBlock().size(), record.size());
}

// The model data of an export, checked and released.
struct Exported {
    std::u16string name;
    // The text pointers inside these entries are not to be used after the release; read coords,
    // links and targets at the same index instead.
    std::vector<plat::html::HtmlMapAreaEntry> entries;
    std::vector<std::u16string> coords, links, targets;
};

// The datum sits in a store that outlives the call, so its texts are copied first and the handle
// is released last. If the lookup fails, the result is empty.
Exported Export(const std::vector<uint8_t>& record, int32_t ax = 1, int32_t ay = 1, int32_t bx = 1, int32_t by = 1) {
    Exported out;
    uint32_t handle = 0;
    EXPECT_EQ(CHtmlMapConverter().MapToModel(record, handle, ax, ay, bx, by), 1);
    const auto* datum = TheHtmlTagData().FindAs<HtmlMapDatum>(handle);
    EXPECT_NE(datum, nullptr);
    if (datum == nullptr) return out;
    const plat::html::HtmlMapData& data = datum->Data();
    EXPECT_EQ(data.one, 1);
    EXPECT_EQ(data.minusOne, -1);
    EXPECT_EQ(data.code, 511);
    EXPECT_EQ(data.element->code, 511);
    out.name = data.element->name;
    for (int32_t i = 0; i < data.element->areas->count; ++i) {
        const plat::html::HtmlMapAreaEntry& entry = data.element->areas->entries[i];
        out.entries.push_back(entry);
        // A null text is read as empty, since a string cannot be built from a null pointer.
        const auto text = [](const char16_t* t) { return std::u16string(t != nullptr ? t : u""); };
        out.coords.push_back(text(entry.coords));
        out.links.push_back(text(entry.link));
        out.targets.push_back(text(entry.target));
    }
    EXPECT_TRUE(TheHtmlTagData().Release(handle));
    return out;
}

// With x doubled, 2540 units are 96 pixels and are written as 192, while 5080 units down are
// written as 192 unscaled.
TEST(HtmlMapConverter, ExportWritesEachShapeInPixels) {
    using testing::TestRegion;
    const std::vector<uint8_t> record = testing::Block({
        TestRegion{ClickMapBlockRegion::kRectangle, {2540, 5080, 7620, 10160}, u"r.htm", u"f"},
        TestRegion{ClickMapBlockRegion::kEllipse, {5000, 5000, 1000, 1000, 0}, u"c.htm", u""},
        TestRegion{ClickMapBlockRegion::kPolygon, {0, 0, 2540, 0, 2540, 2540}, u"p.htm", u""},
        TestRegion{ClickMapBlockRegion::kWholeObject, {}, u"", u""},
    });
    const Exported out = Export(record, 2, 1, 1, 1);  // 200 percent across, 100 down
    ASSERT_EQ(out.entries.size(), 4u);
    EXPECT_EQ(out.coords[0], u"192,192,576,384");
    EXPECT_EQ(out.entries[0].shape, 1);
    EXPECT_EQ(out.links[0], u"r.htm");
    EXPECT_EQ(out.targets[0], u"f");
    // 2 × 100 / 1 / 1 = 200 percent: the scaled radii differ too much for a circle.
    EXPECT_EQ(out.entries[1].shape, 3);
    EXPECT_EQ(out.coords[2], u"0,0,192,0,192,96");
    EXPECT_EQ(out.entries[3].shape, 4);
    EXPECT_EQ(out.entries[3].noLink, 1);
    EXPECT_TRUE(out.coords[3].empty());
    for (size_t i = 0; i < out.entries.size(); ++i) EXPECT_EQ(out.entries[i].number, static_cast<int32_t>(i + 1));

    // Without scaling the radii stay equal and the ellipse is a circle: 5000 units are 188.98
    // pixels, written as 189, and 1000 are 37.8, written as 38.
    const Exported even = Export(record, 1, 1, 1, 1);
    EXPECT_EQ(even.entries[1].shape, 2);
    EXPECT_EQ(even.coords[1], u"189,189,38");
    EXPECT_EQ(even.entries[1].noLink, 0);
}

// HTML areas have circles but no ellipses, so unequal radii are exported as a polygon.
TEST(HtmlMapConverter, ExportTurnsAnEllipseIntoTwentyPoints) {
    using testing::TestRegion;
    const std::vector<uint8_t> record =
        testing::Block({TestRegion{ClickMapBlockRegion::kEllipse, {5000, 5000, 2000, 1000, 0}, u"e.htm", u""}});
    const Exported out = Export(record);
    ASSERT_EQ(out.entries.size(), 1u);
    EXPECT_EQ(out.entries[0].shape, 3);
    // One slot beyond the 40 numbers of 20 points, so a further number would be noticed.
    std::vector<int32_t> numbers(41);
    ASSERT_EQ(CHtmlMapConverter::ParseMapNumbers(out.coords[0].c_str(), numbers), 40);
    // Angle 0 is the end of the long radius, a quarter turn (step 5) the top of the short one.
    EXPECT_NEAR(numbers[0], 265, 1);
    EXPECT_NEAR(numbers[1], 189, 1);
    // Step 5 is the pair at 10 and 11. The centre is 189 pixels and the short radius 37.8, so the
    // top lies near 151; the long radius of 75.6 puts the first point near 265.
    EXPECT_NEAR(numbers[10], 189, 1);
    EXPECT_NEAR(numbers[11], 151, 1);
}

TEST(HtmlMapConverter, ExportRefusesABrokenChainAndRoundTripsAnImport) {
    using testing::TestRegion;
    // Starts non-zero, so the 0 after the refusal shows that the handle is reset.
    uint32_t handle = 7;
    std::vector<uint8_t> broken = testing::Block({TestRegion{ClickMapBlockRegion::kRectangle, {0, 0, 1, 1}, u"a", u"", 5},
                                                  TestRegion{ClickMapBlockRegion::kWholeObject, {}, u"", u""}});
    EXPECT_EQ(CHtmlMapConverter().MapToModel(broken, handle, 1, 1, 1, 1), 0);
    EXPECT_EQ(handle, 0u);
    EXPECT_EQ(CHtmlMapConverter().MapToModel({}, handle, 1, 1, 1, 1), 0);
    EXPECT_EQ(CHtmlMapConverter().MapToModel(testing::Block({}), handle, 1, 1, 0, 1), 0);

    // A pixel is about 26 units, so rounding to whole units is lost again on the way back: 10
    // pixels are 264.6 units, and either whole number beside that reads as 10.
    const std::vector<uint8_t> record = Import({{1, u"10,20,30,40", u"a.htm", u"t"}, {2, u"50,50,10", u"b.htm", u""}});
    const Exported out = Export(record);
    EXPECT_EQ(out.name, u"map");
    ASSERT_EQ(out.entries.size(), 3u);
    EXPECT_EQ(out.coords[0], u"10,20,30,40");
    EXPECT_EQ(out.coords[1], u"50,50,10");
    EXPECT_EQ(out.targets[0], u"t");
    // The default area added on import comes back as a third entry without a link.
    EXPECT_EQ(out.entries[2].noLink, 1);
}

}  // namespace
}  // namespace vlk
