/*
 * Gives each link text a number below 62 * 62 * 62, spelled as three base-62 digits, and finds the
 * text again from those digits. Both directions live in one LinkCodeTable, whose two maps are used
 * under its mutex and never lose an entry. TextToCode alone adds to them; the other entries decode
 * with ReadCode and look the number up. Results are malloc'd copies that belong to the caller, and
 * 0 stands for every failure.
 */
#include "platform/modules/link_code_library.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>

#include "platform/util/process_wide.h"



namespace plat {

namespace {

// A character's position is its digit value: '0' is 0, 'A' is 10, 'a' is 36. SpellCode and
// ReadCode share this order.
constexpr std::string_view kCodeAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr uint32_t kCodeCount = 62 * 62 * 62;

struct LinkCodeTable {
    std::mutex mutex;
    std::unordered_map<std::string, uint32_t> codeOfText;
    std::unordered_map<uint32_t, std::string> textOfCode;
};

LinkCodeTable& Table() {
    static plat::ProcessWide<LinkCodeTable> table;
    return *table;
}

uint32_t FirstCodeOf(std::string_view text) {
    uint32_t hash = 2166136261u;
    // The 32-bit FNV-1a hash, spelled out because std::hash promises no equal results between
    // runs. The cast makes bytes from 0x80 up hash alike whether char is signed or not.
    for (const char byte : text) hash = (hash ^ static_cast<uint8_t>(byte)) * 16777619u;
    return hash % kCodeCount;
}

void SpellCode(uint32_t code, char (&out)[kLinkCodeLength]) {
    // Fills from the last digit to the first: 3850 is 1 * 3844 + 0 * 62 + 6 and gives "106", which
    // ReadCode turns back into 3850.
    for (size_t i = kLinkCodeLength; i-- > 0; code /= 62) out[i] = kCodeAlphabet[code % 62];
}

// The code that three bytes spell; false for bytes outside the alphabet.
bool ReadCode(const char* bytes, uint32_t& code) {
    code = 0;
    for (size_t i = 0; i < kLinkCodeLength; ++i) {
        const size_t digit = kCodeAlphabet.find(bytes[i]);
        // The alphabet view does not contain the NUL, so a text shorter than a code ends the loop
        // at its terminator and no byte behind it is read.
        if (digit == std::string_view::npos) return false;
        code = code * 62 + static_cast<uint32_t>(digit);
    }
    return true;
}

// A malloc'd NUL-terminated copy, or 0.
ModuleWord MallocCopy(std::string_view bytes) {
    auto* copy = static_cast<char*>(std::malloc(bytes.size() + 1));
    if (copy == nullptr) return 0;
    std::memcpy(copy, bytes.data(), bytes.size());
    copy[bytes.size()] = '\0';
    return reinterpret_cast<ModuleWord>(copy);
}

// The text of the field up to its NUL; nullopt when the field holds none.
std::optional<std::string_view> FieldText(ModuleWord buffer) {
    const auto* field = reinterpret_cast<const char*>(buffer);
    if (field == nullptr) return std::nullopt;
    // The search stops at the field's end, so the longest text accepted is 255 bytes.
    const void* nul = std::memchr(field, '\0', kLinkCodeBufferSize);
    if (nul == nullptr) return std::nullopt;
    return std::string_view(field, static_cast<size_t>(static_cast<const char*>(nul) - field));
}

ModuleWord TextToCode(std::span<const ModuleWord> arguments) {
    const std::optional<std::string_view> text = FieldText(arguments[0]);
    if (!text || text->empty()) return 0;
    LinkCodeTable& table = Table();
    // Held from the lookup to the insertion, so that two threads with the same new text cannot
    // give it two codes.
    const std::lock_guard lock(table.mutex);
    char spelled[kLinkCodeLength];
    try {
        const std::string key(*text);
        // The text is looked up before any hashing, since a collision may have moved it away from
        // its first code.
        if (const auto known = table.codeOfText.find(key); known != table.codeOfText.end()) {
            SpellCode(known->second, spelled);
            return MallocCopy({spelled, kLinkCodeLength});
        }
        // Must come before the probing below, which steps to the next free code, from 238327 round
        // to 0, and would never end with every code taken.
        if (table.textOfCode.size() >= kCodeCount) return 0;
        uint32_t code = FirstCodeOf(key);
        while (table.textOfCode.contains(code)) code = (code + 1) % kCodeCount;
        table.textOfCode.emplace(code, key);
        table.codeOfText.emplace(key, code);
        SpellCode(code, spelled);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return MallocCopy({spelled, kLinkCodeLength});
}

ModuleWord CodeToText(std::span<const ModuleWord> arguments) {
    const auto* field = reinterpret_cast<const char*>(arguments[0]);
    uint32_t code = 0;
    if (field == nullptr || !ReadCode(field, code)) return 0;
    LinkCodeTable& table = Table();
    const std::lock_guard lock(table.mutex);
    const auto found = table.textOfCode.find(code);
    return found == table.textOfCode.end() ? 0 : MallocCopy(found->second);
}


// The text of the code at `bytes` (kLinkCodeLength bytes); null when it is no code the table gave.
const std::string* TextOfCode(LinkCodeTable& table, const char* bytes) {
    uint32_t code = 0;
    if (!ReadCode(bytes, code)) return nullptr;
    const auto found = table.textOfCode.find(code);
    // The pointer leads into the map. It stays good while the caller works, because no entry is
    // erased and unordered_map does not move its elements when it grows.
    return found == table.textOfCode.end() ? nullptr : &found->second;
}

ModuleWord StringCodeToText(std::span<const ModuleWord> arguments) {
    const auto* text = reinterpret_cast<const char*>(arguments[0]);
    // Looks at three bytes at most; whatever follows the code is ignored.
    if (text == nullptr || strnlen(text, kLinkCodeLength) < kLinkCodeLength) return 0;
    LinkCodeTable& table = Table();
    const std::lock_guard lock(table.mutex);
    const std::string* found = TextOfCode(table, text);
    return found == nullptr ? 0 : MallocCopy(*found);
}

ModuleWord CodesToText(std::span<const ModuleWord> arguments) {
    const auto* text = reinterpret_cast<const char*>(arguments[0]);
    if (text == nullptr) return 0;
    const size_t length = std::strlen(text);
    // Six bytes are two codes; seven are refused before any lookup.
    if (length == 0 || length % kLinkCodeLength != 0) return 0;
    LinkCodeTable& table = Table();
    const std::lock_guard lock(table.mutex);
    std::string joined;
    try {
        for (size_t at = 0; at < length; at += kLinkCodeLength) {
            const std::string* found = TextOfCode(table, text + at);
            // One unknown code fails the whole call, so a partial join is never returned.
            if (found == nullptr) return 0;
            joined += *found;
        }
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return MallocCopy(joined);
}

constexpr ModuleEntry kLinkCodeEntries[] = {
    {kLinkTextToCodeEntry, 1, &TextToCode},
    {kLinkCodeToTextEntry, 1, &CodeToText},
    {kLinkStringCodeToTextEntry, 1, &StringCodeToText},
    {kLinkCodesToTextEntry, 1, &CodesToText},
};

}  // namespace

bool EnsureLinkCodeLibraryRegistered(ModuleTable& table) {
    return table.EnsureRegistered({kLinkCodeLibraryName, kLinkCodeEntries});
}

}  // namespace plat
