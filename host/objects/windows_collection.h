#pragma once
// The host's document windows ("Windows"): added by caption, or made with a document control by
// ProgID, found by 1-based position or by caption, enumerated in the order they were added. A
// window made with a control becomes the active one: the global objects "Window" and
// "Document" are it and its control's document.

#include <string>
#include <string_view>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

class CWindowsCollection : public kelto::CAutomationObject<CWindowsCollection> {
public:
    static const kelto::MemberTableDesc kMembers;

    void NewEnum(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // A number is a 1-based position, a text a caption; anything else, or nothing found, gives
    // the empty value.
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Add(name): a name that is the ProgID of a registered class makes the window as New does;
    // any other is the caption of a new window without a control, at the end.
    void Add(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // New(ProgID): a new window with a new control of that ProgID, made active; Nothing when no
    // control could be made.
    void New(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The active window (the global "Window") when it is one of these; Nothing otherwise.
    void GetCurrent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (window): that window becomes the active one; a window not of these raises the runtime's
    // invalid-call error.
    void PutCurrent(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // QuerySelect(): the window list the user picks from; the pick is the script's answer to the
    // dialog "QuerySelect" (ANSWERDIALOG "QuerySelect", n: the n-th window becomes active), and
    // an unanswered or out-of-range pick leaves the active window as it is.
    void QuerySelect(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // Arrange(kind) (window_arrangement.cpp): the windows not minimised share the frame: 0
    // cascaded, 1 in rows, 2 in columns; another kind raises the runtime's invalid-call error.
    void Arrange(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // Takes the window out of the collection; when it was the active one, the last window left
    // becomes active (with its document and editing objects), or none. False when the window is
    // not one of these.
    bool CloseWindow(kelto::CDispatchPart& window);

private:
    // A new window with a new control of that ProgID, made active, into `result`; Nothing when no
    // control could be made.
    void AddControlWindow(std::u16string_view progId, kelto::CMacroValue& result);
    // The window (null: none) becomes the global "Window", its document "Document" and the
    // document's "Cursor", "Edit" and "Ranges".
    static void Activate(const plat::ComPtr<kelto::CDispatchPart>& window);

    std::vector<plat::ComPtr<kelto::CDispatchPart>> windows_;
};

}  // namespace khost
