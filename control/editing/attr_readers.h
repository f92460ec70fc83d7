#pragma once
// The records the ruler readers of the style cursor fill with values of the paragraph that
// holds the caret (CStyleParaCursor::ReadGridArrays, ReadValueArray, ReadTabStops,
// ReadFiveValues): each is read from a text-area context made at the start of the caret's line.

#include <array>
#include <cstdint>

namespace vlk {

// The tab grid of the page layout in force at the caret, which the ruler draws under the
// paragraph's own stops: kind 1 absolute (1/100 mm), 0 in half-width characters; the kind and
// the position of each grid stop.
struct CRulerGridArrays {
    static constexpr int32_t kMost = 32;
    int16_t Kind = 0;
    int16_t Count = 0;
    std::array<int32_t, kMost> Kinds{};
    std::array<int32_t, kMost> Positions{};
};

// Up to 32 values of one kind: the indent stops of the page layout, kind their position mode.
struct CRulerValueArray {
    static constexpr int32_t kMost = 32;
    int16_t Kind = 0;
    int16_t Count = 0;
    std::array<int32_t, kMost> Values{};
};

// The paragraph's tab stops: kind 1 absolute (1/100 mm), 0 in half-width characters; the kind
// and the position of each stop.
struct CRulerTabStops {
    static constexpr int32_t kMost = 32;
    int16_t Kind = 0;
    int16_t Count = 0;
    std::array<int32_t, kMost> Kinds{};
    std::array<int32_t, kMost> Positions{};
};

// The paragraph's indents: the mode, then head shift base, end shift base, head and end.
struct CRulerFiveValues {
    std::array<int32_t, 5> Values{};
};

}  // namespace vlk
