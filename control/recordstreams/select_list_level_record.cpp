/*
 * Takes the level names and the two settings out of a body made of a 12-byte header, a data area
 * and a 6-byte trailer. A name that fails its checks ends the walk but not the parse: the names
 * before it are kept and the settings are still read.
 */
#include "control/recordstreams/select_list_level_record.h"

#include <algorithm>

#include "platform/util/byte_order.h"

namespace vlk {
namespace {

constexpr size_t kHeaderSize = 12;
constexpr size_t kTrailerSize = 6;
constexpr size_t kDirectoryLengthAt = 8;
constexpr uint32_t kDirectoryEntrySize = 6;
constexpr size_t kNameLengthAt = 6;
constexpr size_t kNameLengthStride = 10;
constexpr size_t kNamesPerEntry = 16;
constexpr uint8_t kMaxNameLength = 40;
constexpr size_t kMaxLevels = 9;

}  // namespace

std::optional<SelectListLevels> ParseSelectListLevels(std::span<const uint8_t> body) {
    if (body.size() < kHeaderSize + kTrailerSize) return std::nullopt;
    const uint32_t count = plat::LoadLittle<uint32_t>(body.data() + kDirectoryLengthAt) / kDirectoryEntrySize;
    const std::span<const uint8_t> data = body.subspan(kHeaderSize, body.size() - kHeaderSize - kTrailerSize);
    SelectListLevels levels;
    // Offsets count from the data area: a directory length of 12 gives count 2, name lengths at 6
    // and 16, and the first name at 32.
    size_t nameAt = static_cast<size_t>(count) * kNamesPerEntry;
    for (size_t i = 0; i < count && levels.names.size() < kMaxLevels; ++i) {
        const size_t lengthAt = kNameLengthAt + kNameLengthStride * i;
        if (lengthAt >= data.size()) break;
        const uint8_t length = data[lengthAt];
        // nameAt is compared first so that the unsigned subtraction cannot wrap.
        if (length == 0 || length > kMaxNameLength || nameAt > data.size() || data.size() - nameAt < length) break;
        levels.names.emplace_back(reinterpret_cast<const char*>(data.data() + nameAt), length);
        nameAt += length;
    }
    const auto setting = [&](size_t fromEnd) {
        const int16_t value = plat::LoadLittle<int16_t>(body.data() + body.size() - fromEnd);
        // Compared in 64 bits, so a large count cannot turn negative; a negative setting stays as
        // it is.
        return static_cast<int16_t>(std::min<int64_t>(value, count));
    };
    levels.first = setting(4);
    levels.second = setting(2);
    return levels;
}

}  // namespace vlk
