/*
 * Keeps one folder string for the file dialogs and works it out again on a refresh or when it is
 * asked for while empty. Setting a folder changes the kept string and also stores it where the
 * next refresh will look: in the file options while a fixed folder is on, otherwise in the dialog
 * data.
 */
#include "library/file/default_file_path.h"

#include "common/runtime/macro_array.h"
#include "library/frame/macro_array_access.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/dialog_data.h"
#include "library/startup/folder_paths.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr char16_t kCommonFileDialog[] = u"File共通";
constexpr char16_t kDocumentFolderRole[] = u"DocumentMyhome";

// Never destroyed: the library object clears it at its end, which may come during the process's
// exit, after function-local statics have gone.
std::u16string& AplDefaultFilePath() {
    static auto* path = new std::u16string;
    return *path;
}

// The result points to the element itself, not to a copy, so it must not be used after `options`
// has gone or changed.
const CMacroValue* KeyedOption(const CMacroValue& options, const char16_t* key) {
    const CMacroValue& resolved = kelto::Dereferenced(options);
    if (resolved.GetType() != kelto::macro_type::kArray || !resolved.GetArray()) return nullptr;
    const CMacroValue* element = resolved.GetArray()->Find(kelto::MacroArray::Key{std::u16string(key)});
    return element ? &kelto::Dereferenced(*element) : nullptr;
}

// The dialog data of "File共通" as the cache and the registry remember it.
void LoadCommonFileDialogData(CMacroValue& data) {
    CMacroValue request;
    request.MakeArray();
    SetTextValue(request.GetArray()->Slot(kelto::MacroArray::Key{1}), kCommonFileDialog);
    data.Clear();
    data.Copy(request);
    LoadDialogData(request, data, DialogKeys::kProfile);
}

std::u16string LastUsedFolder() {
    CMacroValue data;
    LoadCommonFileDialogData(data);
    CMacroValue folder;
    // A missing element gives an empty string, which sends the refresh on to the document folder.
    if (!GetArrayItem(data, folder, CMacroArgSpec().SetLong(2), CMacroArgSpec().SetLong(1))) return {};
    return TextOf(folder);
}

void RefreshAplDefaultFilePath() {
    std::u16string folder;
    // A true answer ends the search even when the folder name is missing. The kept path is then
    // empty, and the next request for it refreshes again.
    if (GetFixedFolder(folder)) {
        AplDefaultFilePath() = std::move(folder);
        return;
    }
    folder = LastUsedFolder();
    if (folder.empty()) folder = SearchFolderPath(kDocumentFolderRole);
    AplDefaultFilePath() = std::move(folder);
}

}  // namespace

// The options are asked for on each call and not kept here. When the option is off or missing,
// `folder` is left as it was.
bool GetFixedFolder(std::u16string& folder) {
    CMacroValue options;
    CallProcedure(u"GETREGFILEOPTION", &options);
    const CMacroValue* fixed = KeyedOption(options, u"FixedFolder");
    if (!fixed || !fixed->ToBool()) return false;
    const CMacroValue* name = KeyedOption(options, u"FixedFolderName");
    folder = name ? TextOf(*name) : std::u16string();
    return true;
}

void ClearAplDefaultFilePath() { AplDefaultFilePath().clear(); }

void RefreshAplDefaultFilePathProcedure(kelto::CMacroArgs&, CMacroValue&) { RefreshAplDefaultFilePath(); }

void GetAplDefaultFilePathProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    // Empty doubles as "not worked out yet", so the first request after ClearAplDefaultFilePath
    // finds the folder anew.
    if (AplDefaultFilePath().empty()) RefreshAplDefaultFilePath();
    SetTextValue(result, AplDefaultFilePath());
}

void SetAplDefaultFilePathProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const std::u16string path = TextOf(*args.GetItem(0));
    AplDefaultFilePath() = path;
    std::u16string fixed;
    // Only the yes or no matters here, as it chooses where to store the path; the old fixed name
    // is read and dropped.
    if (GetFixedFolder(fixed)) {
        CallProcedure(u"SETREGFILEOPTION", nullptr, CMacroArgSpec().SetWide(u"FixedFolderName"),
                      CMacroArgSpec().SetWide(path.c_str()));
        return;
    }
    CMacroValue data;
    // Loaded before the change so that the save writes the dialog's other remembered elements back
    // along with the new (2, 1).
    LoadCommonFileDialogData(data);
    PutArrayItem(data, CMacroArgSpec().SetWide(path.c_str()), CMacroArgSpec().SetLong(2), CMacroArgSpec().SetLong(1));
    SaveDialogData(data, DialogKeys::kProfile);
}

}  // namespace klib
