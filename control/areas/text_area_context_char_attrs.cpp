// The fonts, decorations and attributes of the current character of CTextAreaContext.

#include <algorithm>

#include "control/areas/text_area_context.h"
#include "control/areas/unset_markers.h"
#include "control/styles/char_decorations.h"
#include "control/styles/char_format_fonts.h"
#include "control/styles/decoration_char_format.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/page_layout_style.h"
#include "control/styles/style_char_format.h"
#include "control/styles/text_layout_style.h"
#include "control/textstore/para_attr_data.h"
#include "platform/util/saturate.h"

namespace vlk {
namespace {

// In a paragraph source, -2 in slot 2 and -3 in slot 3 are not font ids but references to another
// slot, while -1 leaves the slot to what was merged before. OverlayFonts resolves the references.
constexpr int16_t kSameAsSlot0 = -2;
constexpr int16_t kSameAsSlot2 = -3;
constexpr int16_t kNoFont = -1;
constexpr uint8_t kSwitchUnset = CCharFormat::kSwitchUnset;
// All three bits must be set before one font can stand for every slot. A common font whose bold or
// italic differs between slots still has to be looked up by class.
constexpr uint32_t kOneVariant = CCharFormat::kOneFont | CCharFormat::kOneBold | CCharFormat::kOneItalic;

// A record's 2-bit emphasis switch as a format switch: 1 and 2 on, 3 off, 0 unset.
uint8_t EmphasisOf(uint32_t recordSwitch) {
    // The unset case must stay distinct from off: FontVariant returns the id untouched only when
    // both switches are unset, while an off switch still goes through the font table.
    return recordSwitch == 0 ? kSwitchUnset : recordSwitch == 3 ? 0 : 1;
}

// Overlays a paragraph source's fonts: slot 0 unless -1; slot 2 keeps its id for -1 and takes
// slot 0 for -2; slot 3 takes slot 2 for -3 and keeps its id for -1 and -2; slot 1 stays.
void OverlayFonts(int16_t (&ids)[CCharFormat::kSlotCount], const int16_t* source) {
    // Slot 0 is merged first, then 2, then 3, because each may refer to the one before it. With
    // ids {5, 6, 7, 8} and source {9, -1, -2, -3} the result is {9, 6, 9, 9}; in another order
    // slot 2 would pick up the old 5.
    if (source[0] != kNoFont) ids[0] = source[0];
    if (source[2] == kSameAsSlot0) {
        ids[2] = ids[0];
    } else if (source[2] != kNoFont) {
        ids[2] = source[2];
    }
    if (source[3] == kSameAsSlot2) {
        ids[3] = ids[2];
    } else if (source[3] != kNoFont && source[3] != kSameAsSlot0) {
        ids[3] = source[3];
    }
}

}  // namespace

// ---- Fonts ----

int16_t CTextAreaContext::FontVariant(int16_t id, uint8_t bold, uint8_t italic) const {
    // One set switch is enough to ask the font table; the other is then passed on as unset.
    if (bold == kSwitchUnset && italic == kSwitchUnset) {
        return id;
    }
    return ResolveFontVariant(*fontTable_, id, bold, italic);
}

// The result is used directly as an index into FontIds, Bold and Italic, so it has to stay below
// CCharFormat::kSlotCount.
int32_t CTextAreaContext::ClassOf(char16_t code) const {
    // With area flag 350 brackets keep the slot of their class instead of the roman one.
    const bool bracketsKeepClass =
        paraDataPresent_ && paraData_->AreaFlag350 != unset_marker::kByte && paraData_->AreaFlag350 != 0;
    return CharClassOf(code, bracketsKeepClass);
}

// Code -1 asks for the current character and uses its fully merged format. Another code is
// resolved here from the page format, the paragraph style, the paragraph data and the current
// record, in that order, so the two ways can differ for the same character.
int16_t CTextAreaContext::GetFontForChar(int32_t code, char16_t& outCode) const {
    if (code == -1) {
        outCode = currentCode_;
        const CCharFormat format = GetCharFormatAt();
        // With one variant for all slots the class of the character does not matter, and the
        // switches of slot 0 speak for the others.
        if ((format.FormatFlags & kOneVariant) == kOneVariant) {
            return FontVariant(format.CommonFont, format.Bold[0], format.Italic[0]);
        }
        const int32_t slot = ClassOf(currentCode_);
        return FontVariant(format.FontIds[slot], format.Bold[slot], format.Italic[slot]);
    }
    // Only the low 16 bits of the code are kept, so 0x10041 is classed and returned as 0x0041.
    outCode = static_cast<char16_t>(code);
    int16_t ids[CCharFormat::kSlotCount];
    // The ids are copied because the overlays below write into them, and the page format is shared
    // by other callers.
    std::copy_n(GetPageCharFormat().FontIds, CCharFormat::kSlotCount, ids);
    if (paraDataPresent_) {
        // The style goes before the paragraph's own data, so an id set in both ends up as the one
        // from the data.
        if (paraStyle_ != nullptr) OverlayFonts(ids, paraStyle_->FontIds);
        OverlayFonts(ids, paraData_->FontIds);
    }
    const int32_t slot = ClassOf(outCode);
    int16_t id = ids[slot];
    uint8_t bold = kSwitchUnset;
    uint8_t italic = kSwitchUnset;
    // On this path bold and italic come from the current record alone. For a blank character both
    // stay unset and FontVariant returns the id unchanged.
    if (charNotBlank_) {
        bold = EmphasisOf(currentRecord_.GetSwitch(CTextAttrRecord::kBoldShift));
        italic = EmphasisOf(currentRecord_.GetSwitch(CTextAttrRecord::kItalicShift));
        // A record holds a single font id, which replaces the merged id whatever the slot is.
        if (currentRecord_.Font != unset_marker::kWord) id = static_cast<int16_t>(currentRecord_.Font);
        const uint16_t styleId = currentRecord_.StyleFormatId;
        const CTextLayoutStyle* style =
            styleId != kNoCharStyleId && styleId != kStyleIdNamingNone ? styleSheet_->FindTextStyleRecord(styleId) : nullptr;
        // The style named by the record is applied after the record's own font, so it wins when it
        // has a font for this slot; otherwise the id found so far stays.
        if (style != nullptr && SharedSlotFont(style->FontIds, slot) != kNoFont) {
            id = SharedSlotFont(style->FontIds, slot);
        }
    }
    return FontVariant(id, bold, italic);
}

int16_t CTextAreaContext::GetFontId(int32_t slot) const {
    // This reads the paragraph level, so the record of the current character is not merged in.
    return ResolveSlotFont(*fontTable_, GetParaCharFormat(), slot);
}

// The id is the plain one of the slot, with no bold or italic variant applied, and it is taken
// before the current record is merged.
int16_t CTextAreaContext::GetCharFontIdAt() const { return GetCharFormat().FontIds[ClassOf(currentCode_)]; }

// This follows the -1 path of GetFontForChar, but with the paragraph format and the given code
// instead of the current character.
int16_t CTextAreaContext::GetParaFontForCode(char16_t code) const {
    const CCharFormat& format = GetParaCharFormat();
    if ((format.FormatFlags & kOneVariant) == kOneVariant) {
        return FontVariant(format.CommonFont, format.Bold[0], format.Italic[0]);
    }
    const int32_t slot = ClassOf(code);
    return FontVariant(format.FontIds[slot], format.Bold[slot], format.Italic[slot]);
}

// The return value tells whether slot 2 has an id of its own. With slot 0 at 4, a slot 2 of -2
// gives id 4 and returns 0, while a slot 2 of 7 gives id 7 and returns 1.
int32_t CTextAreaContext::GetDocRomanFont(int16_t& id) const {
    const int16_t* ids = docLayout_->Body.FontIds;
    if (ids[2] == kSameAsSlot0) {
        id = ids[0];
        return 0;
    }
    id = ids[2];
    return 1;
}

// ---- Decorations of the paragraph level ----

CDecorations CTextAreaContext::GetParaDecorations() const {
    CDecorations decorations;
    ClearDecorations(decorations);
    // The merged format decides first: with no decorations present the style and the data are not
    // looked at, and the cleared set is returned.
    if (GetParaCharFormat().DecorationsPresent == 0) {
        return decorations;
    }
    if (paraStyle_ != nullptr) MergeStyleDecorations(decorations, *paraStyle_);
    if (paraDataPresent_) MergeParaDataDecorations(decorations, *paraData_);
    return decorations;
}

// Starts from the paragraph's decorations and hands over the character sources. A null pointer
// marks a source that does not apply; the others point into this object and are needed only during
// the call.
CDecorations CTextAreaContext::GetDecorations() const {
    CDecorationSources sources;
    sources.RunRecord = runRecordApplies_ ? &runRecord_ : nullptr;
    sources.FieldsOutermostFirst = charPosition_.Nesting().OutermostFirst();
    sources.InnermostFieldKind = charPosition_.Nesting().InnermostKind();
    sources.CharStyle = charStyle_;
    sources.Own = charNotBlank_ ? &currentRecord_ : nullptr;
    sources.BreakChar = IsBreakCode(currentCode_);
    return BuildCharDecorations(GetParaDecorations(), sources);
}

// Each call builds the whole set to read one member. Code that needs several members should call
// GetParaDecorations once, as HasPattern does.
int32_t CTextAreaContext::ParaDecorationSlot(int32_t CDecorations::*slot) const { return GetParaDecorations().*slot; }

int32_t CTextAreaContext::GetPattern() const {
    if (GetCharFormatAt().DecorationsPresent == 0) {
        return 0;
    }
    // The first set value wins, from the most specific source to the most general. The record
    // marks an unset pattern with the byte marker and the styles and data with the word marker, so
    // the checks are not interchangeable. The document's value is returned unchecked as the last
    // resort.
    if (charNotBlank_ && currentRecord_.Pattern != unset_marker::kByte) return currentRecord_.Pattern;
    if (charStyle_ != nullptr && charStyle_->Pattern != unset_marker::kWord) return charStyle_->Pattern;
    if (paraDataPresent_ && paraData_->Pattern != unset_marker::kWord) return paraData_->Pattern;
    if (paraStyle_ != nullptr && paraStyle_->Pattern != unset_marker::kWord) return paraStyle_->Pattern;
    if (pageStyle_ != nullptr && pageStyle_->Body.Pattern != unset_marker::kWord) return pageStyle_->Body.Pattern;
    return docLayout_->Body.Pattern;
}

// The getters without an argument give the paragraph level. The overloads that take a code use
// them as the fallback below the character's own settings.
int32_t CTextAreaContext::GetUpperLine() const { return ParaDecorationSlot(&CDecorations::UpperLine); }
int32_t CTextAreaContext::GetStrikeThrough() const { return ParaDecorationSlot(&CDecorations::StrikeThrough); }
int32_t CTextAreaContext::GetUnderLine() const { return ParaDecorationSlot(&CDecorations::UnderLine); }
int32_t CTextAreaContext::GetCharBorder() const { return ParaDecorationSlot(&CDecorations::CharBorder); }
int32_t CTextAreaContext::GetPatternNumber() const { return ParaDecorationSlot(&CDecorations::PatternNumber); }
int32_t CTextAreaContext::GetPatternDensity() const { return ParaDecorationSlot(&CDecorations::PatternDensity); }
int32_t CTextAreaContext::GetReverse() const { return ParaDecorationSlot(&CDecorations::Reverse); }
int32_t CTextAreaContext::GetAsideDot() const { return ParaDecorationSlot(&CDecorations::AsideDot); }
int32_t CTextAreaContext::GetDecoColor() const { return ParaDecorationSlot(&CDecorations::DecoColor); }

// A number or a density alone is enough to count as a pattern.
int32_t CTextAreaContext::HasPattern() const {
    if (IsBreakCode(currentCode_)) {
        return 0;
    }
    const CDecorations decorations = GetParaDecorations();
    return decorations.PatternNumber != 0 || decorations.PatternDensity != 0 ? 1 : 0;
}

void CTextAreaContext::GetParaShadowPair(int32_t& kind, int32_t& color) const {
    const CCharEffects& effects = GetParaCharEffects();
    kind = effects.Shadow;
    color = effects.ShadowColor;
}

// ---- Attributes of the current character ----

bool CTextAreaContext::IsBreakCode(char16_t code) const {
    // Codes 15 and 17 are not breaks. The character getters that make this test themselves report
    // 0 for a break code, whatever its record or the chain holds.
    return (code >= 10 && code <= 14) || code == 16 || code == 18;
}

// The code is used only for the break test. The attribute still comes from the current record,
// style and fields, so a caller must select the character's position first.
int32_t CTextAreaContext::ResolveStyledAttr(ECharAttr attr, char16_t code, int32_t chainValue) const {
    if (IsBreakCode(code)) {
        return 0;
    }
    // The blank record replaces the current one because the plain-characters flag can clear
    // charNotBlank_ while currentRecord_ still carries settings.
    const CTextAttrRecord& own = charNotBlank_ ? currentRecord_ : CTextAttrRecord::Blank();
    return ResolveStyledCharAttr(own, charStyle_, charPosition_.Nesting().InnermostFirst(), attr, chainValue);
}

// Only the record is tried before the chain value. The character style and the fields need no step
// here, since ChainSources already feeds them to the chain.
int32_t CTextAreaContext::OwnOr(ECharAttr attr, int32_t chainValue) const {
    if (IsBreakCode(currentCode_)) {
        return 0;
    }
    return charNotBlank_ ? CharAttrOr(currentRecord_, attr, chainValue) : chainValue;
}

int32_t CTextAreaContext::GetUnderLine(char16_t code) const {
    return ResolveStyledAttr(ECharAttr::kUnderLine, code, GetUnderLine());
}
int32_t CTextAreaContext::GetUpperLine(char16_t code) const {
    return ResolveStyledAttr(ECharAttr::kUpperLine, code, GetUpperLine());
}
int32_t CTextAreaContext::GetStrikeThrough(char16_t code) const {
    return ResolveStyledAttr(ECharAttr::kStrikeThrough, code, GetStrikeThrough());
}
int32_t CTextAreaContext::GetCharBorder(char16_t code) const {
    return ResolveStyledAttr(ECharAttr::kCharBorder, code, GetCharBorder());
}
int32_t CTextAreaContext::GetReverse(char16_t code) const {
    return ResolveStyledAttr(ECharAttr::kReverse, code, GetReverse());
}
int32_t CTextAreaContext::GetAsideDot(char16_t code) const {
    return ResolveStyledAttr(ECharAttr::kAsideDot, code, GetAsideDot());
}
int32_t CTextAreaContext::GetDecoColor(char16_t code) const {
    return ResolveStyledAttr(ECharAttr::kDecoColor, code, GetDecoColor());
}
// Closeness has no paragraph value to fall back on, so 0 is the default.
int32_t CTextAreaContext::GetCloseness() const { return ResolveStyledAttr(ECharAttr::kCloseness, currentCode_, 0); }

uint32_t CTextAreaContext::GetCharColor() const {
    return static_cast<uint32_t>(OwnOr(ECharAttr::kCharColor, GetCharEffects().CharColor));
}
int32_t CTextAreaContext::GetShadow() const { return OwnOr(ECharAttr::kShadow, GetCharEffects().Shadow); }
int32_t CTextAreaContext::GetShadowColor() const {
    return OwnOr(ECharAttr::kShadowColor, GetCharEffects().ShadowColor);
}
int32_t CTextAreaContext::GetOpenFaceEdge() const {
    return OwnOr(ECharAttr::kOpenFaceEdge, GetCharEffects().OpenFaceEdge);
}
int32_t CTextAreaContext::GetOpenFacePattern() const {
    return OwnOr(ECharAttr::kOpenFacePattern, GetCharEffects().OpenFacePattern);
}
int32_t CTextAreaContext::GetCharVRatio() const { return OwnOr(ECharAttr::kCharVRatio, GetCharFormat().CharVRatio); }
int32_t CTextAreaContext::GetRotateAngle() const {
    return OwnOr(ECharAttr::kRotateAngle, GetCharFormat().RotateAngle);
}
int32_t CTextAreaContext::GetBasePosition() const {
    return OwnOr(ECharAttr::kBasePosition, GetCharFormat().BasePosition);
}
int32_t CTextAreaContext::GetAdjustment() const { return OwnOr(ECharAttr::kAdjustment, GetCharFormat().Adjustment); }
int32_t CTextAreaContext::GetCloseSpacing() const { return OwnOr(ECharAttr::kCloseSpacing, GetCharFormat().JESpace); }
int32_t CTextAreaContext::GetProhibitDivide() const {
    return OwnOr(ECharAttr::kProhibitDivide, GetCharFormat().ProhibitDivide);
}

// The shift goes out through the parameter, and the result tells whether it is absolute (1) or not
// (0). Both are 0 for a break code.
int32_t CTextAreaContext::GetBaseShift(int32_t& value) const {
    value = 0;
    if (IsBreakCode(currentCode_)) {
        return 0;
    }
    bool absolute = false;
    // A shift in the record brings its own mode along, so the value and the mode are never mixed
    // from two sources.
    if (charNotBlank_ && RecordBaseShift(currentRecord_, value, absolute)) {
        return absolute ? 1 : 0;
    }
    const CCharFormat& format = GetCharFormat();
    value = format.BaseShift;
    return format.BaseShiftAbsolute != 0 ? 1 : 0;
}

int32_t CTextAreaContext::GetRunCharHRatio() const {
    int32_t ratio = 0;
    if (!IsBreakCode(currentCode_) && charNotBlank_ && RecordCharAttr(currentRecord_, ECharAttr::kCharHRatio, ratio)) {
        // Only a ratio from the character's own record is tested here. The flag is raised from a
        // const method, so reading the ratio has a lasting effect on layoutFlags_.
        if (RatioChangesLayout(currentRecord_.CharHRatio)) layoutFlags_ |= kChangedFlag;
        return ratio;
    }
    // Break codes also arrive here, and OwnOr turns them into 0.
    return OwnOr(ECharAttr::kCharHRatio, GetCharFormat().CharHRatio);
}

int32_t CTextAreaContext::GetRunCharSize() const {
    int32_t size = 0;
    if (!IsBreakCode(currentCode_) && charNotBlank_ && RecordCharAttr(currentRecord_, ECharAttr::kCharSize, size)) {
        // A full character is two half pitches wide: with a half pitch of 50 an own size of 100
        // leaves the flag alone and 120 raises it.
        if (size != 2 * GetHalfPitch()) layoutFlags_ |= kChangedFlag;
        return size;
    }
    return OwnOr(ECharAttr::kCharSize, GetCharFormat().CharSize);
}

void CTextAreaContext::GetShadowPair(int32_t& kind, int32_t& color) const {
    kind = color = 0;
    if (IsBreakCode(currentCode_)) {
        return;
    }
    const CCharEffects& effects = GetCharEffects();
    const bool own = charNotBlank_;
    // Kind and colour fall back separately, so a record that sets only the kind takes its colour
    // from the effects.
    kind = own && currentRecord_.Shadow != unset_marker::kWord ? currentRecord_.Shadow : effects.Shadow;
    color = own && currentRecord_.ShadowColor != unset_marker::kColor ? static_cast<int32_t>(currentRecord_.ShadowColor)
                                                                      : effects.ShadowColor;
}

// Looks for a spacing in the own record, then the character style, then the fields from the
// innermost outwards, and stops at the first. An empty result means that the paragraph's spacing
// applies.
std::optional<SpacingPair> CTextAreaContext::CharLevelSpace(bool& ownOrStyle) const {
    int32_t value = 0;
    bool absolute = false;
    ownOrStyle = true;
    if (charNotBlank_ && RecordCharSpace(currentRecord_, value, absolute)) {
        return SpacingPair{absolute ? 1 : 0, value};
    }
    // A style counts only when both its mode and its value are set; one without the other is
    // passed over.
    if (charStyle_ != nullptr && charStyle_->CharSpaceMode != unset_marker::kByte &&
        charStyle_->CharSpace != unset_marker::kLong) {
        return SpacingPair{charStyle_->CharSpaceMode != 0 ? 1 : 0, charStyle_->CharSpace};
    }
    // Cleared before the fields are searched, so it is false both for a field's spacing and for an
    // empty result.
    ownOrStyle = false;
    for (const CTextAttrRecord& field : charPosition_.Nesting().InnermostFirst()) {
        if (RecordCharSpace(field, value, absolute)) return SpacingPair{absolute ? 1 : 0, value};
    }
    return std::nullopt;
}

SpacingPair CTextAreaContext::GetCharSpaceAt() const {
    bool ownOrStyle = false;
    if (const std::optional<SpacingPair> own = CharLevelSpace(ownOrStyle)) {
        // A spacing that comes from a field is returned without raising the flag.
        if (ownOrStyle) layoutFlags_ |= kChangedFlag;
        return *own;
    }
    return GetCharSpace();
}

int32_t CTextAreaContext::GetElementMark(int32_t pos) {
    char16_t unit = 0;
    CTextAttrRecord record;
    // The current position is answered from the record already read; a negative one always goes to
    // ReadElement.
    if (pos == currentPos_ && pos >= 0) {
        record = currentRecord_;
    } else if (!charPosition_.Elements().ReadElement(pos, unit, record)) {
        return 0;
    }
    return IsBlankTextRecord(record) ? 0 : static_cast<int32_t>(record.GetSwitch(CTextAttrRecord::kMarkShift));
}

// Returns the extra space after a character: its own spacing if it has one, else what is left of
// the pitch once the size is taken off. A nonzero half works on half the size.
int32_t CTextAreaContext::GetCharGapAt(int32_t half) const {
    constexpr int64_t kSpacingScale = 2048;
    (void)GetRunCharHRatio();  // notes a ratio off the grid in the changed flag
    // The sizes are held in 64 bits so that the products below do not overflow.
    const int64_t c = GetCharSize();
    int64_t g = c;
    // A record marks an unset size with 0, while a style uses the long marker.
    if (charNotBlank_ && currentRecord_.CharSize != 0) {
        g = currentRecord_.CharSize;
        layoutFlags_ |= kChangedFlag;
    } else if (charStyle_ != nullptr && charStyle_->CharSize != unset_marker::kLong) {
        g = charStyle_->CharSize;
        layoutFlags_ |= kChangedFlag;
    }
    if (half != 0) g /= 2;
    if (charNotBlank_) {
        bool ownOrStyle = false;
        if (const std::optional<SpacingPair> space = CharLevelSpace(ownOrStyle)) {
            // An absolute spacing is already a distance and is returned without scaling by the
            // size.
            if (space->Absolute != 0) return space->Value;
            // The factor 2 undoes the halving of g, so both widths get the same gap. With a value
            // of 256 and a size of 80 it is 256 * 80 / 2048 = 10, and for a half 256 * 40 * 2 /
            // 2048 = 10.
            return plat::DivideOrZero(space->Value * g * (half != 0 ? 2 : 1), kSpacingScale);
        }
    }
    // A character more than twice the paragraph's size takes its gap from the spacing value, where
    // 1024 means no gap. With c = 100, g = 240 and v = 1536 it is 240 * 2560 / 2048 - 240 = 60.
    if (g > 2 * c && GetPitchMode() == 1) {
        const int64_t v = GetCharSpaceAt().Value;
        return plat::SaturateInt32(plat::DivideOrZero(g * (v + 1024), kSpacingScale) - g);
    }
    // The pitch is scaled from the paragraph's size to this one. With a half pitch of 60 and c = g
    // = 100 it is 60 * 100 / 50 - 100 = 20; a pitch narrower than the character gives a negative
    // gap.
    return plat::SaturateInt32(plat::DivideOrZero(int64_t{GetHalfPitch()} * g, c / 2) - g);
}

}  // namespace vlk
