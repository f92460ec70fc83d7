/*
 * Walks a backup folder once in Open, keeps the paths found, and serves them one by one through
 * Get. Each Get moves the position on and records the new entry among those handed out, which is
 * the list Release checks its argument against. Open must come before Get for there to be anything
 * to serve.
 */
#include "host/objects/backup_directory_object.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "common/runtime/macro_error.h"
#include "common/runtime/value_convert.h"
#include "host/objects/document_information_object.h"
#include "host/objects/host_value.h"
#include "platform/registry/backup_folder.h"
#include "platform/util/utf16_string.h"

namespace khost {

void CBackupDirectoryObject::Open(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // The old listing is dropped before the arguments are judged, so a refused folder leaves
    // nothing for Get. Entries already handed out stay on record and can still be released.
    pending_.clear();
    next_ = 0;
    const auto number = [&](uint32_t index) {
        return kelto::runtime::ConvertToLong(kelto::Dereferenced(*args.GetItem(index)));
    };
    const auto folder = plat::BackupFolderPath(ArgumentText(args, 0), number(1), number(2));
    if (!folder) return;
    std::error_code error;
    for (std::filesystem::directory_iterator it(*folder, error), end; !error && it != end; it.increment(error)) {
        // A link could lead a load or delete outside the folder, and a hidden file (an open
        // document's edit lock) is no backup: only plain, visible files are listed.
        if (it->is_symlink(error) || !it->is_regular_file(error)) continue;
        if (it->path().filename().string().starts_with('.')) continue;
        pending_.push_back(plat::Utf8ToUtf16(it->path().string()));
        if (pending_.size() == kMostBackups) break;
    }
    // Directory order is unspecified; as the paths share one folder, sorting them orders the files
    // by name.
    std::sort(pending_.begin(), pending_.end());
}

void CBackupDirectoryObject::Get(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.Clear();
    if (next_ >= pending_.size()) return;
    auto* entry = new CDocumentInformationObject;
    // The part owns the entry, and the raw pointer beside it serves only to reach the concrete
    // type's methods while that part is held.
    handedOut_.push_back({kelto::AdoptDispatch(entry), entry});
    // The position moves on whether or not the file opens, so a failing backup is not tried again.
    static_cast<void>(entry->OpenPath(pending_[next_++], false));
    result.SetObject(handedOut_.back().part.Get(), kelto::macro_ref::kAddRef);
}

void CBackupDirectoryObject::Release(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const plat::ComPtr<kelto::CDispatchPart> entry = ObjectArgument(args, 0);
    // Entries are matched by object identity, so another object opened on the same file does not
    // count.
    const auto held = std::find_if(handedOut_.begin(), handedOut_.end(),
                                   [&](const auto& candidate) { return candidate.part.Get() == entry.Get(); });
    if (held == handedOut_.end()) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    kelto::CMacroArgs none(0);
    kelto::CMacroValue ignored;
    // Must precede the erase, which drops the reference that keeps this pointer valid.
    held->entry->Close(none, ignored);
    handedOut_.erase(held);
}

void CBackupDirectoryObject::Close(kelto::CMacroArgs&, kelto::CMacroValue&) {
    pending_.clear();
    next_ = 0;
    handedOut_.clear();
}

}  // namespace khost
