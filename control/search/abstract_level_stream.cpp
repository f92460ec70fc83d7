// The "AbstractLevel" stream of the select list's levels (all numbers big-endian): the header
// 1, 4, 1, 1 (16 bits each), a 32-bit length value (14 + the sum over the levels of string length
// + 2), the level count and the current level (16 bits), each level's string as a 16-bit length
// and its UTF-16 units, and the 16-bit level flags.

#include <algorithm>
#include <array>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/fileio/storage_calls.h"
#include "control/search/abstract_level_table.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

constexpr uint32_t kLevelStreamMode = plat::STGM_CREATE | plat::STGM_SHARE_EXCLUSIVE | plat::STGM_WRITE;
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

// Reads the stream's layout through read(buffer, size), which answers false for a failed or
// short read. 1, -2 bad data, -21 another header, -7 memory.
template <typename ReadBytes>
[[nodiscard]] int32_t ParseLevels(ReadBytes read, ParsedLevels& parsed) {
    const auto readWord = [&read](uint16_t& value) {
        uint8_t bytes[2];
        if (!read(bytes, 2)) return false;
        value = plat::LoadBig<uint16_t>(bytes);
        return true;
    };
    for (uint16_t expected : kLevelStreamHeader) {
        uint16_t word = 0;
        if (!readWord(word)) return engine_result::kBadData;
        if (word != expected) return engine_result::kUnsupportedVersion;
    }
    uint8_t lengthBytes[4];
    if (!read(lengthBytes, 4) || !readWord(parsed.count) || !readWord(parsed.current)) return engine_result::kBadData;
    const uint32_t length = plat::LoadBig<uint32_t>(lengthBytes);
    if (parsed.count > CAbstractLevelTable::kMaxLevels || parsed.current > parsed.count ||
        length < kLengthBeforeStrings) {
        return engine_result::kBadData;
    }
    uint64_t stringsSize = 0;
    try {
        for (uint16_t level = 0; level < parsed.count; ++level) {
            uint16_t units = 0;
            if (!readWord(units)) return engine_result::kBadData;
            std::u16string text;
            // Read unit by unit: a length the data do not hold fails before it is allocated.
            for (uint16_t i = 0; i < units; ++i) {
                uint16_t unit = 0;
                if (!readWord(unit)) return engine_result::kBadData;
                text.push_back(static_cast<char16_t>(unit));
            }
            if (text.size() > CAbstractLevelTable::kMaxStringUnits) text.resize(CAbstractLevelTable::kMaxStringUnits);
            parsed.strings[level] = std::move(text);
            stringsSize += uint64_t{units} + 2;
        }
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
    // The flags follow only when the length value leaves room for them.
    if (uint64_t{length} - kLengthBeforeStrings == stringsSize + kLevelFlagsSize) {
        if (!readWord(parsed.flags)) return engine_result::kBadData;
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
    if (levelCount_ == 0) {
        return RemoveElementIfPresent(storage, kStreamName) ? engine_result::kOk : engine_result::kWriteFailed;
    }
    std::vector<uint8_t> bytes;
    if (!BuildLevelBytes(bytes)) return engine_result::kWriteFailed;
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(CreateLibraryStream(storage, kStreamName, kLevelStreamMode, false, stream.Out()))) {
        return engine_result::kCannotCreate;
    }
    const auto size = static_cast<uint32_t>(bytes.size());
    uint32_t written = 0;
    if (plat::Failed(WriteStream(stream.Get(), bytes.data(), size, &written)) || written != size) {
        // no half-written stream is left to be read back
        stream.Reset();
        static_cast<void>(DestroyStorageElement(storage, kStreamName));
        return engine_result::kWriteFailed;
    }
    return engine_result::kOk;
}

int32_t CAbstractLevelTable::LoadLevels(plat::IStream* stream) {
    ParsedLevels parsed;
    const int32_t result = ParseLevels(
        [stream](uint8_t* buffer, uint32_t size) {
            uint32_t read = 0;
            return plat::Succeeded(ReadStream(stream, buffer, size, &read)) && read == size;
        },
        parsed);
    if (result != engine_result::kOk) return result;
    TakeLevels(std::move(parsed.strings), parsed.count, parsed.current, parsed.flags);
    return engine_result::kOk;
}

bool CAbstractLevelTable::RestoreLevelBytes(std::span<const uint8_t> bytes) {
    ParsedLevels parsed;
    const int32_t result = ParseLevels(
        [&bytes](uint8_t* buffer, uint32_t size) {
            if (bytes.size() < size) return false;
            std::copy_n(bytes.begin(), size, buffer);
            bytes = bytes.subspan(size);
            return true;
        },
        parsed);
    if (result != engine_result::kOk) return false;
    TakeLevels(std::move(parsed.strings), parsed.count, parsed.current, parsed.flags);
    return true;
}

void CAbstractLevelTable::TakeLevels(std::array<std::optional<std::u16string>, kMaxLevels>&& strings, uint16_t count,
                                     uint16_t current, uint16_t flags) {
    strings_ = std::move(strings);
    levelCount_ = count;
    currentLevel_ = current;
    appliedLevel_ = current;
    status_ = 0;
    levelFlags_ = flags;
}

}  // namespace vlk
