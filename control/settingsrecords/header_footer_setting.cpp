#include "control/settingsrecords/header_footer_setting.h"

#include "control/areas/unset_markers.h"
#include "control/convert/area_field_rebind.h"
#include "control/settingsrecords/font_record.h"
#include "control/settingsrecords/header_footer_convert.h"
#include "control/settingsrecords/settings_codes.h"
#include "control/styles/decoration_stores.h"
#include "control/textstore/text_store.h"

namespace vlk::settings_records {
namespace {

using Area = CHeaderFooterRecord::Area;

// The area's alignment; unset reads as left.
uint8_t AlignmentOf(const CHeaderFooterRecord& record) {
    const uint8_t alignment = record.Format.AreaFlag44;
    return alignment <= kPartRight ? alignment : kPartLeft;
}

// The area's character size, or the body's where the area has none.
int32_t AreaCharSize(const CHeaderFooterRecord& record, const CDocPageLayout& layout) {
    const int32_t size = record.Format.CharSize;
    return size > 0 && size != unset_marker::kLong ? size : layout.Body.CharSize;
}

[[nodiscard]] int32_t WriteOne(const CDocPageLayout& layout, const CDocTextStores& stores, Area first, Area second,
                               SettingsRecordKind kind, SettingsRecordKind textsKind, CDocSerializer& serializer) {
    const CHeaderFooterRecord& record = layout.HeaderFooter[first];
    HeaderFooterAreaSource source;
    source.store = FindDecorationStore(stores, record.StoreId);
    source.secondStore = FindDecorationStore(stores, layout.HeaderFooter[second].StoreId);
    source.enabled = record.Visible != 0;
    source.positionMode = record.Position;
    source.distance = record.Margin;
    source.offset = record.DecoValue16;
    source.separatePageTypes = record.Format.DecoFlag22 != 0;
    source.mirrored = record.Format.DecoFlag21 != 0;
    source.alignmentMode = AlignmentOf(record);
    source.textAlignment = AlignmentOf(record);
    const int32_t size = AreaCharSize(record, layout);
    const HeaderFooterPage page{layout.BottomMargin, layout.LeftMargin, size, size};
    HeaderFooterParts parts;
    if (const int32_t result = WriteHeaderFooter(source, page, parts); result != kOk) return result;
    HandRecord(serializer, kind, WriteHeaderFooterRecord(parts));
    if (parts.HasText()) HandRecord(serializer, textsKind, WriteHeaderFooterTexts(parts));
    return kOk;
}

HeaderFooterParts PartsOf(const CDocSerializer& serializer, SettingsRecordKind kind, SettingsRecordKind textsKind) {
    Record<kHeaderFooterRecordSize> record{};
    HeaderFooterParts parts;
    if (!TakeRecord(serializer, kind, record)) return parts;
    Record<kHeaderFooterTextsSize> texts{};
    const bool hasTexts = TakeRecord(serializer, textsKind, texts);
    return ReadHeaderFooterParts(record, hasTexts ? &texts : nullptr);
}

[[nodiscard]] int32_t ReadArea(const HeaderFooterAreaText& text, int32_t distance, const HeaderFooterItemTexts& items,
                               CDocTextStores& stores, const CDocPageLayout& layout, CHeaderFooterRecord& record) {
    record.Visible = text.enabled;
    record.Margin = distance;
    record.Format.AreaFlag44 = text.alignment;
    const int16_t storeId = FindOrCreateDecorationStore(stores, record.StoreId);
    CTextStore* store = FindDecorationStore(stores, storeId);
    if (store == nullptr) return kMissingLayout;
    record.StoreId = storeId;
    if (BuildHeaderFooterText(*store, text.text, items, FieldWidthRule{}) != kOk) return kNoMemory;
    const int32_t size = AreaCharSize(record, layout);
    return size <= 0 || RebindAreaFields(*store, nullptr, size) == 1 ? kOk : kNoMemory;
}

}  // namespace

int32_t WriteHeaderFooterSetting(const CDocPageLayout& layout, const CDocTextStores& stores, CDocSerializer& serializer) {
    if (const int32_t result = WriteOne(layout, stores, CHeaderFooterRecord::kOddTop, CHeaderFooterRecord::kEvenTop,
                                        SettingsRecordKind::kHeader, SettingsRecordKind::kHeaderTexts, serializer);
        result != kOk) {
        return result;
    }
    return WriteOne(layout, stores, CHeaderFooterRecord::kOddBottom, CHeaderFooterRecord::kEvenBottom,
                    SettingsRecordKind::kFooter, SettingsRecordKind::kFooterTexts, serializer);
}

int32_t ReadHeaderFooterSetting(const CDocSerializer& serializer, const HeaderFooterItemTexts& items,
                                CDocTextStores& stores, CDocPageLayout& layout) {
    if (!serializer.HasRecord(SettingsRecordKind::kHeader) && !serializer.HasRecord(SettingsRecordKind::kFooter)) {
        return kOk;
    }
    const HeaderFooterParts header = PartsOf(serializer, SettingsRecordKind::kHeader, SettingsRecordKind::kHeaderTexts);
    const HeaderFooterParts footer = PartsOf(serializer, SettingsRecordKind::kFooter, SettingsRecordKind::kFooterTexts);
    const int32_t charHeight = SizeOfCode(0, 0, serializer);
    const HeaderFooterReading reading = ReadHeaderFooter(header, footer, layout.BottomMargin, charHeight);
    for (size_t area = CHeaderFooterRecord::kOddTop; area < CHeaderFooterRecord::kAreaCount; ++area) {
        layout.HeaderFooter[area].Format.DecoFlag22 = reading.separatePageTypes ? 1 : 0;
    }
    const struct {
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
        if (const int32_t result = ReadArea(area.text, area.distance, items, stores, layout, layout.HeaderFooter[area.area]);
            result != kOk) {
            return result;
        }
    }
    return kOk;
}

}  // namespace vlk::settings_records
