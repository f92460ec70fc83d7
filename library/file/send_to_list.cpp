/*
 * Reads the Send To folder into a list of entries and holds it, together with the paths of
 * temporary copies, until the library ends. The dialog's procedure rebuilds the list, while the
 * validity test and the send command use the held one, so an entry number keeps its meaning
 * between the two. Each regular file of the folder is resolved through the shortcut object and
 * kept only if it has a target or points to the default printer. The release step deletes the
 * remembered files and returns the state to its unbuilt start.
 */
#include "library/file/send_to_list.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/runtime/macro_array.h"
#include "library/file/macro_value_reading.h"
#include "library/file/shortcut_object.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/local_path_of_name.h"
#include "library/frame/macro_text_value.h"
#include "platform/util/utf16_string.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kLocalTargetPath = 0;  // GETPATH's flags for the target's local path

// `built` without a list means that reading failed, and that failure is held until a rebuild is
// asked for. An empty list means that the folder was read but has no usable entry.
struct SendToState {
    bool built = false;
    std::optional<std::vector<SendToEntry>> list;
    std::vector<std::u16string> temporaryFiles;
};

// Kept in storage that is never destroyed: the library object's end clears it.
SendToState& State() {
    static auto* state = new SendToState;
    return *state;
}

std::u16string DisplayNameOf(const std::filesystem::path& file) {
    std::u16string name = plat::Utf8ToUtf16(file.filename().string());
    constexpr std::u16string_view kLink = u".lnk";
    // The name must be longer than the ending, so "Printer.LNK" becomes "Printer" but a file
    // called just ".lnk" keeps its name.
    if (name.size() > kLink.size()) {
        const std::u16string_view tail = std::u16string_view(name).substr(name.size() - kLink.size());
        const bool isLink = std::equal(tail.begin(), tail.end(), kLink.begin(),
                                       [](char16_t a, char16_t b) { return (a >= u'A' && a <= u'Z' ? a + 32 : a) == b; });
        if (isLink) name.resize(name.size() - kLink.size());
    }
    return name;
}

// The shortcut's target path; empty when the file is no shortcut or names no path.
std::u16string TargetOf(kelto::CDispatchPart& shortcut, const std::u16string& file) {
    CMacroValue path;
    if (!CallMethodByName(shortcut, u"GetPath", &path, CMacroArgSpec().SetWide(file.c_str()),
                          CMacroArgSpec().SetLong(kLocalTargetPath))) {
        return {};
    }
    // The call can succeed and still leave an error in the object, so the path counts only when
    // ErrorCode is 0.
    return ReadLongMember(shortcut, u"ErrorCode") == 0 ? TextOf(Dereferenced(path)) : std::u16string();
}

// The host application's default printer; empty when it names none.
std::u16string DefaultPrinterName() {
    kelto::CDispatchPart* application = PeekApplication();
    CMacroValue name;
    if (application == nullptr || !CallMethodByName(*application, u"Printer", &name)) return {};
    return TextOf(Dereferenced(name));
}

// Null until a reader is set; until then no shortcut is taken for the default printer.
ShortcutPrinterReader& HeldPrinterReader() {
    static ShortcutPrinterReader reader = nullptr;
    return reader;
}

// Whether the shortcut file, which names no target path, points to the default printer.
bool PointsToDefaultPrinter(const std::filesystem::path& file, const std::u16string& printer) {
    // The test for an empty printer name comes first, so that an empty answer from the reader
    // cannot match a host that names no printer.
    return !printer.empty() && HeldPrinterReader() != nullptr && HeldPrinterReader()(file.string()) == printer;
}

}  // namespace

// Has to be set before the list is built to have an effect on it, because the printer marks are
// worked out once per build.
void SetShortcutPrinterReader(ShortcutPrinterReader reader) { HeldPrinterReader() = reader; }

// No value means that the shortcut object, its folder call, the local path or the opening of the
// folder failed.
std::optional<std::vector<SendToEntry>> ReadSendToEntries() {
    const plat::ComPtr<kelto::CDispatchPart> shortcut = GetShortcutObject();
    if (!shortcut) return std::nullopt;
    CMacroValue folderValue;
    if (!CallMethodByName(*shortcut, u"GetSendToDirectory", &folderValue)) return std::nullopt;
    const std::optional<std::string> folder = LocalPathOfName(TextOf(Dereferenced(folderValue)));
    if (!folder) return std::nullopt;
    std::error_code error;
    std::filesystem::directory_iterator items(*folder, error);
    if (error) return std::nullopt;
    std::vector<std::filesystem::path> files;
    for (const std::filesystem::directory_entry& item : items) {
        if (item.is_regular_file(error)) files.push_back(item.path());
    }
    // A directory iterator gives files in no fixed order; sorting by path makes the numbering
    // repeatable for an unchanged folder.
    std::sort(files.begin(), files.end());
    std::vector<SendToEntry> entries;
    const std::u16string printer = DefaultPrinterName();
    for (const std::filesystem::path& file : files) {
        SendToEntry entry{DisplayNameOf(file), plat::Utf8ToUtf16(file.string()), {}};
        entry.target = TargetOf(*shortcut, entry.shortcutPath);
        if (entry.target.empty()) entry.defaultPrinter = PointsToDefaultPrinter(file, printer);
        // Files left out take no number: if the second of three files has neither target nor
        // printer, the third becomes entry 2.
        if (!entry.target.empty() || entry.defaultPrinter) entries.push_back(std::move(entry));
    }
    return entries;
}

void EnsureSendToList(bool rebuild) {
    SendToState& state = State();
    if (state.built && !rebuild) return;
    state.list = ReadSendToEntries();
    state.built = true;
}

std::optional<SendToEntry> SendToEntryAt(int64_t index) {
    const SendToState& state = State();
    if (!state.list || index < 0 || index >= static_cast<int64_t>(state.list->size())) return std::nullopt;
    // Returns a copy, so the caller's entry stays valid when the list is rebuilt or released.
    return (*state.list)[static_cast<size_t>(index)];
}

void RememberSendToFile(std::u16string_view path) { State().temporaryFiles.emplace_back(path); }

void ReleaseSendToState() {
    SendToState& state = State();
    for (const std::u16string& file : state.temporaryFiles) {
        const std::optional<std::string> local = LocalPathOfName(file);
        std::error_code error;
        // A remembered file that is already gone, or was remembered twice, is passed over. The
        // error code forms do not throw on a failed test or deletion, so the loop goes on to the
        // remaining files.
        if (local && std::filesystem::is_regular_file(*local, error)) std::filesystem::remove(*local, error);
    }
    state.temporaryFiles.clear();
    state.list.reset();
    state.built = false;
}

void IsValidSendToProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    EnsureSendToList(false);
    // True for an empty list too; it is false only when the folder could not be read.
    result.SetBool(State().list ? 1 : 0);
}

void GetSendToListProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    EnsureSendToList(true);
    result.MakeArray();
    // Without a list the dialog gets an empty array.
    if (!State().list) return;
    // Rows count from 1, and ExecuteSendTo takes that 1 off again when it looks the entry up.
    int32_t k = 1;
    for (const SendToEntry& entry : *State().list) {
        CMacroValue& row = result.GetArray()->Slot(kelto::MacroArray::Key{k++});
        row.MakeArray();
        SetTextValue(row.GetArray()->Slot(kelto::MacroArray::Key{1}), entry.displayName);
        row.GetArray()->Slot(kelto::MacroArray::Key{2});  // no icon: an empty value
    }
}

}  // namespace klib
