/*
 * Gives each clipboard format name one number through a process-wide table, which both functions
 * use under its mutex. Registration looks the name up first and writes to both maps only when it
 * is new, so numbers and names stay inverses of each other.
 */
#include "platform/com/clipboard_formats.h"

#include <map>
#include <mutex>
#include <string>

#include "platform/util/process_wide.h"



namespace plat {

namespace {

struct FormatTable {
    std::mutex mutex;
    std::map<std::u16string, uint32_t, std::less<>> numbers;
    std::map<uint32_t, std::u16string> names;
};

FormatTable& Formats() {
    static plat::ProcessWide<FormatTable> table;
    return *table;
}

}  // namespace

uint32_t RegisterClipboardFormat(std::u16string_view name) {
    if (name.empty()) return 0;
    FormatTable& table = Formats();
    std::lock_guard lock(table.mutex);
    if (const auto it = table.numbers.find(name); it != table.numbers.end()) return it->second;
    // No entry is erased, so the map's size is the next free offset: the first name gets 0xC000,
    // the third 0xC002.
    const uint32_t number = kFirstRegisteredFormat + static_cast<uint32_t>(table.numbers.size());
    if (number > kLastRegisteredFormat) return 0;
    table.numbers.emplace(std::u16string(name), number);
    table.names.emplace(number, std::u16string(name));
    return number;
}

std::u16string GetClipboardFormatName(uint32_t format) {
    FormatTable& table = Formats();
    std::lock_guard lock(table.mutex);
    const auto it = table.names.find(format);
    return it != table.names.end() ? it->second : std::u16string();
}

}  // namespace plat
