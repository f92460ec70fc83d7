#pragma once
// One of the nine page-decoration areas of a page layout (the page-number area, the odd- and
// even-page top, right, bottom and left areas): its placement, its text format and the text
// store that holds its text. A fixed 376-byte little-endian record.

#include <cstddef>
#include <cstdint>
#include <span>

#include "control/styles/area_format.h"

namespace vlk {

struct CHeaderFooterRecord {
    static constexpr uint32_t kSize = 376;
    static constexpr int16_t kNoStore = -1;

    // The areas, by index.
    enum Area : int32_t {
        kPageNumberArea = 0,
        kOddTop = 1,
        kEvenTop = 2,
        kOddRight = 3,
        kEvenRight = 4,
        kOddBottom = 5,
        kEvenBottom = 6,
        kOddLeft = 7,
        kEvenLeft = 8,
        kAreaCount = 9,
    };
    // Values of Position.
    enum Placement : uint8_t { kTop = 0, kBottom = 1, kLeft = 2, kRight = 3 };

    uint8_t Visible;  // non-zero when the area is shown
    int32_t Margin;   // distance of the area from the paper edge
    uint8_t Position;
    uint8_t DecoFlag9;
    int32_t DecoValue12;
    int32_t DecoValue16;  // distance of the area from the opposite paper edge
    // The area's text format; its first three bytes are the record's DecoFlag20..22.
    CHeaderFooterFormat Format;
    int16_t StoreId;  // text store of the area's text; -1 none

    [[nodiscard]] bool ReadFrom(std::span<const uint8_t> image);
    [[nodiscard]] bool WriteTo(std::span<uint8_t> image) const;
};

static_assert(sizeof(CHeaderFooterRecord) == CHeaderFooterRecord::kSize);
static_assert(offsetof(CHeaderFooterRecord, Format) == 20);
static_assert(offsetof(CHeaderFooterRecord, Format.LineSpaceMode) == 23);
static_assert(offsetof(CHeaderFooterRecord, Format.LineSpace) == 24);
static_assert(offsetof(CHeaderFooterRecord, Format.FontIds) == 240);
static_assert(offsetof(CHeaderFooterRecord, Format.AreaFlags347) == 367);
static_assert(offsetof(CHeaderFooterRecord, StoreId) == 372);

using HeaderFooterRecords = std::span<CHeaderFooterRecord, CHeaderFooterRecord::kAreaCount>;

// The resets of the nine records of a page layout: every field by its column, then the
// placement of each area by its index. The unset reset also clears the margins of hidden
// areas. Both set every StoreId to -1.
void DefaultHeaderFooterRecords(HeaderFooterRecords records);
void UnsetHeaderFooterRecords(HeaderFooterRecords records);
// The state a record is decoded over: hidden, margin 500 at the bottom, format unset, no
// store; DecoFlag22 is kept.
void PrepareReadHeaderFooterRecord(CHeaderFooterRecord& record);
// Member-wise copy, the store id included; a copy onto itself does nothing.
void CopyHeaderFooterRecord(CHeaderFooterRecord& target, const CHeaderFooterRecord& source);
// The decoration fields Visible .. DecoFlag22 and the format as EqualAreaFormat compares it;
// the margin is ignored while a's area is hidden and placed neither at the top nor at the
// right. Store ids and font ids are not compared.
bool EqualHeaderFooterRecord(const CHeaderFooterRecord& a, const CHeaderFooterRecord& b);

}  // namespace vlk
