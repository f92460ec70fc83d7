#pragma once
// The markers a ruler gauge shows for the caret's paragraph and how a drag moves them: the four
// indent markers, the tab stops and the area's margins, each with its place along the ruler and
// its picture's rectangle; the hit test, the snapping of a dragged marker and the indent record
// a drop writes. Positions are counted from the area's origin, in layout units or in character
// pitches; nothing here knows windows or documents.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "control/editing/para_attr_commands.h"
#include "platform/gfx/geometry.h"

namespace vlk {

class CRulerScale;

// Marker kinds, also the drag kinds (0: none).
namespace ruler_marker {
inline constexpr int32_t kNone = 0;
inline constexpr int32_t kLowerStart = 1;  // the other lines' start indent
inline constexpr int32_t kUpperStart = 2;  // the first line's start indent
inline constexpr int32_t kLowerEnd = 3;
inline constexpr int32_t kUpperEnd = 4;
inline constexpr int32_t kColumn = 5;
inline constexpr int32_t kTab = 6;
inline constexpr int32_t kAreaStart = 7;
inline constexpr int32_t kAreaEnd = 8;
inline constexpr int32_t kLast = kAreaEnd;
}  // namespace ruler_marker

// How a marker position counts.
namespace ruler_position {
inline constexpr int32_t kPitches = 0;   // character pitches on the caret's line
inline constexpr int32_t kAbsolute = 1;  // layout units
inline constexpr int32_t kRuled = 2;     // a half position of a ruled-line table
inline constexpr int32_t kHidden = -1;   // an indent marker's position when it is hidden
}  // namespace ruler_position

struct CRulerMarker {
    int32_t positionKind = ruler_position::kAbsolute;
    int32_t position = 0;
    int32_t edge = 0;
    plat::gfx::Rect rect;  // where it was last placed, ruler client pixels
    int32_t dx = 0;        // the picture's offset from the position point
    int32_t dy = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t ruledOffset = 0;  // position kind 2: its offset from the area's origin, read with it

    friend bool operator==(const CRulerMarker&, const CRulerMarker&) = default;
};

// A marker of a kind with its picture's offset and size on a horizontal or vertical ruler (the
// column marker's offset across a vertical ruler differs in the draft view).
CRulerMarker MakeMarker(int32_t kind, bool vertical, bool draft);

// What the gauge knows of the caret's paragraph. Offsets count from the area's origin.
struct RulerParagraph {
    bool indentsShown = false;  // the text runs along the ruler; no table row nor mark line
    int32_t start = 0;          // the line's start and end along the ruler, layout units
    int32_t end = 0;
    int32_t pitch = 0;          // layout units of one character pitch; 0 unknown
    int32_t indentKind = 0;     // 0 pitches, else layout units
    int32_t head = 0;           // the other lines' start indent
    int32_t endIndent = 0;
    int32_t headShift = 0;      // the first line's start indent
    int32_t endShift = 0;
    int32_t tabKind = 0;        // 0 pitches, else layout units
    std::vector<int32_t> tabs;  // at most CParaFormatRequest::kMostTabs
};

// The four indent markers' position kinds and positions (lower start, upper start, lower end,
// upper end); hidden markers have position -1.
std::array<CRulerMarker, 4> IndentMarkers(const RulerParagraph& paragraph, bool vertical);
// One tab marker per stop.
std::vector<CRulerMarker> TabMarkers(const RulerParagraph& paragraph, bool vertical);

// A marker position as layout units from the area's origin (pitches times the pitch; a ruled-line
// position's offset as it was read).
int32_t MarkerOffset(const CRulerMarker& marker, int32_t pitch);

// Where an offset (layout units from the area's origin) snaps: in the character unit to whole
// pitches (position kind 0), else toward zero to a multiple of the minor tick (kind 1).
void SnapMarker(CRulerMarker& marker, int32_t offset, const CRulerScale& scale, int32_t pitch);

// The first marker whose rectangle holds the point, kinds in order; its kind and index.
struct RulerHit {
    int32_t kind = ruler_marker::kNone;
    int32_t index = -1;  // in its list (tabs); -1 for a new tab stop
};
struct RulerMarkerSet {
    std::array<CRulerMarker, 4> indents;
    std::vector<CRulerMarker> columns;
    std::vector<CRulerMarker> tabs;
    std::array<CRulerMarker, 2> margins;
    // The markers of a kind, in list order.
    std::vector<const CRulerMarker*> OfKind(int32_t kind) const;
    friend bool operator==(const RulerMarkerSet&, const RulerMarkerSet&) = default;
};
RulerHit HitMarker(const RulerMarkerSet& markers, plat::gfx::Point point);

// A lower indent marker drags its upper partner along when grabbed by its outer part: the
// picture's last 3 pixels away from the upper marker (its rectangle less 7 pixels at its top,
// at its left on a vertical ruler).
bool GrabsLinkedPartner(const CRulerMarker& marker, plat::gfx::Point point, bool vertical);

// The indent record of a drop: the dropped marker's value (and its linked partner's) from the
// marker's position, every other value the paragraph's own, all in the dropped marker's unit
// so that no value is read in another unit than it was written.
CIndentRecord IndentRecordOfDrop(const RulerParagraph& paragraph, int32_t kind, const CRulerMarker& dropped,
                                 const CRulerMarker* linked);

}  // namespace vlk
