#pragma once
// One bit per line of a text: which lines a to-the-end highlight has painted already, so that
// scrolling adds only the lines not painted yet. Line n is bit n % 16 of word n / 16; setting a
// bit beyond the words appends zero words first.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vlk {

class CLineBitmap {
public:
    static constexpr int32_t kBitsPerWord = 16;

    // Marks line n; a negative line is ignored.
    void Set(int32_t line);
    // Whether line n is marked; false for a negative line or one beyond the words.
    bool Test(int32_t line) const;
    void Clear() { words_.clear(); }
    size_t GetWordCount() const { return words_.size(); }

private:
    std::vector<uint16_t> words_;
};

}  // namespace vlk
