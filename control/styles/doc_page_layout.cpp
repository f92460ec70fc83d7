/*
 * Describes the document page layout as a table of fields and drives loading, storing, resetting,
 * copying and comparing from that one table. The table is joined at compile time from the leading
 * fields, the body fields borrowed from the area format, and the closing fields. What the table
 * does not cover, such as the header/footer records and the footnote area, goes through
 * layout_parts, so most operations here run in two steps. Text stores are held by id alone: a
 * reset overwrites ids without deleting anything, and the caller must release or save them first.
 */
#include "control/styles/doc_page_layout.h"

#include <algorithm>
#include <array>

#include "control/styles/area_format_fields.h"
#include "control/styles/decoration_stores.h"
#include "control/styles/layout_parts.h"
#include "control/styles/print_setup.h"
#include "control/styles/record_field_table.h"

namespace vlk::doc_layout_fields {

// A row gives the offset in the record, the member, its default value, its unset value and, where
// needed, flags that change how the field is treated.
#define VLK_DOC_LAYOUT_FIELD(offset, member, ...) VLK_RECORD_FIELD(CDocPageLayout, offset, member, __VA_ARGS__)

// For fields that the table should load, store and copy but that neither reset may touch, because
// other code resets them.
inline constexpr uint16_t kNeverReset = kKeptByDefaultReset | kKeptByUnsetReset;

// The unset value follows the width of the field, mostly 0xFF for a byte and 0x7FFFFFFF for 32
// bits. Where both columns agree, as for Block2CharGap, the default is itself unset. LineCount is
// 40 by default but is kept by the unset reset, so its 0 in the unset column is not applied. The
// jump from StartPageNumber at 156 to PageNumberStoreId at 3544 is left to layout_parts.
inline constexpr auto kLeadingFields = std::to_array<RecordField>({
    VLK_DOC_LAYOUT_FIELD(0, DisplayUnit0, 4, 0xFF),
    VLK_DOC_LAYOUT_FIELD(1, MarginUnit, 0, 0xFF),
    VLK_DOC_LAYOUT_FIELD(2, CharSizeUnit, 2, 0xFF),
    VLK_DOC_LAYOUT_FIELD(3, DisplayUnit3, 4, 0xFF),
    VLK_DOC_LAYOUT_FIELD(4, InterCharUnit, 4, 0xFF),
    VLK_DOC_LAYOUT_FIELD(6, PaperKind, 0, 0xFFFF),
    VLK_DOC_LAYOUT_FIELD(8, PaperWidth, 21000, 0x7FFFFFFF),
    VLK_DOC_LAYOUT_FIELD(12, PaperHeight, 29700, 0x7FFFFFFF),
    VLK_DOC_LAYOUT_FIELD(16, PageFlag16, 0, 0xFF),
    VLK_DOC_LAYOUT_FIELD(17, PageFlag17, 0, 0xFF),
    VLK_DOC_LAYOUT_FIELD(18, ColorPrint, 1, 0xFF),
    VLK_DOC_LAYOUT_FIELD(19, LockPrint, 1, 0xFF),
    VLK_DOC_LAYOUT_FIELD(20, SimplePrint, 1, 0xFF),
    VLK_DOC_LAYOUT_FIELD(21, PrintNet, 0, 0xFF),
    VLK_DOC_LAYOUT_FIELD(22, FootNote, 1, 0xFF),
    VLK_DOC_LAYOUT_FIELD(23, SpreadPrintStyle, 0, 0xFF),
    VLK_DOC_LAYOUT_FIELD(24, PrintStartPage, 1, 0x7FFFFFFF),
    VLK_DOC_LAYOUT_FIELD(28, PrintEndPage, 10000, 0x7FFFFFFF),
    VLK_DOC_LAYOUT_FIELD(32, PrintCopy, 1, 0x7FFFFFFF),
    VLK_DOC_LAYOUT_FIELD(36, PrintValue36, 0, 0x7FFFFFFF),
    VLK_DOC_LAYOUT_FIELD(40, PrintValue40, 0, 0x7FFFFFFF),
    VLK_DOC_LAYOUT_FIELD(44, PrintValue44, 0, 0x8000),
    VLK_DOC_LAYOUT_FIELD(46, PrintFlag46, 0, 0xFF),
    VLK_DOC_LAYOUT_FIELD(48, PrintValue48, 200, 0x7FFFFFFF),
    VLK_DOC_LAYOUT_FIELD(52, PrintFlag52, 0, 0xFF),
    VLK_DOC_LAYOUT_FIELD(56, PrintValue56, 0, 0xFFFFFFFF),
    VLK_DOC_LAYOUT_FIELD(60, PrintValue60, 200, 0x7FFFFFFF),
    VLK_DOC_LAYOUT_FIELD(64, PrintFlag64, 0, 0xFF),
    VLK_DOC_LAYOUT_FIELD(68, Reserved68, 0, 0, kReservedBytes),
    VLK_DOC_LAYOUT_FIELD(124, FootNoteMargin, 1000, 0x7FFFFFFF),
    VLK_DOC_LAYOUT_FIELD(128, FootNotePosition, 0, 0xFF),
    VLK_DOC_LAYOUT_FIELD(129, FootNoteNumber, 0, 0xFF),
    VLK_DOC_LAYOUT_FIELD(130, DoublePrint, 0, 0xFF),
    VLK_DOC_LAYOUT_FIELD(132, TopMargin, 3000, 0x7FFFFFFF),
    VLK_DOC_LAYOUT_FIELD(136, BottomMargin, 3000, 0x7FFFFFFF),
    VLK_DOC_LAYOUT_FIELD(140, LeftMargin, 3000, 0x7FFFFFFF),
    VLK_DOC_LAYOUT_FIELD(144, RightMargin, 3000, 0x7FFFFFFF),
    VLK_DOC_LAYOUT_FIELD(148, CenterMargin, 3000, 0x7FFFFFFF),
    VLK_DOC_LAYOUT_FIELD(152, SpreadPrint, 0, 0xFF),
    VLK_DOC_LAYOUT_FIELD(153, StartPage, 0, 0xFF),
    VLK_DOC_LAYOUT_FIELD(156, StartPageNumber, 1, 0x7FFFFFFF),
    VLK_DOC_LAYOUT_FIELD(3544, PageNumberStoreId, -1, -1, kTextStoreId),
    VLK_DOC_LAYOUT_FIELD(3900, TextFlow, 0, 0xFF),
    VLK_DOC_LAYOUT_FIELD(3904, ColumnGaps, 700, 0x7FFFFFFF),
    VLK_DOC_LAYOUT_FIELD(3944, BlockColumnLine, 0, 0xFF),
    VLK_DOC_LAYOUT_FIELD(3948, BlockValue3836, 0, 0xFFFFFFFF),
    VLK_DOC_LAYOUT_FIELD(3952, BlockValue3840, 200, 0x7FFFFFFF),
    VLK_DOC_LAYOUT_FIELD(3956, BlockFlag3844, 0, 0xFF),
    VLK_DOC_LAYOUT_FIELD(3960, BlockValue3848, 500, 0x7FFFFFFF),
    VLK_DOC_LAYOUT_FIELD(3964, BlockValue3852, 250, 0x7FFFFFFF),
    VLK_DOC_LAYOUT_FIELD(3968, Block2CharGap, 0x7FFFFFFF, 0x7FFFFFFF),
    VLK_DOC_LAYOUT_FIELD(3972, Block3CharGap, 0x7FFFFFFF, 0x7FFFFFFF),
    VLK_DOC_LAYOUT_FIELD(3976, Block2CharPitch, 0x7FFFFFFF, 0x7FFFFFFF),
    VLK_DOC_LAYOUT_FIELD(3980, Block3CharPitch, 0x7FFFFFFF, 0x7FFFFFFF),
    VLK_DOC_LAYOUT_FIELD(3984, AutoExpand, 1, 0xFF),
    VLK_DOC_LAYOUT_FIELD(3986, LineCount, 40, 0, kKeptByUnsetReset),
});

// Continues after the body format. PrintSetup is a single block of bytes here, kept by both resets
// since ResetPrintSetup fills it. The Stop2 fields have real values in both columns: an unset
// reset gives Stop2Width 8, the default reset 4.
inline constexpr auto kClosingFields = std::to_array<RecordField>({
    VLK_DOC_LAYOUT_FIELD(4328, DocValue4328, 330, 0x7FFFFFFF),
    VLK_DOC_LAYOUT_FIELD(4332, DocValue4332, 1000, 0x7FFFFFFF),
    VLK_DOC_LAYOUT_FIELD(4336, DocValue4336, 250, 0x7FFFFFFF),
    VLK_DOC_LAYOUT_FIELD(4340, DocFlag4340, 0, 0xFF),
    VLK_DOC_LAYOUT_FIELD(4341, DocFlag4341, 1, 0xFF),
    VLK_DOC_LAYOUT_FIELD(4342, JESpace, 1, 0xFF),
    VLK_DOC_LAYOUT_FIELD(4343, DocFlag4343, 0, 0xFF),
    VLK_DOC_LAYOUT_FIELD(4344, DocFlag4344, 0, 0xFF),
    VLK_DOC_LAYOUT_FIELD(4348, DocValue4348, 250, 0x7FFFFFFF),
    VLK_DOC_LAYOUT_FIELD(4352, DocValue4352, 250, 0x7FFFFFFF),
    VLK_DOC_LAYOUT_FIELD(4356, ForbiddenMode, 1, 0xFF),
    VLK_DOC_LAYOUT_FIELD(4357, HangingMode, 0, 0xFF),
    VLK_DOC_LAYOUT_FIELD(4358, PackingMode, 7, 0xFF),
    VLK_DOC_LAYOUT_FIELD(4359, DocFlag4359, 1, 0xFF),
    // Their default lists are written after the reset.
    VLK_DOC_LAYOUT_FIELD(4360, HeadForbiddenChars, 0, 0, kNulEndedText),
    VLK_DOC_LAYOUT_FIELD(4618, TailForbiddenChars, 0, 0, kNulEndedText),
    VLK_DOC_LAYOUT_FIELD(4876, HeadForbidCharCount, 3, 0xFF),
    VLK_DOC_LAYOUT_FIELD(4877, TailForbidCharCount, 3, 0xFF),
    VLK_DOC_LAYOUT_FIELD(4878, ParenOverlapOff, 0, 0xFF),
    VLK_DOC_LAYOUT_FIELD(4879, DocFlag4879, 0, 0xFF),
    VLK_DOC_LAYOUT_FIELD(4880, DocFlag4880, 0, 0xFF),
    VLK_DOC_LAYOUT_FIELD(4881, DocFlag4881, 1, 0xFF),
    VLK_DOC_LAYOUT_FIELD(4882, DocFlag4882, 0, 0xFF),
    VLK_DOC_LAYOUT_FIELD(4883, DocFlag4883, 1, 0xFF),
    VLK_DOC_LAYOUT_FIELD(4884, PrintSetup.bytes, 0, 0, kNeverReset | kPrintValueBlock),
    VLK_DOC_LAYOUT_FIELD(5140, Stop2PosMode, 0, 0),
    VLK_DOC_LAYOUT_FIELD(5141, Stop2Count, 0, 0),
    VLK_DOC_LAYOUT_FIELD(5144, Stop2Positions, 0, 0),
    VLK_DOC_LAYOUT_FIELD(5272, Stop2Unit, 0, 0),
    VLK_DOC_LAYOUT_FIELD(5276, Stop2Width, 4, 8),
});

#undef VLK_DOC_LAYOUT_FIELD

// The offset counts from the start of CAreaFormat, not from the start of the page layout.
struct BodyDefault {
    std::size_t areaOffset;
    uint32_t value;
};
// Where the body's defaults differ from those of an area format.
inline constexpr BodyDefault kBodyDefaults[] = {
    {offsetof(CAreaFormat, LineSpace), 600}, {offsetof(CAreaFormat, ColumnType), 1},
    {offsetof(CAreaFormat, AreaFlag24), 0},  {offsetof(CAreaFormat, AreaFlag45), 1},
    {offsetof(CAreaFormat, TabWidth), 4},    {offsetof(CAreaFormat, CharSize), 370},
    {offsetof(CAreaFormat, CharSpace), 14},  {offsetof(CAreaFormat, HyphenationMargin), 0},
};

// The area-format fields that the body holds (those before offset 340), with the body's
// defaults, at the body's place.
constexpr std::size_t kBodyFieldCount = static_cast<std::size_t>(
    std::count_if(area_format_fields::kFields.begin(), area_format_fields::kFields.end(),
                  [](const RecordField& field) { return field.End() <= sizeof(CDocBodyFormat); }));

// Takes the first kBodyFieldCount rows of the area-format table. The count is of rows that end
// within CDocBodyFormat, so this relies on those rows standing at the front of the table; a row
// placed out of offset order there would put a wrong field into the body.
constexpr auto BodyFields() {
    std::array<RecordField, kBodyFieldCount> fields{};
    std::copy_n(area_format_fields::kFields.begin(), kBodyFieldCount, fields.begin());
    for (RecordField& field : fields) {
        for (const BodyDefault& body : kBodyDefaults) {
            // Matching has to precede the move below, while offsets are still those of
            // CAreaFormat. LineSpace, for instance, receives 600 here and is then shifted with the
            // rest. An entry whose offset matches no row changes nothing and raises no error.
            if (field.offset == body.areaOffset) field.defaultValue = body.value;
        }
    }
    // Adds the place of Body within the layout, so the rows address the body inside the whole
    // record.
    return record_fields::MovedFields(fields, offsetof(CDocPageLayout, Body));
}

inline constexpr auto kFields = record_fields::JoinFields(kLeadingFields, BodyFields(), kClosingFields);
// Checked at compile time, so a row that reaches past the record's end stops the build.
static_assert(record_fields::FieldsFitRecord(kFields, CDocPageLayout::kSize));

// Rows with these flags are skipped by the plain field comparison, because equal bytes are not the
// right test for them. EqualDocPageLayout compares the print setup and the font ids with functions
// of their own.
inline constexpr uint16_t kLeftToOtherComparisons =
    kPrintValueBlock | kFontIdSlots | kDecorationValue | kLineBreakSwitch;

// Closing brackets, stops and similar marks, full width first. The array ends with a NUL, which is
// copied along with the characters and ends the text in the layout.
inline constexpr char16_t kDefaultHeadForbiddenChars[] =
    u"\u3001\u3002\uFF0C\uFF0E\uFF1F\uFF01\uFF09\u3015\uFF3D\uFF5D\u3009\u300B\u300D\u300F\u3011\uFF64\uFF61"
    u",.?!)]}\uFF63\uFF9E\uFF9F";
// The opening brackets, NUL-ended in the same way.
inline constexpr char16_t kDefaultTailForbiddenChars[] =
    u"\uFF08\u3014\uFF3B\uFF5B\u3008\u300A\u300C\u300E\u3010([{\uFF62";

// The ids of the ten stores that the layout names.
struct StoreIds {
    std::array<int16_t, CHeaderFooterRecord::kAreaCount> decorations;
    int16_t pageNumber;
};

// Takes ids alone; the stores themselves stay where they are and are neither copied nor released.
StoreIds TakeStoreIds(const CDocPageLayout& layout) {
    StoreIds ids{};
    for (std::size_t area = 0; area < ids.decorations.size(); ++area) {
        ids.decorations[area] = layout.HeaderFooter[area].StoreId;
    }
    ids.pageNumber = layout.PageNumberStoreId;
    return ids;
}

// Overwrites the ids in the layout without releasing what they named, so the layout must not be
// the sole holder of other stores at this point.
void PutStoreIds(CDocPageLayout& layout, const StoreIds& ids) {
    for (std::size_t area = 0; area < ids.decorations.size(); ++area) {
        layout.HeaderFooter[area].StoreId = ids.decorations[area];
    }
    layout.PageNumberStoreId = ids.pageNumber;
}

}  // namespace vlk::doc_layout_fields

namespace vlk {

// An image of the wrong size is refused before anything is written, leaving the layout as it was.
bool CDocPageLayout::ReadFrom(std::span<const uint8_t> image) {
    if (image.size() != kSize) return false;
    record_fields::Load(record_fields::BytesOf(*this), image, doc_layout_fields::kFields);
    layout_parts::Load(*this, image);
    return true;
}

bool CDocPageLayout::WriteTo(std::span<uint8_t> image) const {
    if (image.size() != kSize) return false;
    // Some bytes belong to no field, such as the one at offset 5 between InterCharUnit and
    // PaperKind. Zeroing first gives them a fixed value, so equal layouts do not differ by
    // leftovers in the caller's buffer.
    std::fill(image.begin(), image.end(), uint8_t{0});
    record_fields::Store(record_fields::BytesOf(*this), image, doc_layout_fields::kFields);
    layout_parts::Store(*this, image);
    return true;
}

// Covers the table's fields and the print setup; the header/footer records and the footnote area
// are reset by ResetDocPageLayout. PageNumberStoreId becomes -1 and its store is not deleted.
void DefaultDocPageLayout(CDocPageLayout& layout) {
    record_fields::Reset(record_fields::BytesOf(layout), doc_layout_fields::kFields,
                         record_fields::ResetColumn::Defaults);
    // Must follow the table reset, whose rows for the two lists hold 0 and would clear them again.
    // The end of the array lies past its NUL, so the terminator is copied too.
    std::copy(std::begin(doc_layout_fields::kDefaultHeadForbiddenChars),
              std::end(doc_layout_fields::kDefaultHeadForbiddenChars), layout.HeadForbiddenChars);
    std::copy(std::begin(doc_layout_fields::kDefaultTailForbiddenChars),
              std::end(doc_layout_fields::kDefaultTailForbiddenChars), layout.TailForbiddenChars);
    // Needed because the table marks the print setup as never reset.
    ResetPrintSetup(layout.PrintSetup);
}

// Leaves LineCount at its former value and does not refill the forbidden-character lists.
void UnsetDocPageLayout(CDocPageLayout& layout) {
    record_fields::Reset(record_fields::BytesOf(layout), doc_layout_fields::kFields, record_fields::ResetColumn::Unset);
    ResetPrintSetup(layout.PrintSetup);
}

// The three switches are independent. Passing 1, 0, 0 gives the main fields their defaults while
// the decoration records and the footnote area do not get theirs.
void ResetDocPageLayout(CDocPageLayout& layout, int32_t mainDefaults, int32_t decoDefaults, int32_t footnoteDefaults) {
    if (mainDefaults != 0) {
        DefaultDocPageLayout(layout);
    } else {
        UnsetDocPageLayout(layout);
    }
    layout_parts::Reset(layout, decoDefaults != 0, footnoteDefaults != 0);
}

void ResetDocPageLayoutKeepStores(CDocPageLayout& layout) {
    // Read before the reset, which sets PageNumberStoreId to -1. Without the saved ids the stores
    // would remain with nothing in the layout naming them.
    const doc_layout_fields::StoreIds ids = doc_layout_fields::TakeStoreIds(layout);
    ResetDocPageLayout(layout, 1, 0, 0);
    doc_layout_fields::PutStoreIds(layout, ids);
}

// Works on the two layouts alone and so makes no new text store. A caller that needs separate
// texts has to copy the stores itself, or the two layouts may end up sharing them.
void CopyDocPageLayout(CDocPageLayout& target, const CDocPageLayout& source) {
    if (&target == &source) return;
    record_fields::Copy(record_fields::BytesOf(target), record_fields::BytesOf(source), doc_layout_fields::kFields);
    layout_parts::Copy(target, source);
}

bool EqualDocPageLayout(const CDocPageLayout& a, const CDocPageLayout& b, const IFontRecordSource& fonts,
                        const CDocTextStores& stores) {
    // The page-number area is singled out because its text counts in the comparison: ids 5 and 9
    // are equal when their stores hold the same units and character records.
    const auto& pageNumberA = a.HeaderFooter[CHeaderFooterRecord::kPageNumberArea];
    const auto& pageNumberB = b.HeaderFooter[CHeaderFooterRecord::kPageNumberArea];
    // The tests run from the plain fields to the store texts and stop at the first difference, so
    // texts are read only when all else is equal.
    return record_fields::Equal(record_fields::BytesOf(a), record_fields::BytesOf(b), doc_layout_fields::kFields,
                                doc_layout_fields::kLeftToOtherComparisons) &&
           EqualPrintSetup(a.PrintSetup, b.PrintSetup) && EqualFontIds(a.Body.FontIds, b.Body.FontIds, fonts) &&
           layout_parts::Equal(a, b, CHeaderFooterRecord::kPageNumberArea, fonts) &&
           EqualStoreTexts(stores, pageNumberA.StoreId, pageNumberB.StoreId);
}

}  // namespace vlk
