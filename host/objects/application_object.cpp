/*
 * Answers the application object's script members, mostly by moving a value between the script and
 * a private field. Getters fill the result and ignore their arguments; putters convert the
 * incoming value, store it and leave the result alone. Object getters hand out a further reference
 * to something held in a member or found under a global name. The program folder and the printer
 * name are worked out when asked for. No order of calls is needed, since the fields have usable
 * starting values, and a putter here changes nothing beyond its own field.
 */
#include "host/objects/application_object.h"

#include <filesystem>
#include <system_error>

#include "common/dispatch/global_objects.h"
#include "common/runtime/macro_error.h"
#include "host/objects/host_value.h"
#include "platform/print/printer_info.h"
#include "platform/util/path_map.h"
#include "platform/util/utf16_string.h"

namespace khost {

void CApplicationObject::GetName(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, u"kelto"); }

void CApplicationObject::GetStatusBar(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // kAddRef gives the result a reference of its own while the member keeps the one it holds, so
    // a script that drops the value does not end the status bar. The window, work place, command
    // set and timer getters below rely on the same rule.
    result.SetObject(statusBar_.Get(), kelto::macro_ref::kAddRef);
}

void CApplicationObject::GetWindows(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(windows_.Get(), kelto::macro_ref::kAddRef);
}

void CApplicationObject::GetWorkPlace(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(workPlace_.Get(), kelto::macro_ref::kAddRef);
}

void CApplicationObject::GetCommandSet(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(commandSet_.Get(), kelto::macro_ref::kAddRef);
}

void CApplicationObject::GetTimers(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(timers_.Get(), kelto::macro_ref::kAddRef);
}

void CApplicationObject::GetCommandLine(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetResultText(result, commandLine_);
}
void CApplicationObject::PutCommandLine(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // Replaces the whole text; nothing is appended to or parsed out of the earlier command line.
    commandLine_ = ArgumentText(args, 0);
}

void CApplicationObject::IsStationaryManager(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(0); }

void CApplicationObject::GetPath(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    std::error_code error;
    // On Linux /proc/self/exe is a link to the running program, so the folder does not depend on
    // the working directory or on how the program was started. The error_code form reports a
    // failed read through the variable instead of throwing.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        // A failed read gives the empty text, without a separator, so callers that join a file
        // name to it get the bare name.
        SetResultText(result, u"");
        return;
    }
    const std::string folder = program.parent_path().string();
    // The mapping works on the folder without its trailing separator, and the separator is added
    // afterwards to suit the style: a backslash for a mapped path, a slash for a local one.
    if (const auto windows = plat::ProcessPathMapper().ToWindows(folder)) {
        SetResultText(result, *windows + u"\\");
        return;
    }
    // With no mapping, a program at /opt/kelto/host gives "/opt/kelto/".
    SetResultText(result, plat::Utf8ToUtf16(folder) + u"/");
}

void CApplicationObject::GetResolute(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(resolute_); }

void CApplicationObject::PutResolute(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    resolute_ = args.GetItem(0)->ToLong();
}

void CApplicationObject::GetActive(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(active_); }

void CApplicationObject::PutActive(kelto::CMacroArgs& args, kelto::CMacroValue&) { active_ = args.GetItem(0)->ToBool(); }

// Only sets the flag; nothing in this class clears it, so a second Quit changes nothing and
// Quitting stays true.
void CApplicationObject::Quit(kelto::CMacroArgs&, kelto::CMacroValue&) { quitting_ = true; }

void CApplicationObject::GetQuitting(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(quitting_); }

void CApplicationObject::GetDisplayFullScreen(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // True is handed out as -1, the automation convention in which a true boolean has all its bits
    // set; Initializing and AutoRedraw do the same.
    result.SetBool(fullScreen_ ? -1 : 0);
}
void CApplicationObject::PutDisplayFullScreen(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // The put value may be a reference to a script variable, so it is followed to the value it
    // stands for before the conversion. The numeric and boolean putters below that use GetPutValue
    // do likewise.
    fullScreen_ = kelto::Dereferenced(*args.GetPutValue()).ToBool();
}
void CApplicationObject::GetHelpFile(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, helpFile_); }
void CApplicationObject::PutHelpFile(kelto::CMacroArgs& args, kelto::CMacroValue&) { helpFile_ = ArgumentText(args, 0); }
void CApplicationObject::GetHelpCommand(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(helpCommand_); }
void CApplicationObject::PutHelpCommand(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // The number is stored as it comes, without a check against known help commands, and reads
    // back unchanged.
    helpCommand_ = kelto::Dereferenced(*args.GetPutValue()).ToLong();
}
void CApplicationObject::GetCaption(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, caption_); }
void CApplicationObject::PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue&) { caption_ = ArgumentText(args, 0); }
void CApplicationObject::GetForeColor(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(foreColor_); }
void CApplicationObject::PutForeColor(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    foreColor_ = kelto::Dereferenced(*args.GetPutValue()).ToLong();
}

void CApplicationObject::GetRunEmbedded(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(0); }
void CApplicationObject::GetRunAutomation(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(0); }
void CApplicationObject::GetInitializing(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(initializing_ ? -1 : 0);
}
void CApplicationObject::PutInitializing(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // Nothing here turns the flag off by itself: it starts true and stays so until a put stores
    // false.
    initializing_ = kelto::Dereferenced(*args.GetPutValue()).ToBool();
}
void CApplicationObject::GetAutoRedraw(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(autoRedraw_ ? -1 : 0); }
void CApplicationObject::PutAutoRedraw(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    autoRedraw_ = kelto::Dereferenced(*args.GetPutValue()).ToBool();
}
namespace {

// The host's global object of that name, which the application also owns.
void SetGlobalResult(const char16_t* name, kelto::CMacroValue& result) {
    // The lookup is made on each call, so the answer follows whatever is registered under the name
    // at that moment. The local pointer gives up its reference on return, which is why the result
    // must take its own.
    const plat::ComPtr<kelto::CDispatchPart> object = kelto::LookupGlobalObject(name);
    // A name that is not registered raises the member-not-found error and does not return an empty
    // object, so this must stay ahead of the use of the pointer.
    if (!object) kelto::RaiseMacroError(kelto::MacroErrorCode::kMemberNotFound);
    result.SetObject(object.Get(), kelto::macro_ref::kAddRef);
}

}  // namespace

void CApplicationObject::GetToolBars(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetGlobalResult(u"ToolBars", result);
}

void CApplicationObject::GetProjects(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetGlobalResult(u"Projects", result);
}

void CApplicationObject::Printer(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // The name is filled in on the first call and kept, so later calls return the member without
    // reading the default again.
    if (printerName_.empty()) {
        const std::string_view name = plat::kDefaultPrinterName;
        // Each char becomes one UTF-16 unit with no decoding, which is correct only while the
        // default name is plain ASCII.
        printerName_.assign(name.begin(), name.end());
    }
    SetResultText(result, printerName_);
}

void CApplicationObject::GetWindowState(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(windowState_); }
void CApplicationObject::PutWindowState(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // The state is not checked against 0 to 2 and does not alter the stored place or size.
    windowState_ = kelto::Dereferenced(*args.GetPutValue()).ToLong();
}
void CApplicationObject::GetLeft(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(left_); }
void CApplicationObject::PutLeft(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    left_ = kelto::Dereferenced(*args.GetPutValue()).ToLong();
}
void CApplicationObject::GetTop(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(top_); }
void CApplicationObject::PutTop(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    top_ = kelto::Dereferenced(*args.GetPutValue()).ToLong();
}
void CApplicationObject::GetWidth(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(width_); }
void CApplicationObject::PutWidth(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // GetClientWidth reads this same field, so a put of 800 also makes the client width 800.
    width_ = kelto::Dereferenced(*args.GetPutValue()).ToLong();
}
void CApplicationObject::GetHeight(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(height_); }
void CApplicationObject::PutHeight(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    height_ = kelto::Dereferenced(*args.GetPutValue()).ToLong();
}

void CApplicationObject::GetCanUnload(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(canUnload_ ? 1 : 0); }

void CApplicationObject::GetCanClose(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(canClose_ ? 1 : 0); }

void CApplicationObject::PutCanClose(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    canClose_ = kelto::Dereferenced(*args.GetPutValue()).ToBool();
}

void CApplicationObject::PutCanUnload(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // Independent of CanClose: the two flags are stored apart, and a put to one never changes the
    // other.
    canUnload_ = kelto::Dereferenced(*args.GetPutValue()).ToBool();
}

void CApplicationObject::GetVisible(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(visible_ ? 1 : 0); }

void CApplicationObject::PutVisible(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    visible_ = kelto::Dereferenced(*args.GetPutValue()).ToBool();
}

}  // namespace khost
