/*
 * Holds the state of toolbar controls and of the collection that owns them. A control's list
 * methods share entries_ and focusIndex_: the adding methods and RemoveAll change the list, and
 * the focus getters check the index against the list each time they are asked. The collection ties
 * each control to its toolbar by an uncounted pointer, which JoinToolbar and SetToolbar set and
 * LeaveToolbar clears. Controls are detached before the collection lets go of them, because a
 * macro can keep one alive longer.
 */
#include "host/objects/toolbar_control_object.h"

#include <algorithm>

#include "common/runtime/macro_error.h"
#include "host/objects/host_value.h"
#include "host/objects/stored_macros_object.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"

namespace khost {
namespace {

constexpr int32_t kTextEntry = 0;
constexpr int32_t kFontListEntry = 1;
// A box lists no more fonts than this from one font-information object.
constexpr int32_t kFontListLimit = 4096;

int32_t LongArgument(const kelto::CMacroArgs& args, uint32_t index) {
    return kelto::Dereferenced(*args.GetItem(index)).ToLong();
}

// Index 0 means calling the member without an argument, which is free for that use because fonts
// are numbered from 1. The answer is written into the caller's value, replacing what it held.
int32_t FontAnswer(kelto::CDispatchPart& fonts, const char16_t* member, int32_t index, kelto::CMacroValue& answer) {
    const bool found = index == 0 ? klib::CallMethodByName(fonts, member, &answer)
                                  : klib::CallMethodByName(fonts, member, &answer, kelto::CMacroArgSpec().SetLong(index));
    if (!found) kelto::RaiseMacroError(kelto::MacroErrorCode::kMemberNotFound);
    return kelto::Dereferenced(answer).ToLong();
}

}  // namespace

void CToolBarControlObject::GetName(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, name_); }
void CToolBarControlObject::GetValue(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(value_); }
void CToolBarControlObject::PutValue(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    value_ = kelto::Dereferenced(*args.GetPutValue()).ToLong();
}
void CToolBarControlObject::GetText(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, text_); }
void CToolBarControlObject::PutText(kelto::CMacroArgs& args, kelto::CMacroValue&) { text_ = ArgumentText(args, 0); }
// Accepted so that macros can call it, but it changes nothing, as with CareerRedisp and Refresh.
void CToolBarControlObject::SetCaretPosition(kelto::CMacroArgs&, kelto::CMacroValue&) {}
void CToolBarControlObject::RemoveAll(kelto::CMacroArgs&, kelto::CMacroValue&) {
    entries_.clear();
    // Reset together with the list; a kept index would focus whatever entry is added at that place
    // next.
    focusIndex_ = 0;
}
void CToolBarControlObject::AddTail(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // Text entries carry font type 0, which GetFocusFontType also answers when nothing is focused.
    entries_.push_back({ArgumentText(args, 0), 0});
}
void CToolBarControlObject::AddHead(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    entries_.insert(entries_.begin(), Entry{ArgumentText(args, 0), 0});
    // Every entry has moved up one place, so a focus on 2 becomes 3 and stays on the same entry; 0
    // still means none.
    if (focusIndex_ != 0) ++focusIndex_;
}

void CToolBarControlObject::Add(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t kind = LongArgument(args, 0);
    if (kind == kTextEntry) {
        entries_.push_back({ArgumentText(args, 1), 0});
        return;
    }
    if (kind != kFontListEntry) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    const auto fonts = ObjectArgument(args, 1);
    kelto::CMacroValue answer;
    // A count of zero or less skips the loop and adds nothing; 5000 fonts are cut to the first
    // 4096.
    const int32_t count = std::min(FontAnswer(*fonts, u"GetFontCount", 0, answer), kFontListLimit);
    for (int32_t i = 1; i <= count; ++i) {
        if (!klib::CallMethodByName(*fonts, u"GetFontName", &answer, kelto::CMacroArgSpec().SetLong(i))) {
            kelto::RaiseMacroError(kelto::MacroErrorCode::kMemberNotFound);
        }
        // The name is taken out before the next call reuses answer for the font type; the other
        // order would lose it.
        std::u16string face = klib::TextOf(kelto::Dereferenced(answer));
        entries_.push_back({std::move(face), FontAnswer(*fonts, u"GetFontType", i, answer)});
    }
}

void CToolBarControlObject::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(entries_.size()));
}

void CToolBarControlObject::GetItem(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // Widened to 64 bits so that it compares with the list's size as a signed number; the lower
    // bound also guards the index - 1 below.
    const int64_t index = LongArgument(args, 0);
    const bool inside = index >= 1 && index <= static_cast<int64_t>(entries_.size());
    SetResultText(result, inside ? entries_[index - 1].text : std::u16string());
}

void CToolBarControlObject::GetFocusIndex(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(focusIndex_); }
void CToolBarControlObject::PutFocusIndex(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // Stored as given, even outside the list; the getters that use the index to reach an entry
    // check it first.
    focusIndex_ = kelto::Dereferenced(*args.GetPutValue()).ToLong();
}
void CToolBarControlObject::SetFocusIndex(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    focusIndex_ = LongArgument(args, 0);
}

void CToolBarControlObject::SetFocusString(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string text = ArgumentText(args, 0);
    // Exact comparison, first match: in the list "A", "B", "B" the text "B" is found at offset 1
    // and answers 2.
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) { return entry.text == text; });
    if (found == entries_.end()) {
        result.SetLong(0);
        return;
    }
    focusIndex_ = static_cast<int32_t>(found - entries_.begin()) + 1;
    result.SetLong(focusIndex_);
}

void CToolBarControlObject::GetFocusFontType(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // The index may lie outside the list, since the puts accept any number, so it is checked at
    // each reading.
    const bool inside = focusIndex_ >= 1 && focusIndex_ <= static_cast<int32_t>(entries_.size());
    result.SetLong(inside ? entries_[focusIndex_ - 1].fontType : 0);
}

void CToolBarControlObject::GetCareerTable(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(careerTable_.Get(), kelto::macro_ref::kAddRef);
}
void CToolBarControlObject::PutCareerTable(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // The counted pointer keeps the table alive for as long as the control holds it.
    careerTable_ = ObjectArgument(args, 0);
}
void CToolBarControlObject::CareerRedisp(kelto::CMacroArgs&, kelto::CMacroValue&) {}
void CToolBarControlObject::GetIconName(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, iconName_); }
void CToolBarControlObject::PutIconName(kelto::CMacroArgs& args, kelto::CMacroValue&) { iconName_ = ArgumentText(args, 0); }
void CToolBarControlObject::GetHintText(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, hintText_); }
void CToolBarControlObject::PutHintText(kelto::CMacroArgs& args, kelto::CMacroValue&) { hintText_ = ArgumentText(args, 0); }
void CToolBarControlObject::Refresh(kelto::CMacroArgs&, kelto::CMacroValue&) {}
void CToolBarControlObject::GetLineStyle(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(lineStyle_); }
void CToolBarControlObject::PutLineStyle(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    lineStyle_ = kelto::Dereferenced(*args.GetPutValue()).ToLong();
}
void CToolBarControlObject::GetMacros(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // Made once and kept, so later calls answer the same object along with whatever it has come to
    // hold.
    if (!macros_) macros_ = kelto::AdoptDispatch(new CStoredMacrosObject);
    result.SetObject(macros_.Get(), kelto::macro_ref::kAddRef);
}

void CToolBarControlObject::GetParent(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // A control outside a toolbar has a null parent, either because it has been taken out or
    // because its collection was given no toolbar.
    if (parent_ == nullptr) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    result.SetObject(parent_, kelto::macro_ref::kAddRef);
}

void CToolBarControlObject::Cells(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int64_t index = LongArgument(args, 0);
    if (index < 1 || index > static_cast<int64_t>(entries_.size())) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    // The cell gets its own copy of the text, so it stays valid and unchanged when the list is
    // altered later. Each call makes a new cell.
    const auto cell = kelto::AdoptDispatch(new CToolBarCellObject(entries_[index - 1].text));
    result.SetObject(cell.Get(), kelto::macro_ref::kAddRef);
}

void CToolBarControlObject::GetFocusString(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const bool inside = focusIndex_ >= 1 && focusIndex_ <= static_cast<int32_t>(entries_.size());
    SetResultText(result, inside ? entries_[focusIndex_ - 1].text : std::u16string());
}

void CToolBarCellObject::GetCaption(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, caption_); }

CToolBarControlsObject::~CToolBarControlsObject() {
    // The controls may outlive the collection in a macro's hands, so their parent pointers are
    // cleared first.
    for (const auto& control : controls_) LeaveToolbar(control);
}

void CToolBarControlsObject::SetToolbar(kelto::CDispatchPart* toolbar) {
    // Remembered for controls that join later, while the loop updates those already here. Passing
    // null detaches them all.
    toolbar_ = toolbar;
    for (const auto& control : controls_) static_cast<CToolBarControlObject*>(control->GetOuterObject())->SetParent(toolbar);
}

void CToolBarControlsObject::JoinToolbar(plat::ComPtr<kelto::CDispatchPart> control) {
    // The cast needs a CToolBarControlObject behind the part; Add and Rebuild, the callers, pass
    // nothing else.
    static_cast<CToolBarControlObject*>(control->GetOuterObject())->SetParent(toolbar_);
    controls_.push_back(std::move(control));
}

void CToolBarControlsObject::LeaveToolbar(const plat::ComPtr<kelto::CDispatchPart>& control) {
    static_cast<CToolBarControlObject*>(control->GetOuterObject())->SetParent(nullptr);
}

void CToolBarControlsObject::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    kelto::CDispatchPart* const found = NamedOrNumberedItem(args, controls_, [this](std::u16string_view name) {
        for (const auto& control : controls_) {
            kelto::CMacroValue shown;
            // Asks for the name through the control's Name property; among controls of the same
            // name, the first in order wins.
            if (klib::GetPropertyByName(*control, u"Name", shown) && klib::TextOf(shown) == name) return control.Get();
        }
        // The cast gives both returns of the lambda the same type, which its deduced return type
        // requires.
        return static_cast<kelto::CDispatchPart*>(nullptr);
    });
    result.SetObject(found, kelto::macro_ref::kAddRef);
}

void CToolBarControlsObject::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(controls_.size()));
}

void CToolBarControlsObject::Rebuild(const std::vector<std::u16string>& commandNames) {
    // Old controls are detached, not reused: the new ones start with the default layout and an
    // empty list, even where a name comes back.
    for (const auto& control : controls_) LeaveToolbar(control);
    controls_.clear();
    for (const std::u16string& name : commandNames) JoinToolbar(kelto::AdoptDispatch(new CToolBarControlObject(name)));
}

std::vector<std::u16string> CToolBarControlsObject::CommandNames() const {
    std::vector<std::u16string> names;
    for (const auto& control : controls_) {
        // Reads the current names, so one changed through PutName appears in its new form.
        names.push_back(static_cast<CToolBarControlObject*>(control->GetOuterObject())->Name());
    }
    return names;
}

}  // namespace khost
