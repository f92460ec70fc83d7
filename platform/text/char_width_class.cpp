#include "platform/text/char_width_class.h"

#include <bitset>
#include <cstdint>
#include <string>

#include "platform/text/code_page_932.h"

namespace plat {

namespace {

struct CodeRange {
    char32_t first;
    char32_t last;
};

// Wide and full-width characters of the basic plane, whether or not code page 932 has them.
constexpr CodeRange kWideRanges[] = {
    {0x1100, 0x115F}, {0x2329, 0x232A}, {0x2E80, 0x303E}, {0x3040, 0xA4CF}, {0xAC00, 0xD7A3},
    {0xF900, 0xFAFF}, {0xFE10, 0xFE19}, {0xFE30, 0xFE6F}, {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6},
};

using BasicPlaneSet = std::bitset<0x10000>;

// Every two-byte sequence of the code page, decoded one at a time so that an unassigned one
// cannot shift the others.
void AddCp932DoubleByteCharacters(BasicPlaneSet& wide) {
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsCp932LeadByte(static_cast<uint8_t>(lead))) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F) continue;
            const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            const std::optional<std::u16string> text = Cp932ToUtf16(std::string_view(bytes, 2));
            if (text && text->size() == 1) wide.set((*text)[0]);
        }
    }
}

const BasicPlaneSet& WideBasicPlane() {
    static const BasicPlaneSet wide = [] {
        BasicPlaneSet set;
        for (const CodeRange& range : kWideRanges) {
            for (char32_t code = range.first; code <= range.last; ++code) set.set(code);
        }
        AddCp932DoubleByteCharacters(set);
        for (char32_t code = 0xD800; code <= 0xDFFF; ++code) set.reset(code);
        return set;
    }();
    return wide;
}

}  // namespace

bool IsFullWidthCode(char32_t code) {
    if (code < 0x10000) return WideBasicPlane()[code];  // in range: no checked access
    return code >= 0x20000 && code <= 0x3FFFD;
}

}  // namespace plat
