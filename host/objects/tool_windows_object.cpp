/*
 * Keeps a set of named tool windows and runs the command behind a pressed button. Open looks a
 * window up through Find and, for a new name, builds one, passes it to the fill procedure and then
 * stores it in windows_. Press turns a button position into a command name, taken from the stored
 * id or from the naming procedure, and hands it to COMMANDSETRUN. Refused calls go through
 * RefuseToolWindowCall, which raises the error and does not return, so the code after it can rely
 * on the check.
 */
#include "host/objects/tool_windows_object.h"

#include "common/runtime/macro_error.h"
#include "host/objects/host_value.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"

namespace khost {
namespace {

// How COMMANDSETRUN takes the command's name.
constexpr int32_t kWrittenCommandName = 1;
constexpr int32_t kInternalCommandName = 2;

[[noreturn]] void RefuseToolWindowCall() { kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall); }

// The cast holds only for parts whose outer object is a CToolWindowObject; windows_ meets this
// because Open alone adds to it.
CToolWindowObject& ToolWindowOf(const plat::ComPtr<kelto::CDispatchPart>& part) {
    return *static_cast<CToolWindowObject*>(part->GetOuterObject());
}

}  // namespace

void CToolWindowObject::GetName(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, name_); }

void CToolWindowObject::Add(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t position = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    std::u16string id = ArgumentText(args, 1);
    // Places may be filled in any order and with gaps. The taken place must be refused here, since
    // emplace would keep the old id without an error.
    if (position < 1 || position > kMaxToolWindowButtons || id.empty() || buttons_.contains(position)) RefuseToolWindowCall();
    buttons_.emplace(position, std::move(id));
}

void CToolWindowObject::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(buttons_.size()));
}

void CToolWindowObject::ButtonId(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // An unknown place gives empty text here, while Press refuses it.
    const auto found = buttons_.find(kelto::Dereferenced(*args.GetItem(0)).ToLong());
    SetResultText(result, found == buttons_.end() ? std::u16string_view() : std::u16string_view(found->second));
}

void CToolWindowObject::Press(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t position = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    const auto found = buttons_.find(position);
    if (found == buttons_.end()) RefuseToolWindowCall();
    // Without a naming procedure the button id is itself the command, and the return keeps the
    // naming path below from running.
    if (namingProcedure_.empty()) {
        return klib::CallProcedure(u"COMMANDSETRUN", nullptr, kelto::CMacroArgSpec().SetWide(found->second.c_str()),
                                   kelto::CMacroArgSpec().SetLong(kInternalCommandName));
    }
    kelto::CMacroValue named;
    // Asked again at each press, so the same button can run a different command later.
    klib::CallProcedure(namingProcedure_.c_str(), &named, kelto::CMacroArgSpec().SetLong(position));
    const std::u16string command = klib::TextOf(kelto::Dereferenced(named));
    if (command.empty()) RefuseToolWindowCall();
    klib::CallProcedure(u"COMMANDSETRUN", nullptr, kelto::CMacroArgSpec().SetWide(command.c_str()),
                        kelto::CMacroArgSpec().SetLong(kWrittenCommandName));
}

void CToolWindowObject::GetVisible(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(visible_ ? -1 : 0); }

void CToolWindowObject::PutVisible(kelto::CMacroArgs& args, kelto::CMacroValue&) { visible_ = args.GetPutValue()->ToBool(); }

kelto::CDispatchPart* CToolWindowsObject::Find(std::u16string_view name) const {
    // Names are compared exactly, case included, so "Draw" and "draw" are two windows.
    for (const auto& window : windows_) {
        if (ToolWindowOf(window).Name() == name) return window.Get();
    }
    return nullptr;
}

void CToolWindowsObject::Open(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    std::u16string name = ArgumentText(args, 0);
    if (name.empty()) RefuseToolWindowCall();
    plat::ComPtr<kelto::CDispatchPart> window(Find(name));
    if (!window) {
        // The procedure names are read only for a new window; opening a kept one ignores them.
        const std::u16string procedure = ArgumentText(args, 1);
        if (procedure.empty() || windows_.size() >= kMaxToolWindows) RefuseToolWindowCall();
        window = kelto::AdoptDispatch(new CToolWindowObject(std::move(name), ArgumentText(args, 2)));
        // Runs before push_back, so an error raised here skips the push and the next Open of that
        // name starts with a new window.
        klib::CallProcedure(procedure.c_str(), nullptr, kelto::CMacroArgSpec().SetObject(window.Get()));
        windows_.push_back(window);
    }
    // Reached for new and kept windows alike, so a window hidden through Visible shows again.
    ToolWindowOf(window).Show();
    result.SetObject(window.Get(), kelto::macro_ref::kAddRef);
}

void CToolWindowsObject::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    kelto::CDispatchPart* const found =
        NamedOrNumberedItem(args, windows_, [this](std::u16string_view name) { return Find(name); });
    if (found) result.SetObject(found, kelto::macro_ref::kAddRef);
}

void CToolWindowsObject::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(windows_.size()));
}

}  // namespace khost
