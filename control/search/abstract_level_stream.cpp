// The "AbstractLevel" stream of the select list's levels (all numbers big-endian): the header
// 1, 4, 1, 1 (16 bits each), a 32-bit length value (14 + the sum over the levels of string length
// + 2), the level count and the current level (16 bits), each level's string as a 16-bit length
// and its UTF-16 units, and the 16-bit level flags.

#include <algorithm>
#include <array>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/links/link_stream_io.h"
#include "control/search/abstract_level_table.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

constexpr std::array<uint16_t, 4> kLevelStreamHeader = {1, 4, 1, 1};
constexpr uint32_t kLengthBase = 14;
// The length value counts the count and current level words, then the strings.
constexpr uint32_t kLengthBeforeStrings = 12;
constexpr uint32_t kLevelFlagsSize = 2;

// The levels as read: all of them, or none when the data are bad.
struct ParsedLevels {
    std::array<std::optional<std::u16string>, CAbstractLevelTable::kMaxLevels> strings;
    uint16_t count = 0;
    uint16_t current = 0;
    uint16_t flags = 0;
};

// Parses the stream's layout. 1, -2 bad data, -21 another header, -7 memory.
[[nodiscard]] int32_t ParseLevels(std::span<const uint8_t> bytes, ParsedLevels& parsed) {
    plat::BigEndianReader reader(bytes);
    for (uint16_t expected : kLevelStreamHeader) {
        const uint16_t word = reader.U16();
        if (!reader.Ok()) return engine_result::kBadData;
        if (word != expected) return engine_result::kUnsupportedVersion;
    }
    const uint32_t length = reader.U32();
    parsed.count = reader.U16();
    parsed.current = reader.U16();
    if (!reader.Ok() || parsed.count > CAbstractLevelTable::kMaxLevels || parsed.current > parsed.count ||
        length < kLengthBeforeStrings) {
        return engine_result::kBadData;
    }
    uint64_t stringsSize = 0;
    try {
        for (uint16_t level = 0; level < parsed.count; ++level) {
            const uint16_t units = reader.U16();
            // A length the data do not hold fails before anything is allocated.
            if (!reader.Ok() || size_t{units} * 2 > reader.Remaining()) return engine_result::kBadData;
            std::u16string text(std::min<size_t>(units, CAbstractLevelTable::kMaxStringUnits), u'\0');
            for (char16_t& unit : text) unit = static_cast<char16_t>(reader.U16());
            if (!reader.Skip((size_t{units} - text.size()) * 2)) return engine_result::kBadData;
            parsed.strings[level] = std::move(text);
            stringsSize += uint64_t{units} + 2;
        }
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
    // The flags follow only when the length value leaves room for them.
    if (uint64_t{length} - kLengthBeforeStrings == stringsSize + kLevelFlagsSize) {
        parsed.flags = reader.U16();
        if (!reader.Ok()) return engine_result::kBadData;
    }
    return engine_result::kOk;
}

}  // namespace

bool CAbstractLevelTable::BuildLevelBytes(std::vector<uint8_t>& bytes) const {
    try {
        uint32_t length = kLengthBase;
        for (int32_t level = 1; level <= levelCount_; ++level) {
            const std::u16string* text = GetLevelString(level);
            length += static_cast<uint32_t>((text != nullptr ? text->size() : 0) + 2);
        }
        plat::BigEndianAppender out(bytes);
        for (uint16_t word : kLevelStreamHeader) out.Append(word);
        out.Append(length);
        out.Append(levelCount_);
        out.Append(currentLevel_);
        for (int32_t level = 1; level <= levelCount_; ++level) {
            const std::u16string* text = GetLevelString(level);
            out.Append(static_cast<uint16_t>(text != nullptr ? text->size() : 0));
            if (text != nullptr) {
                for (char16_t unit : *text) out.Append(static_cast<uint16_t>(unit));
            }
        }
        out.Append(levelFlags_);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

int32_t CAbstractLevelTable::SaveLevels(plat::IStorage* storage) const {
    if (levelCount_ == 0) return RemoveLinkStream(storage, kStreamName);
    std::vector<uint8_t> bytes;
    if (!BuildLevelBytes(bytes)) return engine_result::kWriteFailed;
    return WriteWholeLinkStream(storage, kStreamName, bytes);
}

int32_t CAbstractLevelTable::LoadLevels(plat::IStream* stream) {
    std::vector<uint8_t> bytes;
    if (const int32_t read = ReadWholeLinkStream(stream, bytes); read != engine_result::kOk) return read;
    ParsedLevels parsed;
    if (const int32_t result = ParseLevels(bytes, parsed); result != engine_result::kOk) return result;
    TakeLevels(std::move(parsed.strings), parsed.count, parsed.current, parsed.flags);
    return engine_result::kOk;
}

bool CAbstractLevelTable::RestoreLevelBytes(std::span<const uint8_t> bytes) {
    ParsedLevels parsed;
    if (ParseLevels(bytes, parsed) != engine_result::kOk) return false;
    TakeLevels(std::move(parsed.strings), parsed.count, parsed.current, parsed.flags);
    return true;
}

void CAbstractLevelTable::TakeLevels(std::array<std::optional<std::u16string>, kMaxLevels>&& strings, uint16_t count,
                                     uint16_t current, uint16_t flags) {
    strings_ = std::move(strings);
    levelCount_ = count;
    currentLevel_ = current;
    status_ = 0;
    levelFlags_ = flags;
}

}  // namespace vlk
