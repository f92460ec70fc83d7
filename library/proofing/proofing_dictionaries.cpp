/*
 * Reads, changes and restores the stored dictionary choices and the confirm flag of the
 * proofreading tools. Each key is handled as one array with named elements, which passes through
 * ReadProofingKey and WriteProofingKey. The spell-check selection is also kept in a cache: reading
 * the selection fills it, and setting one merges the change with it, so a partial change relies on
 * an earlier read. The repair procedures build fresh defaults and write them to the key named by
 * their argument.
 */
#include "library/proofing/proofing_dictionaries.h"

#include <string_view>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/file/file_existence.h"
#include "library/file/path_split.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/menus/toolbox_calls.h"
#include "library/menus/proofreading_confirm.h"
#include "library/proofing/proofing_registry.h"
#include "library/startup/folder_paths.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

constexpr std::u16string_view kDictionaryFilesKey = u"\\Common\\Pelmo\\COptionDic2";
constexpr std::u16string_view kDictionarySelectionKey = u"\\Common\\SpellCheck\\EDicUT\\DicSelect";
constexpr std::u16string_view kProofingFlagsKey = u"\\Common\\Pelmo\\Flags";
// These two names go to ReadProofingKey together with the key; they match the repair procedures
// below, which take a key as their argument.
constexpr char16_t kRepairDictionaryFiles[] = u"RepairPelmoDicRegKey";
constexpr char16_t kRepairDictionarySelection[] = u"RepairSpellCheckDicRegKey";
constexpr std::u16string_view kSystemDictionary = u"JPelmo2s.dic";
constexpr std::u16string_view kUserDictionary = u"JPelmo2u.dic";

// A fresh selection in its order; the file names of the dictionaries lie in the folder.
struct SelectionDefault {
    std::u16string_view name;
    std::u16string_view file;  // a text element (a dictionary file when `inFolder`)
    int32_t number;            // a number element when `file` is empty and not `text`
    bool text;
    bool inFolder;
};
// The flags tell which field of a row counts: `number` when `text` is false, otherwise `file`,
// with the dictionary folder put before it when `inFolder` is set. EWordDic thus becomes the
// folder's path followed by VLEng2.dss.
constexpr SelectionDefault kSelectionDefaults[] = {
    {u"EWordDic", u"VLEng2.dss", 0, true, true},     {u"JWordDicUse", u"", 1, false, false},
    {u"JWordDic", u"VLJpnnm.dss", 0, true, true},    {u"UserDic1Use", u"", 1, false, false},
    {u"UserDic1", u"VLEng2u.dss", 0, true, true},    {u"UserDic2Use", u"", 0, false, false},
    {u"UserDic2", u"", 0, true, false},              {u"UserDic3Use", u"", 0, false, false},
    {u"UserDic3", u"", 0, true, false},              {u"DicTgtNo", u"", 0, false, false},
    {u"DicSelect", u"", 25, false, false},
};

// References are followed first, so a macro variable passed by reference gives its content.
std::u16string TextArgument(const kelto::CMacroArgs& args, uint32_t index) {
    return TextOf(kelto::Dereferenced(*args.GetItem(index)));
}

CMacroValue* heldDictionarySelection = nullptr;

// Never destroyed: the library's exit may still reach it.
CMacroValue& SelectionCache() {
    if (!heldDictionarySelection) heldDictionarySelection = new CMacroValue;
    return *heldDictionarySelection;
}

void WriteDefaultDictionaryFiles(std::u16string_view key) {
    CMacroValue files;
    files.MakeArray();
    SetTextValue(files.GetArray()->Slot(NameKey(u"JDicFile")), ProofingDictionaryPath(kSystemDictionary));
    SetTextValue(files.GetArray()->Slot(NameKey(u"JUserDicFile")), ProofingDictionaryPath(kUserDictionary));
    WriteProofingKey(key, files);
}

bool IsUsableDictionaryFile(const std::u16string& path) {
    // The length is tested first, so a path too long to be stored is refused without a look at the
    // disk.
    return path.size() <= kMaxStoredProofingText && FileExistsAsFile(path);
}

// Stdlib's current folder; empty when the host does not tell it.
std::u16string CurrentFolder() {
    const auto stdlib = GetGlobalObject(u"Stdlib");
    CMacroValue folder;
    if (!stdlib || !CallMethodByName(*stdlib, u"GetCurrentDirectory", &folder, CMacroArgSpec().SetLong(0))) return {};
    return TextOf(folder);
}

// A given path decides alone: its folder when that exists, otherwise the current folder. Without a
// path, a named folder is taken when it exists, and `fallback` otherwise, unchecked. Only when
// both are empty is `fallback` itself checked, with the current folder behind it. So an empty
// path, a missing D:\Gone and the fallback C:\Dic give C:\Dic.
std::u16string SelectionFolder(const std::u16string& path, const std::u16string& folder, const std::u16string& fallback) {
    if (!path.empty()) {
        const std::u16string candidate = SplitFolderAndFile(path).folder;
        return !candidate.empty() && FileExistsAsFolder(candidate) ? candidate : CurrentFolder();
    }
    if (!folder.empty()) return FileExistsAsFolder(folder) ? folder : fallback;
    return FileExistsAsFolder(fallback) ? fallback : CurrentFolder();
}

}  // namespace

// The file name is joined on directly, so the folder path has to end with its separator.
std::u16string ProofingDictionaryPath(std::u16string_view file) { return SearchFolderPath(u"VLDIC") + std::u16string(file); }

// Gives the default path in the dictionary folder; the path stored under the key is not read.
void GetPelmoDicProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    SetTextValue(result, ProofingDictionaryPath(kSystemDictionary));
}

void GetPelmoUserDicProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    SetTextValue(result, ProofingDictionaryPath(kUserDictionary));
}

void SetPelmoDicProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const std::u16string path = TextArgument(args, 0);
    // The answer -1 means that the path was refused and nothing was written; 0 follows the write.
    if (!IsUsableDictionaryFile(path)) return result.SetLong(-1);
    CMacroValue files;
    files.MakeArray();
    SetTextValue(files.GetArray()->Slot(NameKey(u"JDicFile")), path);
    WriteProofingKey(kDictionaryFilesKey, files);
    result.SetLong(0);
}

void SetPelmoUserDicProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const std::u16string path = TextArgument(args, 0);
    if (!IsUsableDictionaryFile(path)) return result.SetLong(-1);
    CMacroValue files;
    // The stored array is read first, so that its other elements go back with the new user
    // dictionary.
    ReadProofingKey(kDictionaryFilesKey, kRepairDictionaryFiles, ProofingKeyForm::kDictionaryFiles, files);
    SetTextValue(files.GetArray()->Slot(NameKey(u"JUserDicFile")), path);
    WriteProofingKey(kDictionaryFilesKey, files);
    result.SetLong(0);
}

void RepairPelmoDicRegKeyProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    WriteDefaultDictionaryFiles(TextArgument(args, 0));
}

void GetSpellCheckDicProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    CMacroValue selection;
    ReadProofingKey(kDictionarySelectionKey, kRepairDictionarySelection, ProofingKeyForm::kDictionarySelection, selection);
    // Renewed at each read, so that a later change is merged with the selection the host was last
    // given.
    CMacroValue& cache = SelectionCache();
    cache.Clear();
    cache.Copy(selection);
    result.Clear();
    result.Copy(selection);
}

void SetSpellCheckDicProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const CMacroValue& change = kelto::Dereferenced(*args.GetItem(0));
    // Only an array has named elements to merge; any other type raises the error before the key or
    // the cache is reached.
    if (change.GetType() != kelto::macro_type::kArray) kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    CMacroValue merged;
    // With no array in the cache, `merged` starts out empty and the change has to satisfy the
    // key's form by itself.
    if (SelectionCache().GetType() == kelto::macro_type::kArray) merged.Copy(SelectionCache());
    MergeProofingArray(merged, change);
    // Checked after the merge, because a partial change need not have the full form on its own. A
    // selection that fails is not written.
    if (!HasProofingKeyForm(ProofingKeyForm::kDictionarySelection, merged)) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    }
    WriteProofingKey(kDictionarySelectionKey, merged);
    // The cache takes the new selection only after the write has returned, so an error raised
    // there skips this step.
    CMacroValue& cache = SelectionCache();
    cache.Clear();
    cache.Copy(merged);
    result.SetLong(0);
}

void RepairSpellCheckDicRegKeyProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    CMacroValue selection;
    selection.MakeArray();
    for (const SelectionDefault& item : kSelectionDefaults) {
        CMacroValue& slot = selection.GetArray()->Slot(NameKey(item.name));
        if (!item.text) {
            slot.SetLong(item.number);
        } else {
            SetTextValue(slot, item.inFolder ? ProofingDictionaryPath(item.file) : std::u16string(item.file));
        }
    }
    WriteProofingKey(TextArgument(args, 0), selection);
}

void SetPelmoConfirmProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    // Converted once, so that the setting in use and the stored Confirm element get the same
    // number. Its range is not checked.
    const int32_t value = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    SetProofreadingConfirm(value);
    CMacroValue flags;
    flags.MakeArray();
    flags.GetArray()->Slot(NameKey(u"Confirm")).SetLong(value);
    WriteProofingKey(kProofingFlagsKey, flags);
}

void RepairPelmoFlagsRegKeyProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    CMacroValue flags;
    flags.MakeArray();
    // The default goes to the key only; the setting in use is left alone, unlike in
    // SetPelmoConfirmProcedure.
    flags.GetArray()->Slot(NameKey(u"Confirm")).SetLong(1);
    WriteProofingKey(TextArgument(args, 0), flags);
}

void PelmoFileSelectFolderGetProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    SetTextValue(result, SelectionFolder(TextArgument(args, 0), TextArgument(args, 1), TextArgument(args, 2)));
}

// Empties the value but keeps its storage. Until the next read or successful change fills it, a
// new change is merged with nothing.
void ResetSpellCheckDictionaryCache() { SelectionCache().Clear(); }

}  // namespace klib
