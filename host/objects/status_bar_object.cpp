/*
 * Holds the status bar's state for scripts, without drawing anything here. Captions, counts and
 * height are plain fields that puts bring into range and gets return. The slot methods instead go
 * through NamedSlot to a gadget collection made on first need, the same one that Controls hands
 * out, so changes made either way meet in the same gadgets.
 */
#include "host/objects/status_bar_object.h"

#include <algorithm>

#include "common/runtime/macro_error.h"
#include "host/objects/host_value.h"
#include "host/objects/status_gadget_object.h"

namespace khost {

void CStatusBarObject::GetCaption(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, caption_); }

void CStatusBarObject::PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue&) { caption_ = ArgumentText(args, 0); }

void CStatusBarObject::GetVisible(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(visible_); }

void CStatusBarObject::PutVisible(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    visible_ = args.GetItem(0)->ToBool();
}

void CStatusBarObject::ShowFunctionKey(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const bool show = args.GetItem(0)->ToBool();
    // The count is stored as 0 when hidden, so (true, 10) gives 10, while (true, -3) and (false,
    // 10) both give 0. There is no upper limit here.
    functionKeys_ = show ? std::max(0, args.GetItem(1)->ToLong()) : 0;
}

void CStatusBarObject::GetHeight(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(height_); }

void CStatusBarObject::PutHeight(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    height_ = std::max(0, kelto::Dereferenced(*args.GetPutValue()).ToLong());
}

void CStatusBarObject::SetUseFunctionKey(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // Limited to 0 through 12: 15 is kept as 12 and -1 as 0.
    functionKeysInUse_ = std::clamp(args.GetItem(0)->ToLong(), 0, kMostFunctionKeys);
}

void CStatusBarObject::GetFunctionKeysInUse(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(functionKeysInUse_);
}

void CStatusBarObject::GetFunctionKeyCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(functionKeys_);
}

void CStatusBarObject::SetFunctionKeyCaption(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // Key numbers start at 1 and the array at 0, so key 12 lands in row 11. A number outside 1 to
    // 12 is ignored without an error, which keeps the index below within the array.
    const int32_t key = args.GetItem(4)->ToLong();
    if (key < 1 || key > kMostFunctionKeys) return;
    for (uint32_t k = 0; k < 4; ++k) keyCaptions_[key - 1][k] = ArgumentText(args, k);
}

void CStatusBarObject::GetFunctionKeyCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t key = args.GetItem(0)->ToLong();
    const int32_t which = args.GetItem(1)->ToLong();
    // Both numbers are checked before indexing; one out of range yields an empty text, not an
    // error.
    const bool known = key >= 1 && key <= kMostFunctionKeys && which >= 1 && which <= 4;
    SetResultText(result, known ? keyCaptions_[key - 1][which - 1] : std::u16string());
}

// controls_ holds the reference that keeps the collection alive, while gadgets_ is a plain pointer
// to the same object under its concrete type. The two must be set together, and gadgets_ is valid
// only as long as controls_ keeps its object.
CStatusGadgetsObject& CStatusBarObject::Gadgets() {
    if (!gadgets_) {
        gadgets_ = new CStatusGadgetsObject;
        controls_ = kelto::AdoptDispatch(gadgets_);
    }
    return *gadgets_;
}

CStatusGadgetObject* CStatusBarObject::NamedSlot(const kelto::CMacroArgs& args) {
    return Gadgets().Find(ArgumentText(args, 0));
}

void CStatusBarObject::ShowSlot(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    if (CStatusGadgetObject* const slot = NamedSlot(args)) {
        slot->SetCaption(ArgumentText(args, 1));
        slot->SetVisible(true);
    }
}

void CStatusBarObject::HideSlot(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    if (CStatusGadgetObject* const slot = NamedSlot(args)) slot->SetVisible(false);
}

void CStatusBarObject::SetSlotVisible(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    if (CStatusGadgetObject* const slot = NamedSlot(args)) slot->SetVisible(args.GetItem(1)->ToBool());
}

void CStatusBarObject::SlotText(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const CStatusGadgetObject* const slot = NamedSlot(args);
    // A hidden gadget keeps its caption, so visibility has to be tested here for the text to read
    // as empty.
    SetResultText(result, slot && slot->Visible() ? slot->Caption() : std::u16string());
}

void CStatusBarObject::Refresh(kelto::CMacroArgs&, kelto::CMacroValue&) { ++refreshes_; }

void CStatusBarObject::GetRefreshCount(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(refreshes_); }

void CStatusBarObject::GetControls(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // Called for its effect: without it, controls_ would still be null if no slot had been used
    // before this read.
    Gadgets();
    result.SetObject(controls_.Get(), kelto::macro_ref::kAddRef);
}

void CStatusBarObject::CreateFunctionKey(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t keys = args.GetItem(4)->ToLong();
    // The two key counts must agree: 5 and 5 or 10 and 10 pass, while 5 and 10 raise the error
    // before anything is recorded.
    if ((keys != 5 && keys != 10) || args.GetItem(5)->ToLong() != keys) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    }
    // A set, so making the 5-key row twice counts once and the row count never exceeds 2.
    functionKeyRows_.insert(keys);
}

void CStatusBarObject::GetFunctionKeyRows(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(functionKeyRows_.size()));
}

}  // namespace khost
