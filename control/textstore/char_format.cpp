/*
 * Builds a character's format, effects and decorations by folding sources over values inherited
 * from the level above, then derives the records that layout takes. The paragraph merges and the
 * character record merges overwrite only what their source sets, so the order of calls decides
 * which level wins. Font, bold and italic are held per slot, with summary bits in FormatFlags that
 * must follow every slot change. CharShortFormat and BuildCharLayout come after the merges, and
 * treat break characters apart from the others.
 */
#include "control/textstore/char_format.h"

#include <algorithm>
#include <cstring>

#include "control/textstore/para_attr_data.h"
#include "control/textstore/text_attr_record.h"

namespace vlk {

namespace {

// Entry i here, the shift at i in kLineKindShifts and the pointer at i in
// MergeCharRecordDecorations describe the same line, so the three lists must keep one order.
// CDecorations itself declares StrikeThrough before UpperLine.
constexpr uint32_t kLinePresentBits[4] = {CTextAttrRecord::kUnderLinePresent, CTextAttrRecord::kUpperLinePresent,
                                          CTextAttrRecord::kStrikeThroughPresent,
                                          CTextAttrRecord::kCharBorderPresent};
constexpr uint32_t kLineKindShifts[4] = {0, 4, 8, 12};

// Reads exactly four elements, so the array must have one for each slot.
template <class T>
bool AllEqual(const T* values) {
    return values[1] == values[0] && values[2] == values[0] && values[3] == values[0];
}

// Four unset switches leave the inherited bit alone. A partly unset set such as {1, 1, 255, 1}
// counts as differing and clears it.
void UpdateSwitchFlag(CCharFormat& format, const uint8_t* switches, uint32_t bit) {
    if (AllEqual(switches) && switches[0] == CCharFormat::kSwitchUnset) return;
    if (AllEqual(switches)) {
        format.FormatFlags |= bit;
    } else {
        format.FormatFlags &= ~bit;
    }
}

// Percent in, per mille out. With checkGrid, 95 stores 950 and sets kChanged, while 150 stores
// 1500 and does not, being a multiple of 50. The bit is only ever added, so a change noted earlier
// survives.
void SetRatio(int16_t& target, int32_t percent, bool checkGrid, CCharFormat& format) {
    target = static_cast<int16_t>(percent * 10);
    if (checkGrid && RatioChangesLayout(percent)) format.FormatFlags |= CCharFormat::kChanged;
}

// A record switch with 1 off, 2 on and 3 on with the second option.
void SetOptionSwitch(uint32_t value, uint8_t& on, uint8_t& option) {
    // 1 gives off with option 1, 2 gives on with option 1, and 3 gives on with option 2. A value
    // of 0 would read as off, so callers rule out the unset switch first.
    on = value >= 2 ? 1 : 0;
    option = value == 3 ? 2 : 1;
}

constexpr int32_t kColoredBreakFieldKind = 65;  // its break characters keep their own colour

}  // namespace

// The order of the two tests lets a reference pass through slot 2. With ids {7, -3, -2, 5}, slot 1
// goes to slot 2, finds -2 there and ends at font 7.
int16_t SharedSlotFont(const int16_t* ids, int32_t slot) {
    int16_t id = ids[slot];
    if (id == CParaAttrData::kFontSameAsSlot2) id = ids[2];
    if (id == CParaAttrData::kFontSameAsSlot0) id = ids[0];
    return id;
}

// The short format has no field telling a relative shift from an absolute one, so the shift is
// resolved here while the size is at hand.
CShortCharFormat ShortFormatWithAbsoluteShift(const CCharFormat& format) {
    CShortCharFormat head = format;
    if (format.BaseShiftAbsolute == 0) {
        // The product is taken in 64 bits because a 16-bit shift times a 32-bit size can exceed 32
        // bits. Division truncates toward zero: -250 at size 1050 gives -262.
        const int64_t shift = static_cast<int64_t>(format.BaseShift) * format.CharSize / 1000;
        head.BaseShift = static_cast<int16_t>(std::clamp<int64_t>(shift, INT16_MIN, INT16_MAX));
    }
    return head;
}

// Wider than kColoredBreakFieldKind: both kinds keep decorations, but only 65 keeps the record's
// colour in BuildCharLayout.
bool IsDecoratedBreakField(int32_t kind) { return kind == 65 || kind == 66; }

CShortCharFormat CharShortFormat(const CCharFormat& chain, int16_t charStyleId, bool breakChar, bool ownRecord,
                                 int32_t innermostFieldKind) {
    CShortCharFormat head = ShortFormatWithAbsoluteShift(chain);
    if (charStyleId != -1) head.StyleFormatId = charStyleId;
    // Only the presence mark is dropped; the other fields of the head stay as the chain gave them.
    if (breakChar && !(ownRecord && IsDecoratedBreakField(innermostFieldKind))) head.DecorationsPresent = 0;
    return head;
}

CCharLayout MakeCharLayout(const CCharFormat& format, const CCharEffects& effects) {
    // Value initialisation zeroes the reserved fields. Shadow and ShadowColor of the effects have
    // no place in this record.
    CCharLayout layout{};
    layout.CharSize = format.CharSize;
    layout.CharHRatio = format.CharHRatio;
    layout.CharVRatio = format.CharVRatio;
    layout.SlantHAngle = effects.SlantHAngle;
    layout.SlantVAngle = effects.SlantVAngle;
    layout.BoldEdge = effects.BoldEdge;
    layout.OpenFaceEdge = effects.OpenFaceEdge;
    layout.OpenFacePattern = effects.OpenFacePattern;
    layout.RotateAngle = format.RotateAngle;
    layout.CharColor = effects.CharColor;
    return layout;
}

// Only the effects of the character's own record are merged here. Its size, ratios and rotation
// must already be in charFormat.
CCharLayout BuildCharLayout(const CCharFormat& charFormat, const CCharEffects& charLevelEffects,
                            const CTextAttrRecord* own, const CCharFormat& paraFormat, bool breakChar,
                            int32_t innermostFieldKind) {
    // Covers null as well as blank, so own may be dereferenced wherever ownRecord is true.
    const bool ownRecord = own != nullptr && !IsBlankTextRecord(*own);
    // A break character returns before any effects are merged, so slants, edges, open-face pattern
    // and rotation stay zero for it.
    if (breakChar) {
        CCharLayout layout{};
        layout.CharSize = paraFormat.CharSize;
        layout.CharHRatio = charFormat.CharHRatio;
        layout.CharVRatio = charFormat.CharVRatio;
        if (ownRecord && innermostFieldKind == kColoredBreakFieldKind && own->CharColor != 0xFFFFFFFFu) {
            layout.CharColor = static_cast<int32_t>(own->CharColor);
        }
        return layout;
    }
    // Merged into a copy, so the caller's character-level effects can serve further characters.
    CCharEffects effects = charLevelEffects;
    if (ownRecord) MergeCharRecordEffects(effects, *own);
    return MakeCharLayout(charFormat, effects);
}

// The decoration merges leave unset fields as they are, so a record needs defined contents before
// the first merge; this gives it zeros.
void ClearDecorations(CDecorations& decorations) { std::memset(&decorations, 0, sizeof(decorations)); }

// 40 gives 400 and 100 gives 1000 by the first branch. Above 100 the integer division splits the
// hundreds off: 105 gives 1005 and 230 gives 2030.
int32_t EffectsPatternValue(int32_t pattern) {
    if (pattern <= 100) return pattern * 10;
    return 1000 * (pattern / 100) + pattern % 100;
}

// Both outputs are written in either case, so a density replaces an inherited pattern number and
// the reverse: 40 gives number 0 and density 400, 105 gives number 5 and density 0.
void SplitPattern(int32_t pattern, int32_t& number, int32_t& density) {
    if (pattern <= 100) {
        number = 0;
        density = pattern * 10;
    } else {
        number = pattern - 100;
        density = 0;
    }
}

void UpdateFormatFlags(CCharFormat& format) {
    if (format.FontIds[0] != -1) {
        if (AllEqual(format.FontIds)) {
            format.FormatFlags |= CCharFormat::kOneFont;
            format.CommonFont = format.FontIds[0];
        } else {
            // CommonFont keeps its old value here, so it means something only while kOneFont is
            // set.
            format.FormatFlags &= ~CCharFormat::kOneFont;
        }
    }
    UpdateSwitchFlag(format, format.Bold, CCharFormat::kOneBold);
    UpdateSwitchFlag(format, format.Italic, CCharFormat::kOneItalic);
}

// The paragraph level never touches kChanged: both ratios go through SetRatio without the grid
// check, and a new size is stored without comparing.
void MergeParaDataFormat(CCharFormat& format, const CParaAttrData& data) {
    if (data.StyleId != -1) format.StyleFormatId = data.StyleId;
    if (data.BasePosition != 255) format.BasePosition = data.BasePosition;
    const uint32_t shiftUnit = CParaAttrData::GetSwitch(data.Switches1, CParaAttrData::kBaseShiftUnitShift);
    // A relative shift is stored in percent and kept in per mille, so 30 becomes 300. An absolute
    // one is taken as it is, and with the switch unset both the shift and its mode are inherited.
    if (shiftUnit == CParaAttrData::kSwitchOff) {
        format.BaseShift = static_cast<int16_t>(data.BaseShift * 10);
        format.BaseShiftAbsolute = 0;
    } else if (shiftUnit == CParaAttrData::kSwitchOn) {
        format.BaseShift = data.BaseShift;
        format.BaseShiftAbsolute = 1;
    }
    const uint32_t jeSpace = CParaAttrData::GetSwitch(data.Switches2, CParaAttrData::kJESpaceShift);
    if (jeSpace != CParaAttrData::kSwitchUnset) format.JESpace = jeSpace == CParaAttrData::kSwitchOn ? 1 : 0;
    const uint32_t flag342 = CParaAttrData::GetSwitch(data.Switches2, CParaAttrData::kAreaFlag342Shift);
    if (flag342 != CParaAttrData::kSwitchUnset) format.AreaFlag342 = flag342 == CParaAttrData::kSwitchOn ? 1 : 0;
    // Any set value counts, including a switch that turns reverse off, because it still has to
    // override an inherited decoration. The mark is never cleared by a merge.
    if (data.UnderLine != 255 || data.UpperLine != 255 || data.StrikeThrough != 255 || data.CharBorder != 255 ||
        CParaAttrData::GetSwitch(data.Switches1, CParaAttrData::kReverseShift) != CParaAttrData::kSwitchUnset) {
        format.DecorationsPresent = 1;
    }
    if (data.CharSize != 0) format.CharSize = data.CharSize;
    if (data.CharHRatio != 0) SetRatio(format.CharHRatio, data.CharHRatio, false, format);
    if (data.CharVRatio != 0) SetRatio(format.CharVRatio, data.CharVRatio, false, format);
    for (int32_t slot = 0; slot < CCharFormat::kSlotCount; ++slot) {
        // References are resolved among the paragraph's own ids, not the inherited ones. A slot
        // that ends at -1 keeps the inherited font.
        const int16_t id = SharedSlotFont(data.FontIds, slot);
        if (id != -1) format.FontIds[slot] = id;
        if (data.BoldSwitches[slot] >= 0) format.Bold[slot] = static_cast<uint8_t>(data.BoldSwitches[slot]);
        if (data.ItalicSwitches[slot] >= 0) format.Italic[slot] = static_cast<uint8_t>(data.ItalicSwitches[slot]);
    }
    // Has to follow the loop: slots may have changed one by one, and the inherited summary bits
    // may no longer hold.
    UpdateFormatFlags(format);
}

void MergeParaDataEffects(CCharEffects& effects, const CParaAttrData& data) {
    // The marker is tested on the raw value, and the cast then restores the sign before scaling:
    // 0xFFF1 is -15 and gives -150.
    if (data.SlantHAngle != 0x8000) effects.SlantHAngle = static_cast<int16_t>(data.SlantHAngle) * 10;
    if (data.SlantVAngle != 0x8000) effects.SlantVAngle = static_cast<int16_t>(data.SlantVAngle) * 10;
    if (data.BoldEdge != 255) effects.BoldEdge = data.BoldEdge;
    if (data.OpenFaceEdge != 255) effects.OpenFaceEdge = data.OpenFaceEdge;
    // The whole 16-bit value is compared with the marker, but only its low byte is the pattern:
    // 0x0128 gives 40, stored as 400.
    if (data.OpenFacePattern != 0xFFFF) effects.OpenFacePattern = EffectsPatternValue(data.OpenFacePattern & 0xFF);
    if (data.CharColor != 0xFFFFFFFFu) effects.CharColor = static_cast<int32_t>(data.CharColor);
    if (data.Shadow != 0xFFFF) effects.Shadow = data.Shadow;
    if (data.ShadowColor != 0xFFFFFFFFu) effects.ShadowColor = static_cast<int32_t>(data.ShadowColor);
}

// AsideDot and Mark are not written here; they come only from character records.
void MergeParaDataDecorations(CDecorations& decorations, const CParaAttrData& data) {
    if (data.Pattern != 0xFFFF) SplitPattern(data.Pattern, decorations.PatternNumber, decorations.PatternDensity);
    if (data.UnderLine != 255) decorations.UnderLine = data.UnderLine;
    if (data.StrikeThrough != 255) decorations.StrikeThrough = data.StrikeThrough;
    if (data.UpperLine != 255) decorations.UpperLine = data.UpperLine;
    if (data.CharBorder != 255) decorations.CharBorder = data.CharBorder;
    const uint32_t reverse = CParaAttrData::GetSwitch(data.Switches1, CParaAttrData::kReverseShift);
    if (reverse != CParaAttrData::kSwitchUnset) decorations.Reverse = reverse == CParaAttrData::kSwitchOn ? 1 : 0;
    if (data.DecoColor != 0xFFFFFFFFu) {
        decorations.DecoColor = static_cast<int32_t>(data.DecoColor);
        decorations.DecoColorCopy = decorations.DecoColor;
    }
}

// Applied once for each character level, from the outer to the inner, since a later record
// overrides an earlier one. The character style is not taken from the record here; CharShortFormat
// puts it in.
void MergeCharRecordFormat(CCharFormat& format, const CTextAttrRecord& record) {
    const uint32_t position = record.GetSwitch(CTextAttrRecord::kBasePositionShift);
    // Stored 1 to 3 become 0 to 2, which leaves 0 free to mean unset.
    if (position != 0) format.BasePosition = static_cast<uint8_t>(position - 1);
    const uint32_t shiftUnit = record.GetSwitch(CTextAttrRecord::kBaseShiftUnitShift);
    if (shiftUnit == 1) {
        format.BaseShift = static_cast<int16_t>(record.BaseShift * 10);
        format.BaseShiftAbsolute = 0;
    } else if (shiftUnit == 2) {
        format.BaseShift = record.BaseShift;
        format.BaseShiftAbsolute = 1;
    }
    if (record.RotateAngle != 0xFFFF) format.RotateAngle = static_cast<int16_t>(record.RotateAngle * 10);
    const uint32_t divide = record.GetSwitch(CTextAttrRecord::kProhibitDivideShift);
    if (divide != 0) {
        SetOptionSwitch(divide, format.ProhibitDivide, format.ProhibitDivideOption);
        format.ProhibitDivideCopy = format.ProhibitDivide;
    }
    const uint32_t adjustment = record.GetSwitch(CTextAttrRecord::kAdjustmentShift);
    if (adjustment != 0) format.Adjustment = adjustment >= 2 ? 1 : 0;
    // The close-spacing switch stores 1 for spacing and 2 for none.
    const uint32_t jeSpace = record.GetSwitch(CTextAttrRecord::kJESpaceShift);
    if (jeSpace != 0) format.JESpace = jeSpace == 1 ? 1 : 0;
    const uint32_t closeness = record.GetSwitch(CTextAttrRecord::kClosenessShift);
    if (closeness != 0) {
        SetOptionSwitch(closeness, format.Closeness, format.ClosenessOption);
        // Turning closeness off does not set kChanged, and does not clear it either.
        if (format.Closeness != 0) format.FormatFlags |= CCharFormat::kChanged;
    }
    const uint32_t decorationBits = CTextAttrRecord::kUnderLinePresent | CTextAttrRecord::kUpperLinePresent |
                                    CTextAttrRecord::kStrikeThroughPresent | CTextAttrRecord::kCharBorderPresent;
    if ((record.Flags & decorationBits) != 0 || record.GetSwitch(CTextAttrRecord::kReverseShift) != 0 ||
        record.GetSwitch(CTextAttrRecord::kAsideDotShift) != 0 || record.Pattern != 255) {
        format.DecorationsPresent = 1;
    }
    if (record.CharSize != 0) {
        // The comparison must come before the assignment, or the sizes would always match.
        // Restating the inherited size is no change.
        if (record.CharSize != format.CharSize) format.FormatFlags |= CCharFormat::kChanged;
        format.CharSize = record.CharSize;
    }
    // Only the horizontal ratio is held against the 50 percent grid; a vertical ratio alone does
    // not set kChanged.
    if (record.CharHRatio != 0) SetRatio(format.CharHRatio, record.CharHRatio, true, format);
    if (record.CharVRatio != 0) SetRatio(format.CharVRatio, record.CharVRatio, false, format);
    const uint32_t bold = record.GetSwitch(CTextAttrRecord::kBoldShift);
    if (bold != 0) {
        // Here 3 is off and 1 and 2 are on, unlike the reverse and adjustment switches, where 1 is
        // off. One switch fills all four slots, so the summary bit can be set without calling
        // UpdateFormatFlags.
        for (uint8_t& slot : format.Bold) slot = bold == 3 ? 0 : 1;
        format.FormatFlags |= CCharFormat::kOneBold;
    }
    const uint32_t italic = record.GetSwitch(CTextAttrRecord::kItalicShift);
    if (italic != 0) {
        for (uint8_t& slot : format.Italic) slot = italic == 3 ? 0 : 1;
        format.FormatFlags |= CCharFormat::kOneItalic;
    }
    if (record.Font != 0xFFFF) {
        // The record has a single font for all slots, so CommonFont and kOneFont are set along
        // with them and stay consistent.
        for (int16_t& slot : format.FontIds) slot = static_cast<int16_t>(record.Font);
        format.CommonFont = static_cast<int16_t>(record.Font);
        format.FormatFlags |= CCharFormat::kOneFont;
    }
    const uint32_t spaceUnit = record.GetSwitch(CTextAttrRecord::kCharSpaceUnitShift);
    // CharSpace counts only with a known unit. Once given at some level, CharSpaceGiven stays set
    // through the later ones.
    if (spaceUnit == 1 || spaceUnit == 2) {
        format.CharSpace = record.CharSpace;
        format.CharSpaceMode = spaceUnit == 2 ? 1 : 0;
        format.CharSpaceGiven = 1;
    }
}

void MergeCharRecordEffects(CCharEffects& effects, const CTextAttrRecord& record) {
    // Slants use -128 as the unset marker, so it cannot be a real angle. Whole degrees become
    // tenths: -15 gives -150.
    if (record.SlantHAngle != -128) effects.SlantHAngle = record.SlantHAngle * 10;
    if (record.SlantVAngle != -128) effects.SlantVAngle = record.SlantVAngle * 10;
    if (record.BoldEdge != 255) effects.BoldEdge = record.BoldEdge;
    if (record.OpenEdge != 255) effects.OpenFaceEdge = record.OpenEdge;
    if (record.OpenPattern != 255) effects.OpenFacePattern = EffectsPatternValue(record.OpenPattern);
    if (record.CharColor != 0xFFFFFFFFu) effects.CharColor = static_cast<int32_t>(record.CharColor);
    if (record.Shadow != 0xFFFF) effects.Shadow = record.Shadow;
    if (record.ShadowColor != 0xFFFFFFFFu) effects.ShadowColor = static_cast<int32_t>(record.ShadowColor);
}

void MergeCharRecordDecorations(CDecorations& decorations, const CTextAttrRecord& record) {
    if (record.Pattern != 255) SplitPattern(record.Pattern, decorations.PatternNumber, decorations.PatternDensity);
    int32_t* const lines[4] = {&decorations.UnderLine, &decorations.UpperLine, &decorations.StrikeThrough,
                               &decorations.CharBorder};
    for (int32_t i = 0; i < 4; ++i) {
        // The presence bit is needed because kind 0 is a real setting that removes an inherited
        // line. For i = 2 the kind is bits 8 to 11 of LineKinds.
        if ((record.Flags & kLinePresentBits[i]) != 0) *lines[i] = (record.LineKinds >> kLineKindShifts[i]) & 0xF;
    }
    const uint32_t reverse = record.GetSwitch(CTextAttrRecord::kReverseShift);
    if (reverse != 0) decorations.Reverse = reverse >= 2 ? 1 : 0;
    if (record.DecoColor != 0xFFFFFFFFu) {
        decorations.DecoColor = static_cast<int32_t>(record.DecoColor);
        decorations.DecoColorCopy = decorations.DecoColor;
    }
    const uint32_t asideDot = record.GetSwitch(CTextAttrRecord::kAsideDotShift);
    // Aside dot is shifted down, so stored 1 means kind 0, the same mapping RecordCharAttr uses.
    // The mark below keeps its stored 1 to 3.
    if (asideDot != 0) decorations.AsideDot = static_cast<int32_t>(asideDot) - 1;
    const uint32_t mark = record.GetSwitch(CTextAttrRecord::kMarkShift);
    if (mark != 0) decorations.Mark = static_cast<int32_t>(mark);
}

}  // namespace vlk
