/*
 * Resets, loads, stores, copies and compares page-decoration records by walking one compile-time
 * table of fields, kFields. The table joins the decoration fields, the area-format fields shifted
 * to their place in this record, and the store id at the end. A reset first fills the fields from
 * one column of the table and then applies overrides that depend on the index of the area. Some
 * fields carry marks such as kHiddenAreaMargin, by which a comparison leaves them out. A field
 * that is missing from the table takes no part in any of these operations.
 */
#include "control/styles/header_footer_record.h"

#include <algorithm>

#include "control/styles/area_format_fields.h"
#include "control/styles/record_field_table.h"

namespace vlk::header_footer_fields {

// Fixes the record type, so that the entries below give only offset, member, reset values and
// marks.
#define VLK_DECORATION_FIELD(offset, member, ...) VLK_RECORD_FIELD(CHeaderFooterRecord, offset, member, __VA_ARGS__)

inline constexpr auto kLeadingFields = std::to_array<RecordField>({
    VLK_DECORATION_FIELD(0, Visible, 0, 0),
    VLK_DECORATION_FIELD(4, Margin, 1000, 2000, kHiddenAreaMargin),
    VLK_DECORATION_FIELD(8, Position, 1, 2),
    VLK_DECORATION_FIELD(9, DecoFlag9, 1, 1),
    VLK_DECORATION_FIELD(12, DecoValue12, 0, 0),
    VLK_DECORATION_FIELD(16, DecoValue16, 0, 0),
    VLK_DECORATION_FIELD(20, Format.DecoFlag20, 0, 0),
    VLK_DECORATION_FIELD(21, Format.DecoFlag21, 0, 0),
    VLK_DECORATION_FIELD(22, Format.DecoFlag22, 0, 0),
});

// The kTextStoreId mark lets EqualHeaderFooterRecord skip the store id, while loading, storing and
// copying still cover it.
inline constexpr auto kClosingFields = std::to_array<RecordField>({
    VLK_DECORATION_FIELD(372, StoreId, -1, -1, kTextStoreId),
});

#undef VLK_DECORATION_FIELD

// The area-format fields at their places in the record: LineSpaceMode after the decoration
// flags, and AreaFlag24 and AreaValues28 unset to 0.
constexpr auto FormatFields() {
    // Format starts at byte 20, so an area-format field at offset 220 ends up at 240 in this
    // record.
    constexpr std::size_t base = offsetof(CHeaderFooterRecord, Format);
    auto fields = record_fields::MovedFields(area_format_fields::kFields, base);
    for (RecordField& field : fields) {
        // Undoes the shift, because the cases below are told apart by the offset within
        // CAreaFormat.
        const std::size_t areaOffset = field.offset - base;
        if (areaOffset == offsetof(CAreaFormat, LineSpaceMode)) {
            // The format here begins with three decoration flags and has its LineSpaceMode right
            // after them, at byte 23, so this offset is taken from the record and not from the
            // shift.
            field.offset = offsetof(CHeaderFooterRecord, Format.LineSpaceMode);
        } else if (areaOffset == offsetof(CAreaFormat, AreaFlag24) ||
                   areaOffset == offsetof(CAreaFormat, AreaValues28)) {
            // Only the unset value changes. PrepareReadHeaderFooterRecord needs other values in
            // these two members and writes them itself after its reset.
            field.unsetValue = 0;
        }
    }
    return fields;
}

inline constexpr auto kFields = record_fields::JoinFields(kLeadingFields, FormatFields(), kClosingFields);
static_assert(record_fields::FieldsFitRecord(kFields, CHeaderFooterRecord::kSize));

// Where each area lies after a reset; a margin of -1 keeps the value of the reset's column.
struct AreaPlacement {
    int32_t margin;
    uint8_t position;
};
// Indexed by Area, so the rows must stay in the order of that enum. For example, row 5
// (kOddBottom) gives margin 1365 at the bottom, while row 1 (kOddTop) keeps the margin from the
// column and only sets the position.
inline constexpr AreaPlacement kAreaPlacements[CHeaderFooterRecord::kAreaCount] = {
    {1800, CHeaderFooterRecord::kBottom}, {-1, CHeaderFooterRecord::kTop},    {-1, CHeaderFooterRecord::kTop},
    {-1, CHeaderFooterRecord::kRight},    {-1, CHeaderFooterRecord::kRight},  {1365, CHeaderFooterRecord::kBottom},
    {1365, CHeaderFooterRecord::kBottom}, {296, CHeaderFooterRecord::kLeft},  {296, CHeaderFooterRecord::kLeft},
};

// A marker in place of a font id, which ResetRecords puts into font slots 2 and 3 of the
// page-number area.
inline constexpr int16_t kSameAsJapaneseFont = -2;

void ResetRecords(HeaderFooterRecords records, record_fields::ResetColumn column) {
    for (int32_t area = 0; area < CHeaderFooterRecord::kAreaCount; ++area) {
        CHeaderFooterRecord& record = records[static_cast<std::size_t>(area)];
        // The table reset writes every field, so it has to come before the overrides for the area;
        // run later, it would wipe them out.
        record_fields::Reset(record_fields::BytesOf(record), kFields, column);
        const AreaPlacement& placement = kAreaPlacements[area];
        if (placement.margin >= 0) record.Margin = placement.margin;
        record.Position = placement.position;
        const bool pageNumber = area == CHeaderFooterRecord::kPageNumberArea;
        record.Format.AreaFlag44 = pageNumber ? 1 : 0;
        // Of the nine areas, only the page-number area comes out of a reset visible.
        // UnsetHeaderFooterRecords relies on this to keep that area's margin.
        if (pageNumber) {
            record.Visible = 1;
            record.Format.FontIds[2] = kSameAsJapaneseFont;
            record.Format.FontIds[3] = kSameAsJapaneseFont;
        }
    }
}

}  // namespace vlk::header_footer_fields

namespace vlk {

bool CHeaderFooterRecord::ReadFrom(std::span<const uint8_t> image) {
    // An image of any other size is refused before the record is touched.
    if (image.size() != kSize) return false;
    record_fields::Load(record_fields::BytesOf(*this), image, header_footer_fields::kFields);
    return true;
}

bool CHeaderFooterRecord::WriteTo(std::span<uint8_t> image) const {
    if (image.size() != kSize) return false;
    // Clears the bytes that no field covers, such as 1 to 3 between Visible and Margin, so that
    // the image does not carry over old contents of the buffer.
    std::fill(image.begin(), image.end(), uint8_t{0});
    record_fields::Store(record_fields::BytesOf(*this), image, header_footer_fields::kFields);
    return true;
}

void DefaultHeaderFooterRecords(HeaderFooterRecords records) {
    header_footer_fields::ResetRecords(records, record_fields::ResetColumn::Defaults);
}

void UnsetHeaderFooterRecords(HeaderFooterRecords records) {
    header_footer_fields::ResetRecords(records, record_fields::ResetColumn::Unset);
    for (CHeaderFooterRecord& record : records) {
        // After the reset only the page-number area is visible, so it keeps its margin of 1800.
        // The other eight are cleared, which also overrides their placement margins: the 1365 of
        // area 5 becomes 0.
        if (record.Visible != 0) continue;
        record.Margin = 0;
        record.DecoValue16 = 0;
    }
}

void PrepareReadHeaderFooterRecord(CHeaderFooterRecord& record) {
    // Saved first because the reset below overwrites it; it is put back at the end.
    const uint8_t separatePages = record.Format.DecoFlag22;
    record_fields::Reset(record_fields::BytesOf(record), header_footer_fields::kFields,
                         record_fields::ResetColumn::Unset);
    record.Margin = 500;
    record.Position = CHeaderFooterRecord::kBottom;
    // The table of this record resets AreaFlag24 and AreaValues28 to 0, so the values that
    // decoding starts from are set by hand after the reset.
    record.Format.AreaFlag24 = 0xFF;
    std::fill(std::begin(record.Format.AreaValues28), std::end(record.Format.AreaValues28), 0x7FFFFFFF);
    record.Format.DecoFlag22 = separatePages;
}

void CopyHeaderFooterRecord(CHeaderFooterRecord& target, const CHeaderFooterRecord& source) {
    record_fields::Copy(record_fields::BytesOf(target), record_fields::BytesOf(source), header_footer_fields::kFields);
}

bool EqualHeaderFooterRecord(const CHeaderFooterRecord& a, const CHeaderFooterRecord& b) {
    // Looking at a alone is enough: Visible and Position are themselves compared, so a record b
    // that differs in either is unequal whatever its margin.
    const bool hiddenMargin = a.Visible == 0 && a.Position != CHeaderFooterRecord::kTop &&
                              a.Position != CHeaderFooterRecord::kRight;
    const uint16_t ignored = area_format_fields::kIgnoredByAreaComparison | kTextStoreId |
                             (hiddenMargin ? kHiddenAreaMargin : 0);
    return record_fields::Equal(record_fields::BytesOf(a), record_fields::BytesOf(b), header_footer_fields::kFields,
                                ignored, record_fields::TabEntriesCompared(a.Format.TabCount));
}

}  // namespace vlk
