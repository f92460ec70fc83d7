#pragma once
// The paragraph attribute commands of the extended style cursor (CStyleParaCursorEx): the
// paragraph format request that SetParaAttribute's arguments fill, its application to the
// paragraph groups of a span, the font and indent appliers, and the setting state of a
// paragraph attribute over a span. A paragraph group is a run of lines that share one attribute
// block; every command walks groups, not lines.

#include <array>
#include <cstdint>

namespace kelto {
class CMacroValue;
}

namespace vlk {

// Keys of the paragraph attribute entries these commands write.
namespace para_key {
inline constexpr uint16_t kStyle = 0;
inline constexpr uint16_t kCharSize = 1;
inline constexpr uint16_t kLineLength = 2;     // {0, half characters, 0}
inline constexpr uint16_t kFonts = 3;          // Japanese, kana, Roman, numeric font, switches
inline constexpr uint16_t kBasePosition = 23;
inline constexpr uint16_t kLineSpacing = 32;   // two pairs {type, value}
inline constexpr uint16_t kTopSpace = 34;      // unit-value pair
inline constexpr uint16_t kBottomSpace = 35;
inline constexpr uint16_t kAlignment = 36;
inline constexpr uint16_t kLineEnd = 37;
inline constexpr uint16_t kIndent = 38;        // {unit, head, end, first, last}
inline constexpr uint16_t kFreeTabs = 42;      // {unit, count, count × (kind, position)}
inline constexpr uint16_t kChainedLine = 44;
inline constexpr uint16_t kCommentLine = 45;
inline constexpr uint16_t kContentLine = 46;
inline constexpr uint16_t kRank = 80;          // {rank, text style id}
}  // namespace para_key

// The host messages of the refusals.
namespace para_message {
inline constexpr uint32_t kTableRefused = 0x01011131;
inline constexpr uint32_t kBodyOnlyLines = 0x01011134;   // content and chained lines in text 1
inline constexpr uint32_t kNoLinesInLayoutBox = 0x01011135;
inline constexpr uint32_t kNoLinesInHeader = 0x01011136;
inline constexpr uint32_t kTableHeadIndent = 0x01011137;
inline constexpr uint32_t kTableStyleRefused = 0x0101129A;
}  // namespace para_message

// Where the span of a request starts, for the refusals of the line kinds.
struct CParaAreaFlags {
    uint16_t textId = 0;     // 1: the text that takes no content or chained lines
    int32_t layoutKind = 0;  // 9 header and footer, 4 layout box: no line kinds at all
};

// A paragraph format request: one flag per requested item with its value.
struct CParaFormatRequest {
    static constexpr int32_t kMostTabs = 32;

    enum Flag : uint32_t {
        kAlignment = 1u << 0,
        kLineEnd = 1u << 1,
        kIndentHead = 1u << 2,
        kIndentEnd = 1u << 3,
        kIndentHeadShift = 1u << 4,
        kIndentEndShift = 1u << 5,
        kLineSpacing = 1u << 6,
        kTopSpace = 1u << 7,
        kBottomSpace = 1u << 8,
        kBasePosition = 1u << 9,
        kContentLine = 1u << 10,
        kChainedLine = 1u << 11,
        kCommentLine = 1u << 12,
        kLineLength = 1u << 13,
        kFreeTabs = 1u << 14,
        kStyle = 1u << 15,
        kRank = 1u << 16,
    };
    static constexpr uint32_t kIndentFlags = kIndentHead | kIndentEnd | kIndentHeadShift | kIndentEndShift;

    uint32_t mask = 0;
    int32_t alignment = 0;
    int32_t lineEnd = 0;
    int32_t indentUnit = 0;  // 1 absolute, 0 relative
    int32_t indentHead = 0;
    int32_t indentEnd = 0;
    int32_t indentHeadShift = 0;
    int32_t indentEndShift = 0;
    int32_t spacingType = 0;
    int32_t spacingValue = 0;
    int32_t topUnit = 0;
    int32_t topValue = 0;
    int32_t bottomUnit = 0;
    int32_t bottomValue = 0;
    int32_t basePosition = 0;
    int32_t contentLine = 0;
    int32_t chainedLine = 0;
    int32_t commentLine = 0;
    int32_t lineLength = 0;  // half characters
    int32_t tabUnit = 0;
    int32_t tabCount = 0;    // at most kMostTabs
    std::array<int32_t, kMostTabs> tabKinds{};
    std::array<int32_t, kMostTabs> tabPositions{};
    int32_t styleId = 0;
    std::array<int32_t, 2> rank{};  // {rank, text style id}
    uint32_t pendingMessage = 0;    // a refusal the host is to be told of; 0 none

    // Takes up to kMostTabs tabs (kinds 0); a single tab at position 0 means no tabs.
    void SetTabs(int32_t unit, const int32_t* positions, int32_t count);
    // The tabs of an array's elements in order (absolute: hundredths, truncated; relative:
    // longs); anything but an array is no tabs. The runtime's conversion errors go to the caller.
    void SetTabsFromArray(const kelto::CMacroValue& array, bool absolute);
    // Drops the line kinds the span's area takes none of, with the pending message of the
    // refusal (text 1: content and chained lines; layout kinds 9 and 4: all three).
    void RefuseLineKinds(const CParaAreaFlags& area);
};

// The indent record of the indent applier: {unit, head, end, first, last}; -1 keeps a value.
using CIndentRecord = std::array<int32_t, 5>;

}  // namespace vlk
