/*
 * Converts a page-layout style to and from its fixed-size record, reusing the document's page
 * format and line converters. Because a style may leave values unset, both directions first lay it
 * over the document's page layout to get a complete page. Writing converts that page and copies
 * the pieces to their offsets, then adds the header, footer and area fonts. Reading decodes the
 * pieces onto the page, moves the page's fields back into the style while preserving its
 * decoration records, and finally applies the fonts and header and footer texts.
 */
#include "control/settingsrecords/page_style_record.h"

#include <algorithm>
#include <cstring>

#include "control/areas/unset_markers.h"
#include "control/settingsrecords/area_font_records.h"
#include "control/settingsrecords/header_footer_setting.h"
#include "control/settingsrecords/page_setting_records.h"
#include "control/settingsrecords/record_units.h"
#include "control/settingsrecords/settings_codes.h"
#include "control/settingsrecords/short_style_names.h"
#include "control/styles/doc_layout_conversion.h"

namespace vlk::settings_records {
namespace {

namespace unset = unset_marker;

// The offsets follow from the sizes: the 16-byte format at 38 ends at 54, the 48-byte line record
// at 102, the header at 328 and the footer at 554. Changing one size means moving whatever comes
// after it.
constexpr size_t kNameAt = 4;
constexpr size_t kFormatAt = 38;
// Where the style record keeps the line record's bytes 0-47 (from offset 54 on, in order).
constexpr size_t kLineAt = 54;
constexpr size_t kHeaderAt = 102;
constexpr size_t kFooterAt = 328;
// Two position bytes and four parts of 56 bytes make 226.
constexpr size_t kHeaderFooterSize = 226;
constexpr size_t kPartSize = 56;
constexpr size_t kAreaFontsAt = 554;

template <class Value, class Unset>
void Pick(Value& target, Value value, Unset unsetValue) {
    // The marker is cast to the field's own type first, so one marker constant can be compared
    // with fields of differing width or sign. A field equal to its marker leaves the target alone.
    if (value != static_cast<Value>(unsetValue)) target = value;
}

// The document's range codes as the style's.
int32_t StyleCode(int32_t result) {
    // Codes without a style counterpart, such as kMissingLayout, pass through unchanged, as does
    // kOk.
    switch (result) {
        case kDocPaperRange: return kStylePaperRange;
        case kDocCharsRange: return kStyleCharsRange;
        case kDocRatioDiffer: return kStyleRatioDiffer;
        case kDocSizeRange: return kStyleSizeRange;
        default: return result;
    }
}

void PutHeaderFooter(std::span<uint8_t, kHeaderFooterSize> field, const HeaderFooterParts& parts) {
    // Clearing first leaves zeros after a short text, and HeaderFooterOf relies on them to find
    // its end.
    std::fill(field.begin(), field.end(), uint8_t{0});
    Put16(field, 0, parts.position);
    for (size_t i = 0; i < kHeaderFooterPartCount; ++i) {
        // Parts start at 2, 58, 114 and 170, each with a code byte and a kind byte before its
        // text.
        uint8_t* part = field.data() + 2 + i * kPartSize;
        part[0] = parts.parts[i].code;
        part[1] = parts.parts[i].kind;
        // Longer text is cut at the limit so that it cannot run into the next part; the cut counts
        // bytes, not characters.
        std::memcpy(part + 2, parts.parts[i].text.data(), std::min(parts.parts[i].text.size(), kMaxPartTextBytes));
    }
}

HeaderFooterParts HeaderFooterOf(std::span<const uint8_t, kHeaderFooterSize> field) {
    HeaderFooterParts parts;
    parts.position = Get16(field, 0);
    for (size_t i = 0; i < kHeaderFooterPartCount; ++i) {
        const uint8_t* part = field.data() + 2 + i * kPartSize;
        parts.parts[i].code = part[0];
        parts.parts[i].kind = part[1];
        const auto* text = reinterpret_cast<const char*>(part + 2);
        // Text that fills the field has no terminator, so the search stops at the limit and the
        // whole field is taken.
        parts.parts[i].text.assign(text, std::find(text, text + kMaxPartTextBytes, '\0'));
    }
    return parts;
}

}  // namespace

// The result is a separate copy; neither the style nor the document layout is changed. Each field
// has its own notion of unset, so a new field needs the matching marker here.
CDocPageLayout ResolvedPageLayout(const CPageLayoutStyle& style, const CDocPageLayout& doc) {
    CDocPageLayout out;
    CopyDocPageLayout(out, doc);
    Pick(out.PaperWidth, style.PaperWidth, unset::kLong);
    Pick(out.PaperHeight, style.PaperHeight, unset::kLong);
    // The print value block and paper kind follow the width: a style that sets only a height keeps
    // the document's block and kind.
    if (style.PaperWidth != unset::kLong) {
        out.PrintSetup = style.PrintSetup;
        out.PaperKind = style.PaperKind;
    }
    Pick(out.TopMargin, style.TopMargin, unset::kLong);
    Pick(out.BottomMargin, style.BottomMargin, unset::kLong);
    Pick(out.LeftMargin, style.LeftMargin, unset::kLong);
    Pick(out.RightMargin, style.RightMargin, unset::kLong);
    Pick(out.CenterMargin, style.CenterMargin, unset::kLong);
    Pick(out.DoublePrint, style.DoublePrint, unset::kByte);
    Pick(out.TextFlow, style.TextFlow, unset::kByte);
    for (size_t i = 0; i < std::size(out.ColumnGaps); ++i) Pick(out.ColumnGaps[i], style.ColumnGaps[i], unset::kLong);
    Pick(out.Block2CharGap, style.Block2CharGap, unset::kLong);
    Pick(out.Block3CharGap, style.Block3CharGap, unset::kLong);
    Pick(out.Block2CharPitch, style.Block2CharPitch, unset::kLong);
    Pick(out.Block3CharPitch, style.Block3CharPitch, unset::kLong);
    // Zero means unset here, so a style cannot ask for a line count of zero.
    Pick(out.LineCount, style.LineCount, 0);
    CDocBodyFormat& body = out.Body;
    const CAreaFormat& source = style.Body;
    Pick(body.LineSpaceMode, source.LineSpaceMode, unset::kByte);
    Pick(body.LineSpace, source.LineSpace, unset::kLong);
    Pick(body.ColumnType, source.ColumnType, unset::kByte);
    Pick(body.CharCount, source.CharCount, unset::kCount);
    Pick(body.CharSize, source.CharSize, unset::kLong);
    Pick(body.CharSpaceMode, source.CharSpaceMode, unset::kByte);
    Pick(body.CharSpace, source.CharSpace, unset::kLong);
    Pick(body.CharHRatio, source.CharHRatio, unset::kWord);
    Pick(body.CharVRatio, source.CharVRatio, unset::kWord);
    // Each font identifier is resolved separately, so a style may set one font and inherit the
    // other three.
    for (size_t i = 0; i < 4; ++i) Pick(body.FontIds[i], source.FontIds[i], -1);
    Pick(body.LineJustify, source.LineJustify, unset::kByte);
    Pick(body.Wordwrap, source.Wordwrap, unset::kByte);
    Pick(body.Hyphenation, source.Hyphenation, unset::kByte);
    Pick(out.JESpace, source.JESpace, unset::kByte);
    return out;
}

int32_t WritePageStyleRecord(PageStyleRecord& record, const CPageLayoutStyle& style, const CDocPageLayout& doc,
                             CDocSerializer& serializer, const CDocTextStores* stores) {
    // Bytes 0 to 37 are left as the caller filled them. The rest is cleared, so parts skipped
    // below read as zeros. A failure further on leaves the record partly filled.
    std::fill(record.begin() + kFormatAt, record.end(), uint8_t{0});
    const CDocPageLayout page = ResolvedPageLayout(style, doc);
    Record<kPageFormatSize> format{};
    // The shared converter answers with the document's code, which is translated so that the
    // caller sees a style error.
    if (const int32_t result = WriteDocPageFormat(page, format); result != kOk) return StyleCode(result);
    std::copy(format.begin(), format.end(), record.begin() + kFormatAt);
    Record<kLineRecordSize> line{};
    if (const int32_t result = WriteDocLineRecord(page, serializer, line); result != kOk) return StyleCode(result);
    std::copy(line.begin(), line.end(), record.begin() + kLineAt);

    // The header goes to 102 and the footer to 328. Without stores the parts stay as constructed
    // and are still written.
    for (const bool footer : {false, true}) {
        HeaderFooterParts parts;
        if (stores != nullptr) {
            // The margins and character size come from the resolved page, so values the style
            // leaves unset are already filled in.
            if (const int32_t result = HeaderFooterPartsOf(style.HeaderFooter, footer, *stores, page.BottomMargin,
                                                           page.LeftMargin, page.Body.CharSize, parts);
                result != kOk) {
                return result;
            }
        }
        PutHeaderFooter(std::span(record).subspan(footer ? kFooterAt : kHeaderAt).first<kHeaderFooterSize>(), parts);
    }
    if (HasAreaFonts(serializer)) {
        for (size_t area = 0; area < CHeaderFooterRecord::kAreaCount; ++area) {
            const auto field = std::span(record).subspan(kAreaFontsAt + area * kAreaFontSize).first<kAreaFontSize>();
            if (const int32_t result = WriteAreaFont(field, style.HeaderFooter[area], page, 0, serializer);
                result != kOk) {
                return result;
            }
        }
    }
    return kOk;
}

int32_t ReadPageStyleRecord(const PageStyleRecord& record, CPageLayoutStyle& style, std::u16string& name,
                            const CDocPageLayout& doc, const CDocSerializer& serializer,
                            const PageSettingDocument* document) {
    const std::span<const uint8_t> bytes(record);
    name = StyleNameOfField(bytes.subspan<kNameAt, kStyleNameFieldSize>());
    // Starting from the resolved page gives fields that the record does not carry the style's
    // value, or the document's where the style has none.
    CDocPageLayout page = ResolvedPageLayout(style, doc);
    Record<kLineRecordSize> line{};
    std::copy_n(record.begin() + kLineAt, line.size(), line.begin());
    // ReadDocPageFormat places its fields by TextFlow, so the direction is taken from the line
    // record before the format is decoded.
    page.TextFlow = LineRecordVertical(line) ? 1 : 0;
    Record<kPageFormatSize> format{};
    std::copy_n(record.begin() + kFormatAt, format.size(), format.begin());
    ReadDocPageFormat(format, page);
    ReadDocLineRecord(line, serializer, page);

    // The style keeps its decoration records; every other field it carries comes from the page.
    std::array<CHeaderFooterRecord, CHeaderFooterRecord::kAreaCount> areas;
    // The decoration records are set aside before the page's fields are moved into the style, and
    // put back afterwards.
    for (size_t i = 0; i < areas.size(); ++i) CopyHeaderFooterRecord(areas[i], style.HeaderFooter[i]);
    DocLayoutToPageStyleFields(page, style);
    // Both come from the same decoded page, where ReadDocPageFormat derived the kind from this
    // block, so they are copied together.
    style.PrintSetup = page.PrintSetup;
    style.PaperKind = page.PaperKind;
    for (size_t i = 0; i < areas.size(); ++i) CopyHeaderFooterRecord(style.HeaderFooter[i], areas[i]);
    std::copy(std::begin(page.Body.FontIds), std::end(page.Body.FontIds), style.Body.FontIds);

    // This has to follow the restore above, which would otherwise overwrite the sizes and fonts
    // read here.
    if (HasAreaFonts(serializer)) {
        for (size_t area = 0; area < CHeaderFooterRecord::kAreaCount; ++area) {
            ReadAreaFont(bytes.subspan(kAreaFontsAt + area * kAreaFontSize).first<kAreaFontSize>(), serializer,
                         style.HeaderFooter[area]);
        }
    }
    // Without stores the header and footer bytes are ignored and the style counts as read.
    if (document == nullptr || document->stores == nullptr) return kOk;
    const HeaderFooterParts header = HeaderFooterOf(bytes.subspan(kHeaderAt).first<kHeaderFooterSize>());
    const HeaderFooterParts footer = HeaderFooterOf(bytes.subspan(kFooterAt).first<kHeaderFooterSize>());
    // The style and name are already updated by now, so a failure here does not undo them.
    return ApplyHeaderFooterParts(header, footer, serializer, document->items, page.BottomMargin, page.Body.CharSize,
                                  *document->stores, style.HeaderFooter);
}

}  // namespace vlk::settings_records
