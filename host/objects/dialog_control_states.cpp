// The states every dialog control keeps as a script or procedure sets them, the list's focus
// moves and its items' selection marks.
#include "common/runtime/macro_error.h"
#include "host/objects/dialog_control_object.h"
#include "host/objects/host_value.h"

namespace khost {
namespace {

// Unwraps the value being assigned, so a variable passed by reference reads as its contents. For
// property puts only: the pointer from GetPutValue is used as it comes.
const kelto::CMacroValue& PutValueOf(kelto::CMacroArgs& args) { return kelto::Dereferenced(*args.GetPutValue()); }

// The item at a 1-based index argument; the invalid-call error past the items.
DialogItem& ItemAt(DialogItems& items, const kelto::CMacroArgs& args) {
    // The sign is tested before the cast, so a negative position cannot turn into a huge unsigned
    // one. With three items, 1 to 3 pass and 3 gives items[2], while 0 and 4 raise.
    const int32_t position = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    if (position < 1 || static_cast<size_t>(position) > items.size()) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    return items[static_cast<size_t>(position - 1)];
}

}  // namespace

void CDialogControlObject::SetFocusIndex(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // Kept as given and not matched against the items; the top index stays put until
    // DisprangeToFocus runs.
    focusIndex_ = kelto::Dereferenced(*args.GetItem(0)).ToLong();
}

// Copies the focus index as it stands now, so a later focus move changes GetTopIndex only after
// another call.
void CDialogControlObject::DisprangeToFocus(kelto::CMacroArgs&, kelto::CMacroValue&) { topIndex_ = focusIndex_; }

void CDialogControlObject::GetTopIndex(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(topIndex_); }

void CDialogControlObject::GetSelected(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // True is reported as -1 and false as 0, as in the other boolean getters here.
    result.SetBool(ItemAt(*items_, args).selected ? -1 : 0);
}

void CDialogControlObject::PutSelected(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // The value is converted before the item is looked up, and a bad index raises before any mark
    // changes. Other items keep their marks, so several can be selected at once.
    const bool selected = PutValueOf(args).ToBool();
    ItemAt(*items_, args).selected = selected;
}

void CDialogControlObject::GetEnabled(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(enabled_ ? -1 : 0); }
void CDialogControlObject::PutEnabled(kelto::CMacroArgs& args, kelto::CMacroValue&) { enabled_ = PutValueOf(args).ToBool(); }

void CDialogControlObject::GetVisible(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(visible_ ? -1 : 0); }
void CDialogControlObject::PutVisible(kelto::CMacroArgs& args, kelto::CMacroValue&) { visible_ = PutValueOf(args).ToBool(); }

void CDialogControlObject::GetThreeState(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(threeState_ ? -1 : 0);
}
void CDialogControlObject::PutThreeState(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    threeState_ = PutValueOf(args).ToBool();
}

void CDialogControlObject::GetIndex(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(index_); }
// Stored without a range check, as are the tab index and tab below; zero and negative numbers read
// back unchanged.
void CDialogControlObject::PutIndex(kelto::CMacroArgs& args, kelto::CMacroValue&) { index_ = PutValueOf(args).ToLong(); }

void CDialogControlObject::GetForeColor(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(foreColor_); }
void CDialogControlObject::PutForeColor(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t colour = PutValueOf(args).ToLong();
    // Only 0 to 0xFFFFFF, a 24-bit colour, is accepted. The test comes before the store, so a
    // refused value leaves the old colour in place.
    if (colour < 0 || colour > 0xFFFFFF) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    foreColor_ = colour;
}

void CDialogControlObject::GetTabIndex(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(tabIndex_); }
void CDialogControlObject::PutTabIndex(kelto::CMacroArgs& args, kelto::CMacroValue&) { tabIndex_ = PutValueOf(args).ToLong(); }

void CDialogControlObject::GetTab(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(tab_); }
void CDialogControlObject::PutTab(kelto::CMacroArgs& args, kelto::CMacroValue&) { tab_ = PutValueOf(args).ToLong(); }

// Looks the item up by its zero-based index on every call instead of keeping a pointer, so the
// cell stays usable when the list reallocates. If the list has shrunk to two items, a cell with
// index 2 raises.
DialogItem& CDialogCellObject::Item() const {
    if (index_ >= items_->size()) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    return (*items_)[index_];
}

void CDialogCellObject::GetCaption(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, Item().caption); }
void CDialogCellObject::PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // The new caption is the last argument, after any index arguments: with two arguments it is
    // argument 1. The test for zero keeps the unsigned count from wrapping.
    std::u16string caption = ArgumentText(args, args.GetCount() > 0 ? args.GetCount() - 1u : 0u);
    Item().caption = std::move(caption);
}

void CDialogCellObject::GetSelected(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(Item().selected ? -1 : 0); }
void CDialogCellObject::PutSelected(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const bool selected = PutValueOf(args).ToBool();
    Item().selected = selected;
}

}  // namespace khost
