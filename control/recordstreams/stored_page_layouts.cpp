// The page layout blocks of the stored line layout: the document's settings, a page style's
// layout or a frame's placement block, with their margins and characters per line.
#include "control/records/doc_serializer.h"
#include "control/recordstreams/record_serializer.h"
#include "control/recordstreams/stored_paragraph_reader.h"
#include "control/recordstreams/style_tables.h"
#include "platform/util/byte_order.h"

namespace vlk {
namespace {

constexpr int32_t kFrameTextArea = 3;
// Style numbers 0 to 254 are looked up in the style tables; this one skips the lookup in
// GetStyleMargins.
constexpr uint8_t kNoTextStyle = 255;
// The split record's code of two pages side by side along the line, and the gap record's gap.
constexpr size_t kSplitCodeAt = 8;
constexpr uint8_t kSplitAlongLine = 0;

// The two-page set-up of the document's settings: present with both records, in force with
// the split code of pages side by side along the line.
void ReadTwoPageValues(const CDocSerializer& settings, StoredPageLayout& layout) {
    const auto split = settings.GetRecord(SettingsRecordKind::kSplit);
    const auto gap = settings.GetRecord(SettingsRecordKind::kGap);
    // Index 8 needs a split record of at least 9 bytes, and the gap is a 16-bit value. If either
    // record is shorter, the layout keeps the two-page values it came with.
    if (split.size() <= kSplitCodeAt || gap.size() < 2) return;
    layout.twoColumnSet = 1;
    // The flag is inverted: 0 puts the set-up in force, and any split code but 0 turns it off.
    layout.twoColumnOff = split[kSplitCodeAt] == kSplitAlongLine ? 0 : 1;
    layout.twoColumnGap = plat::LoadLittle<uint16_t>(gap.data());
}

}  // namespace

bool CStoredParagraphReader::UsesFrameLayout(uint16_t pageStyle) const {
    return scope_.areaKind == kFrameTextArea || (pageStyle & kPageStyleFrame) != 0;
}

bool CStoredParagraphReader::GetFramePageLayout(PageLayoutBlock& out) {
    std::array<uint8_t, kFramePlacementBlockSize> placement{};
    // The upper bound keeps the cast below from wrapping: index 0x10000 would become 0 and fetch
    // another frame's placement. On failure out is left untouched, so callers can fall back to
    // another block.
    if (pass_.serializer == nullptr || scope_.frameIndex < 0 || scope_.frameIndex > 0xFFFF) return false;
    if (pass_.serializer->FrameBodies().GetBoxPlacement(static_cast<uint16_t>(scope_.frameIndex), placement) == 0) {
        return false;
    }
    out = PlacementAsPageLayout(placement);
    return true;
}

bool CStoredParagraphReader::GetPageStyleLayout(uint16_t pageStyle, PageLayoutBlock& out) const {
    // Only the low byte numbers the style: 0x0105 looks up style 5, and 0x0100 gives 0, which
    // counts as no page style.
    const auto number = static_cast<uint16_t>(pageStyle & 0xFF);
    return number != 0 && pass_.styleTables != nullptr && pass_.styleTables->GetPageStyleData(out, number, true);
}

void CStoredParagraphReader::GetDocumentPageData(PageLayoutBlock& out) {
    if (pass_.serializer == nullptr) {
        out = PageLayoutBlock{};
        return;
    }
    const CDocSerializer& settings = pass_.serializer->Settings();
    out = DocumentPageLayout(settings.GetRecord(SettingsRecordKind::kPageFormat),
                             settings.GetRecord(SettingsRecordKind::kLine));
}

void CStoredParagraphReader::GetPageData(uint16_t pageStyle, PageLayoutBlock& out) {
    if (UsesFrameLayout(pageStyle) && GetFramePageLayout(out)) return;
    // A frame text whose placement block cannot be had skips the page style too and goes straight
    // to the document's block.
    if (!UsesFrameLayout(pageStyle) && GetPageStyleLayout(pageStyle, out)) return;
    GetDocumentPageData(out);
}

int32_t CStoredParagraphReader::GetPageLayout(uint16_t pageStyle, StoredPageLayout& layout) {
    layout = StoredPageLayout{};
    PageLayoutBlock block;
    // The frame's block stands alone: returning here keeps the document's margins, the page style
    // and the two-page values out of it.
    if (UsesFrameLayout(pageStyle) && GetFramePageLayout(block)) {
        ReadPageLayoutValues(block, layout);
        return 1;
    }
    GetDocumentPageData(block);
    ReadPageLayoutValues(block, layout);
    if (PageLayoutBlock style; !UsesFrameLayout(pageStyle) && GetPageStyleLayout(pageStyle, style)) {
        // Reading the style's block into the same layout can replace the margins, so the
        // document's are saved first, put back, and then used as the base that the style's margins
        // are merged over.
        const StoredMargins document = layout.margins;
        ReadPageLayoutValues(style, layout);
        layout.margins = document;
        (void)MergeMargins(layout.margins.values, MarginsOfPageLayout(style));  // stops at an unsettled kind
    }
    // A frame text gets here only when its placement block was not found; it still takes no
    // two-page values.
    if (scope_.areaKind != kFrameTextArea && pass_.serializer != nullptr) {
        ReadTwoPageValues(pass_.serializer->Settings(), layout);
    }
    return 1;
}

int32_t CStoredParagraphReader::GetMargins(uint16_t pageStyle, StoredMargins& margins) {
    StoredPageLayout layout;
    (void)GetPageLayout(pageStyle, layout);  // always 1
    (void)MergeMargins(layout.margins.values, margins);  // stops at an unsettled kind
    // The merge leaves its result in the layout's margins, so it is copied back; the caller's
    // kinds stay as they were passed.
    margins.values = layout.margins.values;
    return 1;
}

int32_t CStoredParagraphReader::GetStyleMargins(MarginValues& out, uint16_t pageStyle, uint8_t styleNumber) {
    StoredMargins margins;
    if (styleNumber == kNoTextStyle) {
        margins.kinds.fill(margin_kind::kNone);
    } else {
        std::array<uint8_t, kTextStyleLayoutSize> style{};
        // A failed lookup returns before out is written.
        if (pass_.styleTables == nullptr || !pass_.styleTables->GetTextStyleData(style, styleNumber, true)) return 0;
        margins = MarginsOfTextStyleLayout(style);
    }
    (void)GetMargins(pageStyle, margins);  // always 1
    out = margins.values;
    return 1;
}

int32_t CStoredParagraphReader::GetFramePlacement(std::span<uint16_t, 16> values) {
    PageLayoutBlock block;
    if (!GetFramePageLayout(block)) return 0;
    // Value i sits at byte 2 * i, little-endian, so the last one, i = 15, takes bytes 30 and 31 of
    // the block.
    for (size_t i = 0; i < values.size(); ++i) values[i] = plat::LoadLittle<uint16_t>(block.data() + 2 * i);
    return 1;
}

int32_t CStoredParagraphReader::ColumnsForMode(uint16_t pageStyle, uint8_t columnMode) {
    PageLayoutBlock block;
    // Page style 0 takes the document's block even in a frame text, whereas GetPageData would try
    // the frame's placement first because of the area kind.
    if (pageStyle != 0) {
        GetPageData(pageStyle, block);
    } else {
        GetDocumentPageData(block);
    }
    return CharsPerLineOfMode(block, columnMode);
}

}  // namespace vlk
