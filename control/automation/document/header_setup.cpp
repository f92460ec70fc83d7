/*
 * Serves the values of one page-decoration item to two sides: code that moves whole texts in and
 * out with TakeText and PutText, and macro calls that use the Get and Put methods. Both work on
 * the same fields, so a part put by a macro shows in the next PutText. New text enters through
 * SetText, which keeps an empty part as no value at all; PartCount and LayoutCode count on that
 * when they look only at has_value.
 */
#include "control/automation/document/header_setup.h"

#include <algorithm>

#include "common/macro_string.h"
#include "control/automation/document/page_setup_values.h"
#include "control/core/shell/automation_helpers.h"
#include "control/styles/decoration_text.h"

namespace vlk {

int32_t MillimetresRoundedUp(int32_t hundredths) {
    const int64_t value = hundredths;
    // 1250 becomes 1200 + 100 = 1300 and gives 13, while 1200 is a multiple already and gives 12.
    // The 64-bit type leaves room for the added 100 near the top of the int32_t range.
    const int64_t whole = value % 100 == 0 ? value : value / 100 * 100 + 100;
    return static_cast<int32_t>(whole / 100);
}

void CHeaderSetup::SetText(TextPart part, std::u16string_view text) {
    std::optional<std::u16string>& slot = texts_[static_cast<size_t>(part)];
    if (text.empty()) {
        slot.reset();
    } else {
        slot = std::u16string(text);
    }
}

void CHeaderSetup::TakeText(const CDecorationText& text) {
    SetText(TextPart::kLeft, text.Part(CDecorationText::kLeft));
    SetText(TextPart::kCenter, text.Part(CDecorationText::kCentre));
    SetText(TextPart::kRight, text.Part(CDecorationText::kRight));
}

// All three parts are written, a missing one as an empty string, so that no earlier text of the
// target stays behind beside the new layout code.
void CHeaderSetup::PutText(CDecorationText& text) const {
    text.SetPart(CDecorationText::kLeft, Text(TextPart::kLeft).value_or(u""));
    text.SetPart(CDecorationText::kCentre, Text(TextPart::kCenter).value_or(u""));
    text.SetPart(CDecorationText::kRight, Text(TextPart::kRight).value_or(u""));
    text.SetAlignment(LayoutCode());
}

int32_t CHeaderSetup::PartCount() const {
    return static_cast<int32_t>(std::count_if(texts_.begin(), texts_.end(), [](const auto& text) { return text.has_value(); }));
}

uint8_t CHeaderSetup::LayoutCode() const {
    if (PartCount() != 1) return CDecorationText::kSeveralParts;
    if (Text(TextPart::kCenter)) return CDecorationText::kCentred;
    // A left part alone shares its code with no part and with several parts; only a lone centre or
    // right part has a code of its own.
    return Text(TextPart::kRight) ? CDecorationText::kRightAligned : CDecorationText::kSeveralParts;
}

void CHeaderSetup::CopyValuesFrom(const CHeaderSetup& other) {
    visible_ = other.visible_;
    margin_ = other.margin_;
    bounds_ = other.bounds_;
    texts_ = other.texts_;
}

void CHeaderSetup::GetVisible(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(visible_ ? 1 : 0); }

void CHeaderSetup::PutVisible(kelto::CMacroArgs& args, kelto::CMacroValue&) { visible_ = args.GetPutValue()->ToBool(); }

void CHeaderSetup::GetMargin(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetDouble(static_cast<double>(margin_) * 0.01);
}

void CHeaderSetup::PutMargin(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // When the conversion gives no value, the margin stays as it was.
    if (const std::optional<int32_t> margin = MillimetresToHundredthsTruncated(args.GetPutValue()->ToDouble())) {
        margin_ = *margin;
    }
}

void CHeaderSetup::GetPart(TextPart part, kelto::CMacroValue& result) const {
    // Without a part the result is left untouched, just as the caller passed it in.
    if (const std::optional<std::u16string>& text = Text(part)) SetStringResult(result, *text);
}

void CHeaderSetup::PutPart(TextPart part, const kelto::CMacroArgs& args) {
    kelto::CMacroString text;
    args.GetPutValue()->ToString(text);
    SetText(part, text.View());
}

void CHeaderSetup::GetLeftText(kelto::CMacroArgs&, kelto::CMacroValue& result) { GetPart(TextPart::kLeft, result); }
void CHeaderSetup::PutLeftText(kelto::CMacroArgs& args, kelto::CMacroValue&) { PutPart(TextPart::kLeft, args); }
void CHeaderSetup::GetCenterText(kelto::CMacroArgs&, kelto::CMacroValue& result) { GetPart(TextPart::kCenter, result); }
void CHeaderSetup::PutCenterText(kelto::CMacroArgs& args, kelto::CMacroValue&) { PutPart(TextPart::kCenter, args); }
void CHeaderSetup::GetRightText(kelto::CMacroArgs&, kelto::CMacroValue& result) { GetPart(TextPart::kRight, result); }
void CHeaderSetup::PutRightText(kelto::CMacroArgs& args, kelto::CMacroValue&) { PutPart(TextPart::kRight, args); }

const HeaderMarginBounds& CHeaderSetup::BoundsOf(const kelto::CMacroArgs& args) const {
    // The Mode argument picks the pair: false the first given to SetBounds, true the second.
    return bounds_[args.GetItem(0)->ToBool() ? 1 : 0];
}

void CHeaderSetup::GetMarginMax(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetDouble(MillimetresRoundedUp(BoundsOf(args).upper));
}

void CHeaderSetup::GetMarginMin(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetDouble(MillimetresRoundedUp(BoundsOf(args).lower));
}

}  // namespace vlk
