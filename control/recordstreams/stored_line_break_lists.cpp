/*
 * Keeps two sets of stored characters as flat byte runs and answers whether a character is in
 * them. Load cuts the blocks out of the settings and hands them to Set, which replaces both lists
 * and the limit together.
 */
#include "control/recordstreams/stored_line_break_lists.h"

#include <algorithm>

#include "control/records/doc_serializer.h"
#include "control/records/stored_chars.h"

namespace vlk {
namespace {

// The forbidden-character block: 60 bytes of characters, then the set's level.
constexpr size_t kForbiddenChars = 60;

std::vector<uint8_t> ListOf(std::span<const uint8_t> bytes) {
    const auto end = std::find(bytes.begin(), bytes.end(), uint8_t{0});
    return std::vector<uint8_t>(bytes.begin(), end);
}

}  // namespace

void StoredLineBreakLists::Load(const CDocSerializer& settings) {
    const auto hanging = settings.GetRecord(SettingsRecordKind::kHeadForbidden);
    const auto noEnd = settings.GetRecord(SettingsRecordKind::kTailForbidden);
    // A block too short to hold the level gives 0, which Set raises to 1.
    const uint8_t level = hanging.size() > kForbiddenChars ? hanging[kForbiddenChars] : 0;
    Set(hanging.first(std::min(hanging.size(), kForbiddenChars)), level,
        noEnd.first(std::min(noEnd.size(), kForbiddenChars)));
}

void StoredLineBreakLists::Set(std::span<const uint8_t> hanging, uint8_t hangLimit, std::span<const uint8_t> noEnd) {
    hanging_ = ListOf(hanging);
    noEnd_ = ListOf(noEnd);
    hangLimit_ = std::max<uint8_t>(hangLimit, 1);
}

bool StoredLineBreakLists::Contains(const std::vector<uint8_t>& list, std::span<const uint8_t> character) {
    if (character.empty()) return false;
    size_t at = 0;
    // Stepping by whole characters keeps a match from starting in the middle of a longer one, as a
    // plain byte search could.
    while (at < list.size()) {
        // The min clips a last character cut off by the list's end, so the comparison stays inside
        // the list.
        const size_t length = std::min(StoredCharLength(list[at]), list.size() - at);
        if (length == character.size() && std::equal(character.begin(), character.end(), list.begin() + at)) {
            return true;
        }
        at += length;
    }
    return false;
}

}  // namespace vlk
