/*
 * Builds a page-layout style from the document page layout by unsetting the style and then copying
 * chosen fields into it, so what is not copied keeps its unset value. The page and body fields go
 * first, then the header/footer records, and the footnote area and print setup last. The
 * decoration texts live in stores outside both structures, so copying them means making a new
 * store per record and filling it from the layout's store. A failure there stops the conversion at
 * once and leaves the style partly filled.
 */
#include "control/styles/doc_layout_conversion.h"

#include <algorithm>

#include "control/core/shell/modified_bits_scope.h"
#include "control/core/shell/vireon_control.h"
#include "control/styles/decoration_stores.h"
#include "control/textstore/doc_text_stores.h"

namespace vlk {
namespace {

void CopyPageFields(const CDocPageLayout& layout, CPageLayoutStyle& style) {
    style.DisplayUnit0 = layout.DisplayUnit0;
    style.MarginUnit = layout.MarginUnit;
    style.CharSizeUnit = layout.CharSizeUnit;
    style.DisplayUnit3 = layout.DisplayUnit3;
    style.InterCharUnit = layout.InterCharUnit;
    style.PaperKind = layout.PaperKind;
    style.PaperWidth = layout.PaperWidth;
    style.PaperHeight = layout.PaperHeight;
    style.PageFlag16 = layout.PageFlag16;
    style.PageFlag17 = layout.PageFlag17;
    // The layout has both a SpreadPrint and a SpreadPrintStyle field; the style's value comes from
    // SpreadPrintStyle.
    style.SpreadPrint = layout.SpreadPrintStyle;
    style.DoublePrint = layout.DoublePrint;
    style.TopMargin = layout.TopMargin;
    style.BottomMargin = layout.BottomMargin;
    style.LeftMargin = layout.LeftMargin;
    style.RightMargin = layout.RightMargin;
    style.CenterMargin = layout.CenterMargin;
    style.StartPage = layout.StartPage;
    style.AutoExpand = layout.AutoExpand;
    style.TextFlow = layout.TextFlow;
    std::copy(std::begin(layout.ColumnGaps), std::end(layout.ColumnGaps), style.ColumnGaps);
    style.BlockColumnLine = layout.BlockColumnLine;
    style.Block2CharGap = layout.Block2CharGap;
    style.Block3CharGap = layout.Block3CharGap;
    style.Block2CharPitch = layout.Block2CharPitch;
    style.Block3CharPitch = layout.Block3CharPitch;
    style.LineCount = layout.LineCount;
}

// Copies field by field because the body format holds more than the style should fix: its FontIds,
// for example, are not carried over and keep what the reset gave them.
void CopyBodyFields(const CDocPageLayout& layout, CAreaFormat& body) {
    const CDocBodyFormat& source = layout.Body;
    body.LineSpaceMode = source.LineSpaceMode;
    body.LineSpace = source.LineSpace;
    body.ColumnType = source.ColumnType;
    body.CharCount = source.CharCount;
    body.AreaFlag45 = source.AreaFlag45;
    body.CharSize = source.CharSize;
    body.BasePosition = source.BasePosition;
    body.CharSpaceMode = source.CharSpaceMode;
    body.CharSpace = source.CharSpace;
    body.CharHRatio = source.CharHRatio;
    body.CharVRatio = source.CharVRatio;
    body.Abhesion = source.Abhesion;
    body.LineBreakFlag = source.LineBreakFlag;
    body.Hyphenation = source.Hyphenation;
    body.LineJustify = source.LineJustify;
    body.Wordwrap = source.Wordwrap;
    body.HyphenationMargin = source.HyphenationMargin;
    // The line-breaking settings that the document layout keeps outside its body format.
    body.JESpace = layout.JESpace;
    body.ForbiddenMode = layout.ForbiddenMode;
    body.HangingMode = layout.HangingMode;
    body.PackingMode = layout.PackingMode;
    // The names cross here: ParenOverlap comes from DocFlag4359, while ParenOverlapOff goes to the
    // first of the numbered flags.
    body.ParenOverlap = layout.DocFlag4359;
    body.AreaFlags347[0] = layout.ParenOverlapOff;
    body.AreaFlags347[1] = layout.DocFlag4879;
    body.AreaFlags347[2] = layout.DocFlag4880;
}

// The style unset, then the fields that the layout gives it.
void ConvertFields(const CDocPageLayout& layout, CPageLayoutStyle& style) {
    // The reset has to come first, as it would wipe fields copied before it.
    ResetPageLayoutStyle(style, 0, 0, 0);
    CopyPageFields(layout, style);
    CopyBodyFields(layout, style.Body);
}

void ConvertClosingParts(const CDocPageLayout& layout, CPageLayoutStyle& style) {
    CopyAreaFormat(style.FootnoteArea, layout.FootnoteArea);
    style.PrintSetup = layout.PrintSetup;
}

// Gives the style's record a new store with a copy of the layout record's text.
[[nodiscard]] bool CopyDecorationText(const CHeaderFooterRecord& source, CHeaderFooterRecord& target, CDocTextStores* stores) {
    uint16_t id = 0;
    CTextStore* copy = nullptr;
    if (stores == nullptr || !stores->CreateStore(kDecorationStoreKind, id, copy)) {
        // The record must not keep naming the layout's own store.
        target.StoreId = CHeaderFooterRecord::kNoStore;
        return false;
    }
    // The id is recorded before the text is copied, so that a store whose copy fails is still
    // named by the style and can be released through it.
    target.StoreId = static_cast<int16_t>(id);
    CTextStore* original = nullptr;
    // A layout record without a store also yields false, although its target has a new, empty
    // store by then; with copyTexts the conversion therefore needs a text store for every area.
    return source.StoreId != CHeaderFooterRecord::kNoStore &&
           stores->FindStore(static_cast<uint16_t>(source.StoreId), original) && CopyStoreUnits(*original, *copy);
}

[[nodiscard]] int32_t Convert(const CDocPageLayout& layout, CPageLayoutStyle& style, CDocTextStores* stores, bool copyTexts) {
    ConvertFields(layout, style);
    for (std::size_t area = 0; area < CHeaderFooterRecord::kAreaCount; ++area) {
        // The copied record still names the layout's store. Without copyTexts it stays that way,
        // so layout and style share one store and releasing it through either leaves the other
        // with a dead id.
        CopyHeaderFooterRecord(style.HeaderFooter[area], layout.HeaderFooter[area]);
        // Returning here leaves the later records unset and skips the footnote area and print
        // setup.
        if (copyTexts && !CopyDecorationText(layout.HeaderFooter[area], style.HeaderFooter[area], stores)) return 0;
    }
    ConvertClosingParts(layout, style);
    return 1;
}

}  // namespace
}  // namespace vlk

namespace vlk {

int32_t DocLayoutToPageStyle(const CDocPageLayout& layout, CPageLayoutStyle& style, CDocTextStores& stores,
                             bool copyTexts) {
    // A named local, so that it lives until Convert has made and filled the stores; a temporary
    // would end before that work began.
    const CModifiedBitsScope keptBits(stores.GetDocument());
    return Convert(layout, style, &stores, copyTexts);
}

// Touches no text store, so it needs neither the stores nor the guard on the document's state
// bits.
void DocLayoutToPageStyleFields(const CDocPageLayout& layout, CPageLayoutStyle& style) {
    ConvertFields(layout, style);
    ConvertClosingParts(layout, style);
}

}  // namespace vlk
