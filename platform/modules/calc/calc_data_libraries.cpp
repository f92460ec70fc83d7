/*
 * Serves two tables of module entries that share one process-wide state: open files by number,
 * information objects and name tables by address. A caller opens a file; if it is locked, the
 * caller creates an information object, sets its field and applies it with the password. From then
 * on the name listing and the range check accept the file. Entries take their arguments by
 * position from machine words and hold the state's lock while they use the maps.
 */
#include "platform/modules/calc/calc_data_libraries.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/modules/calc/calc_data_file.h"
#include "platform/util/file_io.h"
#include "platform/util/utf16_string.h"

namespace plat {
namespace {

constexpr ModuleWord kReadMode = 4;
constexpr int32_t kUnlockField = 0x1000000b;
constexpr ModuleWord kUnlockFlags = 0x10000;
constexpr std::string_view kInfoTag = "VII";
constexpr size_t kMaxTextUnits = 32768;

// The password stays in the data after unlocking, so the flag alone tells whether the file can be
// read.
struct OpenCalcFile {
    CalcDataFile data;
    bool locked = false;
};

struct InfoObject {
    int32_t field = 0;
};

// Handles serve as map keys, so an unknown or already freed one is simply not found and is never
// followed as a pointer. File numbers count up from 1 and are not handed out again after a close.
struct CalcState {
    std::mutex lock;
    ModuleWord nextFile = 1;
    std::map<ModuleWord, OpenCalcFile> files;
    std::map<ModuleWord, std::unique_ptr<InfoObject>> infos;
    std::map<ModuleWord, std::unique_ptr<std::vector<uint8_t>>> tables;
};

// Kept for the process: module entries may be called until it ends.
CalcState& State() {
    static auto* state = new CalcState;
    return *state;
}

// Copies the text, so nothing refers to the caller's memory afterwards. A null address gives an
// empty text, and a text without a NUL within the limit is cut there.
std::u16string TextAt(ModuleWord word) {
    const auto* text = reinterpret_cast<const char16_t*>(word);
    if (text == nullptr) return {};
    size_t length = 0;
    while (length < kMaxTextUnits && text[length] != 0) ++length;
    return std::u16string(text, length);
}

// The open, unlocked file; null otherwise. The state's lock is held.
const CalcDataFile* ReadableFile(CalcState& state, ModuleWord file) {
    const auto found = state.files.find(file);
    return found == state.files.end() || found->second.locked ? nullptr : &found->second.data;
}

// Low byte first, whatever the machine's own order: 0x0102 is stored as 02 01.
void PutUnits(std::vector<uint8_t>& table, uint16_t value) {
    table.push_back(static_cast<uint8_t>(value & 0xFF));
    table.push_back(static_cast<uint8_t>(value >> 8));
}

ModuleWord OpenFile(std::span<const ModuleWord> a) {
    auto* out = reinterpret_cast<ModuleWord*>(a[2]);
    if (out == nullptr) return -1;
    if (a[1] != kReadMode) return -2;
    std::vector<uint8_t> bytes;
    // Reading and parsing come before the lock is taken, so a slow file does not hold up the other
    // entries.
    if (ReadWholeFile(Utf16ToUtf8(TextAt(a[0])), kMaxCalcDataBytes, false, bytes) != 0) return -1;
    std::optional<CalcDataFile> data =
        ParseCalcDataFile(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!data) return -1;
    CalcState& state = State();
    const std::lock_guard guard(state.lock);
    const ModuleWord file = state.nextFile++;
    // Must be taken before the data is moved into the map on the next line.
    const bool locked = data->password.has_value();
    state.files.emplace(file, OpenCalcFile{std::move(*data), locked});
    *out = file;
    return 0;
}

ModuleWord CloseFile(std::span<const ModuleWord> a) {
    CalcState& state = State();
    const std::lock_guard guard(state.lock);
    return state.files.erase(a[0]) == 1 ? 0 : -1;
}

ModuleWord CreateInfo(std::span<const ModuleWord> a) {
    const auto* tag = reinterpret_cast<const char*>(a[0]);
    // The length is bounded one past the tag's: "VIIX" is seen as four characters and refused, and
    // nothing beyond the fourth is read.
    if (tag == nullptr || std::string_view(tag, strnlen(tag, kInfoTag.size() + 1)) != kInfoTag) return 0;
    auto info = std::make_unique<InfoObject>();
    // The address is the handle. It stays valid when the pointer moves into the map, because the
    // object itself does not move.
    const auto handle = reinterpret_cast<ModuleWord>(info.get());
    CalcState& state = State();
    const std::lock_guard guard(state.lock);
    state.infos.emplace(handle, std::move(info));
    return handle;
}

ModuleWord SetInfoField(std::span<const ModuleWord> a) {
    CalcState& state = State();
    const std::lock_guard guard(state.lock);
    const auto found = state.infos.find(a[0]);
    if (found == state.infos.end() || a[1] != 0) return -1;
    found->second->field = static_cast<int32_t>(a[2]);
    return 0;
}

ModuleWord ApplyInfo(std::span<const ModuleWord> a) {
    const std::u16string password = TextAt(a[2]);
    CalcState& state = State();
    const std::lock_guard guard(state.lock);
    const auto file = state.files.find(a[0]);
    const auto info = state.infos.find(a[1]);
    if (file == state.files.end() || info == state.infos.end()) return -1;
    // The object must have been prepared by SetInfoField; a new one has field 0 and is refused. It
    // is not used up here and can be applied to further files until it is freed. A failed call
    // leaves the file's lock flag as it was.
    if (info->second->field != kUnlockField || a[3] != kUnlockFlags) return -1;
    if (file->second.data.password && *file->second.data.password != password) return -1;
    file->second.locked = false;
    return 0;
}

ModuleWord FreeInfo(std::span<const ModuleWord> a) {
    CalcState& state = State();
    const std::lock_guard guard(state.lock);
    // An unknown or already freed object is no error here, unlike in CloseFile and
    // FreeListUpNamePair.
    state.infos.erase(a[0]);
    return 0;
}

// Builds the table in two passes, all lengths first and then all texts without terminators. One
// name "AB" for "A1" gives 14 bytes: 01 00, 02 00 02 00, then 41 00 42 00 41 00 31 00. The
// parser's limits of 1000 names and 255 units keep the count and lengths within 16 bits.
ModuleWord ListUpNamePair(std::span<const ModuleWord> a) {
    auto* out = reinterpret_cast<uint8_t**>(a[1]);
    if (out == nullptr) return -1;
    CalcState& state = State();
    const std::lock_guard guard(state.lock);
    const CalcDataFile* data = ReadableFile(state, a[0]);
    if (data == nullptr) return -1;
    auto table = std::make_unique<std::vector<uint8_t>>();
    PutUnits(*table, static_cast<uint16_t>(data->ranges.size()));
    for (const CalcNamedRange& range : data->ranges) {
        PutUnits(*table, static_cast<uint16_t>(range.name.size()));
        PutUnits(*table, static_cast<uint16_t>(range.range.size()));
    }
    for (const CalcNamedRange& range : data->ranges) {
        for (const std::u16string* text : {&range.name, &range.range}) {
            for (const char16_t unit : *text) PutUnits(*table, unit);
        }
    }
    *out = table->data();
    // The buffer keeps its address when the owning pointer moves, so it can serve as the key. It
    // is never empty, since the count is written first. The table does not depend on the file and
    // stays until FreeListUpNamePair, even after the file is closed.
    state.tables.emplace(reinterpret_cast<ModuleWord>(table->data()), std::move(table));
    return static_cast<ModuleWord>(data->ranges.size());
}

ModuleWord FreeListUpNamePair(std::span<const ModuleWord> a) {
    CalcState& state = State();
    const std::lock_guard guard(state.lock);
    return state.tables.erase(a[0]) == 1 ? 0 : -1;
}

ModuleWord CheckRangeString(std::span<const ModuleWord> a) {
    auto* cells = reinterpret_cast<int32_t*>(a[2]);
    const std::u16string text = TextAt(a[1]);
    CalcState& state = State();
    const std::lock_guard guard(state.lock);
    const CalcDataFile* data = ReadableFile(state, a[0]);
    if (data == nullptr) return -1;
    std::u16string_view range = text;
    // A name goes before a reading as cells: with a name "B3" for "A1:A5", the text "B3" counts 5
    // cells, not 1. Names match by exact case, and of duplicates the last one counts. The view may
    // point into the file's data, so it is good only under the lock.
    for (const CalcNamedRange& named : data->ranges) {
        if (named.name == text) range = named.range;
    }
    const std::optional<int64_t> count = CalcRangeCells(range);
    if (!count) return -2;
    // The largest range has 256 * 65536 = 16777216 cells, which fits the 32-bit result.
    if (cells != nullptr) *cells = static_cast<int32_t>(*count);
    return 0;
}

constexpr ModuleEntry kDataAccessEntries[] = {
    {"VDA_OpenFile", 3, &OpenFile},         {"VDA_CloseFile", 1, &CloseFile},
    {"VDA_CreateInfo", 1, &CreateInfo},     {"VDA_SetInfoField", 3, &SetInfoField},
    {"VDA_ApplyInfo", 4, &ApplyInfo},       {"VDA_FreeInfo", 1, &FreeInfo},
};

constexpr ModuleEntry kCalcConverterEntries[] = {
    {"REVAVAR_ListUpNamePair", 2, &ListUpNamePair},
    {"REVAVAR_FreeListUpNamePair", 1, &FreeListUpNamePair},
    {"REVAVAR_CheckRangeString", 3, &CheckRangeString},
};

}  // namespace

bool EnsureDataAccessLibraryRegistered(ModuleTable& table) {
    return table.EnsureRegistered({kDataAccessLibraryName, kDataAccessEntries});
}

bool EnsureCalcConverterLibraryRegistered(ModuleTable& table) {
    return table.EnsureRegistered({kCalcConverterLibraryName, kCalcConverterEntries});
}

}  // namespace plat
