/*
 * Moves a whole page setting between the layout and the serializer by running the single-record
 * converters in a fixed order. Writing hands over each record as soon as it is converted and stops
 * at the first error. Reading works on a copy of the layout, establishes the writing direction
 * before the records that depend on it, and copies the result back at the end. Steps that need
 * text stores or a style sheet are skipped when the caller gives none.
 */
#include "control/settingsrecords/page_setting.h"

#include "control/settingsrecords/area_font_records.h"
#include "control/settingsrecords/header_footer_setting.h"
#include "control/settingsrecords/page_setting_records.h"
#include "control/settingsrecords/settings_codes.h"
#include "control/settingsrecords/style_flags_record.h"

namespace vlk::settings_records {

int32_t WritePageSetting(const CDocPageLayout& layout, CDocSerializer& serializer,
                         const PageSettingDocument* document) {
    Record<kPageFormatSize> format{};
    // The paper check runs before anything is handed over, so a paper out of range leaves the
    // serializer without new records from this call.
    if (const int32_t result = WriteDocPageFormat(layout, format); result != kOk) return result;
    HandRecord(serializer, SettingsRecordKind::kPageFormat, format);
    Record<kLineRecordSize> line{};
    if (const int32_t result = WriteDocLineRecord(layout, serializer, line); result != kOk) return result;
    HandRecord(serializer, SettingsRecordKind::kLine, line);
    HandRecord(serializer, SettingsRecordKind::kValue, WritePrintRecord(layout));
    // The document and its stores are both optional; without them the area settings are left out
    // and the write still succeeds.
    if (document != nullptr && document->stores != nullptr) {
        Record<kAreaSettingsSize> area{};
        if (const int32_t result = WriteAreaSettings(layout, *document->stores, area); result != kOk) return result;
        HandRecord(serializer, SettingsRecordKind::kAreaSettings, area);
    }
    HandRecord(serializer, SettingsRecordKind::kSplit, WriteSplitRecord(layout));
    HandRecord(serializer, SettingsRecordKind::kGap, WriteGapRecord(layout));
    if (document != nullptr && document->stores != nullptr) {
        if (const int32_t result = WriteHeaderFooterSetting(layout, *document->stores, serializer); result != kOk) {
            return result;
        }
    }
    // The same test guards the read side, so both directions agree on which streams carry area
    // fonts.
    if (HasAreaFonts(serializer)) {
        Record<kAreaFontsSize> fonts{};
        if (const int32_t result = WriteDocAreaFonts(fonts, layout, serializer); result != kOk) return result;
        HandRecord(serializer, SettingsRecordKind::kAreaFonts, fonts);
    }
    HandRecord(serializer, SettingsRecordKind::kHeadForbidden, WriteForbiddenChars(layout, true));
    HandRecord(serializer, SettingsRecordKind::kTailForbidden, WriteForbiddenChars(layout, false));
    // Sizes already held by the serializer win, so sizes taken in by ReadPageSetting are written
    // back; the defaults serve a serializer that has none.
    HandRecord(serializer, SettingsRecordKind::kBaseSizes,
               WriteBaseSizes(serializer.HasBaseSizes() ? serializer.BaseSizes() : kDefaultBaseSizes));
    HandRecord(serializer, SettingsRecordKind::kTabColumns, WriteTabColumns(layout));
    HandRecord(serializer, SettingsRecordKind::kTabStops, WriteTabStops(layout));
    // This depends on the style sheet alone, so a document without stores can still have its style
    // flags written.
    if (document != nullptr && document->sheet != nullptr) {
        HandRecord(serializer, SettingsRecordKind::kStyleFlags, WriteStyleFlags(*document->sheet, layout));
    }
    return kOk;
}

int32_t ReadPageSetting(CDocSerializer& serializer, CDocPageLayout& layout, const PageSettingDocument* document) {
    // Working on a copy means an early return below leaves the caller's layout as it was.
    CDocPageLayout read;
    CopyDocPageLayout(read, layout);
    // Assigned after the copy, these replace the caller's values on a successful read even if the
    // serializer holds no records.
    read.Body.Abhesion = 1;
    read.AutoExpand = 1;
    read.HangingMode = 1;
    read.DocFlag4341 = 0;  // the setting before JESpace
    read.DocFlag4359 = 2;  // the paren overlap

    // The sizes go straight into the serializer, not the working copy, so they stay there even if
    // a later step fails.
    if (Record<kBaseSizesSize> sizes{}; TakeRecord(serializer, SettingsRecordKind::kBaseSizes, sizes)) {
        serializer.SetBaseSizes(ReadBaseSizes(sizes));
    }
    // The writing direction places the other records' fields: it is read first.
    Record<kLineRecordSize> line{};
    const bool hasLine = TakeRecord(serializer, SettingsRecordKind::kLine, line);
    // Without a line record the direction stays as the caller's layout had it, and the page format
    // and split records are placed by that.
    if (hasLine) read.TextFlow = LineRecordVertical(line) ? 1 : 0;
    if (Record<kPageFormatSize> format{}; TakeRecord(serializer, SettingsRecordKind::kPageFormat, format)) {
        ReadDocPageFormat(format, read);
    }
    if (Record<kGapRecordSize> gap{}; TakeRecord(serializer, SettingsRecordKind::kGap, gap)) ReadGapRecord(gap, read);
    if (Record<kSplitRecordSize> split{}; TakeRecord(serializer, SettingsRecordKind::kSplit, split)) {
        ReadSplitRecord(split, read);
    }
    // The record taken above is converted here; the guard keeps the zero-filled buffer of a
    // missing record from being read as real values.
    if (hasLine) ReadDocLineRecord(line, serializer, read);
    if (Record<kPrintRecordSize> print{}; TakeRecord(serializer, SettingsRecordKind::kValue, print)) {
        ReadPrintRecord(print, read);
    }
    // The stores are tested before TakeRecord, so without them the record is not even requested.
    if (Record<kAreaSettingsSize> area{}; document != nullptr && document->stores != nullptr &&
                                          TakeRecord(serializer, SettingsRecordKind::kAreaSettings, area)) {
        if (const int32_t result = ReadAreaSettings(area, *document->stores, read); result != kOk) return result;
    }
    if (document != nullptr && document->stores != nullptr) {
        if (const int32_t result = ReadHeaderFooterSetting(serializer, document->items, *document->stores, read);
            result != kOk) {
            return result;
        }
    }
    if (Record<kAreaFontsSize> fonts{};
        HasAreaFonts(serializer) && TakeRecord(serializer, SettingsRecordKind::kAreaFonts, fonts)) {
        ReadDocAreaFonts(fonts, serializer, read);
    }
    // The head and tail sets are independent: if one record is missing, that set keeps its earlier
    // characters while the other is still read.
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
    if (Record<kStyleFlagsSize> flags{}; document != nullptr && document->sheet != nullptr &&
                                         TakeRecord(serializer, SettingsRecordKind::kStyleFlags, flags)) {
        if (const int32_t result = ReadStyleFlags(flags, read, *document->sheet); result != kOk) return result;
    }
    // The caller's layout changes here and nowhere earlier, so a new step that can fail belongs
    // above this line.
    CopyDocPageLayout(layout, read);
    return kOk;
}

}  // namespace vlk::settings_records
