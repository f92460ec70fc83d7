/*
 * Lays a masked set of paragraph settings over a CParaAttrData record, or takes the same settings
 * out of it. MergeOverridePair picks the direction: a settings pointer leads to CopySelected, null
 * to ClearSelected. Both walk the mask in the same order and leave what it does not select alone,
 * so a setting added to one needs its counterpart in the other. The record must already be filled,
 * since the indents look at the kind it holds.
 */
#include "control/textstore/para_override_pair.h"

#include <algorithm>

namespace vlk {

namespace {

template <size_t N>
bool AnySelected(const uint32_t (&words)[N]) {
    return std::any_of(std::begin(words), std::end(words), [](uint32_t word) { return word != 0; });
}

uint32_t SwitchFor(uint32_t on) { return on != 0 ? CParaAttrData::kSwitchOn : CParaAttrData::kSwitchOff; }

void SetSwitch1(CParaAttrData& data, uint32_t shift, uint32_t value) {
    CParaAttrData::SetSwitch(data.Switches1, shift, value);
}

// Settings governed by a switch are unset through the switch alone; their old numbers stay in the
// record and no longer count.
void ClearSelected(CParaAttrData& data, const CParaOverrideMask& mask) {
    if (mask.Alignment != 0) data.Alignment = 255;
    if (mask.LineEndType != 0) data.LineEndType = 255;
    if (AnySelected(mask.AbsoluteIndents) || AnySelected(mask.RelativeIndents)) {
        SetSwitch1(data, CParaAttrData::kIndentShift, CParaAttrData::kSwitchUnset);
    }
    // The line space has no switch of its own: LineSpacingType marks it present, so that byte has
    // to go back to 255 along with the gap switch.
    if (AnySelected(mask.LineGap)) {
        SetSwitch1(data, CParaAttrData::kLineGapShift, CParaAttrData::kSwitchUnset);
        data.LineSpacingType = 255;
        data.LineSpaceMode = 255;
    }
    if (mask.TopSpace != 0 || mask.TopSpaceAbsolute != 0) {
        SetSwitch1(data, CParaAttrData::kTopSpaceShift, CParaAttrData::kSwitchUnset);
    }
    if (mask.BottomSpace != 0 || mask.BottomSpaceAbsolute != 0) {
        SetSwitch1(data, CParaAttrData::kBottomSpaceShift, CParaAttrData::kSwitchUnset);
    }
    if (mask.BasePosition != 0) data.BasePosition = 255;
    if (mask.ContentLine != 0) data.ContentLine = 0xFFFF;
    if (mask.ChainedLine != 0) SetSwitch1(data, CParaAttrData::kChainedLineShift, CParaAttrData::kSwitchUnset);
    if (mask.CommentLine != 0) SetSwitch1(data, CParaAttrData::kCommentLineShift, CParaAttrData::kSwitchUnset);
    if (mask.LineValue != 0) SetSwitch1(data, CParaAttrData::kLineLengthShift, CParaAttrData::kSwitchUnset);
    if (AnySelected(mask.Tabs)) SetSwitch1(data, CParaAttrData::kTabShift, CParaAttrData::kSwitchUnset);
}

void CopyIndents(const CParaOverrideSettings& settings, CParaAttrData& data, const CParaOverrideMask& mask) {
    // One absolute selection decides the kind for all four indents, even when relative ones are
    // selected as well.
    const bool absolute = AnySelected(mask.AbsoluteIndents);
    if (!absolute && !AnySelected(mask.RelativeIndents)) return;
    const uint32_t kind = absolute ? CParaAttrData::kSwitchOn : CParaAttrData::kSwitchOff;
    if (CParaAttrData::GetSwitch(data.Switches1, CParaAttrData::kIndentShift) != kind) {
        // Indents of the other kind cannot be kept under the new switch. With relative {10, 20, 0,
        // 0} in the record and only absolute indent 0 selected as 50, the result is absolute {50,
        // 0, 0, 0}; had the record been absolute, 20 would have stayed.
        std::fill(std::begin(data.Indents), std::end(data.Indents), int16_t{0});
        SetSwitch1(data, CParaAttrData::kIndentShift, kind);
    }
    for (int32_t i = 0; i < 4; ++i) {
        if (mask.AbsoluteIndents[i] != 0 || mask.RelativeIndents[i] != 0) data.Indents[i] = settings.Indents[i];
    }
}

void CopySelected(const CParaOverrideSettings& settings, CParaAttrData& data, const CParaOverrideMask& mask) {
    if (mask.Alignment != 0) data.Alignment = settings.Alignment;
    if (mask.LineEndType != 0) data.LineEndType = settings.LineEndType;
    CopyIndents(settings, data, mask);
    if (AnySelected(mask.LineGap)) {
        // One flag feeds the switch, the spacing type and the space mode, and one value feeds both
        // the spacing and the space.
        SetSwitch1(data, CParaAttrData::kLineGapShift, SwitchFor(settings.LineSpacingFlag));
        data.LineSpacingType = settings.LineSpacingFlag;
        data.LineSpaceMode = settings.LineSpacingFlag;
        data.LineSpacing = settings.LineSpacingValue;
        data.LineSpace = settings.LineSpacingValue;
    }
    if (mask.TopSpace != 0 || mask.TopSpaceAbsolute != 0) {
        // The kind comes from the mask, not from the settings: TopSpaceAbsolute both selects the
        // space and makes it absolute. Bottom space works the same way.
        SetSwitch1(data, CParaAttrData::kTopSpaceShift, SwitchFor(mask.TopSpaceAbsolute));
        data.ParaTopSpace = settings.ParaTopSpace;
    }
    if (mask.BottomSpace != 0 || mask.BottomSpaceAbsolute != 0) {
        SetSwitch1(data, CParaAttrData::kBottomSpaceShift, SwitchFor(mask.BottomSpaceAbsolute));
        data.ParaBottomSpace = settings.ParaBottomSpace;
    }
    if (mask.BasePosition != 0) data.BasePosition = settings.BasePosition;
    if (mask.ContentLine != 0) data.ContentLine = settings.ContentLine;
    if (mask.ChainedLine != 0) SetSwitch1(data, CParaAttrData::kChainedLineShift, SwitchFor(settings.ChainedLine));
    if (mask.CommentLine != 0) SetSwitch1(data, CParaAttrData::kCommentLineShift, SwitchFor(settings.CommentLine));
    if (mask.LineValue != 0) {
        // State 1 marks LineValue as characters per line; state 2 would make it a spacing.
        SetSwitch1(data, CParaAttrData::kLineLengthShift, 1);
        data.LineValue = settings.LineValue;
    }
    if (AnySelected(mask.Tabs)) {
        SetSwitch1(data, CParaAttrData::kTabShift, SwitchFor(settings.TabMode));
        // The cap bounds both copies, as source and target arrays hold kMaxTabs each. A TabCount
        // of 40 copies and records 32.
        const int32_t count = std::min<int32_t>(settings.TabCount, CParaAttrData::kMaxTabs);
        data.TabCount = static_cast<uint16_t>(count);
        std::copy_n(settings.TabKinds, count, data.TabKinds);
        std::copy_n(settings.TabPositions, count, data.TabPositions);
    }
}

}  // namespace

void MergeOverridePair(const CParaOverrideSettings* settings, CParaAttrData& data, const CParaOverrideMask& mask) {
    if (settings == nullptr) {
        ClearSelected(data, mask);
    } else {
        CopySelected(*settings, data, mask);
    }
}

}  // namespace vlk
