#include "control/settingsrecords/page_setting.h"

#include "control/settingsrecords/area_font_records.h"
#include "control/settingsrecords/header_footer_setting.h"
#include "control/settingsrecords/page_setting_records.h"
#include "control/settingsrecords/settings_codes.h"

namespace vlk::settings_records {

int32_t WritePageSetting(const CDocPageLayout& layout, CDocSerializer& serializer, const HeaderFooterTexts* texts) {
    Record<kPageFormatSize> format{};
    if (const int32_t result = WriteDocPageFormat(layout, format); result != kOk) return result;
    HandRecord(serializer, SettingsRecordKind::kPageFormat, format);
    Record<kLineRecordSize> line{};
    if (const int32_t result = WriteDocLineRecord(layout, serializer, line); result != kOk) return result;
    HandRecord(serializer, SettingsRecordKind::kLine, line);
    HandRecord(serializer, SettingsRecordKind::kValue, WritePrintRecord(layout));
    if (texts != nullptr && texts->stores != nullptr) {
        Record<kAreaSettingsSize> area{};
        if (const int32_t result = WriteAreaSettings(layout, *texts->stores, area); result != kOk) return result;
        HandRecord(serializer, SettingsRecordKind::kAreaSettings, area);
    }
    HandRecord(serializer, SettingsRecordKind::kSplit, WriteSplitRecord(layout));
    HandRecord(serializer, SettingsRecordKind::kGap, WriteGapRecord(layout));
    if (texts != nullptr && texts->stores != nullptr) {
        if (const int32_t result = WriteHeaderFooterSetting(layout, *texts->stores, serializer); result != kOk) {
            return result;
        }
    }
    if (HasAreaFonts(serializer)) {
        Record<kAreaFontsSize> fonts{};
        if (const int32_t result = WriteDocAreaFonts(fonts, layout, serializer); result != kOk) return result;
        HandRecord(serializer, SettingsRecordKind::kAreaFonts, fonts);
    }
    HandRecord(serializer, SettingsRecordKind::kHeadForbidden, WriteForbiddenChars(layout, true));
    HandRecord(serializer, SettingsRecordKind::kTailForbidden, WriteForbiddenChars(layout, false));
    HandRecord(serializer, SettingsRecordKind::kBaseSizes,
               WriteBaseSizes(serializer.HasBaseSizes() ? serializer.BaseSizes() : kDefaultBaseSizes));
    HandRecord(serializer, SettingsRecordKind::kTabColumns, WriteTabColumns(layout));
    HandRecord(serializer, SettingsRecordKind::kTabStops, WriteTabStops(layout));
    return kOk;
}

int32_t ReadPageSetting(CDocSerializer& serializer, CDocPageLayout& layout, const HeaderFooterTexts* texts) {
    CDocPageLayout read;
    CopyDocPageLayout(read, layout);
    read.Body.Abhesion = 1;
    read.AutoExpand = 1;
    read.HangingMode = 1;
    read.DocFlag4341 = 0;  // the setting before JESpace
    read.DocFlag4359 = 2;  // the paren overlap

    if (Record<kBaseSizesSize> sizes{}; TakeRecord(serializer, SettingsRecordKind::kBaseSizes, sizes)) {
        serializer.SetBaseSizes(ReadBaseSizes(sizes));
    }
    // The writing direction places the other records' fields: it is read first.
    Record<kLineRecordSize> line{};
    const bool hasLine = TakeRecord(serializer, SettingsRecordKind::kLine, line);
    if (hasLine) read.TextFlow = LineRecordVertical(line) ? 1 : 0;
    if (Record<kPageFormatSize> format{}; TakeRecord(serializer, SettingsRecordKind::kPageFormat, format)) {
        ReadDocPageFormat(format, read);
    }
    if (Record<kGapRecordSize> gap{}; TakeRecord(serializer, SettingsRecordKind::kGap, gap)) ReadGapRecord(gap, read);
    if (Record<kSplitRecordSize> split{}; TakeRecord(serializer, SettingsRecordKind::kSplit, split)) {
        ReadSplitRecord(split, read);
    }
    if (hasLine) ReadDocLineRecord(line, serializer, read);
    if (Record<kPrintRecordSize> print{}; TakeRecord(serializer, SettingsRecordKind::kValue, print)) {
        ReadPrintRecord(print, read);
    }
    if (Record<kAreaSettingsSize> area{};
        texts != nullptr && texts->stores != nullptr && TakeRecord(serializer, SettingsRecordKind::kAreaSettings, area)) {
        if (const int32_t result = ReadAreaSettings(area, *texts->stores, read); result != kOk) return result;
    }
    if (texts != nullptr && texts->stores != nullptr) {
        if (const int32_t result = ReadHeaderFooterSetting(serializer, texts->items, *texts->stores, read);
            result != kOk) {
            return result;
        }
    }
    if (Record<kAreaFontsSize> fonts{};
        HasAreaFonts(serializer) && TakeRecord(serializer, SettingsRecordKind::kAreaFonts, fonts)) {
        ReadDocAreaFonts(fonts, serializer, read);
    }
    for (const bool head : {true, false}) {
        Record<kForbiddenCharsSize> chars{};
        const auto kind = head ? SettingsRecordKind::kHeadForbidden : SettingsRecordKind::kTailForbidden;
        if (TakeRecord(serializer, kind, chars)) ReadForbiddenChars(chars, head, read);
    }
    if (Record<kTabColumnsSize> columns{}; TakeRecord(serializer, SettingsRecordKind::kTabColumns, columns)) {
        ReadTabColumns(columns, read);
    }
    if (Record<kTabStopsSize> stops{}; TakeRecord(serializer, SettingsRecordKind::kTabStops, stops)) {
        ReadTabStops(stops, read);
    }
    CopyDocPageLayout(layout, read);
    return kOk;
}

}  // namespace vlk::settings_records
