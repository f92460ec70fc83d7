// The paragraph attributes of an area context and the line geometry of the loaded paragraph:
// indents, alignment, line-breaking switches, spaces, tab and indent stops, line gap, line
// spacing and how the line is filled.

#include <algorithm>

#include "control/areas/attribute_cascade.h"
#include "control/areas/text_area_context.h"
#include "control/areas/unset_markers.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/text_layout_style.h"
#include "control/textstore/para_attr_data.h"
#include "platform/util/saturate.h"

namespace vlk {
namespace {

// Tells whether the paragraph itself or its style gave a value. Pitch mode, tab stops and line fit
// use this to let such a value win over columns, area and page.
bool ParagraphDecides(AttrSource source) { return source == AttrSource::ParaData || source == AttrSource::ParaStyle; }

Resolved<SpacingPair> IndentPair(const Resolved<IndentSet>& indents, IndentKind which) {
    // The four indents share one mode, so each pair carries the same mode and source and differs
    // only in its value.
    return {{indents.Value.Mode, IndentOf(indents.Value, which)}, indents.Source};
}

// A length relative to the character grid (in half-width characters) in 1/100 mm.
int32_t InHalfPitches(int32_t unit, int32_t value, int32_t halfPitch) {
    // A unit other than 0 means that the value is already a length. Otherwise it counts half
    // pitches: 4 at a half pitch of 185 gives 740, clamped if it exceeds 32 bits.
    return unit != 0 ? value : plat::SaturateInt32(int64_t{value} * halfPitch);
}

}  // namespace

Resolved<IndentSet> CTextAreaContext::GetIndentSet() const { return ResolveIndents(Levels()); }

Resolved<SpacingPair> CTextAreaContext::GetIndentHeadShiftBase() const {
    return IndentPair(GetIndentSet(), IndentKind::HeadShiftBase);
}

Resolved<SpacingPair> CTextAreaContext::GetIndentEndShiftBase() const {
    return IndentPair(GetIndentSet(), IndentKind::EndShiftBase);
}

Resolved<SpacingPair> CTextAreaContext::GetIndentHead() const { return IndentPair(GetIndentSet(), IndentKind::Head); }

Resolved<SpacingPair> CTextAreaContext::GetIndentEnd() const { return IndentPair(GetIndentSet(), IndentKind::End); }

int32_t CTextAreaContext::GetIndents(int32_t& headShiftBase, int32_t& endShiftBase, int32_t& head,
                                     int32_t& end) const {
    const Resolved<IndentSet> indents = GetIndentSet();
    // When even the document leaves the indents unset, the marker is returned and the four outputs
    // keep their old values, so callers must look at the mode before using them.
    if (indents.Source == AttrSource::DocPageLayout && indents.Value.Mode == unset_marker::kByte) {
        return indents.Value.Mode;
    }
    headShiftBase = indents.Value.HeadShiftBase;
    endShiftBase = indents.Value.EndShiftBase;
    head = indents.Value.Head;
    end = indents.Value.End;
    return indents.Value.Mode;
}

int32_t CTextAreaContext::GetIndentsInto(int32_t& result, int32_t& headShiftBase, int32_t& endShiftBase,
                                         int32_t& head, int32_t& end) const {
    result = GetIndents(headShiftBase, endShiftBase, head, end);
    return result;
}

Resolved<int32_t> CTextAreaContext::GetAlignment() const {
    Resolved<int32_t> alignment = ResolveParaAttrHere(ParaAttr::Alignment);
    // Mirroring is applied after resolving and changes only the value; the source still tells
    // which level supplied it.
    alignment.Value = MirrorAlignment(alignment.Value);
    return alignment;
}

Resolved<int32_t> CTextAreaContext::GetLineJustify() const { return ResolveParaAttrHere(ParaAttr::LineJustify); }

Resolved<int32_t> CTextAreaContext::GetAreaFlag240() const { return ResolveAreaFlag240(Levels()); }

Resolved<int32_t> CTextAreaContext::GetHangingMode() const {
    if (!AllowsHanging()) {
        // Where hanging is not allowed, the paragraph's own setting is not even read and the
        // refusal is reported as coming from the area.
        return {0, AttrSource::AreaRecord};
    }
    return ResolveParaAttrHere(ParaAttr::HangingMode);
}

int32_t CTextAreaContext::GetParaTopSpaceLength() const {
    return ParaSpaceLength(GetParaTopSpace().Value, GetCharSize());
}

int32_t CTextAreaContext::GetParaBottomSpaceLength() const {
    return ParaSpaceLength(GetParaBottomSpace().Value, GetCharSize());
}

Resolved<int32_t> CTextAreaContext::ResolvePitchModeHere() const {
    const Resolved<int32_t> own = ResolvePitchMode(Levels());
    // The order matters: a paragraph's or its style's mode wins even inside columns, then the
    // columns, then the area, and last the page.
    if (ParagraphDecides(own.Source)) {
        return own;
    }
    if (columnGapCount_ > 0) {
        return {0, AttrSource::AreaRecord};  // columns count their characters
    }
    // An area mode that is unset falls through to the page levels; a set one is reduced to 1 or 0.
    if (const std::optional<int32_t> area = GetAreaPitchMode(); area && *area != unset_marker::kByte) {
        return {*area == 1 ? 1 : 0, AttrSource::AreaRecord};
    }
    return ResolvePitchMode(PageLevels());
}

int32_t CTextAreaContext::GetChainedLine() const {
    return ResolveParaLineKind(Levels(), ParaLineKind::Chained).value_or(0);
}

int32_t CTextAreaContext::GetCommentLine() const {
    return ResolveParaLineKind(Levels(), ParaLineKind::Comment).value_or(0);
}

// Returns the style's field as stored, so the unset marker can come back; GetContentLine is the
// one that replaces it with 0.
int32_t CTextAreaContext::GetStyleContentLine() const { return paraStyle_ != nullptr ? paraStyle_->ContentLine : 0; }

int32_t CTextAreaContext::GetContentLine() const {
    const AreaLevels levels = Levels();
    if (levels.ParaData != nullptr && levels.ParaData->ContentLine != unset_marker::kWord) {
        return levels.ParaData->ContentLine;
    }
    if (paraStyle_ != nullptr && paraStyle_->ContentLine != unset_marker::kByte) {
        return paraStyle_->ContentLine;
    }
    return 0;
}

int32_t CTextAreaContext::GetTabCount() const {
    const AreaLevels levels = Levels();
    if (levels.ParaData != nullptr &&
        CParaAttrData::GetSwitch(levels.ParaData->Switches1, CParaAttrData::kTabShift) != CParaAttrData::kSwitchUnset) {
        // Once the paragraph's tab switch is set, its count decides even if it is 0, so a
        // paragraph can do away with the tabs of its style.
        return levels.ParaData->TabCount;
    }
    if (paraStyle_ != nullptr && paraStyle_->TabPosMode != unset_marker::kByte) {
        return paraStyle_->TabCount;
    }
    return 0;
}

int32_t CTextAreaContext::GetTabWidth(int32_t& width) const {
    const SpacingPair tabWidth = ResolveTabWidth(Levels()).Value;
    width = tabWidth.Value;
    // The returned value is the unit of width: InHalfPitches takes 0 as half pitches and anything
    // else as a length.
    return tabWidth.Absolute;
}

int32_t CTextAreaContext::GetTabStopsInto(int32_t& result, TabStops& stops) const {
    stops = GetTabStops();
    result = stops.Absolute ? 1 : 0;
    return result;
}

int32_t CTextAreaContext::GetParaTabStops(int32_t& result, TabStops& stops) const {
    const Resolved<TabStops> own = ResolveTabStops(Levels());
    // Tabs that come from the area, page or document are not the paragraph's own. They are
    // reported as -1 with empty stops, while GetTabStopsInto hands out whatever is in force.
    if (!ParagraphDecides(own.Source)) {
        result = -1;
        stops = TabStops{};
        return 0;
    }
    stops = own.Value;
    result = stops.Absolute ? 1 : 0;
    return 1;
}

int32_t CTextAreaContext::GetIndentInPitch(IndentKind which) const {
    const Resolved<IndentSet> indents = GetIndentSet();
    return InHalfPitches(indents.Value.Mode, IndentOf(indents.Value, which), GetHalfPitch());
}

int32_t CTextAreaContext::GetTabWidthInPitch(int32_t page) {
    (void)UsePageStyleOfPage(page);  // always 1
    // The page's style was put in force first, because both the tab width and the half pitch below
    // may depend on it.
    int32_t width = 0;
    const int32_t unit = GetTabWidth(width);
    return InHalfPitches(unit, width, GetHalfPitch());
}

int32_t CTextAreaContext::GetIndentStopWidthInPitch(int32_t page) {
    (void)UsePageStyleOfPage(page);  // always 1
    // The start value matters: GetIndentStopWidth leaves width alone when the unit is unset, and
    // the result is then 0.
    int32_t width = 0;
    const int32_t unit = GetIndentStopWidth(width);
    return InHalfPitches(unit, width, GetHalfPitch());
}

SpacingPair CTextAreaContext::RefreshLineGap() const {
    // The paragraph and its style are asked first, then the area, then the page set-up. Reaching
    // the page may also update the derived line count that GetPageLineCount relies on.
    if (const std::optional<Resolved<SpacingPair>> own = ResolveParaLineGap(Levels())) {
        return own->Value;
    }
    return GetLineGapFallback();
}

int32_t CTextAreaContext::GetLineGap(int32_t& value) const {
    const SpacingPair gap = RefreshLineGap();
    value = gap.Value;
    return gap.Absolute != 0 ? 1 : 0;
}

int32_t CTextAreaContext::GetLineGapAbsolute() const { return GapLength(RefreshLineGap(), GetCharHeight()); }

LineSpacing CTextAreaContext::GetLineSpacing() const {
    const std::optional<Resolved<LineSpacing>> own = ResolveParaLineSpacing(Levels());
    // Type 0 carries no usable length of its own, so it takes the same way as a missing spacing.
    if (own && own->Value.Type != 0) {
        return own->Value;
    }
    const int32_t type = own ? own->Value.Type : LineSpacing::kUnset;
    // The substitute length is character height plus gap, for example 350 + 175 = 525. The type
    // still tells the two cases apart: 0 if it was given as 0, kUnset if nothing was given.
    return {type, plat::SaturateInt32(int64_t{GetCharHeight()} + GetLineGapAbsolute())};
}

LineSpacing CTextAreaContext::GetLineSpace() const {
    // Works as GetLineSpacing does, but starts from the paragraph's line space, so the two can
    // differ when the paragraph sets only one of them.
    const std::optional<Resolved<LineSpacing>> own = ResolveParaLineSpace(Levels());
    if (own && own->Value.Type != 0) {
        return own->Value;
    }
    const int32_t type = own ? own->Value.Type : LineSpacing::kUnset;
    return {type, plat::SaturateInt32(int64_t{GetCharHeight()} + GetLineGapAbsolute())};
}

int32_t CTextAreaContext::GetLinePitchLength() const {
    // The page's line pitch is passed along as the grid against which the paragraph's spacing is
    // turned into a pitch.
    return LinePitchForSpacing(GetLineSpacing(), GetPageLinePitch());
}

SpacingPair CTextAreaContext::GetLineGapFallback() const {
    if (const std::optional<SpacingPair> area = GetAreaLineGap()) {
        return *area;
    }
    return GetPageLineGap();
}

SpacingPair CTextAreaContext::GetColumnCharStep() const {
    // A full-width cell is two half pitches wide; the doubling is done in 64 bits to avoid
    // overflow.
    return SpacingForCell(2 * int64_t{columns_.HalfPitch}, GetCharWidth());
}

int32_t CTextAreaContext::GetColumnGap() const {
    // With columns in force their computed gap is used; otherwise the gap is the one that
    // ColumnGapOf gives for the current count.
    return columnGapCount_ > 0 ? columns_.Gap : ColumnGapOf(columnGapCount_).first;
}

int32_t CTextAreaContext::GetLineFitChars() const {
    int32_t width = lineLength_;
    if (columnGapCount_ > 0) {
        // Within columns the column's own character count holds unless the paragraph or its style
        // chose the pitch mode; then only the column's width is kept.
        if (!ParagraphDecides(ResolvePitchModeHere().Source)) {
            return columns_.CharsPerLine;
        }
        width = columns_.Width;
    }
    if (GetPitchMode() == 1) {
        // In pitch mode the count is how many half pitches the width holds: 17000 at 170 gives
        // 100, and a half pitch of zero gives 0.
        return plat::DivideOrZero(width, GetHalfPitch());
    }
    return GetCharsPerLine();
}

LineFit CTextAreaContext::GetLineLengthAndPitch() const {
    // The width available is the column's, or the full line's as last stored by
    // RefreshLineLengthAndPitchPair or another writer of lineLength_.
    const int32_t available = columnGapCount_ > 0 ? columns_.Width : lineLength_;
    if (GetPitchMode() == 1) {
        return {available, 1};
    }
    return CountModeLineFit(available, GetHalfPitch(), GetLineFitChars());
}

LineFit CTextAreaContext::GetLineFitSplit() const {
    // Here columns settle the matter before the pitch mode is asked, so a paragraph's own mode has
    // no influence, unlike in GetLineLengthAndPitch.
    if (columnGapCount_ > 0) {
        return {columns_.Width, 1};
    }
    if (GetPitchMode() == 1) {
        return {lineLength_, 1};
    }
    return CountModeLineFit(lineLength_, GetHalfPitch(), GetCharsPerLine());
}

int32_t CTextAreaContext::GetCellSpace(bool half) const {
    const int64_t halfPitch = GetHalfPitch();
    const int64_t width = GetCharWidth();
    // The space is what the character leaves free in its cell. With a half pitch of 185 and a
    // width of 350, a half cell leaves 185 - 175 = 10 and a full cell 370 - 350 = 20. A character
    // wider than its cell gives a negative value.
    return plat::SaturateInt32(half ? halfPitch - width / 2 : 2 * halfPitch - width);
}

Resolved<int32_t> CTextAreaContext::GetAreaFlag350() const {
    AreaLevels levels = Levels();
    // For a layout box the area record is taken out of this local copy of the levels, so the value
    // comes from the remaining ones and other getters are unaffected.
    if (area_.Kind == AreaDescriptor::kLayoutBox) levels.AreaRecord = nullptr;
    return ResolveParaAttr(levels, ParaAttr::AreaFlag350);
}

}  // namespace vlk
