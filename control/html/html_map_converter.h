#pragma once
// Clickable image maps between a picture frame's map record (control/frames/click_map_block.h:
// coordinates in 0.01 mm) and the HTML model's map data (HtmlMapData, coordinate texts in
// pixels as in an AREA's COORDS). A stateless converter made for one call.
//
// The record made by MapFromModel, little-endian:
//   0 u32 total size, 4 u16 area count, 6 u16 name length (units, NUL included), 8 u32 name
//   offset, 12 u32 × count area offsets; then the areas, then the name. An area: u8 next
//   number (index + 1, 0 for the last), u8 shape, u16 coordinate count n, u16 link length,
//   u16 target length, u16 link offset (12 + 4n), u16 target offset, n × i32 coordinates, the
//   link, the target (each NUL-terminated).

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/modules/html/html_model_records.h"

namespace vlk {

class CHtmlMapConverter {
public:
    // Shapes of areas, in the record and in the model alike.
    static constexpr uint8_t kRectangle = 1;
    static constexpr uint8_t kCircle = 2;  // in the record: circle or ellipse
    static constexpr uint8_t kPolygon = 3;
    static constexpr uint8_t kDefault = 4;
    // An import keeps at most this many areas.
    static constexpr int32_t kMaxImportAreas = 128;
    // The points of an ellipse exported as a polygon.
    static constexpr size_t kEllipsePolygonPoints = 20;
    // A record larger than a frame can hold and save is not made.
    static constexpr size_t kMaxRecordSize = 0xFFFF - 4;

    // Export. The record as model data under a new tag-data handle (a plat::html::HtmlMapDatum
    // whose Data() is the structure the model takes; the model frees it with the handle), with
    // the horizontal scale ax × 100 / bx percent and the vertical ay × 100 / by. 1 with the
    // handle; 0 and handle 0 when there is no record, the record is damaged or its area chain
    // is broken, a denominator is 0, or memory runs out.
    [[nodiscard]] int32_t MapToModel(std::span<const uint8_t> record, uint32_t& handle, int32_t ax, int32_t ay,
                                     int32_t bx, int32_t by) const;

    // Import. The model's map as a new record: rectangles with 4 numbers, circles with 3,
    // polygons with 5 or more (an even count kept) and the first default area, among the first
    // kMaxImportAreas areas, in order; the default area at the end, one without link made when
    // there is none. Horizontal values are scaled by cx / ex, vertical ones by cy / ey. 1 with
    // the record; 0 and the record empty for data of another shape, a denominator of 0, a
    // record that would pass kMaxRecordSize, or memory running out.
    [[nodiscard]] int32_t MapFromModel(const plat::html::HtmlMapData* model, std::vector<uint8_t>& record, int32_t cx,
                                       int32_t cy, int32_t ex, int32_t ey) const;

    // A point in 0.01 mm as screen pixels, and a pixel length as 0.01 mm (96 per inch).
    static plat::gfx::Point DocToPixels(int32_t x, int32_t y);
    static int32_t PixelsToDoc(int32_t pixels);

    // The numbers of a coordinate text: decimal numbers (white space and a sign allowed) each
    // before the next comma; items that are not numbers are skipped. Both read up to the
    // text's NUL (null counts 0); ParseMapNumbers stores at most values.size() and returns the
    // number stored.
    static int32_t CountMapNumbers(const char16_t* text);
    static int32_t ParseMapNumbers(const char16_t* text, std::span<int32_t> values);
    // The text's length in units with its NUL; 1 for no text.
    static int32_t MapStringUnits(const char16_t* text);

    // The ellipse (centre, radii and rotation in 0.01 mm and 1/64 degree) scaled by sx and sy
    // percent, as 20 points in pixels, through the figure library. 1, or 0 when the library
    // fails.
    [[nodiscard]] static int32_t EllipseToPolygon(plat::gfx::Point centre, int32_t radiusX, int32_t radiusY,
                                                  uint16_t rotation,
                                                  std::array<plat::gfx::Point, kEllipsePolygonPoints>& points,
                                                  int32_t sx, int32_t sy);
};

}  // namespace vlk
