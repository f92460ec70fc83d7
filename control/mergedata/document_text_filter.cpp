// The UTF-16 text of documents of versions 7 and 8 as merge values.

#include <algorithm>

#include "control/mergedata/merge_text_decoders.h"

namespace vlk {
namespace {

constexpr char16_t kTab = 0x0009;
constexpr char16_t kInTextItem = 0x001C;
constexpr char16_t kEndMark = 0x001E;
constexpr char16_t kNoCharacter = 0xFFFF;
constexpr uint16_t kParameterItem = 1;
constexpr size_t kItemHeadUnits = 4;

// The text store's line, paragraph, page and column breaks.
bool IsBreak(char16_t unit) { return (unit >= 0x000A && unit <= 0x000E) || unit == 0x0010 || unit == 0x0012; }

// The length in units of an item or mark whose 32-bit length lies in the units at `low` and
// low + 1; at least its head.
uint64_t ItemLength(std::span<const char16_t> in, size_t p, size_t low) {
    const uint64_t length = uint64_t{in[p + low]} | uint64_t{in[p + low + 1]} << 16;
    return std::max<uint64_t>(length, kItemHeadUnits);
}

}  // namespace

int32_t FilterDocumentUnits(std::span<char16_t> out, size_t& produced, std::span<const char16_t> in,
                            size_t& consumed, DocumentFilterState& state, MergeFieldSplitter& splitter) {
    size_t p = 0;
    size_t v = 0;
    int32_t result = 1;
    while (p < in.size() && v + 2 < out.size()) {
        const char16_t unit = in[p];
        if (IsBreak(unit)) {
            out[v++] = splitter.EmitSeparator();
            ++p;
        } else if (unit == kInTextItem || unit == kEndMark) {
            const size_t left = in.size() - p;
            const uint64_t length = left < kItemHeadUnits ? kItemHeadUnits : ItemLength(in, p, unit == kInTextItem ? 2 : 1);
            if (length > left) {
                if (p == 0) result = kElementPastWindow;
                break;
            }
            if (unit == kEndMark) {
                state.hidden = false;
            } else if (in[p + 1] == kParameterItem && length > 5 && (in[p + 5] & 1) == 0) {
                state.hidden = true;
            }
            p += static_cast<size_t>(length);
        } else {
            const bool value = unit == kTab || (unit >= 0x0020 && unit != kNoCharacter && !state.hidden);
            if (value) out[v++] = unit;
            ++p;
        }
    }
    produced = v;
    consumed = p;
    return result;
}

}  // namespace vlk
