/*
 * Moves headers, footers and the page-number area between the page layout with its text stores and
 * fixed-size records. Writing gathers an odd-page area and the text of its even-page partner into
 * parts and hands their bytes to the serializer; reading takes the header and footer parts back,
 * interprets them together and fills four areas and their stores. The page-number area has a
 * 20-byte record of its own, which the caller passes in. A failure returns at once, and whatever
 * earlier steps stored or handed over stays.
 */
#include "control/settingsrecords/header_footer_setting.h"

#include "control/areas/unset_markers.h"
#include "control/settingsrecords/font_record.h"
#include "control/settingsrecords/header_footer_convert.h"
#include "control/settingsrecords/record_units.h"
#include "control/settingsrecords/settings_codes.h"
#include "control/styles/decoration_stores.h"
#include "control/convert/store_text.h"
#include "control/textstore/text_store.h"
#include "platform/text/code_page_932.h"

#include <algorithm>
#include <new>
#include <string_view>
#include <vector>

namespace vlk::settings_records {
namespace {

using Area = CHeaderFooterRecord::Area;

// The area's alignment; unset reads as left.
uint8_t AlignmentOf(const CHeaderFooterRecord& record) {
    const uint8_t alignment = record.Format.AreaFlag44;
    // Values above 2 become left, so 3, which as a part code means unused, cannot come out as an
    // alignment.
    return alignment <= kPartRight ? alignment : kPartLeft;
}

// The area's character size, or the body's where the area has none.
int32_t AreaCharSize(const CHeaderFooterRecord& record, int32_t bodyCharSize) {
    const int32_t size = record.Format.CharSize;
    // A size of 0 or less counts as none, just like the unset marker.
    return size > 0 && size != unset_marker::kLong ? size : bodyCharSize;
}

HeaderFooterParts PartsOf(const CDocSerializer& serializer, SettingsRecordKind kind, SettingsRecordKind textsKind) {
    Record<kHeaderFooterRecordSize> record{};
    HeaderFooterParts parts;
    // A record that cannot be taken gives default parts, position 0 and four unused codes, so a
    // document with only a header or only a footer still reads.
    if (!TakeRecord(serializer, kind, record)) return parts;
    Record<kHeaderFooterTextsSize> texts{};
    const bool hasTexts = TakeRecord(serializer, textsKind, texts);
    return ReadHeaderFooterParts(record, hasTexts ? &texts : nullptr);
}

// The width rule of the fields in an area's text: the area's size and spacing (absolute, or in
// 1/1024 of the size), widths in the unit of the size.
FieldWidthRule WidthRuleOf(const CHeaderFooterRecord& record, int32_t bodyCharSize) {
    const int32_t size = AreaCharSize(record, bodyCharSize);
    const CHeaderFooterFormat& format = record.Format;
    int64_t spacing = 0;
    // Spacing stays 0 when either the value or its mode is unset. With mode 0 it is relative: size
    // 360 and CharSpace 256 give 360 * 256 / 1024 = 90. The product is formed in 64 bits so that
    // it cannot overflow before the division.
    if (format.CharSpace != unset_marker::kLong && format.CharSpaceMode != unset_marker::kByte) {
        spacing = format.CharSpaceMode != 0 ? int64_t{format.CharSpace} : int64_t{size} * format.CharSpace / 1024;
    }
    return FieldWidthRule{size, Clamp32(spacing, -0x8000, 0x8000), 20};
}

// Fills one area, then its store. Visibility, distance and alignment are already changed when
// kMissingLayout is returned, but StoreId is replaced only once the store has been found. The
// width rule uses the size and spacing the area already has, which are not read from the parts.
[[nodiscard]] int32_t ReadArea(const HeaderFooterAreaText& text, int32_t distance, const HeaderFooterItemTexts& items,
                               CDocTextStores& stores, int32_t bodyCharSize, CHeaderFooterRecord& record) {
    record.Visible = text.enabled;
    record.Margin = distance;
    record.Format.AreaFlag44 = text.alignment;
    const int16_t storeId = FindOrCreateDecorationStore(stores, record.StoreId);
    CTextStore* store = FindDecorationStore(stores, storeId);
    if (store == nullptr) return kMissingLayout;
    record.StoreId = storeId;
    return BuildHeaderFooterText(*store, text.text, items, WidthRuleOf(record, bodyCharSize));
}

}  // namespace

int32_t HeaderFooterPartsOf(std::span<const CHeaderFooterRecord, CHeaderFooterRecord::kAreaCount> records, bool footer,
                            const CDocTextStores& stores, int32_t bottomMargin, int32_t leftMargin,
                            int32_t bodyCharSize, HeaderFooterParts& out) {
    const CHeaderFooterRecord& record =
        records[footer ? CHeaderFooterRecord::kOddBottom : CHeaderFooterRecord::kOddTop];
    // Only the store of the even-page area is used; visibility, position, distance, flags,
    // alignment and size all come from the odd-page area.
    const CHeaderFooterRecord& second =
        records[footer ? CHeaderFooterRecord::kEvenBottom : CHeaderFooterRecord::kEvenTop];
    HeaderFooterAreaSource source;
    source.store = FindDecorationStore(stores, record.StoreId);
    source.secondStore = FindDecorationStore(stores, second.StoreId);
    source.enabled = record.Visible != 0;
    source.positionMode = record.Position;
    source.distance = record.Margin;
    source.offset = record.DecoValue16;
    source.separatePageTypes = record.Format.DecoFlag22 != 0;
    source.mirrored = record.Format.DecoFlag21 != 0;
    // An area has one alignment field, so it serves both as the area's alignment and as that of
    // its paragraph.
    source.alignmentMode = AlignmentOf(record);
    source.textAlignment = AlignmentOf(record);
    const int32_t size = AreaCharSize(record, bodyCharSize);
    // The one character size stands for both the height and the width of a character.
    return WriteHeaderFooter(source, HeaderFooterPage{bottomMargin, leftMargin, size, size}, out);
}

int32_t ApplyHeaderFooterParts(const HeaderFooterParts& header, const HeaderFooterParts& footer,
                               const CDocSerializer& serializer, const HeaderFooterItemTexts& items,
                               int32_t bottomMargin, int32_t bodyCharSize, CDocTextStores& stores,
                               std::span<CHeaderFooterRecord, CHeaderFooterRecord::kAreaCount> records) {
    // The reading gets the height of size code 0, while bodyCharSize serves only the field widths
    // worked out in ReadArea.
    const int32_t charHeight = SizeOfCode(0, 0, serializer);
    const HeaderFooterReading reading = ReadHeaderFooter(header, footer, bottomMargin, charHeight);
    // Starting at kOddTop leaves the page-number area's flag alone. Areas 3, 4, 7 and 8 get this
    // flag and nothing else here.
    for (size_t area = CHeaderFooterRecord::kOddTop; area < CHeaderFooterRecord::kAreaCount; ++area) {
        records[area].Format.DecoFlag22 = reading.separatePageTypes ? 1 : 0;
    }
    const struct {
        // Refers into reading, which therefore has to outlive this table.
        const HeaderFooterAreaText& text;
        int32_t distance;
        Area area;
    } areas[] = {
        {reading.header[0], reading.headerDistance, CHeaderFooterRecord::kOddTop},
        {reading.header[1], reading.headerDistance, CHeaderFooterRecord::kEvenTop},
        {reading.footer[0], reading.footerDistance, CHeaderFooterRecord::kOddBottom},
        {reading.footer[1], reading.footerDistance, CHeaderFooterRecord::kEvenBottom},
    };
    for (const auto& area : areas) {
        if (const int32_t result = ReadArea(area.text, area.distance, items, stores, bodyCharSize, records[area.area]);
            result != kOk) {
            return result;
        }
    }
    return kOk;
}

int32_t WriteAreaSettings(const CDocPageLayout& layout, const CDocTextStores& stores,
                          Record<kAreaSettingsSize>& record) {
    // Cleared before anything can fail, so both error returns leave the caller an all-zero record.
    record.fill(0);
    const CHeaderFooterRecord& area = layout.HeaderFooter[CHeaderFooterRecord::kPageNumberArea];
    CTextStore* store = FindDecorationStore(stores, area.StoreId);
    if (store == nullptr) return kMissingLayout;
    std::vector<std::u16string> parts;
    if (!SplitHeaderFooterText(*store, parts)) return kNoMemory;
    record[0] = area.Visible;
    // Byte 1 with byte 3 gives the placement back: top and right are 1, bottom and left 0.
    record[1] = area.Position == CHeaderFooterRecord::kTop || area.Position == CHeaderFooterRecord::kRight ? 1 : 0;
    // Left and any value other than centre or right are written as 0.
    record[2] =
        area.Format.AreaFlag44 == kPartCentre || area.Format.AreaFlag44 == kPartRight ? area.Format.AreaFlag44 : 0;
    // The reader tells right from top by this byte, so the flag has to agree with Position: kRight
    // with the flag set gives bytes 1 and 1 and reads back as kRight, but with the flag clear it
    // would read back as kTop.
    record[3] = area.DecoFlag9 != 0 ? 1 : 0;
    record[4] = area.Format.DecoFlag21 != 0 ? 1 : 0;
    // Text starts at byte 8, which leaves 12 bytes for it; bytes 5 to 7 stay 0.
    size_t used = 8;
    // The parts run together without a separator, so reading gives back a single text.
    for (const std::u16string& part : parts) {
        for (const char16_t unit : part) {
            const std::string bytes = ConvertUnitToCp932(unit);
            // A character goes in whole or not at all: with 19 bytes used, a two-byte character is
            // left out and only a one-byte character still fits.
            if (used + bytes.size() > record.size()) continue;
            std::copy(bytes.begin(), bytes.end(), record.begin() + static_cast<ptrdiff_t>(used));
            used += bytes.size();
        }
    }
    return kOk;
}

int32_t ReadAreaSettings(const Record<kAreaSettingsSize>& record, CDocTextStores& stores, CDocPageLayout& layout) {
    CHeaderFooterRecord& area = layout.HeaderFooter[CHeaderFooterRecord::kPageNumberArea];
    area.Visible = record[0];
    const bool further = record[3] != 0;
    // Byte 3 picks the side placements: 0 with it set is left, 1 with it set is right. Any other
    // value of byte 1 means bottom, whatever byte 3 holds.
    area.Position = record[1] == 0   ? (further ? CHeaderFooterRecord::kLeft : CHeaderFooterRecord::kBottom)
                    : record[1] == 1 ? (further ? CHeaderFooterRecord::kRight : CHeaderFooterRecord::kTop)
                                     : CHeaderFooterRecord::kBottom;
    // Bytes 2 to 4 are stored as they come; it is WriteAreaSettings that narrows them to 0, 1 or 2
    // and to 0 or 1.
    area.Format.AreaFlag44 = record[2];
    area.DecoFlag9 = record[3];
    area.Format.DecoFlag21 = record[4];
    const int16_t storeId = FindOrCreateDecorationStore(stores, area.StoreId);
    CTextStore* store = FindDecorationStore(stores, storeId);
    if (store == nullptr) return kMissingLayout;
    area.StoreId = storeId;
    const auto* text = reinterpret_cast<const char*>(record.data() + 8);
    // The search stops at the record's end, because a text of the full 12 bytes has no NUL after
    // it.
    const std::string_view bytes(text, static_cast<size_t>(std::find(text, text + 12, '\0') - text));
    // If the conversion yields no value, the area's text becomes empty.
    const std::u16string units = plat::Cp932ToUtf16(bytes, plat::Cp932Invalid::kReplace).value_or(u"");
    try {
        return ReplaceStoreText(*store, units) ? kOk : kNoMemory;
    } catch (const std::bad_alloc&) {
        return kNoMemory;
    }
}

int32_t WriteHeaderFooterSetting(const CDocPageLayout& layout, const CDocTextStores& stores,
                                 CDocSerializer& serializer) {
    for (const bool footer : {false, true}) {
        // Fresh parts for each pass keep header texts out of the footer.
        HeaderFooterParts parts;
        if (const int32_t result = HeaderFooterPartsOf(layout.HeaderFooter, footer, stores, layout.BottomMargin,
                                                       layout.LeftMargin, layout.Body.CharSize, parts);
            result != kOk) {
            return result;
        }
        HandRecord(serializer, footer ? SettingsRecordKind::kFooter : SettingsRecordKind::kHeader,
                   WriteHeaderFooterRecord(parts));
        // The texts record is left out when all parts are empty; PartsOf then reads the codes with
        // empty texts.
        if (parts.HasText()) {
            HandRecord(serializer, footer ? SettingsRecordKind::kFooterTexts : SettingsRecordKind::kHeaderTexts,
                       WriteHeaderFooterTexts(parts));
        }
    }
    return kOk;
}

int32_t ReadHeaderFooterSetting(const CDocSerializer& serializer, const HeaderFooterItemTexts& items,
                                CDocTextStores& stores, CDocPageLayout& layout) {
    // One record is enough to go on: the absent one is read as four unused parts, and its two
    // areas are set from those as well.
    if (!serializer.HasRecord(SettingsRecordKind::kHeader) && !serializer.HasRecord(SettingsRecordKind::kFooter)) {
        return kOk;
    }
    const HeaderFooterParts header = PartsOf(serializer, SettingsRecordKind::kHeader, SettingsRecordKind::kHeaderTexts);
    const HeaderFooterParts footer = PartsOf(serializer, SettingsRecordKind::kFooter, SettingsRecordKind::kFooterTexts);
    // The bottom margin and body size are taken as the layout holds them now, so
    // ReadDocLineRecord, which sets the body size, must run earlier for its size to count here.
    return ApplyHeaderFooterParts(header, footer, serializer, items, layout.BottomMargin, layout.Body.CharSize, stores,
                                  layout.HeaderFooter);
}

}  // namespace vlk::settings_records
