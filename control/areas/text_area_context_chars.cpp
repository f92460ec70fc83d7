// The character level of CTextAreaContext: the current position, the fields around it and the
// character-format and effects chains.

#include <algorithm>
#include <cstdlib>

#include "control/areas/text_area_context.h"
#include "control/areas/unset_markers.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/char_format_fonts.h"
#include "control/textstore/para_attr_data.h"

namespace vlk {
namespace {

using Level = CCharFormatChain::Level;

// Closer moves than this cannot pass a whole item, so the nesting cannot change.
constexpr int64_t kWalkDistance = 4;

}  // namespace

// ---- The current position ----

void CTextAreaContext::ResetCharState() {
    // The position is bound to store_ as it is now, so the store has to be set before this call.
    charPosition_.Bind(store_);
    currentPos_ = kNone;
    currentCode_ = 0;
    currentRecord_ = CTextAttrRecord::Blank();
    charNotBlank_ = false;
    charStyle_ = nullptr;
    charStyleId_ = kNoCharStyleId;
    runRecord_ = CTextAttrRecord::Blank();
    runRecordApplies_ = false;
    layoutFlags_ &= ~kHyperlinkFlag;
    // Invalidated from the document level on, because cached formats of the previous state must
    // not be reused.
    chain_.Invalidate(CCharFormatChain::BitsFrom(Level::kDoc));
}

// The bits are worked out afresh from the current members, so a result kept by a caller does not
// follow later changes.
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

// The flag is a copy of the nesting's state, so this has to run after each change of the nesting.
void CTextAreaContext::SyncHyperlinkFlag() {
    if (charPosition_.Nesting().InHyperlink()) {
        layoutFlags_ |= kHyperlinkFlag;
    } else {
        layoutFlags_ &= ~kHyperlinkFlag;
    }
}

// Moves to a position in a fixed order: nesting, element, blankness, style. A negative position,
// the current one or a missing store changes nothing. Since the current position is not read
// again, code that changes its contents must first reset currentPos_, as InvalidateElementCaches
// does.
uint32_t CTextAreaContext::SelectPosition(int32_t pos) {
    if (pos < 0 || pos == currentPos_ || store_ == nullptr) {
        return GetParaStateFlags();
    }
    // From position 10 a move to 13 skips the walk and a move to 14 makes it. The difference is
    // taken in 64 bits so that it cannot overflow.
    if (currentPos_ != kNone && std::abs(int64_t{pos} - currentPos_) >= kWalkDistance &&
        charPosition_.WalkToPosition(pos, currentPos_)) {
        SyncHyperlinkFlag();
        InvalidateCharLevel();
    }
    // Set only after the walk, which needs the old position as its start.
    currentPos_ = pos;
    (void)charPosition_.Elements().ReadElement(pos, currentCode_, currentRecord_);  // outside: blank
    // With the plain-characters flag a character counts as blank even though currentRecord_ keeps
    // what was read.
    charNotBlank_ = !IsBlankTextRecord(currentRecord_) && (layoutFlags_ & kPlainCharsFlag) == 0;
    // This comes last because it reads the nesting, the record and charNotBlank_ set above.
    UpdateCharStyle();
    return GetParaStateFlags();
}

void CTextAreaContext::UpdateCharStyle() {
    const CFieldNesting& nesting = charPosition_.Nesting();
    const bool nested = nesting.Depth() > 0 && (layoutFlags_ & kPlainCharsFlag) == 0;
    int32_t id = kNoCharStyleId;
    if (nested && !nesting.InHyperlink()) {
        // A field's result takes the field's result style, else the style of its own records.
        id = charPosition_.FieldResultStyleId(nesting.InnermostPosition());
        if (id == kNoCharStyleId) id = currentRecord_.StyleFormatId;
    } else if (charNotBlank_ || nested) {
        // Here nested can only mean inside a hyperlink, where the record's style id is taken even
        // from a blank character.
        id = currentRecord_.StyleFormatId;
    }
    // Neighbouring characters mostly share a style, and leaving early keeps the character level of
    // the chain cached for them.
    if (id == charStyleId_) {
        return;
    }
    InvalidateCharLevel();
    charStyle_ = id != kNoCharStyleId && id != kStyleIdNamingNone
                     ? styleSheet_->FindTextStyleRecord(static_cast<uint16_t>(id))
                     : nullptr;
    // An id without a style record is not kept, so charStyleId_ names a style only while
    // charStyle_ points to one.
    charStyleId_ = charStyle_ != nullptr ? id : kNoCharStyleId;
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
    // Without this reset the next SelectPosition for the same position would return early and keep
    // the old element.
    currentPos_ = kNone;
    charPosition_.Elements().Invalidate();
}

int32_t CTextAreaContext::SetFieldNesting(int32_t pos, int32_t depth) {
    if (pos < 0) {
        return 0;
    }
    // A negative depth is treated as 0.
    charPosition_.NestAt(pos, std::max(depth, 0));
    SyncHyperlinkFlag();
    InvalidateCharLevel();
    // This also sets currentPos_ to kNone, so the SelectPosition below reads the element again and
    // skips the walk, which could otherwise change the nesting just set.
    InvalidateElementCaches();
    (void)SelectPosition(pos);
    return 1;
}

int32_t CTextAreaContext::ImposeRunRecordAt(int32_t pos) {
    char16_t unit = 0;
    const bool read = pos >= 0 && charPosition_.Elements().ReadElement(pos, unit, runRecord_);
    // A failed read or a blank record switches an earlier run record off.
    runRecordApplies_ = read && !IsBlankTextRecord(runRecord_);
    if (runRecordApplies_) {
        runRecord_.Pattern = unset_marker::kByte;  // the run's shading is drawn by its item
    }
    // Done in both cases, because the cached character level may still contain the previous run
    // record.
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
    // A footnote counts as a plain area for the format and has a kind of its own only for the
    // effects.
    sources.AreaFormatKind = area_.Kind == AreaDescriptor::kLayoutBox ? SubAreaKind::kLayoutBox : SubAreaKind::kArea;
    sources.AreaEffectsKind = area_.Kind == AreaDescriptor::kLayoutBox ? SubAreaEffects::kLayoutBox
                              : area_.Kind == AreaDescriptor::kFootnote ? SubAreaEffects::kFootnote
                                                                        : SubAreaEffects::kDecoration;
    sources.ParaStyle = paraStyle_;
    // The flag decides and not the pointer: without paragraph data the chain gets null, whatever
    // paraData_ holds. The run record below is handled in the same way.
    sources.ParaData = paraDataPresent_ ? paraData_.get() : nullptr;
    sources.RunRecord = runRecordApplies_ ? &runRecord_ : nullptr;
    sources.FieldsOutermostFirst = charPosition_.Nesting().OutermostFirst();
    sources.CharStyle = charStyle_;
    return sources;
}

const CCharFormat& CTextAreaContext::ChainFormat(Level level) const {
    bool changed = false;
    const CCharFormat& format = chain_.Format(level, ChainSources(), changed);
    // The flag is only ever raised here, so a change noted earlier survives a lookup that finds
    // none.
    if (changed) layoutFlags_ |= kChangedFlag;
    return format;
}

// Unlike ChainFormat, this leaves the changed flag alone.
const CCharEffects& CTextAreaContext::ChainEffects(Level level) const {
    return chain_.Effects(level, ChainSources());
}

// The character level covers run record, fields and character style but not the current record,
// which GetCharFormatAt adds.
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
    // A copy is merged into, so that one character's record does not reach the chain's format used
    // by its neighbours.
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
    // Replaces the common font with the one resolved for the current character, including its bold
    // or italic variant. The returned code is not needed.
    out.CommonFont = GetFontForChar(-1, code);
    // Returns 1 only for a blank character outside all fields.
    return !charNotBlank_ && nesting.Depth() == 0 ? 1 : 0;
}

CShortCharFormat CTextAreaContext::GetPageCharFormat32() const {
    return ShortFormatWithAbsoluteShift(GetPageCharFormat());
}

void CTextAreaContext::ResolveCharFormat(CShortCharFormat& format, int16_t (&ids)[CCharFormat::kSlotCount]) const {
    // The qualifier is needed: inside the class the bare name would find this member instead of
    // the free function.
    vlk::ResolveCharFormat(*fontTable_, GetParaCharFormat(), format, ids);
}

// This is the paragraph's ratio; GetRunCharHRatio takes the current character's own one into
// account.
int32_t CTextAreaContext::GetCharHRatio() const { return GetParaCharFormat().CharHRatio; }

int32_t CTextAreaContext::GetCharHeight() const {
    return ScaleByRatio(GetCharSize(), GetParaCharFormat().CharVRatio);
}

CCharLayout CTextAreaContext::GetCharLayout() const {
    // A blank character passes null, so settings left in currentRecord_ under the plain-characters
    // flag are not used.
    return BuildCharLayout(GetCharFormatAt(), GetCharEffects(), charNotBlank_ ? &currentRecord_ : nullptr,
                           GetParaCharFormat(), IsBreakCode(currentCode_), charPosition_.Nesting().InnermostKind());
}

CCharLayout CTextAreaContext::GetParaCharLayout() const {
    return MakeCharLayout(GetParaCharFormat(), GetParaCharEffects());
}

CCharLayout CTextAreaContext::GetParaCharSizeLayout() const {
    // The braces zero the members that are not set below.
    CCharLayout layout{};
    layout.CharSize = GetCharSize();
    layout.CharHRatio = GetCharHRatio();
    layout.CharVRatio = GetParaCharFormat().CharVRatio;
    return layout;
}

}  // namespace vlk
