#pragma once
// The host's tool windows ("ToolWindows"): the small floating windows of the toolbox whose
// buttons a library procedure adds. Open(name, fill procedure, naming procedure?) makes the
// window of that name the first time, has the fill procedure fill it (the procedure gets the
// window and calls its Add), and shows it; later it only shows the window kept under that name.
// Windows are found by name or by 1-based position in the order they were made (Item, the
// default member; the empty value for none) and counted.
//
// A tool window: Name; Add(position, button id): a button at that place (1 to
// kMaxToolWindowButtons; a place taken or outside, or an empty id, is the invalid-call error);
// Count; ButtonId(position): the id at that place, empty for none; Visible (get and put);
// Press(position): what a click on the button does: the command named by the naming procedure
// for that position (a written command name) runs through the library's COMMANDSETRUN, or,
// for a window without one, the command whose internal name is the button id. No button
// there, or no name for it, is the invalid-call error and runs nothing.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

inline constexpr int32_t kMaxToolWindowButtons = 64;
inline constexpr size_t kMaxToolWindows = 64;

class CToolWindowObject : public kelto::CAutomationObject<CToolWindowObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    CToolWindowObject(std::u16string name, std::u16string namingProcedure)
        : name_(std::move(name)), namingProcedure_(std::move(namingProcedure)) {}
    const std::u16string& Name() const { return name_; }
    void Show() { visible_ = true; }

    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Add(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ButtonId(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetVisible(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutVisible(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Press(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::u16string name_;
    std::u16string namingProcedure_;  // empty: the button ids are the commands' internal names
    std::map<int32_t, std::u16string> buttons_;  // by place
    bool visible_ = false;
};

class CToolWindowsObject : public kelto::CAutomationObject<CToolWindowsObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    // Open(name, fill procedure, naming procedure?) -> the window. An empty name, an empty procedure name for a
    // new window, or a window past kMaxToolWindows is the invalid-call error; the procedure's
    // errors pass on, and a window it failed to fill is not kept.
    void Open(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    kelto::CDispatchPart* Find(std::u16string_view name) const;

    std::vector<plat::ComPtr<kelto::CDispatchPart>> windows_;
};

}  // namespace khost
