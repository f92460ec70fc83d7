#pragma once
// The line entries of a table row's ruled lines: vertical and horizontal entries with their pens,
// how they meet (corners, double joints, continuations), and their drawing through a painter.
// Coordinates are layout coordinates of the row's line; the line context converts them when
// they are drawn.

#include <array>
#include <cstdint>
#include <vector>

#include "control/view/canvas/rir_ext_pen.h"
#include "platform/gfx/geometry.h"

namespace vlk {

struct CKeisenLineContext;

// Joint kinds where ruled lines meet.
namespace keisen_joint {
inline constexpr int32_t kNone = 0;
inline constexpr int32_t kSingle = 17;
inline constexpr int32_t kDouble = 18;
}  // namespace keisen_joint

inline constexpr int32_t kKeisenCornerSize = 200;  // how far a corner runs along each line

// Kinds 1, 2, 3 and 7 join in a corner.
bool IsJoinablePen(const CRirPenTriple& pen);

struct KeisenVertical {
    CRirPenTriple pen;
    bool hidden = false;
    int32_t startJoint = 0;
    CRirPenTriple startCross;
    bool startCrossed = true;
    int32_t upperY = 0;
    int32_t endJoint = 0;
    CRirPenTriple endCross;
    bool endCrossed = true;
    int32_t lowerY = 0;
    int32_t x = 0;
};

// The start or end of a horizontal entry.
struct KeisenEnd {
    int32_t x = 0;
    bool corner = true;  // meets a crossing here; cleared where two entries continue each other
    int32_t downJoint = 0;
    int32_t upJoint = 0;
    CRirPenTriple downPen;
    CRirPenTriple upPen;
    bool hasUp = false;
    bool hasDown = false;
};

struct KeisenHorizontal {
    CRirPenTriple pen;
    bool hidden = false;
    int32_t y = 0;
    KeisenEnd start;
    KeisenEnd end;
};

using KeisenVerticals = std::vector<KeisenVertical>;      // ordered by x
using KeisenHorizontals = std::vector<KeisenHorizontal>;  // ordered by x

// A rectangle drawn with four side pens, going around it (top, right, bottom, left), and the
// joins of its corners: joins[0] top-right, [1] bottom-right, [2] bottom-left, [3] top-left.
struct KeisenRectPens {
    std::array<CRirPenTriple, 4> sides{};
    std::array<int32_t, 4> joins{};
};

// Where ruled lines are drawn: the canvas in the view, a recording in tests.
class IKeisenPainter {
public:
    virtual ~IKeisenPainter() = default;
    // Selects an extended pen of the pen; PopPen selects the one before it.
    virtual void PushPen(const CRirPenTriple& pen) = 0;
    virtual void PopPen() = 0;
    // A line with the selected pen, device coordinates.
    virtual void Line(plat::gfx::Point from, plat::gfx::Point to) = 0;
    // A rectangle drawn with its four side pens joined at the corners; kind 0 for the corners of
    // entries, 6 for cell segments.
    virtual void RuledRect(const plat::gfx::Rect& rect, const KeisenRectPens& pens, int32_t kind) = 0;
    // The cell brush around a cell's walks.
    virtual void PushBrush(int32_t style, uint32_t colour) = 0;
    virtual void PopBrush() = 0;
    // A rectangle filled with a cell brush, without an outline.
    virtual void Fill(const plat::gfx::Rect& rect, int32_t style, uint32_t colour) = 0;
    // The colour a ruled line of the colour shows in on this device.
    virtual uint32_t DeviceColour(uint32_t colour) = 0;
};

// Two consecutive entries of a horizontal list where one ends at the x where the next starts,
// and none of the four joints there is double, lose their corner flags there.
void JoinContinuingEntries(KeisenHorizontals& list);

// Resolves how the horizontal list meets the verticals above it (upper) and below it (lower);
// either may be null. doubleOnly: only the double joints (the first step).
void ResolveJoints(KeisenHorizontals& list, KeisenVerticals* upper, KeisenVerticals* lower, bool doubleOnly = false);

// Draws the entries that are not hidden, a pen pushed wherever the pen changes, every pushed pen
// popped at the end.
void DrawVerticals(const KeisenVerticals& list, const CKeisenLineContext& line, IKeisenPainter& painter);
void DrawHorizontals(const KeisenHorizontals& list, const CKeisenLineContext& line, IKeisenPainter& painter);

}  // namespace vlk
