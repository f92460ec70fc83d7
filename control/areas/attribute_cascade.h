#pragma once
// Resolution of one attribute through the levels of an area (area_levels.h): each resolver
// takes the nearest level whose field is not at its unset marker and reports which level it
// was. The document page layout answers whatever it holds, so levels.DocLayout must be set.

#include <cstdint>
#include <optional>

#include "control/areas/area_levels.h"

namespace vlk {

// The character colour: the character's record, its character style, the enclosing fields
// (innermost first), then the paragraph data, the paragraph style and the area; the page style
// and the document give none (0, reported as the document's).
Resolved<uint32_t> ResolveCharColor(const AreaLevels& levels);

// Paragraph attributes: the paragraph data, the paragraph style, the area, the page style and
// the document.
// 1 when the characters per line follow from the pitch, 0 when a count is given.
Resolved<int32_t> ResolvePitchMode(const AreaLevels& levels);
// Characters per line given as a count (half-width characters).
Resolved<int32_t> ResolveCharsPerLine(const AreaLevels& levels);
// Character spacing of the paragraph data or the paragraph style (absolute in 1/100 mm or
// relative in 1/1024 of the character width); nullopt when neither gives one (the page level
// then derives it, see CTextAreaContext::GetPageCharSpace).
std::optional<Resolved<SpacingPair>> ResolveParaCharSpace(const AreaLevels& levels);
// Character size (1/100 mm) and horizontal ratio (per mille) of the paragraph level.
Resolved<int32_t> ResolveCharSize(const AreaLevels& levels);
Resolved<int32_t> ResolveCharHRatio(const AreaLevels& levels);

// The tab stops: the paragraph data's when its tab switch is set, else the paragraph style's
// when its TabPosMode is set, else the document page layout's. A count above the capacity is
// cut to it.
Resolved<TabStops> ResolveTabStops(const AreaLevels& levels);
// The default tab width below the last stop: the area, the page style, the document.
Resolved<SpacingPair> ResolveTabWidth(const AreaLevels& levels);

}  // namespace vlk
