/*
 * Converts table styles to and from their stored records. Reader and writer walk the fields in the
 * same order and must be changed together. A record keeps the five values of one cell group side
 * by side, while KeisenStyle has one array per kind of value, so both swap the indices.
 */
#include "library/keisen/keisen_style_record.h"

#include <algorithm>

#include "platform/util/byte_order.h"

namespace klib {
namespace {

// 256 units, one more than a name may fill; 512 + 43 x 4 + 10 x 5 x 4 makes 884.
constexpr size_t kKeisenNameBytes = 512;

}  // namespace

bool IsKeisenBooleanValue(size_t index) {
    // OUTLINEBACKCOLOR .. MDCULMNCHECK, MDLINEBACKCOLOR .. SUMCULMNCHECK and the last four.
    return (index >= 17 && index <= 22) || (index >= 29 && index <= 32) || index >= 39;
}

bool IsKeisenBooleanGroupValue(size_t index) { return index >= 3; }

std::vector<KeisenStyle> ReadKeisenStyles(std::span<const uint8_t> bytes) {
    std::vector<KeisenStyle> styles;
    styles.reserve(bytes.size() / kKeisenStyleRecordBytes);
    // The offset cannot pass the size, so the unsigned difference does not wrap; 1000 bytes give
    // one style and 116 are dropped.
    for (size_t at = 0; bytes.size() - at >= kKeisenStyleRecordBytes; at += kKeisenStyleRecordBytes) {
        const uint8_t* record = bytes.data() + at;
        KeisenStyle& style = styles.emplace_back();
        for (size_t unit = 0; unit < kKeisenNameUnits; ++unit) {
            const auto c = static_cast<char16_t>(plat::LoadLittle<uint16_t>(record + 2 * unit));
            if (c == 0) break;
            style.name.push_back(c);
        }
        const uint8_t* value = record + kKeisenNameBytes;
        for (int32_t& v : style.values) {
            v = plat::LoadLittle<int32_t>(value);
            value += 4;
        }
        for (size_t group = 0; group < kKeisenCellGroups; ++group) {
            for (size_t kind = 0; kind < kKeisenGroupValues; ++kind) {
                style.groups[kind][group] = plat::LoadLittle<int32_t>(value);
                value += 4;
            }
        }
    }
    return styles;
}

void AppendKeisenStyle(const KeisenStyle& style, std::vector<uint8_t>& bytes) {
    plat::ByteAppender<plat::ByteOrder::kLittle> out(bytes);
    const size_t units = std::min(style.name.size(), kKeisenNameUnits);
    for (size_t unit = 0; unit < kKeisenNameBytes / 2; ++unit) {
        // Pads with zeros, so even a cut name ends in a NUL.
        out.Append(static_cast<uint16_t>(unit < units ? style.name[unit] : 0));
    }
    for (const int32_t v : style.values) out.Append(v);
    for (size_t group = 0; group < kKeisenCellGroups; ++group) {
        for (size_t kind = 0; kind < kKeisenGroupValues; ++kind) out.Append(style.groups[kind][group]);
    }
}

}  // namespace klib
