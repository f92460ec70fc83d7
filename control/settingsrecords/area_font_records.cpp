/*
 * Converts the fonts of the page-decoration areas to and from fixed-size records. The document
 * functions go through the records in order and leave each one to WriteAreaFont or ReadAreaFont.
 * The two directions differ: writing draws on three areas only, while reading fills each area from
 * the record of its own index.
 */
#include "control/settingsrecords/area_font_records.h"

#include <algorithm>

#include "control/areas/unset_markers.h"
#include "control/settingsrecords/font_id_block.h"
#include "control/settingsrecords/font_record.h"
#include "control/settingsrecords/record_bytes.h"
#include "control/settingsrecords/record_units.h"
#include "control/settingsrecords/settings_codes.h"

namespace vlk::settings_records {
namespace {

namespace unset = unset_marker;

constexpr int16_t kAreaFontValue = 78;
constexpr int16_t kDecorationSpacing = 110;

// The index must be below kAreaCount; record 2, for example, starts at byte 48.
std::span<uint8_t, kAreaFontSize> FieldAt(std::span<uint8_t, kAreaFontsSize> records, size_t index) {
    return records.subspan(index * kAreaFontSize).first<kAreaFontSize>();
}

}  // namespace

bool HasAreaFonts(const CDocSerializer& serializer) {
    return serializer.StreamLayout() == CDocSerializer::kLayout4 ||
           serializer.StreamLayout() == CDocSerializer::kLayout9;
}

int32_t WriteAreaFont(std::span<uint8_t, kAreaFontSize> field, const CHeaderFooterRecord& area,
                      const CDocPageLayout& page, int16_t spacingPercent, CDocSerializer& serializer) {
    const CHeaderFooterFormat& format = area.Format;
    // A size that is zero, negative or the unset marker falls back to the body's size.
    const int32_t size = format.CharSize > 0 && format.CharSize != unset::kLong ? format.CharSize : page.Body.CharSize;
    const uint16_t hRatio = format.CharHRatio != unset::kWord ? format.CharHRatio : page.Body.CharHRatio;
    const uint16_t vRatio = format.CharVRatio != unset::kWord ? format.CharVRatio : page.Body.CharVRatio;
    // The limits apply after scaling: 1000 with ratios of 80 and 90 gives 800, while 200 at 50
    // percent would give 100 and is raised to 176.
    const int32_t scaled = std::clamp(ScaleByPercent(size, std::min(hRatio, vRatio)), 176, 1765);
    Put16(field, 0, kSizeGiven);
    Put16(field, 2, SizeToRecord(scaled));
    const FontIds ids{format.FontIds[0], format.FontIds[1], format.FontIds[2], format.FontIds[3]};
    // A failure here does not cut the record short: the last two values are still written before
    // the result is returned.
    const int32_t result = WriteFontIdBlock(field.subspan<4, kFontIdBlockSize>(), ids, serializer);
    Put16(field, 20, kAreaFontValue);
    Put16(field, 22, spacingPercent);
    return result;
}

// Only the low byte of the size code counts. The record's last two values are not read, and the
// area's ratios stay as they were.
void ReadAreaFont(std::span<const uint8_t, kAreaFontSize> field, const CDocSerializer& serializer,
                  CHeaderFooterRecord& area) {
    const auto code = static_cast<uint8_t>(Get16(field, 0));
    area.Format.CharSize = SizeOfCode(code, Get16(field, 2), serializer);
    const FontIds ids = ReadFontIdBlock(field.subspan<4, kFontIdBlockSize>(), serializer);
    std::copy(ids.begin(), ids.end(), area.Format.FontIds);
}

// Stops at the first failure, leaving the records before it written.
int32_t WriteDocAreaFonts(std::span<uint8_t, kAreaFontsSize> records, const CDocPageLayout& layout,
                          CDocSerializer& serializer) {
    for (size_t index = 0; index < CHeaderFooterRecord::kAreaCount; ++index) {
        const size_t area = index == 0 ? CHeaderFooterRecord::kPageNumberArea
                            : index <= 4 ? CHeaderFooterRecord::kOddTop
                                         : CHeaderFooterRecord::kOddBottom;
        const auto field = FieldAt(records, index);
        const int16_t spacing = index == 0 ? 0 : kDecorationSpacing;
        if (const int32_t result = WriteAreaFont(field, layout.HeaderFooter[area], layout, spacing, serializer);
            result != kOk) {
            return result;
        }
        // Replaces the size WriteAreaFont has just stored, so in these records neither the area's
        // own size and ratios nor the limits have an effect.
        if (index != 0) Put16(field, 2, SizeToRecord(layout.Body.CharSize));
    }
    return kOk;
}

// After a write and a read, areas 1 to 4 all hold the fonts of area 1, and areas 5 to 8 those of
// area 5.
void ReadDocAreaFonts(std::span<const uint8_t, kAreaFontsSize> records, const CDocSerializer& serializer,
                      CDocPageLayout& layout) {
    for (size_t index = 0; index < CHeaderFooterRecord::kAreaCount; ++index) {
        ReadAreaFont(records.subspan(index * kAreaFontSize).first<kAreaFontSize>(), serializer,
                     layout.HeaderFooter[index]);
    }
}

}  // namespace vlk::settings_records
