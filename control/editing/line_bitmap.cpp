/*
 * Sets and tests single bits in a vector of 16-bit words that grows on demand.
 */
#include "control/editing/line_bitmap.h"

namespace vlk {

void CLineBitmap::Set(int32_t line) {
    if (line < 0) return;
    const size_t word = static_cast<size_t>(line / kBitsPerWord);
    if (word >= words_.size()) words_.resize(word + 1, 0);
    words_[word] = static_cast<uint16_t>(words_[word] | (1u << (line % kBitsPerWord)));
}

bool CLineBitmap::Test(int32_t line) const {
    if (line < 0) return false;
    const size_t word = static_cast<size_t>(line / kBitsPerWord);
    return word < words_.size() && (words_[word] & (1u << (line % kBitsPerWord))) != 0;
}

}  // namespace vlk
