#include "control/search/summary_char_weight.h"

#include <algorithm>

namespace vlk {

namespace {

constexpr int32_t kMostSizePart = 6;
constexpr int32_t kMostSizeQuotient = 3;
constexpr int32_t kMostFormatPart = 3;
// The decoration words compared one by one (from 0): underline, upper line, border, reverse and
// aside dot; the strike-through, colours and mark count for nothing.
constexpr size_t kComparedDecorations[] = {2, 4, 5, 6, 9};

}  // namespace

int32_t SummaryCharWeight(const CharLook& base, const CharLook& character) {
    int32_t size = 0;
    for (size_t k = 0; k < base.sizes.size(); ++k) {
        if (character.sizes[k] == base.sizes[k] || base.sizes[k] == 0) continue;
        size += std::clamp(character.sizes[k] / base.sizes[k], 0, kMostSizeQuotient);
    }
    int32_t format = 0;
    if (character.bold && !base.bold) ++format;
    if (character.italic && !base.italic) ++format;
    if (character.decorations[0] != base.decorations[0] || character.decorations[1] != base.decorations[1]) ++format;
    for (const size_t word : kComparedDecorations) {
        if (character.decorations[word] != base.decorations[word]) ++format;
    }
    for (size_t k = 0; k < base.paragraph.size(); ++k) {
        if (character.paragraph[k] != base.paragraph[k]) ++format;
    }
    return std::min(size, kMostSizePart) + std::min(format, kMostFormatPart);
}

}  // namespace vlk
