// The focus string of the proofreading paragraph (see pelmo_focus.h).

#include "control/automation/proofread/pelmo_focus.h"

#include <algorithm>

#include "common/runtime/macro_error.h"
#include "control/automation/proofread/pelmo_interface.h"
#include "control/automation/proofread/pelmo_paragraph.h"
#include "control/core/shell/vireon_control.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

CPelmoFocusString::CPelmoFocusString(CVireonControl& control, CPelmoParagraph& paragraph)
    : control_(control), live_(control), paragraph_(paragraph) {
    static_cast<void>(tracking_.Register(paragraph.GetOwner().GetTrackedRanges(), range_));
}

void CPelmoFocusString::RaiseIllegalCall() { control_.ThrowIllegalCall(CIPelmoIf::kIllegalCall); }

bool CPelmoFocusString::SetOffset(int32_t offset) {
    if (offset < 0 || offset > paragraph_.GetLengthValue()) return false;
    shown_ = false;
    offset_ = offset;
    // A span that no longer fits the paragraph from its new start shrinks to what does.
    length_ = std::min(length_, paragraph_.GetLengthValue() - offset_);
    return true;
}

bool CPelmoFocusString::SetLength(int32_t length) {
    if (length < 0 || length > paragraph_.GetLengthValue() - offset_) return false;
    shown_ = false;
    length_ = length;
    return true;
}

void CPelmoFocusString::SetEmpty(int32_t offset) {
    offset_ = std::clamp(offset, 0, paragraph_.GetLengthValue());
    length_ = 0;
}

void CPelmoFocusString::Reset() {
    highlight_ = false;
    shown_ = false;
    offset_ = 0;
    length_ = 0;
}

void CPelmoFocusString::GetOffset(CMacroArgs&, CMacroValue& result) { result.SetLong(offset_); }

void CPelmoFocusString::PutOffset(CMacroArgs& args, CMacroValue&) {
    if (!SetOffset(args.GetPutValue()->ToLong())) RaiseIllegalCall();
}

void CPelmoFocusString::GetLength(CMacroArgs&, CMacroValue& result) { result.SetLong(length_); }

void CPelmoFocusString::PutLength(CMacroArgs& args, CMacroValue&) {
    if (!SetLength(args.GetPutValue()->ToLong())) RaiseIllegalCall();
}

void CPelmoFocusString::GetHighlight(CMacroArgs&, CMacroValue& result) { result.SetBool(highlight_ ? 1 : 0); }

void CPelmoFocusString::PutHighlight(CMacroArgs& args, CMacroValue&) {
    const bool on = args.GetPutValue()->ToBool();
    if (on == highlight_) return;
    if (!on) {
        highlight_ = false;
        paragraph_.GetOwner().HideHighlight();
        return;
    }
    shown_ = true;
    // Showing a span is the document actions' jump, which is not built yet.
    if (length_ != 0) kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
}

std::u16string CPelmoFocusString::GetPreceding(int32_t n) const {
    n = std::max(n, 0);
    const std::u16string_view text = paragraph_.GetText();
    const int32_t offset = std::clamp(offset_, 0, static_cast<int32_t>(text.size()));
    const int32_t taken = std::min(offset, n);
    std::u16string units(static_cast<size_t>(n - taken), u' ');
    units.append(text.substr(static_cast<size_t>(offset - taken), static_cast<size_t>(taken)));
    return units;
}

std::u16string CPelmoFocusString::GetFollowing(int32_t n) const {
    n = std::max(n, 0);
    const std::u16string_view text = paragraph_.GetText();
    const auto from = static_cast<size_t>(std::clamp(offset_ + length_, 0, static_cast<int32_t>(text.size())));
    std::u16string units(text.substr(from, std::min(static_cast<size_t>(n), text.size() - from)));
    units.resize(static_cast<size_t>(n), u' ');
    return units;
}

int32_t CPelmoFocusString::DocStart() const { return paragraph_.DocStartOf(offset_); }

int32_t CPelmoFocusString::DocEnd() const { return paragraph_.DocPosOf(offset_ + length_ - 1, false); }

}  // namespace vlk
