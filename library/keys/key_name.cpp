/*
 * Turns a key name into a key code and modifier bits. ParseKeyName uppercases the name, strips the
 * modifier prefixes, then tries a single digit or letter, a function key and the name table, in
 * that order. NormalizeKeyCode serves lookups that start from a code instead, mapping it to the
 * code the names give.
 */
#include "library/keys/key_name.h"

#include <array>
#include <string>

namespace klib {
namespace {

struct KeyNameEntry {
    std::string_view name;
    uint16_t keyCode;
    uint16_t shift;  // modifiers the name implies
};

// Names are matched whole, braces included, and in upper case, so a new entry must be written that
// way. Two names may share a code, as "{HELP}" and "{END}" do.
constexpr std::array<KeyNameEntry, 32> kKeyNameTable{{
    {"{BS}", 8, 0},      {"{INS}", 45, 0},   {"{DEL}", 46, 0},   {"{PUP}", 33, 0},   {"{PDOWN}", 34, 0},
    {"{UP}", 38, 0},     {"{DOWN}", 40, 0},  {"{LEFT}", 37, 0},  {"{RIGHT}", 39, 0}, {"{CLR}", 36, 0},
    {"{HELP}", 35, 0},   {"{END}", 35, 0},   {"{TAB}", 9, 0},    {"{ESC}", 27, 0},   {"{ENTER}", 13, 0},
    {"{^}", 222, 0},     {"-", 189, 0},      {"_", 189, 0},      {"\\", 220, 0},     {"@", 192, 0},
    {"[", 219, 0},       {";", 187, 0},      {":", 186, 0},      {"]", 221, 0},      {",", 188, 0},
    {".", 190, 0},       {"/", 191, 0},      {"{ZOVE}", 36, key_shift::kShift},
    {"{~}", 222, key_shift::kShift},         {"{#}", 51, key_shift::kShift},
    {"{{}", 219, key_shift::kShift},         {"{}}", 221, key_shift::kShift},
}};

constexpr uint16_t kFirstFunctionKey = 112;  // {F1}
constexpr int kFunctionKeys = 24;

std::optional<KeyOfName> KeyOfFunctionName(std::string_view rest) {
    // Four or five characters leave room for one or two digits between "{F" and "}".
    if (rest.size() < 4 || rest.size() > 5 || rest.substr(0, 2) != "{F" || rest.back() != '}') return std::nullopt;
    const std::string_view digits = rest.substr(2, rest.size() - 3);
    int number = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + (c - '0');
    }
    // A leading zero is refused, so "{F01}" is no name. "{F12}" gives 112 + 12 - 1 = 123.
    if (digits.front() == '0' || number < 1 || number > kFunctionKeys) return std::nullopt;
    return KeyOfName{static_cast<uint16_t>(kFirstFunctionKey + number - 1), 0};
}

}  // namespace

std::optional<KeyOfName> ParseKeyName(std::string_view name) {
    std::string upper(name);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    std::string_view rest(upper);
    uint16_t shift = 0;
    // "~^a" leaves "A" with shift 1 | 2 = 3. "{~}" starts with a brace, so its "~" is not taken as
    // a prefix; a name of prefixes alone leaves nothing and fails below.
    while (!rest.empty()) {
        uint16_t bit = 0;
        if (rest.front() == '~') bit = key_shift::kShift;
        else if (rest.front() == '^') bit = key_shift::kCtrl;
        else if (rest.front() == '#') bit = key_shift::kThird;
        if (bit == 0) break;
        if (shift & bit) return std::nullopt;
        shift |= bit;
        rest.remove_prefix(1);
    }
    if (rest.size() == 1 && ((rest[0] >= '0' && rest[0] <= '9') || (rest[0] >= 'A' && rest[0] <= 'Z'))) {
        // The key code of a digit or letter is its upper-case ASCII value, 65 for "A".
        return KeyOfName{static_cast<uint16_t>(rest[0]), shift};
    }
    if (const std::optional<KeyOfName> function = KeyOfFunctionName(rest)) {
        return KeyOfName{function->keyCode, shift};
    }
    for (const KeyNameEntry& entry : kKeyNameTable) {
        // The bits are joined, not added, so "~{#}" still has shift 1.
        if (rest == entry.name) return KeyOfName{entry.keyCode, static_cast<uint16_t>(shift | entry.shift)};
    }
    return std::nullopt;
}

uint16_t NormalizeKeyCode(uint16_t keyCode) {
    switch (keyCode) {
        case 47: return 35;
        case 223: return 189;
        case 226: return 220;
        default: return keyCode;
    }
}

}  // namespace klib
