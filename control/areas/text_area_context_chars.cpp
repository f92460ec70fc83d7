// The character level of CTextAreaContext: the current position and the fields around it, the
// character-format and effects chains, the fonts, decorations and attributes of a character.

#include <algorithm>
#include <cstdlib>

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
#include "control/textstore/attr_block.h"
#include "control/textstore/code48_item.h"
#include "control/textstore/para_attr_data.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_position_table.h"
#include "control/textstore/text_store.h"

namespace vlk {
namespace {

using Level = CCharFormatChain::Level;

constexpr int32_t kNoCharStyle = 0xFFFF;
constexpr int32_t kNamesNoStyle = 0xA000;
// Closer moves than this cannot pass a whole item, so the nesting cannot change.
constexpr int64_t kWalkDistance = 4;
constexpr int16_t kSameAsSlot0 = -2;
constexpr int16_t kSameAsSlot2 = -3;
constexpr int16_t kNoFont = -1;
constexpr uint8_t kSwitchUnset = CCharFormat::kSwitchUnset;
constexpr uint32_t kOneVariant = CCharFormat::kOneFont | CCharFormat::kOneBold | CCharFormat::kOneItalic;

// A record's 2-bit emphasis switch as a format switch: 1 and 2 on, 3 off, 0 unset.
uint8_t EmphasisOf(uint32_t recordSwitch) {
    return recordSwitch == 0 ? kSwitchUnset : recordSwitch == 3 ? 0 : 1;
}

// Overlays a paragraph source's fonts: slot 0 unless -1; slot 2 keeps its id for -1 and takes
// slot 0 for -2; slot 3 takes slot 2 for -3 and keeps its id for -1 and -2; slot 1 stays.
void OverlayFonts(int16_t (&ids)[CCharFormat::kSlotCount], const int16_t* source) {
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

bool ListHolds(const char16_t* list, char16_t code) {
    for (uint32_t i = 0; i < CDocPageLayout::kForbiddenCharsCapacity && list[i] != 0; ++i) {
        if (list[i] == code) return true;
    }
    return false;
}

}  // namespace

// ---- The current position ----

void CTextAreaContext::ResetCharState() {
    charPosition_.Bind(store_);
    currentPos_ = kNone;
    currentCode_ = 0;
    currentRecord_ = CTextAttrRecord::Blank();
    charNotBlank_ = false;
    charStyle_ = nullptr;
    charStyleId_ = kNoCharStyle;
    runRecord_ = CTextAttrRecord::Blank();
    runRecordApplies_ = false;
    layoutFlags_ &= ~kHyperlinkFlag;
    chain_.Invalidate(CCharFormatChain::BitsFrom(Level::kDoc));
}

uint32_t CTextAreaContext::GetParaStateFlags() const {
    uint32_t flags = 0;
    if (pageStyle_ != nullptr) flags |= kPageStylePresent;
    if (areaRecord_ != nullptr) flags |= kAreaRecordPresent;
    if (paraStyle_ != nullptr) flags |= kParaStylePresent;
    if (paraDataPresent_) flags |= kParaDataPresent;
    if (charStyle_ != nullptr) flags |= kCharStylePresent;
    if (charNotBlank_) flags |= kCharNotBlank;
    if (runRecordApplies_) flags |= kRunRecordApplies;
    if (charPosition_.Nesting().RecordsApply()) flags |= kFieldRecordsApply;
    return flags;
}

void CTextAreaContext::SyncHyperlinkFlag() {
    if (charPosition_.Nesting().InHyperlink()) {
        layoutFlags_ |= kHyperlinkFlag;
    } else {
        layoutFlags_ &= ~kHyperlinkFlag;
    }
}

uint32_t CTextAreaContext::SelectPosition(int32_t pos) {
    if (pos < 0 || pos == currentPos_ || store_ == nullptr) {
        return GetParaStateFlags();
    }
    if (currentPos_ != kNone && std::abs(int64_t{pos} - currentPos_) >= kWalkDistance &&
        charPosition_.WalkToPosition(pos, currentPos_)) {
        SyncHyperlinkFlag();
        InvalidateCharLevel();
    }
    currentPos_ = pos;
    (void)charPosition_.Elements().ReadElement(pos, currentCode_, currentRecord_);  // outside: blank
    charNotBlank_ = !IsBlankTextRecord(currentRecord_) && (layoutFlags_ & kPlainCharsFlag) == 0;
    UpdateCharStyle();
    return GetParaStateFlags();
}

void CTextAreaContext::UpdateCharStyle() {
    const CFieldNesting& nesting = charPosition_.Nesting();
    const bool nested = nesting.Depth() > 0 && (layoutFlags_ & kPlainCharsFlag) == 0;
    int32_t id = kNoCharStyle;
    if (nested && !nesting.InHyperlink()) {
        // A field's result takes the field's result style, else the style of its own records.
        id = charPosition_.FieldResultStyleId(nesting.InnermostPosition());
        if (id == kNoCharStyle) id = currentRecord_.StyleFormatId;
    } else if (charNotBlank_ || nested) {
        id = currentRecord_.StyleFormatId;
    }
    if (id == charStyleId_) {
        return;
    }
    InvalidateCharLevel();
    charStyle_ = id != kNoCharStyle && id != kNamesNoStyle
                     ? styleSheet_->FindTextStyleRecord(static_cast<uint16_t>(id))
                     : nullptr;
    charStyleId_ = charStyle_ != nullptr ? id : kNoCharStyle;
}

int32_t CTextAreaContext::ReadItemTypeAt(int32_t pos) { return charPosition_.Elements().ReadItemTypeAt(pos); }

int32_t CTextAreaContext::GetItemTypeAt(int32_t pos, int32_t code) {
    return charPosition_.Elements().GetItemTypeAt(pos, code);
}

int32_t CTextAreaContext::GetItemLengthAt(int32_t pos, int32_t code) {
    return charPosition_.Elements().GetItemLengthAt(pos, code);
}

int32_t CTextAreaContext::GetItemLengthEndingAt(int32_t pos, int32_t code) {
    return charPosition_.Elements().GetItemLengthEndingAt(pos, code);
}

void CTextAreaContext::InvalidateElementCaches() {
    currentPos_ = kNone;
    charPosition_.Elements().Invalidate();
}

int32_t CTextAreaContext::SetFieldNesting(int32_t pos, int32_t depth) {
    if (pos < 0) {
        return 0;
    }
    charPosition_.NestAt(pos, std::max(depth, 0));
    SyncHyperlinkFlag();
    InvalidateCharLevel();
    InvalidateElementCaches();
    (void)SelectPosition(pos);
    return 1;
}

int32_t CTextAreaContext::ImposeRunRecordAt(int32_t pos) {
    char16_t unit = 0;
    const bool read = pos >= 0 && charPosition_.Elements().ReadElement(pos, unit, runRecord_);
    runRecordApplies_ = read && !IsBlankTextRecord(runRecord_);
    if (runRecordApplies_) {
        runRecord_.Pattern = unset_marker::kByte;  // the run's shading is drawn by its item
    }
    InvalidateCharLevel();
    return runRecordApplies_ ? 1 : 0;
}

// ---- The chains ----

CharChainSources CTextAreaContext::ChainSources() const {
    if (areaRecord_ != chainAreaRecord_) {
        // A kind binds its area record after the base opened: the levels from it are rebuilt.
        chain_.Invalidate(CCharFormatChain::BitsFrom(Level::kArea));
        chainAreaRecord_ = areaRecord_;
    }
    CharChainSources sources;
    sources.DocLayout = docLayout_;
    sources.PageStyle = pageStyle_;
    sources.AreaRecord = areaRecord_;
    sources.AreaFormatKind = area_.Kind == AreaDescriptor::kLayoutBox ? SubAreaKind::kLayoutBox : SubAreaKind::kArea;
    sources.AreaEffectsKind = area_.Kind == AreaDescriptor::kLayoutBox ? SubAreaEffects::kLayoutBox
                              : area_.Kind == AreaDescriptor::kFootnote ? SubAreaEffects::kFootnote
                                                                        : SubAreaEffects::kDecoration;
    sources.ParaStyle = paraStyle_;
    sources.ParaData = paraDataPresent_ ? paraData_.get() : nullptr;
    sources.RunRecord = runRecordApplies_ ? &runRecord_ : nullptr;
    sources.FieldsOutermostFirst = charPosition_.Nesting().OutermostFirst();
    sources.CharStyle = charStyle_;
    return sources;
}

const CCharFormat& CTextAreaContext::ChainFormat(Level level) const {
    bool changed = false;
    const CCharFormat& format = chain_.Format(level, ChainSources(), changed);
    if (changed) layoutFlags_ |= kChangedFlag;
    return format;
}

const CCharEffects& CTextAreaContext::ChainEffects(Level level) const {
    return chain_.Effects(level, ChainSources());
}

const CCharFormat& CTextAreaContext::GetCharFormat() const { return ChainFormat(Level::kChar); }
const CCharFormat& CTextAreaContext::GetParaCharFormat() const { return ChainFormat(Level::kPara); }
const CCharFormat& CTextAreaContext::GetStyleCharFormat() const { return ChainFormat(Level::kStyle); }
const CCharFormat& CTextAreaContext::GetPageCharFormat() const { return ChainFormat(Level::kPage); }
const CCharFormat& CTextAreaContext::GetDocCharFormat() const { return ChainFormat(Level::kDoc); }
const CCharEffects& CTextAreaContext::GetCharEffects() const { return ChainEffects(Level::kChar); }
const CCharEffects& CTextAreaContext::GetParaCharEffects() const { return ChainEffects(Level::kPara); }
const CCharEffects& CTextAreaContext::GetStyleCharEffects() const { return ChainEffects(Level::kStyle); }
const CCharEffects& CTextAreaContext::GetPageCharEffects() const { return ChainEffects(Level::kPage); }
const CCharEffects& CTextAreaContext::GetDocCharEffects() const { return ChainEffects(Level::kDoc); }

CCharFormat CTextAreaContext::GetCharFormatAt() const {
    CCharFormat format = GetCharFormat();
    if (charNotBlank_) {
        MergeCharRecordFormat(format, currentRecord_);
        if (format.Changed()) layoutFlags_ |= kChangedFlag;
    }
    return format;
}

int32_t CTextAreaContext::GetCharFormat32(CShortCharFormat& out) const {
    const CFieldNesting& nesting = charPosition_.Nesting();
    const int16_t styleId = charStyle_ != nullptr ? static_cast<int16_t>(charStyleId_) : int16_t{-1};
    out = CharShortFormat(GetCharFormatAt(), styleId, IsBreakCode(currentCode_), charNotBlank_,
                          nesting.InnermostKind());
    char16_t code = 0;
    out.CommonFont = GetFontForChar(-1, code);
    return !charNotBlank_ && nesting.Depth() == 0 ? 1 : 0;
}

CShortCharFormat CTextAreaContext::GetPageCharFormat32() const {
    return ShortFormatWithAbsoluteShift(GetPageCharFormat());
}

void CTextAreaContext::ResolveCharFormat(CShortCharFormat& format, int16_t (&ids)[CCharFormat::kSlotCount]) const {
    vlk::ResolveCharFormat(*fontTable_, GetParaCharFormat(), format, ids);
}

int32_t CTextAreaContext::GetCharHRatio() const { return GetParaCharFormat().CharHRatio; }

int32_t CTextAreaContext::GetCharHeight() const {
    return ScaleByRatio(GetCharSize(), GetParaCharFormat().CharVRatio);
}

CCharLayout CTextAreaContext::GetCharLayout() const {
    return BuildCharLayout(GetCharFormatAt(), GetCharEffects(), charNotBlank_ ? &currentRecord_ : nullptr,
                           GetParaCharFormat(), IsBreakCode(currentCode_), charPosition_.Nesting().InnermostKind());
}

CCharLayout CTextAreaContext::GetParaCharLayout() const {
    return MakeCharLayout(GetParaCharFormat(), GetParaCharEffects());
}

CCharLayout CTextAreaContext::GetParaCharSizeLayout() const {
    CCharLayout layout{};
    layout.CharSize = GetCharSize();
    layout.CharHRatio = GetCharHRatio();
    layout.CharVRatio = GetParaCharFormat().CharVRatio;
    return layout;
}

// ---- Fonts ----

int16_t CTextAreaContext::FontVariant(int16_t id, uint8_t bold, uint8_t italic) const {
    if (bold == kSwitchUnset && italic == kSwitchUnset) {
        return id;
    }
    return ResolveFontVariant(*fontTable_, id, bold, italic);
}

int32_t CTextAreaContext::ClassOf(char16_t code) const {
    // With area flag 350 brackets keep the slot of their class instead of the roman one.
    const bool bracketsKeepClass =
        paraDataPresent_ && paraData_->AreaFlag350 != unset_marker::kByte && paraData_->AreaFlag350 != 0;
    return CharClassOf(code, bracketsKeepClass);
}

int16_t CTextAreaContext::GetFontForChar(int32_t code, char16_t& outCode) const {
    if (code == -1) {
        outCode = currentCode_;
        const CCharFormat format = GetCharFormatAt();
        if ((format.FormatFlags & kOneVariant) == kOneVariant) {
            return FontVariant(format.CommonFont, format.Bold[0], format.Italic[0]);
        }
        const int32_t slot = ClassOf(currentCode_);
        return FontVariant(format.FontIds[slot], format.Bold[slot], format.Italic[slot]);
    }
    outCode = static_cast<char16_t>(code);
    int16_t ids[CCharFormat::kSlotCount];
    std::copy_n(GetPageCharFormat().FontIds, CCharFormat::kSlotCount, ids);
    if (paraDataPresent_) {
        if (paraStyle_ != nullptr) OverlayFonts(ids, paraStyle_->FontIds);
        OverlayFonts(ids, paraData_->FontIds);
    }
    const int32_t slot = ClassOf(outCode);
    int16_t id = ids[slot];
    uint8_t bold = kSwitchUnset;
    uint8_t italic = kSwitchUnset;
    if (charNotBlank_) {
        bold = EmphasisOf(currentRecord_.GetSwitch(CTextAttrRecord::kBoldShift));
        italic = EmphasisOf(currentRecord_.GetSwitch(CTextAttrRecord::kItalicShift));
        if (currentRecord_.Font != unset_marker::kWord) id = static_cast<int16_t>(currentRecord_.Font);
        const uint16_t styleId = currentRecord_.StyleFormatId;
        const CTextLayoutStyle* style =
            styleId != kNoCharStyle && styleId != kNamesNoStyle ? styleSheet_->FindTextStyleRecord(styleId) : nullptr;
        if (style != nullptr && SharedSlotFont(style->FontIds, slot) != kNoFont) {
            id = SharedSlotFont(style->FontIds, slot);
        }
    }
    return FontVariant(id, bold, italic);
}

int16_t CTextAreaContext::GetFontId(int32_t slot) const {
    return ResolveSlotFont(*fontTable_, GetParaCharFormat(), slot);
}

int16_t CTextAreaContext::GetCharFontIdAt() const { return GetCharFormat().FontIds[ClassOf(currentCode_)]; }

int16_t CTextAreaContext::GetParaFontForCode(char16_t code) const {
    const CCharFormat& format = GetParaCharFormat();
    if ((format.FormatFlags & kOneVariant) == kOneVariant) {
        return FontVariant(format.CommonFont, format.Bold[0], format.Italic[0]);
    }
    const int32_t slot = ClassOf(code);
    return FontVariant(format.FontIds[slot], format.Bold[slot], format.Italic[slot]);
}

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
    if (GetParaCharFormat().DecorationsPresent == 0) {
        return decorations;
    }
    if (paraStyle_ != nullptr) MergeStyleDecorations(decorations, *paraStyle_);
    if (paraDataPresent_) MergeParaDataDecorations(decorations, *paraData_);
    return decorations;
}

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

int32_t CTextAreaContext::ParaDecorationSlot(int32_t CDecorations::*slot) const { return GetParaDecorations().*slot; }

int32_t CTextAreaContext::GetPattern() const {
    if (GetCharFormatAt().DecorationsPresent == 0) {
        return 0;
    }
    if (charNotBlank_ && currentRecord_.Pattern != unset_marker::kByte) return currentRecord_.Pattern;
    if (charStyle_ != nullptr && charStyle_->Pattern != unset_marker::kWord) return charStyle_->Pattern;
    if (paraDataPresent_ && paraData_->Pattern != unset_marker::kWord) return paraData_->Pattern;
    if (paraStyle_ != nullptr && paraStyle_->Pattern != unset_marker::kWord) return paraStyle_->Pattern;
    if (pageStyle_ != nullptr && pageStyle_->Body.Pattern != unset_marker::kWord) return pageStyle_->Body.Pattern;
    return docLayout_->Body.Pattern;
}

int32_t CTextAreaContext::GetUpperLine() const { return ParaDecorationSlot(&CDecorations::UpperLine); }
int32_t CTextAreaContext::GetStrikeThrough() const { return ParaDecorationSlot(&CDecorations::StrikeThrough); }
int32_t CTextAreaContext::GetUnderLine() const { return ParaDecorationSlot(&CDecorations::UnderLine); }
int32_t CTextAreaContext::GetCharBorder() const { return ParaDecorationSlot(&CDecorations::CharBorder); }
int32_t CTextAreaContext::GetPatternNumber() const { return ParaDecorationSlot(&CDecorations::PatternNumber); }
int32_t CTextAreaContext::GetPatternDensity() const { return ParaDecorationSlot(&CDecorations::PatternDensity); }
int32_t CTextAreaContext::GetReverse() const { return ParaDecorationSlot(&CDecorations::Reverse); }
int32_t CTextAreaContext::GetAsideDot() const { return ParaDecorationSlot(&CDecorations::AsideDot); }
int32_t CTextAreaContext::GetDecoColor() const { return ParaDecorationSlot(&CDecorations::DecoColor); }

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
    return (code >= 10 && code <= 14) || code == 16 || code == 18;
}

int32_t CTextAreaContext::ResolveStyledAttr(ECharAttr attr, char16_t code, int32_t chainValue) const {
    if (IsBreakCode(code)) {
        return 0;
    }
    const CTextAttrRecord& own = charNotBlank_ ? currentRecord_ : CTextAttrRecord::Blank();
    return ResolveStyledCharAttr(own, charStyle_, charPosition_.Nesting().InnermostFirst(), attr, chainValue);
}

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

int32_t CTextAreaContext::GetBaseShift(int32_t& value) const {
    value = 0;
    if (IsBreakCode(currentCode_)) {
        return 0;
    }
    bool absolute = false;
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
        if (RatioChangesLayout(currentRecord_.CharHRatio)) layoutFlags_ |= kChangedFlag;
        return ratio;
    }
    return OwnOr(ECharAttr::kCharHRatio, GetCharFormat().CharHRatio);
}

int32_t CTextAreaContext::GetRunCharSize() const {
    int32_t size = 0;
    if (!IsBreakCode(currentCode_) && charNotBlank_ && RecordCharAttr(currentRecord_, ECharAttr::kCharSize, size)) {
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
    kind = own && currentRecord_.Shadow != unset_marker::kWord ? currentRecord_.Shadow : effects.Shadow;
    color = own && currentRecord_.ShadowColor != unset_marker::kColor ? static_cast<int32_t>(currentRecord_.ShadowColor)
                                                                      : effects.ShadowColor;
}

std::optional<SpacingPair> CTextAreaContext::CharLevelSpace() const {
    int32_t value = 0;
    bool absolute = false;
    if (charNotBlank_ && RecordCharSpace(currentRecord_, value, absolute)) {
        return SpacingPair{absolute ? 1 : 0, value};
    }
    if (charStyle_ != nullptr && charStyle_->CharSpaceMode != unset_marker::kByte &&
        charStyle_->CharSpace != unset_marker::kLong) {
        return SpacingPair{charStyle_->CharSpaceMode != 0 ? 1 : 0, charStyle_->CharSpace};
    }
    for (const CTextAttrRecord& field : charPosition_.Nesting().InnermostFirst()) {
        if (RecordCharSpace(field, value, absolute)) return SpacingPair{absolute ? 1 : 0, value};
    }
    return std::nullopt;
}

SpacingPair CTextAreaContext::GetCharSpaceAt() const {
    if (const std::optional<SpacingPair> own = CharLevelSpace()) {
        layoutFlags_ |= kChangedFlag;
        return *own;
    }
    return GetCharSpace();
}

int32_t CTextAreaContext::GetElementMark(int32_t pos) {
    char16_t unit = 0;
    CTextAttrRecord record;
    if (pos == currentPos_ && pos >= 0) {
        record = currentRecord_;
    } else if (!charPosition_.Elements().ReadElement(pos, unit, record)) {
        return 0;
    }
    return IsBlankTextRecord(record) ? 0 : static_cast<int32_t>(record.GetSwitch(CTextAttrRecord::kMarkShift));
}

int32_t CTextAreaContext::GetCharGapAt(int32_t half) const {
    constexpr int64_t kSpacingScale = 2048;
    (void)GetRunCharHRatio();  // notes a ratio off the grid in the changed flag
    const int64_t c = GetCharSize();
    int64_t g = c;
    if (charNotBlank_ && currentRecord_.CharSize != 0) {
        g = currentRecord_.CharSize;
        layoutFlags_ |= kChangedFlag;
    } else if (charStyle_ != nullptr && charStyle_->CharSize != unset_marker::kLong) {
        g = charStyle_->CharSize;
        layoutFlags_ |= kChangedFlag;
    }
    if (half != 0) g /= 2;
    if (charNotBlank_) {
        if (const std::optional<SpacingPair> space = CharLevelSpace()) {
            if (space->Absolute != 0) return space->Value;
            return DivideOrZero(space->Value * g * (half != 0 ? 2 : 1), kSpacingScale);
        }
    }
    if (g > 2 * c && GetPitchMode() == 1) {
        const int64_t v = GetCharSpaceAt().Value;
        return ClampToInt32(DivideOrZero(g * (v + 1024), kSpacingScale) - g);
    }
    return ClampToInt32(DivideOrZero(int64_t{GetHalfPitch()} * g, c / 2) - g);
}

// ---- Items, marks, forbidden characters, the paragraph text ----

int32_t CTextAreaContext::GetItemShading(std::span<const int32_t> itemEnds, int32_t index, int32_t (&info)[5],
                                         int32_t& differ) {
    if (index < 0 || static_cast<size_t>(index) >= itemEnds.size() || store_ == nullptr) {
        return 0;
    }
    const int32_t last = itemEnds[static_cast<size_t>(index)] - 1;
    const int32_t start = last + 1 - GetItemLengthEndingAt(last, 0);
    char16_t unit = 0;
    CTextAttrRecord record;
    if (start < 0 || !charPosition_.Elements().ReadElement(start, unit, record)) {
        return 0;
    }
    if (record.Pattern == 0 || record.Pattern == unset_marker::kByte) {
        return 1;
    }
    SplitPattern(record.Pattern, info[0], info[1]);
    info[2] = record.DecoColor == unset_marker::kColor ? 0 : static_cast<int32_t>(record.DecoColor);
    Code48Header header;
    CCode48Item item(store_);
    if (item.ReadHeader(start, header, nullptr) != 0) {
        info[3] = header.value1;
        info[4] = header.value2;
        if (header.value1 != header.value2) differ = 1;
    }
    return 1;
}

int32_t CTextAreaContext::GetCurrentMark(TextMark& mark) const {
    const CTextPositionTable* table = model_.GetPositionTable(0);
    if (table == nullptr) {
        return 0;
    }
    mark = table->GetCurrentMark();
    return 1;
}

int32_t CTextAreaContext::IsHeadForbiddenChar(char16_t code) const {
    return ListHolds(docLayout_->HeadForbiddenChars, code) ? 1 : 0;
}

int32_t CTextAreaContext::IsTailForbiddenChar(char16_t code) const {
    return ListHolds(docLayout_->TailForbiddenChars, code) ? 1 : 0;
}

int32_t CTextAreaContext::SetParaTextAt(int32_t pos, const char16_t* units, const CTextAttrRecord* records, int32_t n,
                                        int32_t& delta) {
    delta = 0;
    CAttrBlock block(store_);
    if (n < 0 || (n > 0 && (units == nullptr || records == nullptr)) || block.Locate(pos) == 0) {
        return 0;
    }
    return block.SetValueWithAttrs(CAttrBlock::kRunKeyAlias, n, units, records, delta) != 0 ? 1 : 0;
}

int32_t CTextAreaContext::GetParaTextAt(int32_t pos, char16_t* units, CTextAttrRecord* records, int32_t max) {
    CAttrBlock block(store_);
    if (block.Locate(pos) == 0) {
        return 0;
    }
    int32_t count = 0;
    if (units != nullptr && records != nullptr && max > 0) {
        return block.GetValueWithAttrs(CAttrBlock::kRunKey, units, records, max, count) != 0 ? count : 0;
    }
    return block.GetValueLength(CAttrBlock::kRunKey, count) != 0 ? count : 0;
}

// ---- The paragraph's outline ----

int32_t CTextAreaContext::GetRankLevel() const {
    if (!paraDataPresent_) {
        return 0;
    }
    if (paraData_->RankLevel != unset_marker::kWord) return paraData_->RankLevel;
    if (paraStyle_ != nullptr && paraStyle_->RankLevel != unset_marker::kByte) return paraStyle_->RankLevel;
    return 0;
}

int32_t CTextAreaContext::IsCountGivenAt(int32_t pos) const {
    CAttrBlock block(store_);
    char16_t values[3] = {};
    int32_t count = 0;
    return block.Locate(pos) != 0 && block.GetValue(2, values, 3, count) != 0 && count >= 1 && values[0] == 0 ? 1 : 0;
}

int32_t CTextAreaContext::GetParaStyleIdAt(int32_t pos) const {
    constexpr uint16_t kStyleKey = 0;
    constexpr uint16_t kRankKey = 80;
    CAttrBlock block(store_);
    if (block.Locate(pos) == 0) {
        return unset_marker::kWord;
    }
    char16_t values[2] = {};
    int32_t count = 0;
    if (block.GetValue(kStyleKey, values, 1, count) != 0 && count >= 1) {
        return values[0];
    }
    if (block.GetValue(kRankKey, values, 2, count) != 0 && count >= 2) {
        return values[1];
    }
    return unset_marker::kWord;
}

int32_t CTextAreaContext::CommentLineHere() const {
    const uint32_t line = paraDataPresent_
                              ? CParaAttrData::GetSwitch(paraData_->Switches1, CParaAttrData::kCommentLineShift)
                              : CParaAttrData::kSwitchUnset;
    if (line != CParaAttrData::kSwitchUnset) return line == CParaAttrData::kSwitchOff ? 0 : 1;
    return paraStyle_ != nullptr && paraStyle_->CommentLine != unset_marker::kByte ? paraStyle_->CommentLine : 0;
}

int32_t CTextAreaContext::ContentLineHere() const {
    if (paraDataPresent_ && paraData_->ContentLine != unset_marker::kWord) return paraData_->ContentLine;
    return paraStyle_ != nullptr && paraStyle_->ContentLine != unset_marker::kByte ? paraStyle_->ContentLine : 0;
}

void CTextAreaContext::ComputeParagraphVisibility(IOutlineViewFilter* view) {
    constexpr int16_t kShownRangeKey = 2;
    constexpr int16_t kFilterRangeKey = 1;
    layoutFlags_ &= ~(kParaVisibleFlag | kOutsideRangesFlag);
    OutlineViewSettings settings;
    if (view == nullptr || !view->GetSettings(settings)) {
        layoutFlags_ |= kParaVisibleFlag | kVisibilityComputedFlag;
        return;
    }
    const int32_t pos = paraPosition_;
    const bool rankFilter = settings.RankLevel != -1;
    const bool pickOut = settings.PickOutState != -1;
    bool passes = false;
    if (paraDataPresent_) {
        const int32_t rank = GetRankLevel();
        if (CommentLineHere() != 0 && !settings.ShowCommentLines) {
            passes = false;
        } else if (rankFilter && (rank > settings.RankLevel || rank == 0) && !view->IsInRange(pos, kShownRangeKey)) {
            passes = false;
        } else {
            passes = !pickOut || ContentLineHere() != 0;
        }
    } else if (rankFilter && pos < store_->GetCount() - 1 && !view->IsInRange(pos, kShownRangeKey)) {
        passes = false;
    } else {
        passes = !pickOut;
    }
    if (settings.RangeFilter && !view->IsInRange(pos, kFilterRangeKey)) {
        layoutFlags_ |= kOutsideRangesFlag;
        passes = false;
    }
    layoutFlags_ |= kVisibilityComputedFlag;
    if (passes) layoutFlags_ |= kParaVisibleFlag;
}

}  // namespace vlk
