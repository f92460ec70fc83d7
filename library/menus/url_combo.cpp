/*
 * Turns the events of an address combo into hyperlink jumps. A pick from the list and an Enter in
 * the text both end in NavigateToInputUrl, which moves the focus to the document, has the address
 * completed, splits it and calls the jump procedure. Two flags tie the events together: the
 * close-list guard in the toolbox state keeps a close-list from running inside another, and the
 * Enter mark makes the key procedure swallow one Enter after a pick.
 */
#include "library/menus/url_combo.h"

#include "library/file/macro_value_reading.h"
#include "library/file/url_box.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/menus/toolbox_calls.h"
#include "library/menus/toolbox_control_setup.h"
#include "library/menus/toolbox_state.h"
#include "library/startup/element_macros.h"
#include "platform/win/input_state.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kEnterKey = 13;
constexpr int32_t kEscapeKey = 27;

// Set by the close-list procedure after a pick and used up by the next Enter in the key procedure.
// It outlives both calls, so ClearUrlComboState has to reset it.
bool& EnterSuppressed() {
    static bool suppressed = false;
    return suppressed;
}

const CMacroValue& ArgumentAt(const kelto::CMacroArgs& args, uint32_t index) {
    return kelto::Dereferenced(*args.GetItem(index));
}

// The jump to the combo's text; a combo that is no object jumps nowhere (True).
bool JumpToComboText(const CMacroValue& combo) {
    const auto object = ObjectOf(combo);
    return !object || NavigateToInputUrl(ReadTextMember(*object, u"Text")) != 0;
}

// Clears the close-list guard however the close-list ends.
struct CloseListGuard {
    // While this is 1, a nested close-list call returns True at once. The destructor lowers it on
    // early returns and exceptions too, otherwise later picks would be ignored.
    CloseListGuard() { TheToolboxState().closeListBusy = 1; }
    ~CloseListGuard() { TheToolboxState().closeListBusy = 0; }
};

}  // namespace

void FocusCurrentWindow() {
    const auto window = CurrentHostWindow();
    // Without a current window the focus stays where it is.
    if (window) static_cast<void>(plat::win::SetFocus(static_cast<plat::win::WindowHandle>(ReadLongMember(*window, u"WindowHandle"))));
}

int32_t NavigateToInputUrl(const std::u16string& text) {
    FocusCurrentWindow();
    CMacroValue completion;
    CMacroValue answer;
    CallProcedure(u"DIZEZ_HLINKASSISTINPUTURL", &answer, CMacroArgSpec().SetWide(text.c_str()),
                  CMacroArgSpec().SetValueRef(&completion));
    // An address the library does not complete is jumped to as typed.
    const std::u16string address = kelto::Dereferenced(answer).ToLong() != 0 ? TextOf(kelto::Dereferenced(completion)) : text;
    // Only the first "#" splits: "page#a#b" gives location "page" and anchor "a#b". Without a
    // mark, substr(0, npos) keeps the whole address and the anchor is empty.
    const size_t mark = address.find(u'#');
    const std::u16string location = address.substr(0, mark);
    const std::u16string anchor = mark == std::u16string::npos ? std::u16string() : address.substr(mark + 1);
    CMacroValue jumped;
    CallProcedure(u"DIZEZ_HLINKJUMP", &jumped, CMacroArgSpec().SetWide(location.c_str()),
                  CMacroArgSpec().SetWide(anchor.c_str()), CMacroArgSpec().SetLong(1));
    return kelto::Dereferenced(jumped).ToLong();
}

void ClearUrlComboState() { EnterSuppressed() = false; }

void AddHLinkComboMacrosProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const auto control = ObjectOf(*args.GetItem(1));
    if (!control) return;
    // Argument 0 is the hint text and argument 1 the control; a control that is no object was
    // skipped above.
    PutToolHint(*control, TextOf(ArgumentAt(args, 0)));
    LoadElementMacros(*control, u"HLinkCombo1");
}

void InputUrlCloseListProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    // True is set first, so each early return below answers True.
    result.SetBool(-1);
    if (TheToolboxState().closeListBusy != 0) return;
    const CloseListGuard guard;
    const auto combo = ObjectOf(ArgumentAt(args, 2));
    // An index of 0 or less, or a false flag, counts as no pick: no jump is made and the next
    // Enter is not marked.
    if (!combo || ArgumentAt(args, 0).ToLong() <= 0 || !ArgumentAt(args, 1).ToBool()) return;
    result.SetBool(NavigateToInputUrl(ReadTextMember(*combo, u"SelText")) != 0 ? -1 : 0);
    // Set whatever the jump answered, so an Enter after a failed pick is swallowed as well.
    EnterSuppressed() = true;
}

void InputUrlKeyPressProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    result.SetBool(-1);
    const int32_t key = ArgumentAt(args, 0).ToLong();
    if (key == kEscapeKey) {
        FocusCurrentWindow();
    } else if (key == kEnterKey) {
        if (EnterSuppressed()) {
            // The mark serves one Enter only; the one after it jumps again.
            EnterSuppressed() = false;
            return;
        }
        result.SetBool(JumpToComboText(ArgumentAt(args, 1)) ? -1 : 0);
    }
}

}  // namespace klib
