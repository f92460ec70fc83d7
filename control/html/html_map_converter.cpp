/*
 * Converts clickable areas both ways: a packed map record becomes HTML map data with coordinate
 * texts, and such data becomes a new record. The export reads the record's regions, gives each a
 * shape and a comma-separated text, and hands the finished datum to the tag-data store for a
 * handle. The import first settles which areas stay and how long their texts are, then works out
 * every offset, and only then writes the bytes in one pass. Ellipses that are not close to circles
 * are traced as polygons through the figure library. In both directions a failed allocation ends
 * in the result 0.
 */
#include "control/html/html_map_converter.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "control/core/olebase/picture_conversions.h"
#include "control/core/runtime/runtime_library_entries.h"
#include "control/frames/click_map_block.h"
#include "control/frames/click_map_ellipse.h"
#include "platform/modules/figures/figure_library.h"
#include "platform/modules/figures/figure_paint.h"
#include "platform/modules/html/html_map_datum.h"
#include "platform/util/byte_order.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

using plat::html::HtmlMapAreaEntry;
using plat::html::HtmlMapData;
using plat::html::HtmlMapDatum;

// An import is refused unless both the map data and its element carry this code.
constexpr int32_t kMapCode = 511;
// Total size (4), area count (2), name length (2) and name offset (4); the table of area offsets
// starts right behind.
constexpr size_t kRecordHeadSize = 12;
// Two bytes and five 16-bit fields; an area's coordinates start at this distance from its
// beginning.
constexpr size_t kAreaHeadSize = 12;
// Scales are held within ±10^6 percent, so that radius × scale × 100 stays within 64 bits.
constexpr int64_t kMaxScalePercent = 1000000;
// A polygon is kept with five numbers or more, its count rounded down to even (two points
// at least).
constexpr int32_t kMinPolygonNumbers = 5;
// Angle steps of the exported ellipse polygon: a whole turn in 20 steps.
constexpr int32_t kEllipsePolygonStep = kFigureFullTurn / static_cast<int32_t>(CHtmlMapConverter::kEllipsePolygonPoints);

// The caller must rule out a zero denominator. The product is formed in 64 bits before the
// division, which cuts toward zero: 3 over 2 gives 150, 1 over 3 gives 33.
int32_t ScalePercent(int64_t numerator, int64_t denominator) {
    return static_cast<int32_t>(std::clamp<int64_t>(numerator * 100 / denominator, -kMaxScalePercent, kMaxScalePercent));
}

// Cuts toward zero as well: 10 at 150 percent is 15, 7 at 33 percent is 231 / 100 = 2.
int32_t Scaled(int64_t value, int64_t percent) { return plat::SaturateInt32(value * percent / 100); }

// Tab to carriage return takes in line feed, vertical tab and form feed. NUL is not a space, so a
// skip over spaces stops at the end of the text.
bool IsMapSpace(char16_t unit) { return unit == u' ' || (unit >= u'\t' && unit <= u'\r'); }

// Reads a decimal number as the C library's wcstol in base 10 does, held to 32 bits; `read`
// tells whether any digit was read. Returns where the number ends (the start when none).
const char16_t* ReadMapNumber(const char16_t* at, int32_t& value, bool& read) {
    const char16_t* p = at;
    while (IsMapSpace(*p)) ++p;
    bool negative = false;
    // One sign at most is taken; the increment steps over a plus as well as a minus.
    if (*p == u'+' || *p == u'-') negative = *p++ == u'-';
    int64_t magnitude = 0;
    read = false;
    while (*p >= u'0' && *p <= u'9') {
        // Capped at every digit, so a long run of digits cannot overflow the 64 bits. The cap is
        // 2^31 and not 2^31 - 1, so that -2147483648 can still be reached; a positive value is
        // brought down to INT32_MAX below.
        magnitude = std::min<int64_t>(magnitude * 10 + (*p - u'0'), int64_t{INT32_MAX} + 1);
        read = true;
        ++p;
    }
    // Spaces or a sign without a digit give back the start, and the caller looks for the next
    // comma from there.
    if (!read) {
        value = 0;
        return at;
    }
    value = plat::SaturateInt32(negative ? -magnitude : magnitude);
    return p;
}

// Walks the numbers of a coordinate text; `store` gets each counted one and answers whether to
// go on.
template <class Store>
int32_t WalkMapNumbers(const char16_t* text, Store store) {
    // Both counting and storing run through this walk, so they agree on what a number is. The text
    // "10, 20,x,30" counts 3.
    if (text == nullptr) return 0;
    int32_t counted = 0;
    const char16_t* p = text;
    for (;;) {
        int32_t value = 0;
        bool read = false;
        p = ReadMapNumber(p, value, read);
        // A written 0 counts because a digit was read; an empty item does not, so "1,,2" holds two
        // numbers.
        if (read || value != 0) {
            ++counted;
            // The value is counted before the walk stops, so the result includes the last one
            // stored.
            if (!store(value)) break;
        }
        while (*p != 0 && *p != u',') ++p;
        // Whatever stood between the number and the comma has been dropped: "12.5,7" gives 12 and
        // 7, and "10 20" gives only 10.
        if (*p == 0) break;
        ++p;
    }
    return counted;
}

// The longest value, -2147483648, takes 11 characters, so the buffer has room for any value and
// the error result need not be looked at.
void AppendNumber(std::u16string& text, int32_t value, bool comma) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    if (comma) text.push_back(u',');
    for (const char* c = digits; c != end; ++c) text.push_back(static_cast<char16_t>(*c));
}

// The values 10, 20, 30 become "10,20,30"; no values give an empty text.
std::u16string CoordinateText(std::span<const int32_t> values) {
    std::u16string text;
    for (size_t i = 0; i < values.size(); ++i) AppendNumber(text, values[i], i != 0);
    return text;
}

// The map name of a record: its length at 6 (units, with its NUL) and offset at 8; false when it
// leaves the record.
bool ReadRecordName(std::span<const uint8_t> record, std::u16string& name) {
    plat::LittleEndianReader in(record);
    if (!in.Skip(6)) return false;
    const uint16_t units = in.U16();
    const uint32_t offset = in.U32();
    if (!in.Ok()) return false;
    // A length of 0 is a record without a name, not a damaged one; the offset is then not looked
    // at.
    if (units == 0) return true;
    // The offset is compared first so that the subtraction cannot wrap. With 100 bytes and offset
    // 90, five units fit and six are refused.
    if (offset > record.size() || (record.size() - offset) / 2 < units) return false;
    plat::LittleEndianReader text(record.subspan(offset, size_t{units} * 2));
    for (uint16_t i = 0; i < units; ++i) {
        const auto unit = static_cast<char16_t>(text.U16());
        // The name ends at its first NUL, which is not stored; a name that fills its length
        // without one is taken whole.
        if (unit == 0) break;
        name.push_back(unit);
    }
    return true;
}

// The coordinate text and shape of one region in the model's pixels.
void ExportRegionCoordinates(const ClickMapBlockRegion& region, int32_t sx, int32_t sy, HtmlMapAreaEntry& entry,
                             std::u16string& coords) {
    // Set in advance for all shapes; the ellipse case replaces it when it has to export a polygon.
    entry.shape = region.shape;
    switch (region.shape) {
    case ClickMapBlockRegion::kRectangle: {
        const plat::gfx::Point p1 = CHtmlMapConverter::DocToPixels(region.rect.left, region.rect.top);
        const plat::gfx::Point p2 = CHtmlMapConverter::DocToPixels(region.rect.right, region.rect.bottom);
        // The corners keep the order they have in the record; they are not sorted.
        const int32_t values[4] = {Scaled(p1.x, sx), Scaled(p1.y, sy), Scaled(p2.x, sx), Scaled(p2.y, sy)};
        coords = CoordinateText(values);
        break;
    }
    case ClickMapBlockRegion::kEllipse: {
        const int64_t rx = region.radiusX;
        const int64_t ry = region.radiusY;
        // The scaled horizontal radius as a percentage of the scaled vertical one. Radii 200 and
        // 100 at 50 and 100 percent give 100, a circle. A zero divisor gives 0, which leads to the
        // polygon.
        const int64_t ratio = ry != 0 && sy != 0 ? rx * sx * 100 / ry / sy : 0;
        // Within 5 percent the ellipse passes as a circle, and its rotation is left out.
        if (ratio >= 95 && ratio <= 105) {
            const plat::gfx::Point centre = CHtmlMapConverter::DocToPixels(region.centre.x, region.centre.y);
            const plat::gfx::Point radii = CHtmlMapConverter::DocToPixels(region.radiusX, region.radiusY);
            // The radius is the mean of the two scaled radii; 200 is 100 for the percent times 2
            // for the mean. Pixel radii 40 and 20 at 50 and 100 percent give 4000 / 200 = 20.
            const int32_t values[3] = {Scaled(centre.x, sx), Scaled(centre.y, sy),
                                       plat::SaturateInt32((int64_t{radii.x} * sx + int64_t{radii.y} * sy) / 200)};
            coords = CoordinateText(values);
            break;
        }
        entry.shape = CHtmlMapConverter::kPolygon;
        std::array<plat::gfx::Point, CHtmlMapConverter::kEllipsePolygonPoints> points;
        if (CHtmlMapConverter::EllipseToPolygon(region.centre, region.radiusX, region.radiusY, region.rotation, points,
                                                sx, sy) == 1) {
            std::array<int32_t, 2 * CHtmlMapConverter::kEllipsePolygonPoints> values;
            // The points are scaled and in pixels already, so they are only laid out as x, y
            // pairs: 20 points make 40 numbers.
            for (size_t i = 0; i < points.size(); ++i) {
                values[2 * i] = points[i].x;
                values[2 * i + 1] = points[i].y;
            }
            coords = CoordinateText(values);
        }
        break;
    }
    case ClickMapBlockRegion::kPolygon: {
        std::vector<int32_t> values;
        values.reserve(region.points.size() * 2);
        for (const plat::gfx::Point& point : region.points) {
            const plat::gfx::Point pixels = CHtmlMapConverter::DocToPixels(point.x, point.y);
            values.push_back(Scaled(pixels.x, sx));
            values.push_back(Scaled(pixels.y, sy));
        }
        coords = CoordinateText(values);
        break;
    }
    default:  // the default area, and shapes the model does not know: no coordinates
        break;
    }
}

// One area the import keeps: its model entry (null for the default area it adds), its shape
// and its number of coordinates.
struct KeptArea {
    // Borrowed from the model's list, so the model data must outlive the kept areas.
    const HtmlMapAreaEntry* entry = nullptr;
    uint8_t shape = 0;
    // The count written to the record, which can differ from the text's: a circle reads 3 numbers
    // and stores 5.
    int32_t coordinates = 0;
    // Length 1 is a lone NUL, which is right as it stands for an area without an entry.
    int32_t linkUnits = 1;
    int32_t targetUnits = 1;
};

// The kept areas in record order, the default area last.
std::vector<KeptArea> KeptAreas(const plat::html::HtmlMapAreaList& list) {
    std::vector<KeptArea> kept;
    std::optional<KeptArea> defaultArea;
    // The limit counts areas looked at, not areas kept: a skipped area among the first 128 is not
    // made up for by a later one.
    const int32_t looked = std::min(list.count, CHtmlMapConverter::kMaxImportAreas);
    for (int32_t i = 0; i < looked; ++i) {
        const HtmlMapAreaEntry& entry = list.entries[i];
        const int32_t numbers = CHtmlMapConverter::CountMapNumbers(entry.coords);
        KeptArea area{&entry, 0, 0};
        switch (entry.shape) {
        case CHtmlMapConverter::kRectangle:
            if (numbers < 4) continue;
            area.coordinates = 4;
            break;
        case CHtmlMapConverter::kCircle:
            if (numbers < 3) continue;
            // Centre x and y, the radius twice and a closing 0, as ImportCoordinates lays them
            // out.
            area.coordinates = 5;
            break;
        case CHtmlMapConverter::kPolygon:
            if (numbers < kMinPolygonNumbers) continue;
            // Clearing the lowest bit drops an unpaired last number: 7 becomes 6, and 5 becomes 4.
            area.coordinates = numbers & ~1;
            break;
        case CHtmlMapConverter::kDefault:
            // Only the first default area is held, apart from the others, so that it can go last;
            // later ones are passed over.
            if (!defaultArea) defaultArea = area;
            continue;
        default:
            continue;
        }
        area.shape = static_cast<uint8_t>(entry.shape);
        kept.push_back(area);
    }
    if (!defaultArea) {
        defaultArea = KeptArea{};
        // Makes room for the added default area, so that the total stays within 128 and each next
        // number fits its byte. A default area found among the 128 leaves at most 127 others, so
        // nothing has to go then.
        if (kept.size() == static_cast<size_t>(CHtmlMapConverter::kMaxImportAreas)) kept.pop_back();
    }
    defaultArea->shape = CHtmlMapConverter::kDefault;
    kept.push_back(*defaultArea);
    // The lengths are measured here once; the size calculation and the writing both use them and
    // so cannot disagree.
    for (KeptArea& area : kept) {
        if (area.entry == nullptr) continue;
        area.linkUnits = CHtmlMapConverter::MapStringUnits(area.entry->link);
        area.targetUnits = CHtmlMapConverter::MapStringUnits(area.entry->target);
    }
    return kept;
}

// Writes a text of `units` units (its NUL included): a text of length 1 as a single NUL.
void WriteMapText(plat::LittleEndianWriter& out, const char16_t* text, int32_t units) {
    // With one unit the loop does not run, so the text may be null. "abc" has 4 units: three
    // characters and the NUL.
    for (int32_t i = 0; i + 1 < units; ++i) out.Write<uint16_t>(text[i]);
    out.Write<uint16_t>(0);
}

// The area's coordinates in 0.01 mm, scaled.
std::vector<int32_t> ImportCoordinates(const KeptArea& area, int32_t cx, int32_t cy, int32_t ex, int32_t ey) {
    std::vector<int32_t> values(static_cast<size_t>(area.coordinates));
    if (area.entry == nullptr || values.empty()) return values;
    if (area.shape == CHtmlMapConverter::kCircle) {
        int32_t circle[3] = {};
        // The count can be ignored, since KeptAreas has already refused circles with fewer than 3
        // numbers.
        static_cast<void>(CHtmlMapConverter::ParseMapNumbers(area.entry->coords, circle));
        // The sign is dropped and a zero radius becomes one pixel. INT32_MIN is handled apart
        // because its absolute value does not fit 32 bits.
        const int32_t radius = circle[2] == 0 ? 1 : circle[2] == INT32_MIN ? INT32_MAX : std::abs(circle[2]);
        values = {circle[0], circle[1], radius, radius, 0};
    } else {
        // The vector's size limits the reading, so surplus numbers, such as the odd last one of a
        // polygon, are not stored.
        static_cast<void>(CHtmlMapConverter::ParseMapNumbers(area.entry->coords, values));
    }
    for (size_t i = 0; i < values.size(); ++i) {
        const int64_t doc = CHtmlMapConverter::PixelsToDoc(values[i]);
        // Even places are horizontal, odd ones vertical. A circle's two radii thus scale
        // separately and become an ellipse when the ratios differ. At 96 pixels to the inch, 96
        // becomes 2540, and with cx / ex of 1 / 2 it is stored as 1270.
        values[i] = plat::SaturateInt32(i % 2 == 0 ? doc * cx / ex : doc * cy / ey);
    }
    return values;
}

// Each pointer is checked before it is followed, and the list must hold at least one entry. The
// name, links and targets are not checked, since MapStringUnits accepts null for them.
bool IsModelMap(const HtmlMapData* model) {
    if (model == nullptr || model->one != 1 || model->zero != 0 || model->minusOne != -1 || model->code != kMapCode) {
        return false;
    }
    const plat::html::HtmlMapElement* element = model->element;
    return element != nullptr && element->code == kMapCode && element->last == 0 && element->areas != nullptr &&
           element->areas->count > 0 && element->areas->entries != nullptr;
}

}  // namespace

plat::gfx::Point CHtmlMapConverter::DocToPixels(int32_t x, int32_t y) { return {HimetricToPixels(x), HimetricToPixels(y)}; }

int32_t CHtmlMapConverter::PixelsToDoc(int32_t pixels) { return PixelsToHimetric(pixels); }

int32_t CHtmlMapConverter::CountMapNumbers(const char16_t* text) {
    return WalkMapNumbers(text, [](int32_t) { return true; });
}

int32_t CHtmlMapConverter::ParseMapNumbers(const char16_t* text, std::span<int32_t> values) {
    // The callback stores before it checks for room, so an empty span must not reach the walk.
    if (values.empty()) return 0;
    size_t stored = 0;
    return WalkMapNumbers(text, [&](int32_t value) {
        values[stored++] = value;
        // Ends the walk when the span is full; the next store would otherwise run past its end.
        return stored < values.size();
    });
}

// Null and the empty text both give 1, so both are written as a single NUL.
int32_t CHtmlMapConverter::MapStringUnits(const char16_t* text) {
    if (text == nullptr) return 1;
    return plat::SaturateInt32(static_cast<int64_t>(std::char_traits<char16_t>::length(text)) + 1);
}

// The ellipse is built as a figure, scaled by the library, measured again and then sampled. The
// points may be partly filled when the result is 0, so they are to be used only after a 1.
int32_t CHtmlMapConverter::EllipseToPolygon(plat::gfx::Point centre, int32_t radiusX, int32_t radiusY,
                                            uint16_t rotation, std::array<plat::gfx::Point, kEllipsePolygonPoints>& points,
                                            int32_t sx, int32_t sy) {
    const CFigureLibraryThread thread;
    if (thread.Get() == 0) return 0;
    // The closed ellipse as a figure whose region bounds it; its own bytes carry the rotation,
    // the start angle and the sweep (big-endian, as the library stores numbers).
    const int64_t left = int64_t{centre.x} - radiusX;
    // The edges are summed in 64 bits, since a centre and a radius near the 32-bit limits would
    // overflow.
    const int64_t top = int64_t{centre.y} - radiusY;
    const int64_t right = int64_t{centre.x} + radiusX;
    const int64_t bottom = int64_t{centre.y} + radiusY;
    const plat::FigureRegion region{DocToFigureLibrary(left), DocToFigureLibrary(top), DocToFigureLibrary(right),
                                    DocToFigureLibrary(bottom)};
    std::vector<uint8_t> figure;
    try {
        std::vector<uint8_t> arcBytes;
        plat::BigEndianAppender arc(arcBytes);
        arc.Append<int32_t>(rotation);
        arc.Append<int32_t>(0);
        arc.Append<int32_t>(kFigureFullTurn);
        figure = plat::MakeFigure(plat::kFigureTypeEllipse, region, arcBytes);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    const auto origin = static_cast<int32_t>(-kFigureLibraryOrigin);
    if (rtlib::VOV_expandFig(thread.Get(), figure.data(), origin, origin, sx, sy) != 1) return 0;
    int32_t box[4] = {};
    // The box is taken after the scaling, so the centre and radii drawn from it already carry sx
    // and sy.
    if (rtlib::VOV_calcFigRegion(thread.Get(), figure.data(), box, 0) != 1) return 0;
    // The centre is the middle of the box and the radii are half its sides: 100 to 300 gives
    // centre 200 and radius 100.
    const plat::FigureEllipseArc ellipse{
        plat::SaturateInt32((int64_t{box[0]} + box[2]) / 2), plat::SaturateInt32((int64_t{box[1]} + box[3]) / 2),
        plat::SaturateInt32((int64_t{box[2]} - box[0]) / 2), plat::SaturateInt32((int64_t{box[3]} - box[1]) / 2),
        0, kFigureFullTurn, rotation};
    // Steps of 18 degrees from 0 to 342; the starting point is not repeated at the end.
    for (size_t i = 0; i < points.size(); ++i) {
        int32_t point[2] = {};
        if (rtlib::VOV_calcEllipPoint(thread.Get(), &ellipse, static_cast<int32_t>(i) * kEllipsePolygonStep, point) != 1) {
            return 0;
        }
        points[i] = DocToPixels(FigureLibraryToDoc(point[0]), FigureLibraryToDoc(point[1]));
    }
    return 1;
}

int32_t CHtmlMapConverter::MapToModel(std::span<const uint8_t> record, uint32_t& handle, int32_t ax, int32_t ay,
                                      int32_t bx, int32_t by) const {
    // Cleared first, so that each failing return leaves the caller without a handle.
    handle = 0;
    if (record.empty() || bx == 0 || by == 0) return 0;
    const int32_t sx = ScalePercent(ax, bx);
    const int32_t sy = ScalePercent(ay, by);
    try {
        std::vector<ClickMapBlockRegion> regions;
        if (ReadClickMapBlock(record, regions) != ClickMapBlockStatus::kWellFormed) return 0;
        auto datum = std::make_unique<HtmlMapDatum>();
        if (!ReadRecordName(record, datum->name)) return 0;
        // Entries and texts get their full size before the loop, so the references taken in it
        // stay valid.
        datum->entries.resize(regions.size());
        datum->texts.resize(regions.size());
        for (size_t m = 0; m < regions.size(); ++m) {
            HtmlMapAreaEntry& entry = datum->entries[m];
            HtmlMapDatum::AreaTexts& texts = datum->texts[m];
            entry.number = static_cast<int32_t>(m + 1);
            ExportRegionCoordinates(regions[m], sx, sy, entry, texts.coords);
            // An area with only a sub-address still counts as a link; the mark is set only when
            // both parts are empty.
            if (regions[m].address.empty() && regions[m].subAddress.empty()) {
                entry.noLink = 1;
            } else {
                texts.link = regions[m].address;
                texts.target = regions[m].subAddress;
            }
        }
        // Linked only after the name and all texts are in place, and before the datum is given
        // away.
        datum->Link();
        // The store takes ownership here; from now on the map is reached through the handle alone.
        handle = plat::html::TheHtmlTagData().Add(std::move(datum));
        return handle != 0 ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t CHtmlMapConverter::MapFromModel(const HtmlMapData* model, std::vector<uint8_t>& record, int32_t cx, int32_t cy,
                                        int32_t ex, int32_t ey) const {
    record.clear();
    if (!IsModelMap(model) || ex == 0 || ey == 0) return 0;
    try {
        const std::vector<KeptArea> kept = KeptAreas(*model->element->areas);
        const int32_t nameUnits = MapStringUnits(model->element->name);
        // Sizes in 64 bits: the record is made only when it fits kMaxRecordSize, so that every
        // 16-bit length and offset in it holds its value.
        std::vector<uint64_t> offsets;
        // The first area starts behind the head and one 4-byte offset per area: with two areas at
        // 12 + 8 = 20.
        uint64_t total = kRecordHeadSize + 4 * uint64_t{kept.size()};
        for (const KeptArea& area : kept) {
            offsets.push_back(total);
            // A rectangle without link and target takes 12 + 16 + 4 = 32 bytes, a bare default
            // area 16. The two start at 20 and 52, and the name follows at 68; with "map" as the
            // name, 8 bytes, the total is 76.
            total += kAreaHeadSize + 4 * uint64_t(area.coordinates) + 2 * (uint64_t(area.linkUnits) + uint64_t(area.targetUnits));
            if (total > kMaxRecordSize) return 0;
        }
        const uint64_t nameOffset = total;
        total += 2 * uint64_t(nameUnits);
        if (total > kMaxRecordSize) return 0;

        std::vector<uint8_t> bytes(static_cast<size_t>(total), 0);
        plat::LittleEndianWriter out(bytes);
        out.Write<uint32_t>(static_cast<uint32_t>(total));
        out.Write<uint16_t>(static_cast<uint16_t>(kept.size()));
        out.Write<uint16_t>(static_cast<uint16_t>(nameUnits));
        out.Write<uint32_t>(static_cast<uint32_t>(nameOffset));
        for (const uint64_t offset : offsets) out.Write<uint32_t>(static_cast<uint32_t>(offset));
        for (size_t i = 0; i < kept.size(); ++i) {
            const KeptArea& area = kept[i];
            // Counted from the area's own start, not the record's: for a rectangle the link is at
            // 28, and with an empty link the target at 30.
            const uint32_t linkOffset = kAreaHeadSize + 4 * static_cast<uint32_t>(area.coordinates);
            out.Write<uint8_t>(static_cast<uint8_t>(i + 1 == kept.size() ? 0 : i + 1));
            out.Write<uint8_t>(area.shape);
            out.Write<uint16_t>(static_cast<uint16_t>(area.coordinates));
            out.Write<uint16_t>(static_cast<uint16_t>(area.linkUnits));
            out.Write<uint16_t>(static_cast<uint16_t>(area.targetUnits));
            out.Write<uint16_t>(static_cast<uint16_t>(linkOffset));
            out.Write<uint16_t>(static_cast<uint16_t>(linkOffset + 2 * static_cast<uint32_t>(area.linkUnits)));
            // The number of values equals the count written above, five for a circle, as the
            // offsets require.
            for (const int32_t value : ImportCoordinates(area, cx, cy, ex, ey)) out.Write<int32_t>(value);
            // The added default area has no entry; its lengths are 1, so the null text is not
            // read.
            WriteMapText(out, area.entry != nullptr ? area.entry->link : nullptr, area.linkUnits);
            WriteMapText(out, area.entry != nullptr ? area.entry->target : nullptr, area.targetUnits);
        }
        WriteMapText(out, model->element->name, nameUnits);
        // Cross-checks the two passes: the bytes written must come to exactly the total worked out
        // before.
        if (!out.Ok() || out.Position() != bytes.size()) return 0;
        record = std::move(bytes);
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

}  // namespace vlk
