// What the HTML export asks of a paragraph: whether its style still stands for the HTML element
// it is named after, and its alignment, indents and spacing in the HTML model's terms.
#include <array>

#include "control/rtf/conv_attr_resolver.h"
#include "control/styles/font_table.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/text_layout_style.h"
#include "control/textstore/wide_string.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

constexpr int32_t kParaElementH1 = 3;
constexpr int32_t kParaElementH6 = 8;
constexpr int32_t kParaElementAddress = 9;
constexpr int32_t kParaElementDd = 10;
constexpr int32_t kParaElementDt = 11;
// The style sizes of H1-H6 in 0.01 mm.
constexpr std::array<int32_t, 6> kParaHeadingSizes{741, 617, 494, 370, 296, 222};
constexpr std::u16string_view kParaGothicFace = u"ＭＳ ゴシック";
constexpr std::u16string_view kParaMinchoFace = u"ＭＳ 明朝";
// Indents are turned into whole steps of this length with the remainder dropped: 924 gives no
// step, 925 gives one.
constexpr int32_t kParaIndentStep = 925;
constexpr int32_t kParaWideSpace = 140;
constexpr uint8_t kParaAbsoluteSpace = 1;
constexpr uint8_t kParaUnsetSpace = 255;

}  // namespace

std::u16string_view CConvAttrResolver::ParaStyleName() const {
    // The base style counts only when the paragraph's own style id is negative. The view returned
    // points into the string the sheet hands out, so it holds only while that string stays
    // unchanged.
    const int16_t styleId = paragraph_.StyleId >= 0 ? paragraph_.StyleId : paragraph_.BaseStyleId;
    if (styles_ == nullptr || styleId < 0) return {};
    const std::u16string* name = nullptr;
    if (styles_->FindTextStyleRecordAndName(static_cast<uint16_t>(styleId), &name) == nullptr || name == nullptr) {
        return {};
    }
    return *name;
}

int32_t CConvAttrResolver::ParaElement(int32_t namedCode, CFontTable* fonts) const {
    // These two are accepted by name alone. Headings and the address element must still look the
    // part, and 0 means that no element stands for the paragraph.
    if (namedCode == kParaElementDd || namedCode == kParaElementDt) return namedCode;
    const bool heading = namedCode >= kParaElementH1 && namedCode <= kParaElementH6;
    if (!heading && namedCode != kParaElementAddress) return 0;
    const CTextLayoutStyle* style = paraStyle_;
    if (style == nullptr || fonts == nullptr) return 0;
    // The style names one font for every script.
    const int16_t font = style->FontIds[0];
    if (font < 0 || style->FontIds[1] != CParaAttrData::kFontSameAsSlot0) return 0;
    CWString face;
    if (!fonts->GetFaceName(font, face)) return 0;
    const uint32_t simulation = fonts->GetStyleSimulation(font);
    if (heading) {
        // The size must match exactly: code 5 takes entry 2 of the table, so its style has to be
        // 494. The address test below compares no size.
        const bool looks = face.View() == kParaGothicFace && (simulation & CFontTable::kSimulatedBold) != 0 &&
                           style->CharSize == kParaHeadingSizes[static_cast<size_t>(namedCode - kParaElementH1)];
        return looks ? namedCode : 0;
    }
    const bool looks = face.View() == kParaMinchoFace && (simulation & CFontTable::kSimulatedItalic) != 0;
    return looks ? namedCode : 0;
}

int32_t CConvAttrResolver::HtmlAlignment() const { return AlignmentOfCode(Alignment()); }

bool CConvAttrResolver::IndentSteps(int32_t pitch, int32_t& left, int32_t& right) const {
    int64_t head = 0;
    int64_t end = 0;
    const uint32_t indent = CParaAttrData::GetSwitch(paragraph_.Switches1, CParaAttrData::kIndentShift);
    // Block and style are never mixed: a switch set on the paragraph supplies both sides, and the
    // style is read only when it is unset. If neither has a mode, left and right stay untouched.
    if (indent != CParaAttrData::kSwitchUnset) {
        // With kSwitchOn the indents are lengths already; otherwise they are multiplied by pitch.
        // An indent of 4 at pitch 500 makes 2000, which is 2 steps.
        const int64_t scale = indent == CParaAttrData::kSwitchOn ? 1 : pitch;
        head = paragraph_.Indents[2] * scale;
        end = paragraph_.Indents[3] * scale;
    } else if (paraStyle_ != nullptr && paraStyle_->IndentMode != 0xFF) {
        const int64_t scale = paraStyle_->IndentMode == 1 ? 1 : pitch;
        head = paraStyle_->IndentHeadShiftBase * scale;
        end = paraStyle_->IndentEndShiftBase * scale;
    } else {
        return false;
    }
    left = head < 1 ? 0 : plat::SaturateInt32(head / kParaIndentStep);
    right = end < 1 ? 0 : plat::SaturateInt32(end / kParaIndentStep);
    return true;
}

bool CConvAttrResolver::IsWideSpacing(int32_t charHeight) const {
    int32_t value = 0;
    const uint8_t kind = SpaceBefore(value);
    if (kind == kParaUnsetSpace) return false;
    // A relative value counts 1/1024 of the character height: 512 at height 370 gives 185, which
    // is wide. The limit itself is not, so an absolute 140 gives false.
    const int64_t space = kind == kParaAbsoluteSpace ? int64_t{value} : int64_t{value} * charHeight / 1024;
    return space > kParaWideSpace;
}

}  // namespace vlk
