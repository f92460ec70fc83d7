#pragma once
// The host's status bar ("StatusBar"): a caption, its visibility, the row of function-key
// captions that the library shows with 5 or 10 keys or hides, and its named slots (guidance, wait
// message, command history, range unit ...), each showing a text or hidden. A slot may also be
// hidden for a while with its text kept (SetSlotVisible), as around the menu loop.

#include <array>
#include <map>
#include <set>
#include <string>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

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
    // (slot name, text): shows the text in the slot; (slot name): hides the slot.
    void ShowSlot(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void HideSlot(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (slot name, visible): hides the slot keeping its text, or shows it again.
    void SetSlotVisible(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (slot name): the text the slot shows, empty while it is hidden.
    void SlotText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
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
    std::u16string caption_;
    bool visible_ = true;
    int32_t functionKeys_ = 0;
    int32_t functionKeysInUse_ = 0;
    int32_t height_ = 0;
    plat::ComPtr<kelto::CDispatchPart> controls_;
    std::set<int32_t> functionKeyRows_;
    static constexpr int32_t kMostFunctionKeys = 12;
    std::array<std::array<std::u16string, 4>, kMostFunctionKeys> keyCaptions_;
    static constexpr size_t kMostSlots = 64;
    std::map<std::u16string, std::u16string> shownSlots_;
    std::set<std::u16string> hiddenSlots_;
};

}  // namespace khost
