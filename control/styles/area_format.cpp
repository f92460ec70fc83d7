/*
 * Converts area formats to and from their 352-byte image and resets, copies and compares them.
 * Each function hands the struct's bytes to a record_fields routine together with the one field
 * table, so a field missing from that table is skipped by all of them.
 */
#include "control/styles/area_format.h"

#include <algorithm>

#include "control/styles/area_format_fields.h"

namespace vlk {

bool CAreaFormat::ReadFrom(std::span<const uint8_t> image) {
    if (image.size() != kSize) return false;
    record_fields::Load(record_fields::BytesOf(*this), image, area_format_fields::kFields);
    return true;
}

bool CAreaFormat::WriteTo(std::span<uint8_t> image) const {
    if (image.size() != kSize) return false;
    // Clears the bytes no field covers, such as 1 to 3 after LineSpaceMode, so they don't carry
    // over old buffer content.
    std::fill(image.begin(), image.end(), uint8_t{0});
    record_fields::Store(record_fields::BytesOf(*this), image, area_format_fields::kFields);
    return true;
}

void DefaultAreaFormat(CAreaFormat& format) {
    record_fields::Reset(record_fields::BytesOf(format), area_format_fields::kFields,
                         record_fields::ResetColumn::Defaults);
}

void UnsetAreaFormat(CAreaFormat& format) {
    record_fields::Reset(record_fields::BytesOf(format), area_format_fields::kFields,
                         record_fields::ResetColumn::Unset);
}

void CopyAreaFormat(CAreaFormat& target, const CAreaFormat& source) {
    record_fields::Copy(record_fields::BytesOf(target), record_fields::BytesOf(source), area_format_fields::kFields);
}

bool EqualAreaFormat(const CAreaFormat& a, const CAreaFormat& b) {
    // Using only a's TabCount is enough, since TabCount is itself compared and differing counts
    // already make the formats unequal.
    return record_fields::Equal(record_fields::BytesOf(a), record_fields::BytesOf(b), area_format_fields::kFields,
                                area_format_fields::kIgnoredByAreaComparison,
                                record_fields::TabEntriesCompared(a.TabCount));
}

}  // namespace vlk
