#pragma once
// The host's status bar ("StatusBar"): a caption, its visibility, the row of function-key
// captions that the library shows with 5 or 10 keys or hides, and its slots, the gadgets of its
// `Controls` (guidance, wait message, command history, range unit ...). ShowSlot, HideSlot,
// SetSlotVisible and SlotText reach a slot by name for scripts: a name without a gadget changes
// nothing and shows no text. `Refresh` redraws the bar; RefreshCount counts the redraws.

#include <array>
#include <set>
#include <string>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

class CStatusGadgetObject;
class CStatusGadgetsObject;

class CStatusBarObject : public kelto::CAutomationObject<CStatusBarObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetVisible(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutVisible(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (show, key count): shows the row with that many keys, or hides it.
    void ShowFunctionKey(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Keys in the row; 0 while it is hidden.
    void GetFunctionKeyCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (plain, Shift, Ctrl, Shift+Ctrl captions, key number, keys in the row): the key's captions.
    void SetFunctionKeyCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (key number, 1 to 4): one caption of the key; empty for a key never captioned.
    void GetFunctionKeyCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (slot name, text): the slot's caption becomes the text and it shows; (slot name): hides it.
    void ShowSlot(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void HideSlot(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (slot name, visible): hides the slot keeping its text, or shows it again.
    void SetSlotVisible(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (slot name): the text the slot shows, empty while it is hidden.
    void SlotText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Refresh(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRefreshCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The bar's height in pixels, kept as set (one row or two with the function keys).
    void GetHeight(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutHeight(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (keys, keys): the function keys that answer from the row, 0 for none; a negative count
    // counts as none. FunctionKeysInUse reads it.
    void SetUseFunctionKey(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFunctionKeysInUse(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The gadgets (status_gadget_object.h).
    void GetControls(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (left, top, key width, key height, keys, keys): makes the row of buttons for that many
    // keys (5 or 10; another count raises the invalid-call error). FunctionKeyRows counts the
    // rows made, each count once.
    void CreateFunctionKey(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFunctionKeyRows(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CStatusGadgetsObject& Gadgets();
    // The gadget that argument 0 names; null when there is none.
    CStatusGadgetObject* NamedSlot(const kelto::CMacroArgs& args);

    std::u16string caption_;
    bool visible_ = true;
    int32_t functionKeys_ = 0;
    int32_t functionKeysInUse_ = 0;
    int32_t height_ = 0;
    int32_t refreshes_ = 0;
    plat::ComPtr<kelto::CDispatchPart> controls_;
    CStatusGadgetsObject* gadgets_ = nullptr;
    std::set<int32_t> functionKeyRows_;
    static constexpr int32_t kMostFunctionKeys = 12;
    std::array<std::array<std::u16string, 4>, kMostFunctionKeys> keyCaptions_;
};

}  // namespace khost
