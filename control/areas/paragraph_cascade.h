#pragma once
// Resolution of the paragraph attributes through the levels of an area (area_levels.h): the
// paragraph data, the paragraph style, the area's own format, the page style's body and the
// document page layout, each result with the level it came from. The document page layout
// answers whatever it holds, so levels.DocLayout must be set.

#include <cstdint>
#include <optional>

#include "control/areas/area_levels.h"
#include "control/areas/line_spacing.h"

namespace vlk {

// The single-value paragraph attributes. A two-bit switch of the paragraph data reads 1 as 0
// and 2 or 3 as 1.
enum class ParaAttr : uint8_t {
    Alignment,          // of the lines in the paragraph
    LineJustify,        // justification of the line end
    AreaFlag240,        // (format offset 240)
    AreaValue320,       // (format offset 320)
    AreaValue324,       // (format offset 324)
    Abhesion,           // whether characters keep together at a break
    Hyphenation,        // whether words are hyphenated
    Wordwrap,           // whether words wrap whole
    HyphenationMargin,  // the zone before the line end where hyphenation applies
    ForbiddenMode,      // line-head and line-end forbidden characters
    HangingMode,        // punctuation hanging into the margin
    PackingMode,        // packing of punctuation
    ParenOverlapOff,    // overlapping of consecutive brackets switched off
    AreaFlag348,        // (format offset 348)
    AreaFlag349,        // (format offset 349)
    AreaFlag350,        // (format offset 350)
    AreaFlag351,        // (format offset 351)
};

Resolved<int32_t> ResolveParaAttr(const AreaLevels& levels, ParaAttr attr);
// AreaFlag240 with the character levels in front: the character's record (its two-bit switch,
// 1 giving 0 and 2 giving 1), the character style, the enclosing fields innermost first.
Resolved<int32_t> ResolveAreaFlag240(const AreaLevels& levels);

// The indents of a paragraph, all four from the one level that sets the indent mode.
struct IndentSet {
    int32_t Mode = 0;  // the level's mode: non-zero absolute (1/100 mm), 0 in half-width characters
    int32_t HeadShiftBase = 0;
    int32_t EndShiftBase = 0;
    int32_t Head = 0;
    int32_t End = 0;
};
Resolved<IndentSet> ResolveIndents(const AreaLevels& levels);
// One of the four indents.
enum class IndentKind : uint8_t { HeadShiftBase, EndShiftBase, Head, End };
int32_t IndentOf(const IndentSet& indents, IndentKind which);

// The indent stops of the document page layout.
struct IndentStops {
    static constexpr int32_t kMax = 32;
    int32_t Count = 0;  // as stored; the positions hold at most kMax
    int32_t Positions[kMax] = {};
};

// The space before or after a paragraph: {mode, value}, absolute in 1/100 mm or relative in
// 1/1024 of the character size.
enum class ParaSpaceSide : uint8_t { Top, Bottom };
Resolved<SpacingPair> ResolveParaSpace(const AreaLevels& levels, ParaSpaceSide side);

// The character vertical ratio (per mille) of the paragraph level.
Resolved<int32_t> ResolveCharVRatio(const AreaLevels& levels);

// The paragraph's own line gap (relative in per mille of the character height); nullopt when
// neither the paragraph data nor its style gives one.
std::optional<Resolved<SpacingPair>> ResolveParaLineGap(const AreaLevels& levels);
// The paragraph's own line spacing {type, value} and line space {mode, value}; nullopt when
// neither the paragraph data nor its style sets the type.
std::optional<Resolved<LineSpacing>> ResolveParaLineSpacing(const AreaLevels& levels);
std::optional<Resolved<LineSpacing>> ResolveParaLineSpace(const AreaLevels& levels);

// The paragraph-only switches: the data's switch, else the style's byte unless unset; nullopt
// when neither sets it.
enum class ParaLineKind : uint8_t { Chained, Comment };
std::optional<int32_t> ResolveParaLineKind(const AreaLevels& levels, ParaLineKind kind);

}  // namespace vlk
