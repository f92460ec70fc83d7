// The document page layout of one area: the sheet's layout with a page style, the footnote
// area's character format or a frame's text format laid over it.
#include "control/styles/area_doc_page_layout.h"

#include <algorithm>
#include <iterator>

#include "control/styles/layout_style_sheet.h"

namespace vlk {

namespace {

// The unset markers of the record fields, by width.
constexpr uint8_t kUnsetByte = 0xFF;
// Marker of the signed 32-bit fields. The unsigned ones use all ones instead, so the two constants
// can't be swapped. Each marker must equal the unset column of the area format's field table, or
// an unset field would pass as set.
constexpr int32_t kUnsetValue = 0x7FFFFFFF;
constexpr uint32_t kUnsetWord = 0xFFFFFFFF;
constexpr uint16_t kUnsetShort = 0xFFFF;
// The cast yields -32768. An uncast 0x8000 is the int 32768, which no int16_t field can equal, so
// every unset field would count as set.
constexpr int16_t kUnsetSigned = static_cast<int16_t>(0x8000);
constexpr int16_t kNoFont = -1;

// T is deduced from all three arguments, so field, source and marker must share one exact type;
// pairing a signed field with an unsigned marker doesn't compile.
template <class T>
void TakeIfSet(T& target, T source, T unset) {
    if (source != unset) target = source;
}

// Which overlay lays an area format over the body: a few rows differ between them.
enum class AreaSource { kPageStyle, kFrame };

// Rows that test a mode or flag and then copy several members treat them as one setting: the
// marker is looked for in the first member only, and the rest follow unchecked. The other rows
// inherit field by field.
void OverlayAreaFormat(const CAreaFormat& source, CDocPageLayout& layout, AreaSource from) {
    CDocBodyFormat& body = layout.Body;
    const bool frame = from == AreaSource::kFrame;
    // LineSpace is per mille or 1/100 mm depending on the mode, so the two move together. A source
    // with a LineSpace but an unset mode changes neither.
    if (source.LineSpaceMode != kUnsetByte) {
        body.LineSpaceMode = source.LineSpaceMode;
        body.LineSpace = source.LineSpace;
    }
    if (source.AreaFlag8 != kUnsetByte) {
        body.AreaFlag8 = source.AreaFlag8;
        body.AreaValue12 = source.AreaValue12;
    }
    if (source.AreaFlag9 != kUnsetByte) {
        body.AreaFlag9 = source.AreaFlag9;
        body.AreaValue16 = source.AreaValue16;
    }
    TakeIfSet(body.ColumnType, source.ColumnType, kUnsetByte);
    // The test reads the source's own ColumnType, not the merged one. With ColumnType unset (0xFF)
    // and CharCount 40, the body keeps its old count; with ColumnType 0 it takes 40.
    if (source.CharCount != kUnsetSigned && source.ColumnType == 0) body.CharCount = source.CharCount;
    if (source.AreaFlag24 != kUnsetByte) {
        body.AreaFlag24 = source.AreaFlag24;
        std::copy(std::begin(source.AreaValues28), std::end(source.AreaValues28), std::begin(body.AreaValues28));
    }
    TakeIfSet(body.AreaFlag44, source.AreaFlag44, kUnsetByte);
    TakeIfSet(body.AreaFlag45, source.AreaFlag45, kUnsetByte);
    // Tab stops are replaced as a whole set, all 32 entries whatever the count, and never merged
    // with those of the body.
    if (source.TabPosMode != kUnsetByte) {
        body.TabCount = source.TabCount;
        body.TabPosMode = source.TabPosMode;
        std::copy(std::begin(source.TabPositions), std::end(source.TabPositions), std::begin(body.TabPositions));
        std::copy(std::begin(source.TabKinds), std::end(source.TabKinds), std::begin(body.TabKinds));
        // In a frame the tab unit and width depend on TabPosMode and have no test of their own.
        // With TabPosMode unset and TabUnit 1, a frame leaves the body's unit alone, while a page
        // style takes the 1 in the next block.
        if (frame) {
            body.TabUnit = source.TabUnit;
            body.TabWidth = source.TabWidth;
        }
    }
    if (!frame && source.TabUnit != kUnsetByte) {
        body.TabUnit = source.TabUnit;
        body.TabWidth = source.TabWidth;
    }
    TakeIfSet(body.CharSize, source.CharSize, kUnsetValue);
    // Each slot inherits separately. Only -1 counts as unset here; -2 and -3, which refer to
    // another slot, are copied like real font ids.
    for (size_t slot = 0; slot < std::size(body.FontIds); ++slot) TakeIfSet(body.FontIds[slot], source.FontIds[slot], kNoFont);
    TakeIfSet(body.BasePosition, source.BasePosition, kUnsetByte);
    if (source.BaseShiftMode != kUnsetByte) {
        body.BaseShiftMode = source.BaseShiftMode;
        body.BaseShift = source.BaseShift;
    }
    if (source.CharSpaceMode != kUnsetByte) {
        body.CharSpaceMode = source.CharSpaceMode;
        body.CharSpace = source.CharSpace;
    }
    TakeIfSet(body.AreaFlag240, source.AreaFlag240, kUnsetByte);
    TakeIfSet(body.CharHRatio, source.CharHRatio, kUnsetShort);
    TakeIfSet(body.CharVRatio, source.CharVRatio, kUnsetShort);
    TakeIfSet(body.SlantHAngle, source.SlantHAngle, kUnsetSigned);
    TakeIfSet(body.SlantVAngle, source.SlantVAngle, kUnsetSigned);
    // These three come from frames only. Values set in a page style's body are ignored, and the
    // document's stay.
    if (frame) {
        TakeIfSet(body.BoldEdge, source.BoldEdge, kUnsetValue);
        TakeIfSet(body.OpenFaceEdge, source.OpenFaceEdge, kUnsetValue);
        TakeIfSet(body.OpenFacePattern, source.OpenFacePattern, kUnsetWord);
    }
    TakeIfSet(body.RotateAngle, source.RotateAngle, kUnsetSigned);
    // The colour needs both tests: a set shadow with an unset colour keeps the body's colour, and
    // a colour without a shadow setting is dropped.
    if (source.Shadow != kUnsetShort) {
        body.Shadow = source.Shadow;
        TakeIfSet(body.ShadowColor, source.ShadowColor, kUnsetWord);
    }
    TakeIfSet(body.Reverse, source.Reverse, kUnsetByte);
    // The line and its value are one setting, as in the two blocks below; the value's own marker
    // isn't looked at.
    if (source.UpperLine != kUnsetByte) {
        body.UpperLine = source.UpperLine;
        body.UpperLineValue = source.UpperLineValue;
    }
    if (source.UnderLine != kUnsetByte) {
        body.UnderLine = source.UnderLine;
        body.UnderLineValue = source.UnderLineValue;
    }
    if (source.StrikeThrough != kUnsetByte) {
        body.StrikeThrough = source.StrikeThrough;
        body.StrikeThroughValue = source.StrikeThroughValue;
    }
    // Unlike the line settings, the pattern and its value inherit independently, so one may come
    // from the source and the other from the document.
    TakeIfSet(body.Pattern, source.Pattern, kUnsetShort);
    TakeIfSet(body.PatternValue, source.PatternValue, kUnsetWord);
    if (source.CharBorder != kUnsetByte) {
        body.CharBorder = source.CharBorder;
        body.CharBorderValue = source.CharBorderValue;
    }
    TakeIfSet(body.CharColor, source.CharColor, kUnsetWord);
    TakeIfSet(body.DecoColor, source.DecoColor, kUnsetWord);
    TakeIfSet(body.AreaValue320, source.AreaValue320, kUnsetValue);
    TakeIfSet(body.AreaValue324, source.AreaValue324, kUnsetValue);
    TakeIfSet(body.Abhesion, source.Abhesion, kUnsetByte);
    TakeIfSet(body.LineBreakFlag, source.LineBreakFlag, kUnsetByte);
    TakeIfSet(body.Hyphenation, source.Hyphenation, kUnsetByte);
    TakeIfSet(body.LineJustify, source.LineJustify, kUnsetByte);
    TakeIfSet(body.Wordwrap, source.Wordwrap, kUnsetByte);
    TakeIfSet(body.HyphenationMargin, source.HyphenationMargin, kUnsetValue);
    // The closing fields of the area format live in the layout itself.
    TakeIfSet(layout.DocFlag4341, source.AreaFlag340, kUnsetByte);
    TakeIfSet(layout.JESpace, source.JESpace, kUnsetByte);
    TakeIfSet(layout.DocFlag4343, source.AreaFlag342, kUnsetByte);
    TakeIfSet(layout.ForbiddenMode, source.ForbiddenMode, kUnsetByte);
    TakeIfSet(layout.HangingMode, source.HangingMode, kUnsetByte);
    TakeIfSet(layout.PackingMode, source.PackingMode, kUnsetByte);
    // A frame's ParenOverlap has no effect on the layout; only a page style's is taken.
    if (!frame) TakeIfSet(layout.DocFlag4359, source.ParenOverlap, kUnsetByte);
    // Entry 0 decides for the first three flags, so entries 1 and 2 are copied even at 0xFF.
    // Entries 3 and 4 below are tested one by one.
    if (source.AreaFlags347[0] != kUnsetByte) {
        layout.ParenOverlapOff = source.AreaFlags347[0];
        layout.DocFlag4879 = source.AreaFlags347[1];
        layout.DocFlag4880 = source.AreaFlags347[2];
    }
    TakeIfSet(layout.DocFlag4881, source.AreaFlags347[3], kUnsetByte);
    TakeIfSet(layout.DocFlag4882, source.AreaFlags347[4], kUnsetByte);
}

}  // namespace

void OverlayPageStyle(const CPageLayoutStyle& style, CDocPageLayout& layout) {
    // Copied without an unset test, like LineCount below: the page style's value replaces the
    // document's every time.
    layout.PrintSetup = style.PrintSetup;
    TakeIfSet(layout.PaperKind, style.PaperKind, kUnsetShort);
    // The width stands for the whole paper size, so a style can't override the height alone.
    if (style.PaperWidth != kUnsetValue) {
        layout.PaperWidth = style.PaperWidth;
        layout.PaperHeight = style.PaperHeight;
    }
    TakeIfSet(layout.PageFlag16, style.PageFlag16, kUnsetByte);
    TakeIfSet(layout.PageFlag17, style.PageFlag17, kUnsetByte);
    TakeIfSet(layout.DoublePrint, style.DoublePrint, kUnsetByte);
    // TopMargin decides for all five margins. A style that sets only LeftMargin and leaves
    // TopMargin unset changes none of them.
    if (style.TopMargin != kUnsetValue) {
        layout.TopMargin = style.TopMargin;
        layout.BottomMargin = style.BottomMargin;
        layout.LeftMargin = style.LeftMargin;
        layout.RightMargin = style.RightMargin;
        layout.CenterMargin = style.CenterMargin;
    }
    TakeIfSet(layout.SpreadPrint, style.PageFlag48, kUnsetByte);
    TakeIfSet(layout.StartPage, style.StartPage, kUnsetByte);
    // Entry 0, the page-number area, stays the document's.
    for (size_t area = 1; area < CHeaderFooterRecord::kAreaCount; ++area) {
        // No marker is tested here, so the style's record takes the place of the document's rather
        // than being laid over it.
        CopyHeaderFooterRecord(layout.HeaderFooter[area], style.HeaderFooter[area]);
    }
    // A full copy, not an overlay: fields that are unset in the style arrive in the layout still
    // holding their markers, and the document's footnote settings are lost.
    CopyAreaFormat(layout.FootnoteArea, style.FootnoteArea);
    TakeIfSet(layout.TextFlow, style.TextFlow, kUnsetByte);
    layout.LineCount = style.LineCount;
    // The block 2 gap also decides for block 3, and the pitches below work the same way.
    if (style.Block2CharGap != kUnsetValue) {
        layout.Block2CharGap = style.Block2CharGap;
        layout.Block3CharGap = style.Block3CharGap;
    }
    if (style.Block2CharPitch != kUnsetValue) {
        layout.Block2CharPitch = style.Block2CharPitch;
        layout.Block3CharPitch = style.Block3CharPitch;
    }
    // Only the first column gap can come from the style; the other entries keep the document's
    // values.
    TakeIfSet(layout.ColumnGaps[0], style.ColumnGaps[0], kUnsetValue);
    TakeIfSet(layout.BlockColumnLine, style.BlockColumnLine, kUnsetByte);
    TakeIfSet(layout.BlockValue3836, style.BlockValue3836, kUnsetWord);
    TakeIfSet(layout.BlockValue3840, style.BlockValue3840, kUnsetValue);
    TakeIfSet(layout.BlockFlag3844, style.BlockFlag3844, kUnsetByte);
    TakeIfSet(layout.BlockValue3848, style.BlockValue3848, kUnsetValue);
    TakeIfSet(layout.BlockValue3852, style.BlockValue3852, kUnsetValue);
    // Writes the body and also the line-breaking flags that sit in the layout outside Body.
    OverlayAreaFormat(style.Body, layout, AreaSource::kPageStyle);
}

// TextFlow is taken without a marker test, unlike the page style's, so a frame's value replaces
// the document's even at 0xFF.
void OverlayFrameTextFormat(const CFrameTextFormat& format, CDocPageLayout& layout) {
    layout.TextFlow = format.TextFlow;
    OverlayAreaFormat(format.Format, layout, AreaSource::kFrame);
}

// Every other setting of the format, such as character spacing or colour, is left out, and the
// body keeps the document's.
void OverlayFootnoteCharFormat(const CAreaFormat& format, CDocPageLayout& layout) {
    TakeIfSet(layout.Body.CharSize, format.CharSize, kUnsetValue);
    for (size_t slot = 0; slot < std::size(layout.Body.FontIds); ++slot) {
        TakeIfSet(layout.Body.FontIds[slot], format.FontIds[slot], kNoFont);
    }
    TakeIfSet(layout.Body.CharHRatio, format.CharHRatio, kUnsetShort);
    TakeIfSet(layout.Body.CharVRatio, format.CharVRatio, kUnsetShort);
}

// The plain copy has to come first, because the overlays write only set fields and rely on out
// already holding the document's values for the rest.
int32_t BuildAreaDocPageLayout(CDocPageLayout& out, const CLayoutStyleSheet& sheet, const AreaSelector& selector,
                               IAreaLayoutSource* source) {
    CopyDocPageLayout(out, sheet.DocPageLayout());
    switch (selector.SelectorKind) {
        case AreaSelector::kPage: {
            if (source == nullptr) break;
            // A page that doesn't exist gives style number 0. When the lookup finds no record, the
            // copy stays as it is.
            const CPageLayoutStyle* style = sheet.FindPageStyleRecord(source->GetPageStyleNumber(selector.PageIndex));
            if (style != nullptr) OverlayPageStyle(*style, out);
            break;
        }
        case AreaSelector::kFootnoteArea:
            OverlayFootnoteCharFormat(sheet.DocPageLayout().FootnoteArea, out);
            break;
        case AreaSelector::kFrame: {
            // The zeroed format is laid over only after the source reports success. Zero isn't an
            // unset marker, so overlaying it after a failure would, for example, replace a
            // character size of 353 with 0.
            CFrameTextFormat format{};
            if (source != nullptr && source->GetFrameBoxRecord(selector.FrameIndex, format)) {
                OverlayFrameTextFormat(format, out);
            }
            break;
        }
        default:
            break;
    }
    // The result is 1 on every path, so it doesn't tell a caller whether an overlay was applied.
    return 1;
}

}  // namespace vlk
