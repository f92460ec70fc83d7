/*
 * Works out the effective format of a place in a text by asking one level after another until one
 * has a value set. LoadParagraph fills the shared state, the paragraph's values and its style
 * pointer, which the character and paragraph getters then read, so it must run before them for
 * each new paragraph. The page style and the footnote layout are separate state that outlasts a
 * paragraph change. Page geometry feeds back into the paragraph side: CharPitch divides TextWidth,
 * and Indents takes that pitch from its caller to turn characters into lengths.
 */
#include "control/rtf/conv_attr_resolver.h"

#include <algorithm>

#include "control/styles/area_doc_page_layout.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/page_layout_style.h"
#include "control/styles/text_layout_style.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/text_store.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// All bits set means no colour, which leaves 0 usable as a real colour.
constexpr uint32_t kUnsetColor = 0xFFFFFFFF;
// Marks a size, space or page value that a style leaves open. The record and the paragraph block
// use 0 for an open character size instead.
constexpr int32_t kUnsetStyleSize = 0x7FFFFFFF;

// A font id of a set, its placeholders (-2 the first slot, -3 the third) followed.
int16_t FontOfSet(const int16_t* fonts, int32_t slot) {
    int16_t id = fonts[slot];
    // The order of the two tests matters: a slot that refers to the first slot may go on to the
    // third, but not the other way round. With fonts {-3, -2, 7}, slot 1 becomes -3 and then 7.
    if (id == CParaAttrData::kFontSameAsSlot0) id = fonts[0];
    if (id == CParaAttrData::kFontSameAsSlot2) id = fonts[2];
    // A negative id left after both steps becomes -1, so callers need only test for >= 0.
    return id >= 0 ? id : -1;
}

// A record's 2-bit switch as a tri-state: 1 on, 3 off, others unset.
std::optional<bool> RecordSwitch(const CTextAttrRecord& record, uint32_t shift) {
    // Values 0 and 2 both count as unset and let the next level decide.
    const uint32_t value = record.GetSwitch(shift);
    if (value == 1) return true;
    if (value == 3) return false;
    return std::nullopt;
}

// A kind of the record's line word when its presence bit is on.
std::optional<uint8_t> RecordLineKind(const CTextAttrRecord& record, uint32_t shift, uint32_t presentBit) {
    // The presence bit tells a kind of 0 that was set on purpose from one never set: the first
    // ends the search with "none", the second passes it on.
    if ((record.Flags & presentBit) == 0) return std::nullopt;
    // Each kind takes four bits. With LineKinds 0x3200, shift 8 gives 2 and shift 12 gives 3.
    return static_cast<uint8_t>((record.LineKinds >> shift) & 0xF);
}

}  // namespace

// Neither the text nor the style sheet is owned, so both must outlive the resolver. The sheet may
// be null, and each use of it tests for that.
CConvAttrResolver::CConvAttrResolver(CTextStore& text, CLayoutStyleSheet* styles) : text_(text), styles_(styles) {
    paragraph_.Reset();
}

bool CConvAttrResolver::LoadParagraph(int32_t blockPos) {
    // Clearing first keeps the previous paragraph's style from showing through when this load
    // fails or finds no style.
    ClearParagraph();
    CAttrBlock block(&text_);
    if (block.Attach(blockPos) == 0 || ReadParaAttrBlock(block, text_, paragraph_) == 0) {
        // A second reset drops whatever a failed read may have left in the values.
        paragraph_.Reset();
        return false;
    }
    // The paragraph's own style id comes before the base style id; with both negative no style is
    // looked up and paraStyle_ stays null.
    const int16_t styleId = paragraph_.StyleId >= 0 ? paragraph_.StyleId : paragraph_.BaseStyleId;
    if (styles_ != nullptr && styleId >= 0) paraStyle_ = styles_->FindTextStyleRecord(static_cast<uint16_t>(styleId));
    return true;
}

void CConvAttrResolver::ClearParagraph() {
    paragraph_.Reset();
    paraStyle_ = nullptr;
}

// Judges one UTF-16 unit by itself. Only ASCII digits are numeric, and they must be tested before
// the range below 0x3000 that contains them. Half-width katakana (0xFF66 to 0xFF9F) counts as
// kana, while full-width digits and surrogates end up as kJapanese.
CConvAttrResolver::Script CConvAttrResolver::ScriptOf(char16_t unit) {
    if (unit >= u'0' && unit <= u'9') return kNumeric;
    if (unit < 0x3000) return kRoman;
    if ((unit >= 0x3041 && unit <= 0x30FF) || (unit >= 0xFF66 && unit <= 0xFF9F)) return kKana;
    return kJapanese;
}

const CTextLayoutStyle* CConvAttrResolver::CharStyle(const CTextAttrRecord& record) const {
    // Both ids stand for "no character style", so neither is looked up.
    if (styles_ == nullptr || record.StyleFormatId == 0xFFFF || record.StyleFormatId == 0xA000) return nullptr;
    return styles_->FindTextStyleRecord(record.StyleFormatId);
}

// The style and the paragraph block have separate unset markers because they differ for some
// fields: a width ratio is unset as 0xFFFF in a style but as 0 in the block. Callers test the
// record's own value first. With no character style, a block ratio of 0 and a paragraph style
// ratio of 80, the result is 80.
template <class Value>
Value CConvAttrResolver::Inherited(const CTextAttrRecord& record, Value CTextLayoutStyle::*styleField, Value styleUnset,
                                   Value CParaAttrData::*paraField, Value paraUnset, Value fallback) const {
    if (const CTextLayoutStyle* style = CharStyle(record); style != nullptr && style->*styleField != styleUnset) {
        return style->*styleField;
    }
    if (paragraph_.*paraField != paraUnset) return paragraph_.*paraField;
    if (paraStyle_ != nullptr && paraStyle_->*styleField != styleUnset) return paraStyle_->*styleField;
    return fallback;
}
// The HTML side reads colours through it from a file of its own.
template uint32_t CConvAttrResolver::Inherited<uint32_t>(const CTextAttrRecord&, uint32_t CTextLayoutStyle::*, uint32_t,
                                                           uint32_t CParaAttrData::*, uint32_t, uint32_t) const;

const CDocPageLayout* CConvAttrResolver::PageLayout() const {
    // The resolver owns this layout, so a pointer to it must not be kept across a call of
    // SetFootnoteMode.
    if (footnoteLayout_ != nullptr) return footnoteLayout_.get();
    return styles_ != nullptr ? &styles_->DocPageLayout() : nullptr;
}

void CConvAttrResolver::SetFootnoteMode(bool on) {
    // The old layout goes first, so switching off, or switching on without a style sheet, leaves
    // the mode off and FootnoteMode() false.
    footnoteLayout_.reset();
    if (!on || styles_ == nullptr) return;
    auto layout = std::make_shared<CDocPageLayout>();
    static_cast<void>(BuildAreaDocPageLayout(*layout, *styles_, AreaSelector{AreaSelector::kFootnoteArea}, nullptr));
    footnoteLayout_ = std::move(layout);
}

int16_t CConvAttrResolver::Font(const CTextAttrRecord& record, Script script) const {
    // The record holds a single font, which counts for all scripts; the levels below hold one per
    // script.
    if (record.Font != 0xFFFF) return static_cast<int16_t>(record.Font);
    if (const CTextLayoutStyle* style = CharStyle(record); style != nullptr) {
        // Placeholders are followed inside this level's own set. If they lead to no font, the
        // whole level is passed over and the next one is asked.
        if (const int16_t id = FontOfSet(style->FontIds, script); id >= 0) return id;
    }
    if (const int16_t id = FontOfSet(paragraph_.FontIds, script); id >= 0) return id;
    if (paraStyle_ != nullptr) {
        if (const int16_t id = FontOfSet(paraStyle_->FontIds, script); id >= 0) return id;
    }
    if (const CDocPageLayout* page = PageLayout()) return FontOfSet(page->Body.FontIds, script);
    return -1;
}

// Spelled out instead of using Inherited because a style size must be positive as well as set; a
// style size of 0 falls through to the next level.
int32_t CConvAttrResolver::CharSize(const CTextAttrRecord& record) const {
    if (record.CharSize != 0) return record.CharSize;
    if (const CTextLayoutStyle* style = CharStyle(record); style != nullptr && style->CharSize != kUnsetStyleSize &&
                                                           style->CharSize > 0) {
        return style->CharSize;
    }
    if (paragraph_.CharSize != 0) return paragraph_.CharSize;
    if (paraStyle_ != nullptr && paraStyle_->CharSize != kUnsetStyleSize && paraStyle_->CharSize > 0) {
        return paraStyle_->CharSize;
    }
    if (const CDocPageLayout* page = PageLayout(); page != nullptr && page->Body.CharSize > 0) return page->Body.CharSize;
    return kDefaultCharSize;
}

uint32_t CConvAttrResolver::CharColor(const CTextAttrRecord& record) const {
    if (record.CharColor != kUnsetColor) return record.CharColor;
    const CDocPageLayout* page = PageLayout();
    // The document's body colour is the last level. It may itself be unset, so callers must still
    // expect 0xFFFFFFFF.
    return Inherited(record, &CTextLayoutStyle::CharColor, kUnsetColor, &CParaAttrData::CharColor, kUnsetColor,
                     page != nullptr ? page->Body.CharColor : kUnsetColor);
}

uint16_t CConvAttrResolver::HRatio(const CTextAttrRecord& record) const {
    if (record.CharHRatio != 0) return record.CharHRatio;
    // The template argument is named because the plain int literals would conflict with the
    // uint16_t fields in deduction. The document level is not asked, and 0 means that no ratio was
    // found.
    return Inherited<uint16_t>(record, &CTextLayoutStyle::CharHRatio, 0xFFFF, &CParaAttrData::CharHRatio, 0, 0);
}

uint16_t CConvAttrResolver::VRatio(const CTextAttrRecord& record) const {
    if (record.CharVRatio != 0) return record.CharVRatio;
    return Inherited<uint16_t>(record, &CTextLayoutStyle::CharVRatio, 0xFFFF, &CParaAttrData::CharVRatio, 0, 0);
}

uint8_t CConvAttrResolver::Underline(const CTextAttrRecord& record) const {
    if (const auto kind = RecordLineKind(record, 0, CTextAttrRecord::kUnderLinePresent)) return *kind;
    return Inherited<uint8_t>(record, &CTextLayoutStyle::UnderLine, 0xFF, &CParaAttrData::UnderLine, 0xFF, 0);
}

uint8_t CConvAttrResolver::Strike(const CTextAttrRecord& record) const {
    if (const auto kind = RecordLineKind(record, 8, CTextAttrRecord::kStrikeThroughPresent)) return *kind;
    return Inherited<uint8_t>(record, &CTextLayoutStyle::StrikeThrough, 0xFF, &CParaAttrData::StrikeThrough, 0xFF, 0);
}

uint8_t CConvAttrResolver::CharBorder(const CTextAttrRecord& record) const {
    if (const auto kind = RecordLineKind(record, 12, CTextAttrRecord::kCharBorderPresent)) return *kind;
    return Inherited<uint8_t>(record, &CTextLayoutStyle::CharBorder, 0xFF, &CParaAttrData::CharBorder, 0xFF, 0);
}

uint8_t CConvAttrResolver::Shading(const CTextAttrRecord& record) const {
    // The record marks an open pattern with 255, the style and the block with 0xFFFF. A record
    // pattern of 0 is a set value and hides a shading of the paragraph.
    const uint32_t pattern =
        record.Pattern != 255
            ? record.Pattern
            : Inherited<uint16_t>(record, &CTextLayoutStyle::Pattern, 0xFFFF, &CParaAttrData::Pattern, 0xFFFF, 0xFFFF);
    // Values above 107 give no shading, and this also turns the unset 0xFFFF into 0.
    return pattern <= 107 ? static_cast<uint8_t>(pattern) : 0;
}

std::optional<bool> CConvAttrResolver::Bold(const CTextAttrRecord& record, Script script) const {
    if (const auto on = RecordSwitch(record, CTextAttrRecord::kBoldShift)) return on;
    // The paragraph keeps one switch per script, negative when unset, whereas the record's switch
    // covers all scripts.
    if (paragraph_.BoldSwitches[script] >= 0) return paragraph_.BoldSwitches[script] != 0;
    return std::nullopt;
}

std::optional<bool> CConvAttrResolver::Italic(const CTextAttrRecord& record, Script script) const {
    if (const auto on = RecordSwitch(record, CTextAttrRecord::kItalicShift)) return on;
    if (paragraph_.ItalicSwitches[script] >= 0) return paragraph_.ItalicSwitches[script] != 0;
    return std::nullopt;
}

int64_t CConvAttrResolver::ParagraphHalfCharacters() const {
    const uint32_t lineLength = CParaAttrData::GetSwitch(paragraph_.Switches1, CParaAttrData::kLineLengthShift);
    // The block counts whole characters and the style half ones, so the block's value is doubled:
    // 40 characters become 80 halves.
    if (lineLength == CParaAttrData::kSwitchOff) return int64_t{paragraph_.LineValue} * 2;
    if (lineLength == CParaAttrData::kSwitchUnset && paraStyle_ != nullptr && paraStyle_->LineLengthMode == 0) {
        return std::max<int64_t>(paraStyle_->LineLength, 0);
    }
    // Zero stands both for "nothing set" and for a switch that is on; CharPitch reads the switch
    // again to tell them apart.
    return 0;
}

int32_t CConvAttrResolver::CharPitch(int32_t charSize) const {
    const uint32_t lineLength = CParaAttrData::GetSwitch(paragraph_.Switches1, CParaAttrData::kLineLengthShift);
    int64_t halfCharacters = ParagraphHalfCharacters();
    // The document's count is used only if the paragraph leaves the switch unset and its style
    // gives no count mode. A style in count mode with length 0 therefore leads to the character
    // size, not to the document.
    if (halfCharacters == 0 && lineLength == CParaAttrData::kSwitchUnset &&
        !(paraStyle_ != nullptr && paraStyle_->LineLengthMode == 0)) {
        const CDocPageLayout* page = PageLayout();
        // Column type 1 sets the body by pitch, so its character count is not used here.
        if (page != nullptr && page->Body.ColumnType != 1) halfCharacters = int64_t{page->Body.CharCount} * 2;
    }
    if (halfCharacters <= 0) return charSize;
    // The width is doubled to match the half characters: a text width of 15000 with 40 characters
    // gives 30000 / 80 = 375. The minimum of 1 keeps the pitch usable as a divisor.
    return std::max(plat::DivideOrZero(int64_t{TextWidth()} * 2, halfCharacters), 1);
}

uint8_t CConvAttrResolver::Alignment() const {
    if (paragraph_.Alignment != 255) return paragraph_.Alignment;
    if (paraStyle_ != nullptr && paraStyle_->Alignment != 0xFF) return paraStyle_->Alignment;
    return 255;
}

uint8_t CConvAttrResolver::LineSpacingKind() const {
    if (paragraph_.LineSpacingType != 255) return paragraph_.LineSpacingType;
    if (paraStyle_ != nullptr && paraStyle_->LineSpacingType != 0xFF) return paraStyle_->LineSpacingType;
    return 255;
}

int32_t CConvAttrResolver::LineSpacingValue() const {
    // Tests the levels exactly as LineSpacingKind does, so that kind and value come from the same
    // level. A change to one must be made in both.
    if (paragraph_.LineSpacingType != 255) return paragraph_.LineSpacing;
    if (paraStyle_ != nullptr && paraStyle_->LineSpacingType != 0xFF) return paraStyle_->LineSpacing;
    return 0;
}

bool CConvAttrResolver::Indents(int32_t pitch, int32_t& left, int32_t& right, int32_t& first) const {
    const uint32_t indent = CParaAttrData::GetSwitch(paragraph_.Switches1, CParaAttrData::kIndentShift);
    if (indent != CParaAttrData::kSwitchUnset) {
        // Relative indents count characters.
        const int32_t scale = indent == CParaAttrData::kSwitchOn ? 1 : pitch;
        left = plat::SaturateInt32(int64_t{paragraph_.Indents[0]} * scale);
        right = plat::SaturateInt32(int64_t{paragraph_.Indents[1]} * scale);
        // The block stores the first line from the same base as the left indent, so the difference
        // makes it relative. Indents {2, 0, 3} in characters at pitch 353 give left 706, right 0
        // and first 353; a hanging first line comes out negative.
        first = plat::SaturateInt32((int64_t{paragraph_.Indents[2]} - paragraph_.Indents[0]) * scale);
        return true;
    }
    if (paraStyle_ != nullptr && paraStyle_->IndentMode != 0xFF) {
        const int32_t scale = paraStyle_->IndentMode == 1 ? 1 : pitch;
        left = plat::SaturateInt32(int64_t{paraStyle_->IndentHead} * scale);
        right = plat::SaturateInt32(int64_t{paraStyle_->IndentEnd} * scale);
        first = plat::SaturateInt32((int64_t{paraStyle_->IndentHeadShiftBase} - paraStyle_->IndentHead) * scale);
        return true;
    }
    // The three outputs are left untouched here, so callers must check the result before reading
    // them.
    return false;
}

uint8_t CConvAttrResolver::SpaceBefore(int32_t& value) const {
    const uint32_t kind = CParaAttrData::GetSwitch(paragraph_.Switches1, CParaAttrData::kTopSpaceShift);
    if (kind != CParaAttrData::kSwitchUnset) {
        value = paragraph_.ParaTopSpace;
        return kind == CParaAttrData::kSwitchOn ? 1 : 0;
    }
    // A style counts only when both its mode and its size are set; a mode alone gives 255 and
    // leaves value unchanged.
    if (paraStyle_ != nullptr && paraStyle_->ParaTopSpaceMode != 0xFF && paraStyle_->ParaTopSpace != kUnsetStyleSize) {
        value = paraStyle_->ParaTopSpace;
        return paraStyle_->ParaTopSpaceMode == 1 ? 1 : 0;
    }
    return 255;
}

// Follows the same steps as SpaceBefore with the bottom fields, and likewise leaves value
// unchanged when it returns 255.
uint8_t CConvAttrResolver::SpaceAfter(int32_t& value) const {
    const uint32_t kind = CParaAttrData::GetSwitch(paragraph_.Switches1, CParaAttrData::kBottomSpaceShift);
    if (kind != CParaAttrData::kSwitchUnset) {
        value = paragraph_.ParaBottomSpace;
        return kind == CParaAttrData::kSwitchOn ? 1 : 0;
    }
    if (paraStyle_ != nullptr && paraStyle_->ParaBottomSpaceMode != 0xFF &&
        paraStyle_->ParaBottomSpace != kUnsetStyleSize) {
        value = paraStyle_->ParaBottomSpace;
        return paraStyle_->ParaBottomSpaceMode == 1 ? 1 : 0;
    }
    return 255;
}

void CConvAttrResolver::SetPageStyle(uint16_t id) {
    // An unknown id clears the earlier selection instead of keeping it, so the document's page
    // values apply again.
    pageStyle_ = styles_ != nullptr ? styles_->FindPageStyleRecord(id) : nullptr;
}

int32_t CConvAttrResolver::PageValue(int32_t CPageLayoutStyle::*styleField, int32_t CDocPageLayout::*documentField,
                                     int32_t fallback) const {
    if (pageStyle_ != nullptr && pageStyle_->*styleField != kUnsetStyleSize) return pageStyle_->*styleField;
    const CDocPageLayout* page = PageLayout();
    // The document's value is returned without an unset test; the fallback serves only when there
    // is no page layout.
    return page != nullptr ? page->*documentField : fallback;
}

bool CConvAttrResolver::VerticalPage() const {
    // A page style that sets horizontal writing (0) overrides a vertical document; only 0xFF
    // passes the question on.
    if (pageStyle_ != nullptr && pageStyle_->TextFlow != 0xFF) return pageStyle_->TextFlow != 0;
    const CDocPageLayout* page = PageLayout();
    return page != nullptr && page->TextFlow != 0;
}

int32_t CConvAttrResolver::TextWidth() const {
    const bool vertical = VerticalPage();
    using S = CPageLayoutStyle;
    using D = CDocPageLayout;
    // Lines run down the page in vertical writing, so their length comes from the paper height and
    // the top and bottom margins.
    const int32_t paper = vertical ? PageValue(&S::PaperHeight, &D::PaperHeight, 29700)
                                   : PageValue(&S::PaperWidth, &D::PaperWidth, 21000);
    const int32_t near = vertical ? PageValue(&S::TopMargin, &D::TopMargin, 3000)
                                  : PageValue(&S::LeftMargin, &D::LeftMargin, 3000);
    const int32_t far = vertical ? PageValue(&S::BottomMargin, &D::BottomMargin, 3000)
                                 : PageValue(&S::RightMargin, &D::RightMargin, 3000);
    // Without a style sheet this gives 21000 - 3000 - 3000 = 15000. Margins wider than the paper
    // give 1, never zero or a negative width.
    return std::max(plat::SaturateInt32(int64_t{paper} - near - far), 1);
}

}  // namespace vlk
