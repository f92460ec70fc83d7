/*
 * Describes each record kind as a compile-time table of sections and runs it through the shared
 * section codec. A row gives a tag, the shape of its fields, the offset and size of the structure
 * they lie in, the versions that write it and its part. An encoder hands over its table, the
 * kind's reference record and the record's bytes. A decoder first puts the record in its reference
 * state and only then decodes, because a field left out of the data must read as the reference.
 * The area-format rows are generated from an offset, so three kinds share them.
 */
#include "control/styles/attr_record_codec.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "control/styles/codec_references.h"
#include "control/styles/header_footer_record.h"
#include "control/styles/record_field_table.h"
#include "control/styles/record_kind_codec.h"
#include "control/styles/style_record_sections.h"
#include "control/styles/text_format_sections.h"

namespace vlk::attr_codec::record_kinds {

constexpr auto kAny = WrittenWith::kAnyVersion;
constexpr auto kOnly6 = WrittenWith::kVersion6;
constexpr auto kNot6 = WrittenWith::kOtherThan6;

// Concatenates section arrays into one whose length is their sum. The comma fold runs left to
// right, so each copy starts where the previous part ended: for the page style, with 11, 7 and 72
// rows, at 0, 11 and 18.
template <std::size_t... N>
constexpr auto Join(const std::array<RecordSection, N>&... parts) {
    std::array<RecordSection, (N + ...)> joined{};
    std::size_t next = 0;
    ((std::copy(parts.begin(), parts.end(), joined.begin() + next), next += N), ...);
    return joined;
}

// A row for fields addressed from the start of the whole record, hence offset 0 and the record's
// full size. The row keeps the shape's address, not a copy, so the shape must have static storage.
template <class Record>
constexpr RecordSection Own(uint16_t tag, const SectionShape& shape, WrittenWith written = kAny, uint8_t traits = 0) {
    return RecordSection{tag, &shape, 0, sizeof(Record), written, RecordPart::kOwn, traits};
}

// The five text-format sections of an area format at `base`, under tag base + 1..7: the
// paragraph and tab-position sections narrow (01, 02) or wide (06, 07), then 03, 04, 05.
constexpr std::array<RecordSection, 7> FootnoteAreaSections(std::size_t base) {
    using F = CAreaFormat;
    // The argument is a byte offset only; the tags stay 0x2001 to 0x2007 wherever the area lies.
    // It is cast to 16 bits, so the area has to begin below byte 65536.
    const auto at = static_cast<uint16_t>(base);
    constexpr uint16_t size = sizeof(F);
    constexpr auto part = RecordPart::kFootnoteArea;
    return {{
        {0x2001, &kParagraphShape<F>, at, size, kNot6, part, 0},
        {0x2006, &kWideParagraphShape<F>, at, size, kOnly6, part, 0},
        {0x2002, &kTabPositionsShape<F>, at, size, kNot6, part, 0},
        {0x2007, &kWideTabPositionsShape<F>, at, size, kOnly6, part, 0},
        {0x2003, &kTabKindsShape<F>, at, size, kAny, part, 0},
        {0x2004, &kCharacterShape<F>, at, size, kAny, part, 0},
        {0x2005, &kLayoutRuleShape<F>, at, size, kAny, part, 0},
    }};
}

// Record N (1..9) under tags 0x3N01..0x3N08: its format's narrow paragraph and tab sections
// for version 5, the tab kinds, character and layout rules, the header/footer section, the
// wide paragraph and tab sections for version 6.
template <class Layout>
constexpr std::array<RecordSection, 72> HeaderFooterSections() {
    using F = CHeaderFooterFormat;
    constexpr auto part = RecordPart::kHeaderFooter;
    constexpr uint16_t formatSize = sizeof(F);
    constexpr uint16_t recordSize = sizeof(CHeaderFooterRecord);
    // Nine records of eight rows each. The loop is bounded by kAreaCount, which must therefore be
    // 9: fewer would leave rows with tag 0 and no shape, more would write past the array, which
    // constant evaluation rejects.
    std::array<RecordSection, 72> sections{};
    for (std::size_t index = 0; index < CHeaderFooterRecord::kAreaCount; ++index) {
        const auto record = static_cast<uint16_t>(offsetof(Layout, HeaderFooter) + index * sizeof(CHeaderFooterRecord));
        const auto format = static_cast<uint16_t>(record + offsetof(CHeaderFooterRecord, Format));
        // The low byte is zero, so the OR with 1..8 below acts as an addition: index 0 gives
        // 0x3100, index 8 gives 0x3900, and the header/footer row of index 2 is 0x3306.
        const auto tag = static_cast<uint16_t>(0x3000 + (index + 1) * 0x100);
        // Row 6 addresses the whole record, the other seven the format within it. The narrow rows
        // name version 5 itself where the other tables use kNot6, so a version that is neither 5
        // nor 6 matches neither twin here.
        const std::array<RecordSection, 8> own = {{
            {static_cast<uint16_t>(tag | 1), &kParagraphShape<F>, format, formatSize, WrittenWith::kVersion5, part, 0},
            {static_cast<uint16_t>(tag | 2), &kTabPositionsShape<F>, format, formatSize, WrittenWith::kVersion5, part,
             0},
            {static_cast<uint16_t>(tag | 3), &kTabKindsShape<F>, format, formatSize, kAny, part, 0},
            {static_cast<uint16_t>(tag | 4), &kCharacterShape<F>, format, formatSize, kAny, part, 0},
            {static_cast<uint16_t>(tag | 5), &kLayoutRuleShape<F>, format, formatSize, kAny, part, 0},
            {static_cast<uint16_t>(tag | 6), &style_record_shapes::kHeaderFooter, record, recordSize, kAny, part, 0},
            {static_cast<uint16_t>(tag | 7), &kWideParagraphShape<F>, format, formatSize, kOnly6, part, 0},
            {static_cast<uint16_t>(tag | 8), &kWideTabPositionsShape<F>, format, formatSize, kOnly6, part, 0},
        }};
        std::copy(own.begin(), own.end(), sections.begin() + index * own.size());
    }
    return sections;
}

namespace text_style {

using S = CTextLayoutStyle;

inline constexpr auto kSections = std::to_array<RecordSection>({
    Own<S>(0x5006, style_record_shapes::kStyleKind),
    Own<S>(0x5001, kParagraphShape<S>, kNot6),
    Own<S>(0x5009, kWideParagraphShape<S>, kOnly6),
    Own<S>(0x5002, kTabPositionsShape<S>, kNot6),
    Own<S>(0x500A, kWideTabPositionsShape<S>, kOnly6),
    Own<S>(0x5003, kTabKindsShape<S>),
    Own<S>(0x5004, kCharacterShape<S>, kAny, kWidePatternInOldVariants),
    Own<S>(0x5005, kLayoutRuleShape<S>),
    Own<S>(0x5007, style_record_shapes::kStyleUnit),
    Own<S>(0x5008, style_record_shapes::kRank, kOnly6),
});

// In a decoded text-layout style the line-end byte follows LineJustify.
void CopyLineJustifyToLineEnd(const RecordSection& section, std::span<uint8_t> record) {
    // Acts for the layout-rule section alone; for other sections the record is left as it is.
    if (section.tag != 0x5005) return;
    constexpr RecordField justify = VLK_SECTION_PLACE(S, LineJustify);
    constexpr RecordField lineEnd = VLK_SECTION_PLACE(S, LineEndType);
    record_fields::SetEntry(record, lineEnd, 0, record_fields::GetEntry(record, justify, 0));
}

// The limit has to cover the longest of the four tables, the document page layout's with 92 rows;
// this one has 10. A row added to a table is checked against it at compile time.
static_assert(kSections.size() <= kMaxRecordSections);
inline constexpr RecordKind kKind{kSections, true, false, &CopyLineJustifyToLineEnd};

}  // namespace text_style

namespace page_style {

using P = CPageLayoutStyle;

// Rows for the body format nested in the style: the offset moves to Body and the size is that of
// the nested structure. They are still kOwn, so withOwnSections covers them together with the
// paper and frame rows.
constexpr RecordSection Body(uint16_t tag, const SectionShape& shape, WrittenWith written = kAny, uint8_t traits = 0) {
    return RecordSection{tag, &shape, offsetof(P, Body), sizeof(CAreaFormat), written, RecordPart::kOwn, traits};
}

// The tag ranges 0x40xx, 0x20xx and 0x31xx to 0x39xx do not overlap, so a tag by itself tells
// which part of the style a section belongs to.
inline constexpr auto kSections = Join(std::to_array<RecordSection>({
                                           Own<P>(0x4001, style_record_shapes::kPaper),
                                           Own<P>(0x4002, style_record_shapes::kPageFrame),
                                           Body(0x4003, kParagraphShape<CAreaFormat>, kNot6),
                                           Body(0x400A, kWideParagraphShape<CAreaFormat>, kOnly6),
                                           Body(0x4004, kTabPositionsShape<CAreaFormat>, kNot6),
                                           Body(0x400B, kWideTabPositionsShape<CAreaFormat>, kOnly6),
                                           Body(0x4005, kTabKindsShape<CAreaFormat>),
                                           Body(0x4006, kCharacterShape<CAreaFormat>, kAny, kWidePatternInOldVariants),
                                           Body(0x4007, kLayoutRuleShape<CAreaFormat>),
                                           Own<P>(0x4008, style_record_shapes::kAutoExpand),
                                           Own<P>(0x4009, style_record_shapes::kPageUnit),
                                       }),
                                       FootnoteAreaSections(offsetof(P, FootnoteArea)), HeaderFooterSections<P>());

static_assert(kSections.size() <= kMaxRecordSections);
inline constexpr RecordKind kKind{kSections, true, false, nullptr};

}  // namespace page_style

namespace doc_layout {

using D = CDocPageLayout;

// Pass shapes instantiated for CDocBodyFormat, not CAreaFormat: both have the type SectionShape,
// so the compiler accepts either.
constexpr RecordSection Body(uint16_t tag, const SectionShape& shape, WrittenWith written = kAny, uint8_t traits = 0) {
    return RecordSection{tag, &shape, offsetof(D, Body), sizeof(CDocBodyFormat), written, RecordPart::kOwn, traits};
}

// Thirteen own rows plus 7 and 72 make 92. The character row takes a shape made for this record
// and a different trait, where the other tables use kCharacterShape; the second-stop rows form a
// third narrow/wide pair.
inline constexpr auto kSections =
    Join(std::to_array<RecordSection>({
             Own<D>(0x1001, style_record_shapes::kDocPaper),
             Own<D>(0x1002, style_record_shapes::kDocFrame),
             Body(0x100B, kWideParagraphShape<CDocBodyFormat>, kOnly6),
             Body(0x1003, kParagraphShape<CDocBodyFormat>, kNot6),
             Body(0x100C, kWideTabPositionsShape<CDocBodyFormat>, kOnly6),
             Body(0x1004, kTabPositionsShape<CDocBodyFormat>, kNot6),
             Body(0x1005, kTabKindsShape<CDocBodyFormat>),
             Body(0x1006, style_record_shapes::kDocCharacter, kAny, kBaseShiftTenthsInVariant1),
             Own<D>(0x1007, style_record_shapes::kDocLayoutRule),
             Own<D>(0x1008, style_record_shapes::kHeadForbidden),
             Own<D>(0x1009, style_record_shapes::kTailForbidden),
             Own<D>(0x100D, style_record_shapes::kWideSecondStop, kOnly6),
             Own<D>(0x100A, style_record_shapes::kSecondStop, kNot6),
         }),
         FootnoteAreaSections(offsetof(D, FootnoteArea)), HeaderFooterSections<D>());

static_assert(kSections.size() <= kMaxRecordSections);
// The two flags are reversed against the other three kinds; this is also the one kind whose decode
// goes on after an unknown tag.
inline constexpr RecordKind kKind{kSections, false, true, nullptr};

}  // namespace doc_layout

namespace footnote_area {

inline constexpr auto kSections = FootnoteAreaSections(0);
static_assert(kSections.size() <= kMaxRecordSections);
inline constexpr RecordKind kKind{kSections, true, false, nullptr};

}  // namespace footnote_area

}  // namespace vlk::attr_codec::record_kinds

namespace vlk {

int32_t EncodeTextLayoutStyle(std::span<uint8_t> out, const CTextLayoutStyle& style, const CStyleBlobList* sectionStore,
                              const CKeyedBlobStore* keyedStore, uint16_t& outLength, uint32_t version) {
    // The flag before outLength asks for the end marker; the bare area format is the one encoder
    // that passes false. The default PartSelection serves here because every row of this kind is
    // kOwn.
    return attr_codec::EncodeRecordSections(
        out, attr_codec::record_kinds::text_style::kKind, record_fields::BytesOf(attr_codec::TextLayoutReference()),
        record_fields::BytesOf(style), sectionStore, keyedStore, version, attr_codec::PartSelection{}, true, outLength);
}

int32_t DecodeTextLayoutStyle(std::span<const uint8_t> data, CTextLayoutStyle& style,
                              std::unique_ptr<CStyleBlobList>* sectionStore,
                              std::unique_ptr<CKeyedBlobStore>* keyedStore, uint32_t variant, uint16_t& outConsumed) {
    // The reference record is made by this same call, so a field the encoder left out as equal to
    // the reference comes back with the value it had.
    PrepareReadTextLayoutStyle(style);
    return attr_codec::DecodeRecordSections(data, attr_codec::record_kinds::text_style::kKind,
                                            record_fields::BytesOf(style), sectionStore, keyedStore, variant,
                                            outConsumed);
}

int32_t EncodePageLayoutStyle(std::span<uint8_t> out, const CPageLayoutStyle& style, const CStyleBlobList* sectionStore,
                              const CKeyedBlobStore* keyedStore, uint32_t version, uint16_t& outLength,
                              bool withOwnSections, bool withFootnoteArea, bool withHeaderFooters) {
    // The flags go into PartSelection in the order own, footnote area, header/footers. A part
    // switched off writes no sections, so it decodes as the reference values rather than as the
    // style's.
    return attr_codec::EncodeRecordSections(
        out, attr_codec::record_kinds::page_style::kKind, record_fields::BytesOf(attr_codec::PageLayoutReference()),
        record_fields::BytesOf(style), sectionStore, keyedStore, version,
        attr_codec::PartSelection{withOwnSections, withFootnoteArea, withHeaderFooters}, true, outLength);
}

int32_t DecodePageLayoutStyle(std::span<const uint8_t> data, CPageLayoutStyle& style,
                              std::unique_ptr<CStyleBlobList>* sectionStore,
                              std::unique_ptr<CKeyedBlobStore>* keyedStore, uint32_t variant, uint16_t& outConsumed) {
    CopyPageLayoutStyle(style, attr_codec::PageLayoutReference());
    return attr_codec::DecodeRecordSections(data, attr_codec::record_kinds::page_style::kKind,
                                            record_fields::BytesOf(style), sectionStore, keyedStore, variant,
                                            outConsumed);
}

int32_t EncodeDocPageLayout(std::span<uint8_t> out, const CDocPageLayout& layout, const CStyleBlobList* sectionStore,
                            const CKeyedBlobStore* keyedStore, uint32_t version, uint16_t& outLength,
                            bool withOwnSections, bool withFootnoteArea, bool withHeaderFooters) {
    return attr_codec::EncodeRecordSections(
        out, attr_codec::record_kinds::doc_layout::kKind, record_fields::BytesOf(attr_codec::DocPageLayoutReference()),
        record_fields::BytesOf(layout), sectionStore, keyedStore, version,
        attr_codec::PartSelection{withOwnSections, withFootnoteArea, withHeaderFooters}, true, outLength);
}

int32_t DecodeDocPageLayout(std::span<const uint8_t> data, CDocPageLayout& layout,
                            std::unique_ptr<CStyleBlobList>* sectionStore, std::unique_ptr<CKeyedBlobStore>* keyedStore,
                            uint32_t variant, uint16_t& outConsumed) {
    // The reset comes before the first byte is read, so the caller's previous layout is lost even
    // if the data turns out to be bad.
    CopyDocPageLayout(layout, attr_codec::DocPageLayoutReference());
    return attr_codec::DecodeRecordSections(data, attr_codec::record_kinds::doc_layout::kKind,
                                            record_fields::BytesOf(layout), sectionStore, keyedStore, variant,
                                            outConsumed);
}

int32_t EncodeFootnoteAreaFormat(std::span<uint8_t> out, const CAreaFormat& format, const CKeyedBlobStore* keyedStore,
                                 uint32_t version, uint16_t& outLength) {
    return attr_codec::EncodeRecordSections(
        out, attr_codec::record_kinds::footnote_area::kKind, record_fields::BytesOf(attr_codec::AreaFormatReference()),
        record_fields::BytesOf(format), nullptr, keyedStore, version, attr_codec::PartSelection{}, false, outLength);
}

int32_t DecodeFootnoteAreaFormat(std::span<const uint8_t> data, CAreaFormat& format,
                                 std::unique_ptr<CKeyedBlobStore>* keyedStore, uint16_t& outConsumed) {
    CopyAreaFormat(format, attr_codec::AreaFormatReference());
    // There is no variant parameter, so 0 is passed; the seven rows of this table all have traits
    // 0.
    return attr_codec::DecodeRecordSections(data, attr_codec::record_kinds::footnote_area::kKind,
                                            record_fields::BytesOf(format), nullptr, keyedStore, 0, outConsumed);
}

}  // namespace vlk
