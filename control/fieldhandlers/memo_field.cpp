// The data block of a memo field, written and read with its byte count checked against the
// units that really hold it.

#include "control/fieldhandlers/memo_field.h"

#include <algorithm>

#include "platform/util/word_packing.h"

namespace vlk::memo_data {

bool Encode(std::u16string_view kindName, std::span<const uint8_t> value, size_t minUnits,
            std::vector<char16_t>& units) {
    if (value.size() > kMaxValueBytes) return false;
    const auto byteCount = static_cast<uint32_t>(value.size());
    units.assign(std::max(BlockUnits(byteCount), minUnits), u'\0');
    units[0] = 1;
    const size_t nameUnits = std::min(std::min(kindName.size(), kMaxKindNameUnits), kindName.find(u'\0'));
    std::copy_n(kindName.begin(), nameUnits, units.begin() + kKindNameUnit);
    units[kByteCountUnit] = plat::LowHalf(byteCount);
    units[kByteCountUnit + 1] = plat::HighHalf(byteCount);
    // Two bytes to a unit, the first in the low byte; an odd last byte with a zero high byte.
    for (size_t i = 0; i < value.size(); i += 2) {
        units[kValueUnit + i / 2] = plat::JoinBytes(value[i], i + 1 < value.size() ? value[i + 1] : 0);
    }
    return true;
}

bool Decode(std::span<const char16_t> units, std::u16string& kindName, std::vector<uint8_t>& value) {
    if (units.size() < kValueUnit || units[0] != 1) return false;
    const uint32_t byteCount = plat::JoinHalves(units[kByteCountUnit], units[kByteCountUnit + 1]);
    if (byteCount > (units.size() - kValueUnit) * 2) return false;
    const std::u16string_view name(&units[kKindNameUnit], kMaxKindNameUnits + 1);
    kindName.assign(name.substr(0, std::min(name.find(u'\0'), kMaxKindNameUnits)));
    value.resize(byteCount);
    for (size_t i = 0; i < byteCount; ++i) {
        const char16_t unit = units[kValueUnit + i / 2];
        value[i] = i % 2 == 0 ? plat::LowByte(unit) : plat::HighByte(unit);
    }
    return true;
}

}  // namespace vlk::memo_data
