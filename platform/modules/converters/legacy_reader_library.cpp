// The stand-in legacy reader library (see legacy_reader_library.h).

#include "platform/modules/converters/legacy_reader_library.h"

#include <cstring>
#include <mutex>
#include <optional>

#include "platform/text/code_page_932.h"
#include "platform/util/local_file.h"
#include "platform/util/path_map.h"
#include "platform/util/utf16_string.h"

namespace plat {

namespace {

// The script and the record share one mutex. A conversion keeps it from its first count to its
// answer, the file write included, so the script is not replaced while a load is still writing its
// bytes.
struct ReaderState {
    std::mutex mutex;
    LegacyReaderScript script;
    LegacyReaderCalls calls;
};

ReaderState& State() {
    static ReaderState state;
    return state;
}

// The text of a NUL-terminated field of at most bound bytes before its NUL; nullopt for a null
// pointer or a field without its NUL.
std::optional<std::string_view> BoundedText(ModuleWord word, size_t bound) {
    const auto* text = reinterpret_cast<const char*>(word);
    if (text == nullptr) return std::nullopt;
    // The search covers one byte more than the text may hold, so the NUL itself may be the last
    // byte: with the password's bound of 255, all 256 bytes of the field are searched and a text
    // of 255 bytes passes.
    const void* end = std::memchr(text, '\0', bound + 1);
    if (end == nullptr) return std::nullopt;
    return std::string_view(text, static_cast<size_t>(static_cast<const char*>(end) - text));
}

// The local path (UTF-8) of a code page 932 path; nullopt when it is not code page 932.
std::optional<std::string> LocalPath(std::string_view cp932) {
    const std::optional<std::u16string> text = Cp932ToUtf16(cp932);
    if (!text) return std::nullopt;
    return Utf16ToUtf8(*text);
}

// The file name of a path with the extension "QBW" in place of its own.
std::optional<std::string> IntermediateName(std::string_view localPath) {
    // The search needs the UTF-8 text: in code page 932 the second byte of a character can be
    // 0x5C, the backslash, and would be taken for a separator.
    const size_t slash = localPath.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? localPath : localPath.substr(slash + 1);
    // Only the last extension goes: "a.b.doc" gives "a.b.QBW". A name such as ".doc" leaves
    // nothing before its dot and is refused.
    if (const size_t dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(0, dot);
    if (name.empty()) return std::nullopt;
    return std::string(name) + ".QBW";
}

bool WriteIntermediate(std::string_view path, std::string_view folder, const std::vector<uint8_t>& bytes) {
    const std::optional<std::string> localPath = LocalPath(path);
    std::optional<std::string> localFolder = LocalPath(folder);
    if (!localPath || !localFolder) return false;
    while (!localFolder->empty() && (localFolder->back() == '/' || localFolder->back() == '\\')) {
        localFolder->pop_back();
    }
    const std::optional<std::string> name = IntermediateName(*localPath);
    if (!name) return false;
    const std::optional<std::string> target = JoinPath(*localFolder, *name);
    if (!target) return false;
    LocalFile file;
    if (file.Open(*target, file_access::kWrite, FileSharing::kExclusive, FileCreation::kCreateAlways) != 0) {
        return false;
    }
    const int written = file.Write(bytes);
    const int closed = file.Close();
    // A write error may only show at the close, so both results count. Either failure deletes the
    // partial file, as the caller is told that the load failed.
    if (written != 0 || closed != 0) {
        static_cast<void>(DeleteLocalFile(*target));
        return false;
    }
    return true;
}

ModuleWord ConvertToVersion6(std::span<const ModuleWord> arguments) {
    const ModuleWord kind = arguments[0];
    const std::optional<std::string_view> path = BoundedText(arguments[1], kLegacyMaxPathBytes);
    const std::optional<std::string_view> password = BoundedText(arguments[2], kLegacyPasswordBufferSize - 1);
    const std::optional<std::string_view> folder = BoundedText(arguments[3], kLegacyMaxPathBytes);
    ReaderState& state = State();
    std::lock_guard lock(state.mutex);
    // The call is counted and recorded before its arguments are judged, so a refused call shows in
    // the record too, an unreadable path or folder as an empty text.
    ++state.calls.loads;
    state.calls.lastKind = static_cast<int32_t>(kind);
    state.calls.lastPath = path.value_or("");
    state.calls.lastFolder = folder.value_or("");
    if (!path || !password || !folder || (kind != 0 && kind != 1)) return legacy_answer::kCannotRead;
    const LegacyReaderScript& script = state.script;
    // The password is judged before the scripted answer: a script with a password and a load
    // answer of -10 still answers -8 to a wrong password.
    if (!script.password.empty() && *password != script.password) return legacy_answer::kWrongPassword;
    if (script.loadAnswer != legacy_answer::kDone) return script.loadAnswer;
    return WriteIntermediate(*path, *folder, script.version6Bytes) ? legacy_answer::kDone
                                                                   : legacy_answer::kCannotRead;
}

ModuleWord ConvertToVersion4(std::span<const ModuleWord> arguments) {
    const std::optional<std::string_view> path = BoundedText(arguments[0], kLegacyMaxPathBytes);
    ReaderState& state = State();
    std::lock_guard lock(state.mutex);
    // The target in arguments[1] is not looked at, and a missing path answers -2 whatever save
    // answer the script holds.
    ++state.calls.saves;
    state.calls.lastPath = path.value_or("");
    if (!path) return legacy_answer::kCannotRead;
    return state.script.saveAnswer;
}

// The numbers are argument counts. The functions index their arguments without checking how many
// there are, ConvertToVersion6 up to arguments[3], so a count must cover the highest index used.
constexpr ModuleEntry kLegacyReaderEntries[] = {
    {kLegacyToVersion6Entry, 4, &ConvertToVersion6},
    {kVersion6ToVersion4Entry, 2, &ConvertToVersion4},
};

}  // namespace

bool EnsureLegacyReaderLibraryRegistered(ModuleTable& table) {
    return table.EnsureRegistered({kLegacyReaderLibraryName, kLegacyReaderEntries});
}

void SetLegacyReaderScript(LegacyReaderScript script) {
    ReaderState& state = State();
    std::lock_guard lock(state.mutex);
    state.script = std::move(script);
    state.calls = {};
}

LegacyReaderCalls GetLegacyReaderCalls() {
    ReaderState& state = State();
    std::lock_guard lock(state.mutex);
    return state.calls;
}

}  // namespace plat
