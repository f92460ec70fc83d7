/*
 * Keeps the select list's level strings, each with a flag bit, and a count of the levels in use.
 * Levels are numbered from 1, while the string slots and flag bits start at 0, so each access
 * subtracts one. StoreLevel is the common way in, also for byte strings once they are unescaped
 * and decoded; RestoreLevel can undo a store when the caller has kept the old string, flag and
 * count.
 */
#include "control/search/abstract_level_table.h"

#include <new>
#include <utility>

#include "platform/text/code_page_932.h"

namespace vlk {

int32_t CAbstractLevelTable::Clear() {
    for (std::optional<std::u16string>& text : strings_) text.reset();
    levelCount_ = 0;
    currentLevel_ = 0;
    status_ = 0;
    levelFlags_ = 0;
    return 1;
}

// Null means either a number out of range or a level without a string. The pointer leads into the
// table itself, so it must not be kept across a change to that level.
const std::u16string* CAbstractLevelTable::GetLevelString(int32_t level) const {
    if (!IsLevel(level)) return nullptr;
    const std::optional<std::u16string>& text = strings_[static_cast<size_t>(level - 1)];
    return text ? &*text : nullptr;
}

bool CAbstractLevelTable::GetLevelFlag(int32_t level) const {
    return IsLevel(level) && (levelFlags_ & (1u << (level - 1))) != 0;
}

// Does no range check, so callers must test the level first: a level of 0 would shift by -1. Level
// 3 uses bit 2, value 4.
void CAbstractLevelTable::SetLevelFlag(int32_t level, bool useExpression) {
    const auto bit = static_cast<uint16_t>(1u << (level - 1));
    levelFlags_ = useExpression ? static_cast<uint16_t>(levelFlags_ | bit) : static_cast<uint16_t>(levelFlags_ & ~bit);
}

bool CAbstractLevelTable::StoreLevel(int32_t level, std::u16string_view text, bool useExpression) {
    if (!IsLevel(level)) return false;
    try {
        // The copy is built before anything changes, so when memory runs out the old string, flag
        // and count all stay.
        strings_[static_cast<size_t>(level - 1)] = std::u16string(text.substr(0, kMaxStringUnits));
    } catch (const std::bad_alloc&) {
        return false;
    }
    SetLevelFlag(level, useExpression);
    // The count only grows here. Storing level 3 when the count is 1 makes it 3, and level 2 may
    // then have no string.
    if (levelCount_ < level) levelCount_ = static_cast<uint16_t>(level);
    return true;
}

void CAbstractLevelTable::RestoreLevel(int32_t level, std::optional<std::u16string> previous, bool useExpression,
                                       uint16_t count) {
    if (!IsLevel(level)) return;
    strings_[static_cast<size_t>(level - 1)] = std::move(previous);
    SetLevelFlag(level, useExpression);
    // Set outright, so undoing a store can also lower the count.
    levelCount_ = count;
}

void CAbstractLevelTable::DropLevelsAbove(int32_t level) {
    for (int32_t above = level + 1; above <= kMaxLevels; ++above) {
        // A negative level starts the loop below 1; the test skips those numbers, and all the
        // strings are dropped.
        if (above >= 1) strings_[static_cast<size_t>(above - 1)].reset();
    }
    if (level < 0) level = 0;
    if (levelCount_ > level) levelCount_ = static_cast<uint16_t>(level);
}

namespace {

// The character an escape byte stands for behind its backslash; 0 when the byte is no escape.
char EscapedExpressionChar(unsigned char code) {
    switch (code) {
        case 't': return '{';
        case 'u': return '}';
        case 'v': return '&';
        case 'w': return '|';
        case 'y': return ':';
        // This gives the letter t, so the output is a backslash and a t, not a tab character.
        case 'z': return 't';
        case '{': return '?';
        case '~': return '(';
        case 0x7F: return ')';
        default: return 0;
    }
}

}  // namespace

int32_t CAbstractLevelTable::StoreByteLevelString(std::string_view bytes, int32_t level) {
    constexpr unsigned char kEscape = 0xFE;
    if (!IsLevel(level)) return 0;
    std::string plain;
    try {
        plain.reserve(bytes.size());
        for (size_t i = 0; i < bytes.size(); ++i) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            // 0xFE is neither a lead nor a trail byte in code page 932, so this byte-wise scan
            // cannot split a double-byte character. The bytes 0xFE 't' become "\{"; an 0xFE at the
            // end or before an unknown code is copied as it is.
            const char escaped = byte == kEscape && i + 1 < bytes.size()
                                     ? EscapedExpressionChar(static_cast<unsigned char>(bytes[i + 1]))
                                     : 0;
            if (escaped != 0) {
                plain.push_back('\\');
                plain.push_back(escaped);
                ++i;
            } else {
                plain.push_back(bytes[i]);
            }
        }
    } catch (const std::bad_alloc&) {
        return 0;
    }
    const std::optional<std::u16string> text = plat::Cp932ToUtf16(plain);
    if (!text) return 0;
    // Passing the level's present flag back in replaces the string alone.
    return StoreLevel(level, *text, GetLevelFlag(level)) ? 1 : 0;
}

}  // namespace vlk
