/*
 * Answers macros' questions about the host's commands and keeps the state that macros set.
 * IsGreyed decides from the application's modes and the active window's modes whether a command
 * group is blocked; GetGrayoutStatus and GrayoutMenubar both rest on it, so they follow one rule.
 * The menubar cache is used in order: InitializeMenubarCache, AddMenubarCache for a menu,
 * AddMenubarItem for its commands, then GrayoutMenubar before GetMenubarGreyed. Key tables are
 * loaded into and saved from the global Keys object, not kept here. Many of the remaining methods
 * store a value for a later read or give a fixed answer.
 */
#include "host/objects/status_object.h"

#include <iostream>

#include "common/dispatch/global_objects.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "host/objects/host_value.h"
#include "host/objects/menu_internal_names.h"
#include "host/objects/key_table_file.h"
#include "host/objects/keys_object.h"
#include "host/objects/window_object.h"
#include "library/frame/late_bound_call.h"
#include "library/menus/command_by_name.h"

namespace khost {
namespace {

namespace name_kind = klib::command_name_kind;

// The handle of the host's active window; 0 when there is none.
int32_t ActiveWindowHandle() {
    // The answer is also 0 when the Window global is an object of another type, because the cast
    // then yields null.
    const auto window = kelto::LookupGlobalObject(u"Window");
    const auto* object = window ? dynamic_cast<const CWindowObject*>(window->GetOuterObject()) : nullptr;
    return object ? object->Handle() : 0;
}

// The command an argument names: an id with kind 3, else an internal name.
const HostCommand* NamedCommand(const kelto::CMacroArgs& args, int32_t kind) {
    // A kind other than kId falls through to the name lookup, so an unknown kind raises no error
    // here.
    if (kind == name_kind::kId) return FindCommandById(args.GetItem(0)->ToLong());
    return FindCommandByInternalName(ArgumentText(args, 0));
}

// The toolbox's size of a plain button, in pixels.
constexpr int32_t kButtonSize = 24;

}  // namespace

void CStatusObject::GetKeyAssign(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(keyAssign_); }

void CStatusObject::PutKeyAssign(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    keyAssign_ = args.GetItem(0)->ToLong();
}

void CStatusObject::SetKeyAssign(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // Saved before the write because it is the answer. On a new object, whose mode is 1, passing 3
    // answers 1 and leaves 3 set.
    const int32_t previous = keyAssign_;
    keyAssign_ = args.GetItem(0)->ToLong();
    result.SetLong(previous);
}

void CStatusObject::GetGuidance(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, guidance_); }

void CStatusObject::PutGuidance(kelto::CMacroArgs& args, kelto::CMacroValue&) { guidance_ = ArgumentText(args, 0); }

void CStatusObject::GetGrayoutQueue(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetLong(grayedOut_.count(args.GetItem(0)->ToLong()) != 0 ? 1 : 0);
}

void CStatusObject::SetGrayoutQueue(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // The queue is a set, so a mode queued twice is held once and a single ResetGrayoutQueue takes
    // it out.
    grayedOut_.insert(args.GetItem(0)->ToLong());
}

void CStatusObject::ResetGrayoutQueue(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    grayedOut_.erase(args.GetItem(0)->ToLong());
}

void CStatusObject::InitializeGrayoutLibrary(kelto::CMacroArgs&, kelto::CMacroValue&) {
    // Only the mode sets are emptied; the menubar cache and its last greyed state stay as they
    // are.
    grayedOut_.clear();
    windowGrayedOut_.clear();
}

void CStatusObject::SetWindowGrayoutQueue(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // Indexing creates the window's set on its first mode. The other window methods use find, so
    // that asking about a window adds no entry.
    windowGrayedOut_[args.GetItem(0)->ToLong()].insert(args.GetItem(1)->ToLong());
}

void CStatusObject::ResetWindowGrayoutQueue(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const auto window = windowGrayedOut_.find(args.GetItem(0)->ToLong());
    if (window == windowGrayedOut_.end()) return;
    window->second.erase(args.GetItem(1)->ToLong());
    // An empty set is dropped so that windowGrayedOut_.empty() tells IsGreyed truly that no window
    // has modes.
    if (window->second.empty()) windowGrayedOut_.erase(window);
}

void CStatusObject::GetWindowGrayoutQueue(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const auto window = windowGrayedOut_.find(args.GetItem(0)->ToLong());
    result.SetLong(window != windowGrayedOut_.end() && window->second.count(args.GetItem(1)->ToLong()) != 0 ? 1 : 0);
}

// One mode that greys the group is enough. The application's modes count whichever window is
// active, while a window's own modes count only while that window is the active one.
bool CStatusObject::IsGreyed(CommandGroup group) const {
    for (const int32_t mode : grayedOut_) {
        if (ModeGreys(mode, group)) return true;
    }
    // Most commands are asked while no window has modes of its own: skip the window lookup then.
    if (windowGrayedOut_.empty()) return false;
    const auto window = windowGrayedOut_.find(ActiveWindowHandle());
    if (window == windowGrayedOut_.end()) return false;
    for (const int32_t mode : window->second) {
        if (ModeGreys(mode, group)) return true;
    }
    return false;
}

void CStatusObject::GetGrayoutStatus(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // The kind is tested first, so item 0 is converted to a number only when it is an id. Id 0
    // looks at the application's queue alone and ignores the windows' queues.
    if (args.GetItem(1)->ToLong() == name_kind::kId && args.GetItem(0)->ToLong() == 0) {
        result.SetLong(grayedOut_.empty() ? 1 : 0);
        return;
    }
    const HostCommand* command = NamedCommand(args, args.GetItem(1)->ToLong());
    // The sense is opposite to GetGrayoutQueue: 1 here means usable, 1 there means the mode is
    // queued. An unknown command gives 0, just like a greyed one.
    result.SetLong(command && !IsGreyed(command->group) ? 1 : 0);
}

void CStatusObject::ConvertName(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t kind = args.GetItem(1)->ToLong();
    // A menu tag goes through the internal-name lookup, so it also serves to test whether the host
    // knows the tag. A kind other than these two finds no command and gives empty text.
    const HostCommand* command = kind == name_kind::kWritten ? FindCommandByWrittenName(ArgumentText(args, 0))
                                 : kind == name_kind::kMenuTag  ? FindCommandByInternalName(ArgumentText(args, 0))
                                                     : nullptr;
    SetResultText(result, command ? command->internalName : std::u16string_view());
}

void CStatusObject::GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // Only the id in item 0 is read; a kind passed with it has no effect on the answer.
    const HostCommand* command = FindCommandById(args.GetItem(0)->ToLong());
    SetResultText(result, command ? command->internalName : std::u16string_view());
}

void CStatusObject::GetCommandID(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // Controls are named by internal names, commands run by their written names (the drawing
    // buttons' group presses); the two never coincide.
    const std::u16string name = ArgumentText(args, 0);
    const HostCommand* command = FindCommandByInternalName(name);
    if (!command) command = FindCommandByWrittenName(name);
    result.SetLong(command ? command->id : 0);
}

void CStatusObject::GetMenuCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // The kind is optional: a single argument is taken as an internal name. GetCount is checked
    // first so that item 1 is read only when it was passed.
    const HostCommand* command = NamedCommand(args, args.GetCount() > 1 ? args.GetItem(1)->ToLong() : name_kind::kInternal);
    SetResultText(result, command ? command->caption : std::u16string_view());
}

void CStatusObject::GetHelpText(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, u""); }

void CStatusObject::GetCommandGuidance(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string name = ArgumentText(args, 0);
    const HostCommand* command = FindCommandByInternalName(name);
    // The caption is turned into a u16string so that both branches have the type of name.
    SetResultText(result, command ? std::u16string(command->caption) : name);
}

void CStatusObject::GetDisableStage(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(0); }

void CStatusObject::GetHelpContextID(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(0); }

void CStatusObject::RenewText(kelto::CMacroArgs&, kelto::CMacroValue&) {}

void CStatusObject::GetCheckStatus(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(2); }

void CStatusObject::InitializeMenubarCache(kelto::CMacroArgs&, kelto::CMacroValue&) { menubarCache_.Initialize(); }

void CStatusObject::AddMenubarCache(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string name = ArgumentText(args, 0);
    // The menu is cached under the name as given. The internal name goes only into the result,
    // which stays untouched when the caption is not known.
    menubarCache_.AddMenu(name, args.GetItem(1)->ToBool());
    if (const auto internal = InternalMenuName(name)) SetResultText(result, *internal);
}

void CStatusObject::AddMenubarItem(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    menubarCache_.AddCommand(ArgumentText(args, 0));
}

void CStatusObject::GrayoutMenubar(kelto::CMacroArgs&, kelto::CMacroValue&) {
    // The callback answers whether a command may run, by the same rule as GetGrayoutStatus, so a
    // cached name the host does not know counts as unusable. Modes queued after this call do not
    // reach the menus until it is made again.
    menubarCache_.Apply(
        [this](const std::u16string& name) {
            const HostCommand* command = FindCommandByInternalName(name);
            return command && !IsGreyed(command->group);
        },
        disableMenubarGrayout_);
}

void CStatusObject::GetMenubarGreyed(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetLong(menubarCache_.IsGreyed(args.GetItem(0)->ToLong()) ? 1 : 0);
}

void CStatusObject::GetMenubarGrayoutCache(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    menubarCache_.Store(result);
}

void CStatusObject::PutMenubarGrayoutCache(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    menubarCache_.Load(*args.GetPutValue());
}

void CStatusObject::GetDisableMenubarGrayout(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(disableMenubarGrayout_);
}

void CStatusObject::PutDisableMenubarGrayout(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // Setting the flag changes no menu by itself; it takes part in the next GrayoutMenubar, which
    // passes it to Apply.
    disableMenubarGrayout_ = args.GetPutValue()->ToBool();
}

void CStatusObject::GetGrayoutCacheMode(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(grayoutCacheMode_);
}

void CStatusObject::PutGrayoutCacheMode(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    grayoutCacheMode_ = args.GetPutValue()->ToBool();
}

void CStatusObject::GetToolboxControlData(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // Toolbox item names (kind 1) are the internal names here.
    if (!FindCommandByInternalName(ArgumentText(args, 0))) return;
    // Reached only for a known command. The early return above leaves the result as it came in,
    // which stands for no control.
    result.MakeArray();
    // Only the first pair spells out its type and the braced ones after it take that type, so each
    // entry must be a text key with an int.
    for (const auto& [key, value] : {std::pair{u"S", 0}, {u"T", 1}, {u"W", kButtonSize}, {u"H", kButtonSize}}) {
        result.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(key)}).SetLong(value);
    }
}

void CStatusObject::GetToolboxLibraryName(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, u""); }

void CStatusObject::GetToolHint(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const HostCommand* command = FindCommandByInternalName(ArgumentText(args, 0));
    SetResultText(result, command ? command->writtenName : std::u16string_view());
}

void CStatusObject::OpenESCMenu(kelto::CMacroArgs&, kelto::CMacroValue&) { std::cout << "ESC menu\n"; }

namespace {

// Raises the member-not-found error when the Keys global is missing or of another type, so callers
// need no null check. The reference does not own the table: the local pointer is released on
// return, so something else must hold the object while the reference is used.
CKeysObject& HostKeys() {
    const plat::ComPtr<kelto::CDispatchPart> keys = kelto::LookupGlobalObject(u"Keys");
    auto* table = keys ? dynamic_cast<CKeysObject*>(keys->GetOuterObject()) : nullptr;
    if (table == nullptr) kelto::RaiseMacroError(kelto::MacroErrorCode::kMemberNotFound);
    return *table;
}

}  // namespace

void CStatusObject::LoadKeyTableFile(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // Fetched before the file is read, so a missing Keys object raises its error first.
    CKeysObject& keys = HostKeys();
    KeyAssignments loaded;
    // The khost:: prefix is needed, as the bare name inside the class would find this method
    // itself. The file is read into loaded and the live assignments are replaced only on kOk, so a
    // load that fails part way does not disturb them.
    const int32_t answer = khost::LoadKeyTableFile(ArgumentText(args, 0), CKeysObject::kMaxAssignedKeys, loaded);
    if (answer == key_table_code::kOk) keys.ReplaceAssignments(std::move(loaded));
    result.SetLong(answer);
}

void CStatusObject::SaveKeyTableFile(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // Writes the assignments Keys holds now and hands the writer's code back unchanged. A missing
    // Keys object raises an error instead of giving a code.
    result.SetLong(khost::SaveKeyTableFile(ArgumentText(args, 0), HostKeys().Assignments()));
}

void CStatusObject::InformDisplayFunctionKey(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    functionKeyDisplayed_ = args.GetItem(0)->ToBool();
}

void CStatusObject::GetFunctionKeyDisplayed(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(functionKeyDisplayed_ ? -1 : 0);
}

void CStatusObject::GetInterface(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // Without a session object the result stays as it came in.
    if (const auto session = kelto::LookupGlobalObject(u"KeltoSession")) {
        static_cast<void>(klib::GetPropertyByName(*session, u"RECORD", result));
    }
}

namespace {

// The longs of a call's arguments, as decimal text joined by blanks.
std::u16string LongsText(const kelto::CMacroArgs& args) {
    std::string text;
    // The blank goes before each item but the first, so 3, 1 and 40 give "3 1 40", and a call
    // without arguments gives empty text.
    for (uint32_t k = 0; k < args.GetCount(); ++k) {
        if (k > 0) text += ' ';
        text += std::to_string(kelto::Dereferenced(*args.GetItem(k)).ToLong());
    }
    // Digits, minus signs and blanks are ASCII, so widening the text char by char gives correct
    // UTF-16.
    return std::u16string(text.begin(), text.end());
}

}  // namespace

// A new call replaces the whole text, so only the last notice can be read back. However many
// arguments come, they are all kept.
void CStatusObject::InformActivate(kelto::CMacroArgs& args, kelto::CMacroValue&) { lastActivation_ = LongsText(args); }
void CStatusObject::GetLastActivation(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetResultText(result, lastActivation_);
}
void CStatusObject::SetInquireInstructionResult(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    inquireInstructionResult_ = LongsText(args);
}
void CStatusObject::GetInquireInstructionResult(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetResultText(result, inquireInstructionResult_);
}
void CStatusObject::SetHostNames(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // The bar is there even when both names are empty, so a reader can tell that from the empty
    // text before the first call.
    hostNames_ = ArgumentText(args, 0) + u"|" + ArgumentText(args, 1);
}
void CStatusObject::GetHostNames(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, hostNames_); }
void CStatusObject::GetCapture(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(captured_); }
// Stores just the number a script gives, for GetCapture to read back; no mouse capture is
// requested from the platform here.
void CStatusObject::PutCaptured(kelto::CMacroArgs& args, kelto::CMacroValue&) { captured_ = args.GetItem(0)->ToLong(); }

void CStatusObject::FreeGrayoutLibrary(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // Shares the initializer so that start and end clear the same sets. The object stays usable
    // afterwards, and modes can be queued again.
    InitializeGrayoutLibrary(args, result);
}

}  // namespace khost
