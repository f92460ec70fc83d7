/*
 * Translates key assignments to and from a tab-separated text file and maps file errors to the
 * key-table codes. Loading reads the whole file, parses it strictly and replaces the caller's
 * table only if every line is good; saving encodes the whole table in memory before the file is
 * replaced. Parser and encoder share the header and the field order, so a change to one needs the
 * same change in the other.
 */
#include "host/objects/key_table_file.h"

#include <cerrno>
#include <charconv>
#include <string_view>

#include "host/objects/project_object.h"
#include "platform/util/file_io.h"
#include "platform/util/utf16_string.h"

namespace khost {
namespace {

// Compared with the whole first line, so a carriage return before the newline makes the file
// unreadable.
constexpr std::string_view kKeyTableHeader = "KELTO KEY TABLE 1";
// 1,048,576 bytes, the limit given when reading a file; saving does not check it.
constexpr size_t kMaxKeyTableBytes = 1u << 20;

// The whole field must be a number that fits 32 bits: "-5" is accepted, while "", "12x", "+5" and
// " 5" are not.
std::optional<int32_t> NumberField(std::string_view field) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || end != field.data() + field.size()) return std::nullopt;
    return value;
}

// Splits off the text before the next tab; nothing when there is no tab.
std::optional<std::string_view> NextField(std::string_view& line) {
    const size_t tab = line.find('\t');
    // The line is left as it was when there is no tab.
    if (tab == std::string_view::npos) return std::nullopt;
    const std::string_view field = line.substr(0, tab);
    line.remove_prefix(tab + 1);
    return field;
}

}  // namespace

std::optional<KeyAssignments> ParseKeyTable(std::span<const uint8_t> bytes, size_t maxKeys) {
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    KeyAssignments keys;
    bool header = true;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        // Every line must end in a newline, the last one too, so a file cut off within a line is
        // refused.
        if (end == std::string_view::npos) return std::nullopt;
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (header) {
            if (line != kKeyTableHeader) return std::nullopt;
            header = false;
            continue;
        }
        // Each call consumes its field from the line, so the order of these three is the file's
        // column order. What remains after the third tab is the script, which may itself contain
        // tabs.
        const auto code = NextField(line);
        const auto shift = NextField(line);
        const auto kind = NextField(line);
        if (!code || !shift || !kind) return std::nullopt;
        const auto codeNumber = NumberField(*code);
        const auto shiftNumber = NumberField(*shift);
        const auto kindNumber = NumberField(*kind);
        // Kind 0 is refused because for AssignKey it means removing the key, so it cannot describe
        // an assignment.
        if (!codeNumber || !shiftNumber || !kindNumber || *kindNumber == 0) return std::nullopt;
        // Counted before inserting, so once maxKeys is reached even a repeated key is refused.
        // Below the limit a repeated key replaces the earlier line.
        if (keys.size() >= maxKeys) return std::nullopt;
        keys[{*codeNumber, *shiftNumber}] = {*kindNumber, plat::Utf8ToUtf16(line)};
    }
    // Empty input never reaches the header check and fails here; a header alone gives an empty
    // table.
    if (header) return std::nullopt;
    return keys;
}

std::vector<uint8_t> EncodeKeyTable(const KeyAssignments& keys) {
    std::string text(kKeyTableHeader);
    text += '\n';
    for (const auto& [key, assignment] : keys) {
        std::string script = plat::Utf16ToUtf8(assignment.second);
        // A newline in the script would end its line early and make the file unreadable to
        // ParseKeyTable.
        std::erase_if(script, [](char c) { return c == '\n'; });
        text += std::to_string(key.first) + '\t' + std::to_string(key.second) + '\t' + std::to_string(assignment.first) +
                '\t' + script + '\n';
    }
    return std::vector<uint8_t>(text.begin(), text.end());
}

int32_t LoadKeyTableFile(std::u16string_view fileName, size_t maxKeys, KeyAssignments& keys) {
    const auto local = LocalProjectFile(fileName);
    if (!local) return key_table_code::kMissing;
    std::vector<uint8_t> bytes;
    if (const int status = plat::ReadWholeFile(*local, kMaxKeyTableBytes, false, bytes)) {
        // A file that is not there is reported as missing; other read failures count as damaged.
        return status == ENOENT || status == ENOTDIR ? key_table_code::kMissing : key_table_code::kDamaged;
    }
    std::optional<KeyAssignments> read = ParseKeyTable(bytes, maxKeys);
    if (!read) return key_table_code::kDamaged;
    // The caller's table is touched only now, so a failed load leaves it as it was.
    keys = std::move(*read);
    return key_table_code::kOk;
}

int32_t SaveKeyTableFile(std::u16string_view fileName, const KeyAssignments& keys) {
    const auto local = LocalProjectFile(fileName);
    if (!local) return key_table_code::kNoSaveFolder;
    const std::vector<uint8_t> bytes = EncodeKeyTable(keys);
    const int status = plat::ReplaceFileAtomically(*local, bytes, plat::NewFileAccess::Shared);
    if (status == 0) return key_table_code::kOk;
    if (status == ENOSPC) return key_table_code::kDiskFull;
    // ENOENT and ENOTDIR point to the folder here, since the file itself need not exist before
    // saving.
    return status == ENOENT || status == ENOTDIR ? key_table_code::kNoSaveFolder : key_table_code::kNotSaved;
}

}  // namespace khost
