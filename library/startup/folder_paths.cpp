/*
 * Resolves folders and server programs from the registry, with fallbacks for missing entries.
 * ReadRegistryString is the base: it turns a refused read into "none", FindSetupFolder adds the
 * separator, and SearchFolderPath falls back to the application's Path. The procedures at the end
 * wrap these for macros, giving the text as a result or through a reference argument.
 */
#include "library/startup/folder_paths.h"

#include "common/runtime/macro_error.h"
#include "common/runtime/value_convert.h"
#include "library/frame/global_object_access.h"
#include "library/frame/host_edition.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

std::u16string NameArgument(kelto::CMacroArgs& args) {
    return kelto::runtime::ConvertToText(kelto::Dereferenced(*args.GetItem(0)));
}

}  // namespace

// Every edition other than home shares the school role.
const char16_t* UserHomeFolderRole(int32_t edition) {
    return edition == host_edition::kHome ? u"Vllib32UserKeltoZove" : u"Vllib32UserKeltoScl";
}

std::optional<std::u16string> ReadRegistryString(std::u16string_view path, std::u16string_view name) {
    // The views need not end in a null character, but the host call takes a plain pointer, so both
    // are copied into strings that live until it returns.
    const std::u16string keyPath(path);
    const std::u16string valueName(name);
    CMacroValue value;
    try {
        if (!CallMethodByName(*RequireGlobal(u"Registry"), u"VLRegGetString", &value,
                              CMacroArgSpec().SetWide(keyPath.c_str()), CMacroArgSpec().SetWide(valueName.c_str()))) {
            RaiseMissingMember();
        }
    } catch (const kelto::CMacroException& error) {
        // A "not implemented" error passes on to the caller. Any other macro error is reset, so
        // that it does not linger, and reads as no string.
        if (error.GetError().code == kelto::MacroErrorCode::kNotImplemented) throw;
        kelto::ResetMacroError();
        return std::nullopt;
    }
    if (!IsTextValue(value)) return std::nullopt;
    return TextOf(value);
}

// The stored folder is taken to end without a separator: "C:\Zove" becomes "C:\Zove\", and
// "/opt/zove" becomes "/opt/zove/".
std::optional<std::u16string> FindSetupFolder(std::u16string_view name) {
    const std::optional<std::u16string> folder = ReadRegistryString(kSetupFolderKey, name);
    if (!folder) return std::nullopt;
    // A local folder (an installation on this system records one) takes its own separator.
    return *folder + (folder->starts_with(u'/') ? u"/" : u"\\");
}

std::u16string OleServerPath(std::u16string_view className) {
    const std::u16string key =
        u"HKEY_LOCAL_MACHINE\\Software\\Classes\\" + std::u16string(className) + u"\\Protocol\\StdFileEditing\\server";
    // The settings file is consulted only when the registry gives no string for the class.
    if (std::optional<std::u16string> server = ReadRegistryString(key, u"")) return *server;
    // The input method's settings file names a server for every class alike.
    CMacroValue answer;
    CallProcedure(u"GetProfile", &answer, CMacroArgSpec().SetWide(u"IVRA10w.INI"), CMacroArgSpec().SetWide(u"環境"),
                  CMacroArgSpec().SetWide(u""));
    return kelto::runtime::ConvertToText(kelto::Dereferenced(answer));
}

std::u16string SearchFolderPath(std::u16string_view name) {
    if (std::optional<std::u16string> folder = FindSetupFolder(name)) return *folder;
    const auto application = GetApplication();
    if (!application) RaiseMissingMember();
    CMacroValue path;
    if (!GetPropertyByName(*application, u"Path", path)) RaiseMissingMember();
    // The application's Path is returned as the host gives it, with no separator added here; a
    // value that is not text gives an empty string.
    return IsTextValue(path) ? TextOf(path) : std::u16string();
}

std::u16string UserHomeDirectory() { return SearchFolderPath(UserHomeFolderRole(StoredHostEdition())); }

std::optional<std::u16string> FindUserHomeDirectory() { return FindSetupFolder(UserHomeFolderRole(StoredHostEdition())); }

void SearchFolderPathProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    SetTextValue(result, SearchFolderPath(NameArgument(args)));
}

void SearchFolderPath2Procedure(kelto::CMacroArgs& args, CMacroValue& result) {
    // Cleared first, so an unknown name leaves an empty value, which a macro can tell from a
    // folder. SEARCHFOLDERPATH would give the application's Path instead.
    result.Clear();
    if (std::optional<std::u16string> folder = FindSetupFolder(NameArgument(args))) SetTextValue(result, *folder);
}

void GetUserHomeDirectoryProcedure(kelto::CMacroArgs&, CMacroValue& result) { SetTextValue(result, UserHomeDirectory()); }

void SearchFilePathProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    SetTextValue(result, OleServerPath(NameArgument(args)));
}

void RegSearchFolderPathProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    // The folder is worked out before the reference is written, so an error during the search
    // leaves the caller's variable as it was.
    SetTextValue(kelto::Dereferenced(*args.GetItemAt(1)), SearchFolderPath(NameArgument(args)));
    result.SetBool(1);
}

void RegGetHomeDirProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    SetTextValue(kelto::Dereferenced(*args.GetItemAt(0)), UserHomeDirectory());
    result.SetBool(1);
}

}  // namespace klib
