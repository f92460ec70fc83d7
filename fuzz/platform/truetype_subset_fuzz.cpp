// Font files from outside, cut down for a PDF: whatever the tables hold, the subset is empty or
// a font file no larger than the tables it copies (plus its own directory and loca), and every
// read stays within the bytes given.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/gfx/pdf/truetype_subset.h"
#include "platform/util/byte_order.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace plat::gfx::pdf;
    const std::span<const uint8_t> file(data, size);
    const auto u16 = [&](size_t at) { return plat::LoadBig<uint16_t>(&file[at]); };
    const auto u32 = [&](size_t at) { return plat::LoadBig<uint32_t>(&file[at]); };
    if (size < 12) return 0;
    const size_t count = u16(4);
    size_t copied = 0;
    const TableReader tables = [&](uint32_t tag) -> std::span<const uint8_t> {
        for (size_t i = 0; i < count && 12 + 16 * i + 16 <= size; ++i) {
            const size_t entry = 12 + 16 * i;
            const size_t offset = u32(entry + 8), length = u32(entry + 12);
            if (u32(entry) != tag || offset > size || length > size - offset) continue;
            copied += length;
            return file.subspan(offset, length);
        }
        return {};
    };
    // Every other glyph used, so that both kept and emptied glyphs are met.
    std::vector<bool> used(70000);
    for (size_t i = 0; i < used.size(); i += 2) used[i] = true;
    const auto metrics = ReadTrueTypeMetrics(tables);
    copied = 0;
    const std::vector<uint8_t> subset = SubsetTrueType(tables, used);
    if (!metrics != subset.empty()) std::abort();
    if (!subset.empty() && metrics) {
        const size_t bound = 12 + 16 * 9 + 2 * copied + 8 * (size_t{metrics->glyphCount} + 1) + 64;
        if (subset.size() > bound) std::abort();
    }
    return 0;
}
