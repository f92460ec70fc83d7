#include "host/objects/backup_directory_object.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "common/runtime/macro_error.h"
#include "common/runtime/value_convert.h"
#include "host/objects/host_value.h"
#include "platform/registry/json_registry_store.h"
#include "platform/util/utf16_string.h"

namespace khost {
namespace {

bool IsPlainName(std::u16string_view name) {
    return !name.empty() && name.find_first_of(u"/\\") == std::u16string_view::npos && name != u"." &&
           name.find(u"..") == std::u16string_view::npos;
}

std::optional<std::filesystem::path> BackupFolder(std::u16string_view name, int32_t major, int32_t minor) {
    const std::optional<std::string> registry = plat::DefaultRegistryFilePath();
    if (!registry || !IsPlainName(name)) return std::nullopt;
    const std::string folder =
        plat::Utf16ToUtf8(name) + " " + std::to_string(major) + "." + std::to_string(minor);
    return std::filesystem::path(*registry).parent_path() / "backup" / folder;
}

}  // namespace

void CBackupEntryObject::GetFullName(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, fullName_); }

void CBackupDirectoryObject::Open(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    pending_.clear();
    next_ = 0;
    const auto number = [&](uint32_t index) {
        return kelto::runtime::ConvertToLong(kelto::Dereferenced(*args.GetItem(index)));
    };
    const auto folder = BackupFolder(ArgumentText(args, 0), number(1), number(2));
    if (!folder) return;
    std::error_code error;
    for (std::filesystem::directory_iterator it(*folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        pending_.push_back(plat::Utf8ToUtf16(it->path().string()));
        if (pending_.size() == kMostBackups) break;
    }
    std::sort(pending_.begin(), pending_.end());
}

void CBackupDirectoryObject::Get(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.Clear();
    if (next_ >= pending_.size()) return;
    handedOut_.push_back(kelto::AdoptDispatch(new CBackupEntryObject(pending_[next_++])));
    result.SetObject(handedOut_.back().Get(), kelto::macro_ref::kAddRef);
}

void CBackupDirectoryObject::Release(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const plat::ComPtr<kelto::CDispatchPart> entry = ObjectArgument(args, 0);
    const auto held = std::find_if(handedOut_.begin(), handedOut_.end(),
                                   [&](const auto& candidate) { return candidate.Get() == entry.Get(); });
    if (held == handedOut_.end()) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    handedOut_.erase(held);
}

void CBackupDirectoryObject::Close(kelto::CMacroArgs&, kelto::CMacroValue&) {
    pending_.clear();
    next_ = 0;
    handedOut_.clear();
}

}  // namespace khost
