/*
 * Moves a control's layout settings between macro calls and its fields, and adds controls to and
 * removes them from a toolbar's collection. Add checks the type against the type table, fills a
 * ToolbarControlLayout from its arguments and gives the new control to JoinToolbar; Remove
 * detaches a control through LeaveToolbar before dropping it. The property puts are independent of
 * each other: putting a width, for example, leaves useDefaultWidth as it was, whereas Add sets the
 * two together.
 */
#include <algorithm>
#include <array>

#include "common/runtime/macro_error.h"
#include "host/objects/host_value.h"
#include "host/objects/toolbar_control_object.h"

namespace khost {
namespace {

// The types in the order of their numbers, from 1.
constexpr std::array<std::u16string_view, 8> kToolbarControlTypes = {
    u"BitmapButton",
    u"VL.ToolBoxBitmapBtnCtrl.1",
    u"VL.DropDownListCtrl.1",
    u"VL.DropDownComboCtrl.1",
    u"VL.LineStyleSelectCtrl.1",
    u"VL.FontInformationComboCtrl.1",
    u"VL.ToolBoxCascadeBtnCtrl.1",
    u"VL.IconSelectCtrl.1",
};

// A fixed width for each UTF-16 unit; no font is measured.
constexpr int32_t kDrawTextPixelsPerChar = 12;
constexpr int32_t kDrawTextMargin = 4;
// As a width or height given to Add, this means that no size was chosen.
constexpr int32_t kDefaultSize = -1;

// Property puts carry their new value apart from the indexed arguments; PutLong and PutBool read
// that value, while LongAt reads a method's argument by its 0-based index.
int32_t PutLong(const kelto::CMacroArgs& args) { return kelto::Dereferenced(*args.GetPutValue()).ToLong(); }
bool PutBool(const kelto::CMacroArgs& args) { return kelto::Dereferenced(*args.GetPutValue()).ToBool(); }
int32_t LongAt(const kelto::CMacroArgs& args, uint32_t index) { return kelto::Dereferenced(*args.GetItem(index)).ToLong(); }

}  // namespace

int32_t ToolbarControlTypeOf(std::u16string_view type) {
    // The match is exact, case included. The number is the table index plus one:
    // "VL.DropDownListCtrl.1" stands at index 2 and gives 3. Reordering the table would therefore
    // renumber the types, and 0 stays free to mean not found.
    const auto found = std::find(kToolbarControlTypes.begin(), kToolbarControlTypes.end(), type);
    return found == kToolbarControlTypes.end() ? 0 : static_cast<int32_t>(found - kToolbarControlTypes.begin()) + 1;
}

// CommandNames reports the new name from here on.
void CToolBarControlObject::PutName(kelto::CMacroArgs& args, kelto::CMacroValue&) { name_ = ArgumentText(args, 0); }
// The type is fixed when the control is constructed; no method changes it.
void CToolBarControlObject::GetControlType(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(layout_.controlType); }
void CToolBarControlObject::GetTagNumber(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(layout_.tagNumber); }
void CToolBarControlObject::PutTagNumber(kelto::CMacroArgs& args, kelto::CMacroValue&) { layout_.tagNumber = PutLong(args); }
void CToolBarControlObject::GetSpaceMode(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(layout_.spaceMode); }
void CToolBarControlObject::PutSpaceMode(kelto::CMacroArgs& args, kelto::CMacroValue&) { layout_.spaceMode = PutLong(args); }
void CToolBarControlObject::GetWidth(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(layout_.width); }
void CToolBarControlObject::PutWidth(kelto::CMacroArgs& args, kelto::CMacroValue&) { layout_.width = PutLong(args); }
void CToolBarControlObject::GetHeight(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(layout_.height); }
void CToolBarControlObject::PutHeight(kelto::CMacroArgs& args, kelto::CMacroValue&) { layout_.height = PutLong(args); }
// Kept as a number rather than a flag, so the value put is the value read back, unlike DrawText or
// Switch.
void CToolBarControlObject::GetUseDefaultWidth(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(layout_.useDefaultWidth);
}
void CToolBarControlObject::PutUseDefaultWidth(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    layout_.useDefaultWidth = PutLong(args);
}
void CToolBarControlObject::GetUseDefaultHeight(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(layout_.useDefaultHeight);
}
void CToolBarControlObject::PutUseDefaultHeight(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    layout_.useDefaultHeight = PutLong(args);
}
void CToolBarControlObject::GetCaption(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, layout_.caption); }
void CToolBarControlObject::PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue&) { layout_.caption = ArgumentText(args, 0); }
void CToolBarControlObject::GetDrawText(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(layout_.drawText ? -1 : 0); }
void CToolBarControlObject::PutDrawText(kelto::CMacroArgs& args, kelto::CMacroValue&) { layout_.drawText = PutBool(args); }
void CToolBarControlObject::GetSwitch(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(layout_.switchButton ? -1 : 0); }
void CToolBarControlObject::GetCancelPush(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(cancelPush_ ? -1 : 0); }
void CToolBarControlObject::PutCancelPush(kelto::CMacroArgs& args, kelto::CMacroValue&) { cancelPush_ = PutBool(args); }
void CToolBarControlObject::GetCascade(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(cascade_ ? -1 : 0); }
void CToolBarControlObject::PutCascade(kelto::CMacroArgs& args, kelto::CMacroValue&) { cascade_ = PutBool(args); }
void CToolBarControlObject::SetIconData(kelto::CMacroArgs& args, kelto::CMacroValue&) { iconData_ = args.GetItem(0)->ToLong(); }
void CToolBarControlObject::GetIconData(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(iconData_); }
void CToolBarControlObject::PutSwitch(kelto::CMacroArgs& args, kelto::CMacroValue&) { layout_.switchButton = PutBool(args); }
void CToolBarControlObject::GetAmbient(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(layout_.ambient ? -1 : 0); }
void CToolBarControlObject::PutAmbient(kelto::CMacroArgs& args, kelto::CMacroValue&) { layout_.ambient = PutBool(args); }
void CToolBarControlObject::GetHelpContextID(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(layout_.helpContextId); }
void CToolBarControlObject::PutHelpContextID(kelto::CMacroArgs& args, kelto::CMacroValue&) { layout_.helpContextId = PutLong(args); }

void CToolBarControlObject::GetDrawTextWidth(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // A caption of 5 units gives 5 * 12 + 2 * 4 = 68, and an empty one still gives the margins, 8.
    // The drawText flag plays no part in the result.
    result.SetLong(static_cast<int32_t>(layout_.caption.size()) * kDrawTextPixelsPerChar + 2 * kDrawTextMargin);
}

void CToolBarControlsObject::Add(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // Starts from the structure's defaults, so a size not chosen below stays 24 with its
    // use-default number at 1.
    ToolbarControlLayout layout;
    layout.controlType = ToolbarControlTypeOf(ArgumentText(args, 0));
    // Checked before a control is made, so a refused call leaves the collection unchanged.
    if (layout.controlType == 0 || LongAt(args, 4) != 0) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    const int32_t width = LongAt(args, 2);
    const int32_t height = LongAt(args, 3);
    // Width and height are decided separately: 40 and -1 give a control 40 wide with
    // useDefaultWidth 0, and 24 high with useDefaultHeight still 1.
    if (width != kDefaultSize) {
        layout.width = width;
        layout.useDefaultWidth = 0;
    }
    if (height != kDefaultSize) {
        layout.height = height;
        layout.useDefaultHeight = 0;
    }
    JoinToolbar(kelto::AdoptDispatch(new CToolBarControlObject(ArgumentText(args, 1), std::move(layout))));
    // JoinToolbar appends, so back() is the control just made. The caller gets a reference of its
    // own beside the collection's.
    result.SetObject(controls_.back().Get(), kelto::macro_ref::kAddRef);
}

void CToolBarControlsObject::Remove(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t position = LongAt(args, 0);
    // Positions count from 1, so with three controls 1 to 3 pass, and an empty collection refuses
    // every position.
    if (position < 1 || position > static_cast<int32_t>(controls_.size())) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    }
    // Must come before the erase: a macro may still hold the control, and its uncounted parent
    // pointer would otherwise go on naming a toolbar it has left.
    LeaveToolbar(controls_[position - 1]);
    // The controls behind the removed one move down a place, so position 3 becomes 2 after
    // Remove(2).
    controls_.erase(controls_.begin() + (position - 1));
}

}  // namespace khost
