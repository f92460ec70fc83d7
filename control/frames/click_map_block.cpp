/*
 * Turns the bytes of a map block into region records, and those records into the shapes of a click
 * map. ReadClickMapBlock checks the head, then follows the offset table and has each region read
 * within the block, with its strings last. BuildClickMap takes the records afterwards, drops those
 * without area and records which region each remaining shape came from. A broken chain is reported
 * only through the status, so the caller must look at it before building a map.
 */
#include "control/frames/click_map_block.h"

#include <array>
#include <new>
#include <optional>

#include "control/frames/click_map_ellipse.h"
#include "platform/gfx/area_shape.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

constexpr size_t kMapBlockHeadSize = 12;

using MapBlockReader = plat::LittleEndianReader;

// A string of `count` units with its terminator; the text ends at its first 0 unit.
bool ReadMapRegionString(MapBlockReader& in, int16_t count, std::u16string& text) {
    if (count < 0) return false;
    const auto units = static_cast<size_t>(count);
    // Checked before the reserve, so a large count in a short block cannot cause a large
    // allocation.
    if (in.Remaining() / 2 < units) return false;
    text.reserve(units);
    bool ended = false;
    for (size_t i = 0; i < units; ++i) {
        const auto unit = static_cast<char16_t>(in.U16());
        // Units after the first 0 are still read, because what follows starts after the full
        // count. Units a, b, 0, c, 0 with a count of 5 give "ab" and move the reader 10 bytes.
        if (unit == 0) ended = true;
        if (!ended) text.push_back(unit);
    }
    return in.Ok();
}

// Reads the region at offset and adds the bytes it takes to `consumed`.
bool ReadMapRegion(std::span<const uint8_t> block, uint32_t offset, ClickMapBlockRegion& region, size_t& consumed) {
    // subspan needs an offset within the block. An offset equal to the size passes here and gives
    // an empty span, on which the reads below fail.
    if (offset > block.size()) return false;
    MapBlockReader in(block.subspan(offset));
    region.chainByte = in.U8();
    region.shape = in.U8();
    const int16_t coordinates = in.I16();
    const int16_t addressUnits = in.I16();
    const int16_t subAddressUnits = in.I16();
    if (!in.Skip(4)) return false;
    switch (region.shape) {
    case ClickMapBlockRegion::kRectangle:
        // Braced initialisers are evaluated left to right, so the four reads follow the order of
        // the bytes. The same holds for the points below.
        region.rect = {in.I32(), in.I32(), in.I32(), in.I32()};
        break;
    case ClickMapBlockRegion::kEllipse:
        region.centre = {in.I32(), in.I32()};
        region.radiusX = in.I32();
        region.radiusY = in.I32();
        region.rotation = in.U16();
        if (!in.Skip(2)) return false;
        break;
    case ClickMapBlockRegion::kPolygon: {
        // The count is held against the bytes left before the points are sized. With 7
        // coordinates, 28 bytes must remain; three points are made and the seventh value is read
        // and dropped, so that the address starts at the right byte.
        if (coordinates < 0 || in.Remaining() / 4 < static_cast<size_t>(coordinates)) return false;
        region.points.resize(static_cast<size_t>(coordinates) / 2);
        for (plat::gfx::Point& point : region.points) point = {in.I32(), in.I32()};
        if (coordinates % 2 != 0) static_cast<void>(in.I32());
        break;
    }
    // A whole object and an unknown shape have no coordinates here, so their strings follow the 12
    // fixed bytes directly.
    default:
        break;
    }
    if (!in.Ok() || !ReadMapRegionString(in, addressUnits, region.address) ||
        !ReadMapRegionString(in, subAddressUnits, region.subAddress)) {
        return false;
    }
    consumed += in.Position();
    return true;
}

// The region's shape; nullopt for a region that encloses no area (no point can hit it).
std::optional<plat::gfx::ClickRegion> ClickShapeOf(const ClickMapBlockRegion& region, plat::gfx::Size natural,
                                              std::array<plat::gfx::Point, kEllipseRegionPoints>& ellipse) {
    using plat::gfx::AreaShape;
    using plat::gfx::ClickRegion;
    ClickRegion shape;
    switch (region.shape) {
    case ClickMapBlockRegion::kRectangle:
        shape.rect = region.rect;
        break;
    case ClickMapBlockRegion::kWholeObject:
        shape.rect = {0, 0, natural.width, natural.height};
        break;
    case ClickMapBlockRegion::kEllipse:
        // A failure of the figure library drops the region in the same way as a radius that is not
        // above 0.
        if (EllipseRegionPoints(region.centre, region.radiusX, region.radiusY, region.rotation, ellipse) == 0) {
            return std::nullopt;
        }
        shape.kind = ClickRegion::Kind::kPolygon;
        shape.points = ellipse;
        break;
    case ClickMapBlockRegion::kPolygon:
        shape.kind = ClickRegion::Kind::kPolygon;
        shape.points = region.points;
        break;
    default:
        return std::nullopt;
    }
    // The shape is built here just to learn whether it has an area; the result itself is not kept.
    const bool hasArea = shape.kind == ClickRegion::Kind::kRectangle ? AreaShape::MakeRectangle(shape.rect).has_value()
                                                                     : AreaShape::MakePolygon(shape.points).has_value();
    if (!hasArea) return std::nullopt;
    return shape;
}

}  // namespace

uint32_t ClickMapBlockLength(std::span<const uint8_t> block) {
    uint32_t length = 0;
    return plat::LoadAt<plat::ByteOrder::kLittle>(block, 0, length) ? length : 0;
}

ClickMapBlockStatus ReadClickMapBlock(std::span<const uint8_t> block, std::vector<ClickMapBlockRegion>& regions) {
    regions.clear();
    if (block.size() < kMapBlockHeadSize || ClickMapBlockLength(block) != block.size()) {
        return ClickMapBlockStatus::kMalformed;
    }
    MapBlockReader in(block);
    static_cast<void>(in.U32());
    const int16_t count = in.I16();
    // The whole offset table must fit before the loop reads from it.
    if (count < 0 || !in.Skip(6) || in.Remaining() / 4 < static_cast<size_t>(count)) {
        return ClickMapBlockStatus::kMalformed;
    }
    bool chained = true;
    // Regions may not share bytes beyond what the block holds: offsets that name the same bytes
    // again and again would multiply the work and the copies of the strings.
    size_t consumed = kMapBlockHeadSize + static_cast<size_t>(count) * 4;
    try {
        const auto regionCount = static_cast<size_t>(count);
        for (size_t i = 0; i < regionCount; ++i) {
            const uint32_t offset = in.U32();
            ClickMapBlockRegion region;
            // Two offsets that name the same 12-byte region in a block of 32 bytes are refused:
            // head and table count 20, the first region makes 32 and the second 44, which is above
            // the block's size.
            if (offset < kMapBlockHeadSize || !ReadMapRegion(block, offset, region, consumed) || consumed > block.size()) {
                regions.clear();
                return ClickMapBlockStatus::kMalformed;
            }
            // Three regions must carry 1, 2 and 0. The byte ends at 255, so a block of more than
            // 256 regions cannot match.
            const size_t expected = i + 1 == regionCount ? 0 : i + 1;
            // Reading goes on after a mismatch, so a later region that leaves the block still
            // makes the answer kMalformed.
            if (region.chainByte != expected) chained = false;
            regions.push_back(std::move(region));
        }
    } catch (const std::bad_alloc&) {
        regions.clear();
        return ClickMapBlockStatus::kMalformed;
    }
    return chained ? ClickMapBlockStatus::kWellFormed : ClickMapBlockStatus::kBrokenChain;
}

int32_t BuildClickMap(std::span<const ClickMapBlockRegion> regions, plat::gfx::Size natural, plat::gfx::ClickMap& map,
                      std::vector<size_t>& regionOfShape) {
    try {
        std::vector<plat::gfx::ClickRegion> shapes;
        // Ellipse points live as long as the shapes that view them.
        std::vector<std::array<plat::gfx::Point, kEllipseRegionPoints>> ellipses(regions.size());
        regionOfShape.clear();
        for (size_t i = 0; i < regions.size(); ++i) {
            // The ellipse slots are all made before the loop, one per region, so the vector never
            // grows and the views held by earlier shapes stay valid.
            std::optional<plat::gfx::ClickRegion> shape = ClickShapeOf(regions[i], natural, ellipses[i]);
            if (!shape) continue;
            shapes.push_back(*shape);
            // Pushed together with the shape to keep both lists in step: if region 1 of three is
            // left out, the list is 0, 2.
            regionOfShape.push_back(i);
        }
        return map.Set(shapes);
    } catch (const std::bad_alloc&) {
        // regionOfShape may be partly filled here, so it must not be used after a 0.
        return 0;
    }
}

}  // namespace vlk
