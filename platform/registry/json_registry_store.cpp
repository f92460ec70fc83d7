#include "platform/registry/json_registry_store.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "platform/base/clock.h"
#include "platform/registry/registry_json.h"
#include "platform/util/file_calls.h"
#include "platform/util/file_io.h"
#include "platform/util/file_lock.h"

namespace plat {

namespace {

enum class FileState {
    Read,        // the file was read and parsed
    Incomplete,  // it was read, but entries of it were skipped: it is set aside before a change
    Missing,     // there is no file
    Damaged,     // it cannot be read, parsed, or is too large: it is to be set aside
    Unreadable,  // it cannot be read for a reason that is not the file's own: left alone
};

FileState ReadTree(const std::string& path, RegistryTree& tree) {
    std::vector<uint8_t> bytes;
    switch (ReadWholeFile(path, JsonRegistryStore::kMaxFileBytes, false, bytes)) {
        case 0: break;
        case ENOENT: return FileState::Missing;
        case EFBIG:
        case EIO: return FileState::Damaged;
        default: return FileState::Unreadable;
    }
    bool dropped = false;
    auto parsed =
        RegistryTreeFromJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &dropped);
    if (!parsed) return FileState::Damaged;
    tree = std::move(*parsed);
    return dropped ? FileState::Incomplete : FileState::Read;
}

// "-YYYYMMDD-HHMMSS" of the clock's local time.
std::string DateSuffix() {
    const SystemTime now = CurrentClock().LocalTime();
    char text[32];
    std::snprintf(text, sizeof text, "-%04u%02u%02u-%02u%02u%02u", unsigned{now.year}, unsigned{now.month},
                  unsigned{now.day}, unsigned{now.hour}, unsigned{now.minute}, unsigned{now.second});
    return text;
}

bool Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

// Files set aside within one second get a counter after the date.
constexpr int kMaxSetAsideNamesPerSecond = 100;

std::string LockPath(const std::string& path) { return path + ".lock"; }

}  // namespace

bool JsonRegistryStore::SetAside() {
    const std::string stem = path_ + ".damaged" + DateSuffix();
    for (int counter = 1; counter <= kMaxSetAsideNamesPerSecond; ++counter) {
        const std::string name = counter == 1 ? stem : stem + "-" + std::to_string(counter);
        if (Exists(name)) continue;  // the lock keeps other stores from taking the name meanwhile
        if (FileRename(path_.c_str(), name.c_str()) != 0) return false;
        setAside_.push_back(name);
        return true;
    }
    return false;
}

RegistryLoadStatus JsonRegistryStore::Load(RegistryTree& tree) {
    tree = RegistryTree{};
    FileState state = ReadTree(path_, tree);
    if (state == FileState::Damaged) {
        FileLock lock;
        if (lock.Acquire(LockPath(path_)) != 0) return RegistryLoadStatus::Unreadable;
        state = ReadTree(path_, tree);  // another process may have mended or set it aside meanwhile
        if (state == FileState::Damaged) return SetAside() ? RegistryLoadStatus::SetAside : RegistryLoadStatus::Unreadable;
    }
    switch (state) {
        case FileState::Read:
        case FileState::Incomplete: return RegistryLoadStatus::Loaded;
        case FileState::Missing: return RegistryLoadStatus::Missing;
        default: return RegistryLoadStatus::Unreadable;
    }
}

bool JsonRegistryStore::Update(RegistryTree& tree, const TreeChange& change) {
    FileLock lock;
    FileState state = FileState::Unreadable;
    if (MakePrivateFolders(std::filesystem::path(path_).parent_path().string()) == 0 &&
        lock.Acquire(LockPath(path_)) == 0) {
        RegistryTree current;
        state = ReadTree(path_, current);
        if (state == FileState::Damaged && SetAside()) state = FileState::Missing;
        if (state == FileState::Read || state == FileState::Missing || state == FileState::Incomplete)
            tree = std::move(current);
    }
    if (!change(tree)) return true;
    // What the reader skipped would be lost by the write: the whole file is kept aside first.
    if (state == FileState::Incomplete && SetAside()) state = FileState::Read;
    if (state != FileState::Read && state != FileState::Missing) return false;
    const std::string text = RegistryTreeToJson(tree);
    if (text.size() > kMaxFileBytes) return false;  // its own reader would refuse it
    const auto* data = reinterpret_cast<const uint8_t*>(text.data());
    return ReplaceFileAtomically(path_, std::span<const uint8_t>(data, text.size()), NewFileAccess::Private) == 0;
}

std::optional<std::string> DefaultRegistryFilePath() {
    const auto absolute = [](const char* value) { return value && value[0] == '/'; };
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); absolute(config)) {
        return std::string(config) + "/kelto/registry.json";
    }
    if (const char* home = std::getenv("HOME"); absolute(home))
        return std::string(home) + "/.config/kelto/registry.json";
    return std::nullopt;
}

}  // namespace plat
