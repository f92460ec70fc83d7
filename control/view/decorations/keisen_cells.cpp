/*
 * Builds the cells of a table row and turns the lines around them into segments. BuildCell finds a
 * cell's edges and side pens from the row's entries. The walks then split the cell's width
 * wherever an entry starts or ends, and offer each part as a segment that is merged with the one
 * before it or causes that one to be drawn. The last segment of a walk stays in the cell's pending
 * field, where the next walk picks it up, and DrawPending draws what is left. Cells must be walked
 * from left to right, because the cursors into the entry lists only move forward.
 */
#include "control/view/decorations/keisen_cells.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "control/view/decorations/keisen_line_context.h"
#include "control/view/decorations/keisen_row.h"
#include "control/view/decorations/shading_colour.h"

namespace vlk {

namespace {

using namespace keisen_side;

// Runs a walk with the cell's brush selected and its pending segment in the walk's slot.
class WalkBracket {
public:
    WalkBracket(KeisenCell& cell, int32_t slot, IKeisenPainter& painter) : cell_(cell), slot_(slot), painter_(painter) {
        painter_.PushBrush(cell.brushStyle, cell.brushColour);
        // The pending segment of the previous walk becomes the current one of this slot, so the
        // first segment offered here can still merge with it. The destructor moves the slot's last
        // segment back, also on an early return, and leaves the slot empty.
        cell_.slots[static_cast<size_t>(slot_)] = std::move(cell_.pending);
    }
    ~WalkBracket() {
        cell_.pending = std::move(cell_.slots[static_cast<size_t>(slot_)]);
        painter_.PopBrush();
    }
    // A copy would pop the brush a second time and move the slot over the pending segment again.
    WalkBracket(const WalkBracket&) = delete;
    WalkBracket& operator=(const WalkBracket&) = delete;

private:
    KeisenCell& cell_;
    int32_t slot_;
    IKeisenPainter& painter_;
};

// A segment over layout corners (x1, y1)-(x2, y2), converted through the line context.
std::unique_ptr<KeisenSegment> NewSegment(const CKeisenLineContext& line, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    auto segment = std::make_unique<KeisenSegment>(line.IsVertical(0) ? 1 : 0);
    const plat::gfx::Point a = line.Convert({x1, y1});
    const plat::gfx::Point b = line.Convert({x2, y2});
    segment->rect = plat::gfx::Rect{a.x, a.y, b.x, b.y}.Normalised();
    return segment;
}

// Offers a new segment to the slot's current one: merged, or the current one drawn and replaced.
void Offer(KeisenCell& cell, int32_t slot, std::unique_ptr<KeisenSegment> segment, IKeisenPainter& painter) {
    std::unique_ptr<KeisenSegment>& current = cell.slots[static_cast<size_t>(slot)];
    // A nonzero result means that the current segment has taken the new one in, so the new one is
    // dropped. Otherwise the current one can grow no further and is drawn with the brush the
    // bracket has selected.
    if (current != nullptr && MergeSegment(*current, *segment) != 0) return;
    if (current != nullptr) DrawSegment(*current, painter);
    current = std::move(segment);
}

void SkipEndedBy(const KeisenHorizontals& list, size_t& cursor, int32_t x) {
    while (cursor < list.size() && list[cursor].end.x <= x) ++cursor;
}

// What distinguishes the upper and the lower form of a walk.
struct EdgeForm {
    int32_t slot;
    int32_t face;
    int32_t startCorner;
    int32_t endCorner;
    bool upper;
};

constexpr EdgeForm kUpperForm{keisen_walk::kUpperEdge, kA, kDA, kAB, true};
constexpr EdgeForm kLowerForm{keisen_walk::kLowerEdge, kC, kCD, kBC, false};
constexpr EdgeForm kOuterUpperForm{keisen_walk::kOuterUpper, kA, kDA, kAB, true};
constexpr EdgeForm kOuterLowerForm{keisen_walk::kOuterLower, kC, kCD, kBC, false};

// The upper form builds its segment from what runs down from the line's ends, the lower form from
// what runs up.
int32_t JointOf(const KeisenEnd& record, bool upper) { return upper ? record.downJoint : record.upJoint; }
const CRirPenTriple& PenOf(const KeisenEnd& record, bool upper) { return upper ? record.downPen : record.upPen; }

void EdgeWalk(const EdgeForm& form, KeisenCell& cell, const CKeisenLineContext& line, const KeisenHorizontals& neighbours,
              size_t& nb, const KeisenHorizontals& own, size_t& ow, IKeisenPainter& painter) {
    const WalkBracket bracket(cell, form.slot, painter);
    if (ow >= own.size()) return;
    const int32_t x1 = cell.rect.left;
    const int32_t x2 = cell.rect.right;
    // One y serves all parts, so the entries of own must share it. It is read before the skip,
    // which can move ow past the end of the list.
    const int32_t e = own[ow].y;
    SkipEndedBy(own, ow, x1);
    SkipEndedBy(neighbours, nb, x1);
    const CRirPenTriple& startPen = form.upper ? cell.upperStart : cell.lowerStart;
    const CRirPenTriple& endPen = form.upper ? cell.upperEnd : cell.lowerEnd;
    // Makes the segments of [b, end), a stretch free of neighbours. Take a cell from 0 to 100, a
    // neighbour from 30 to 50 and own entries 0 to 40 and 40 to 100. The first call, for 0 to 30,
    // stops inside the first entry, so side B takes the cell's end pen and ow stays. The second,
    // for 50 to 100, skips that entry, starts inside the next one with the cell's start pen, and
    // closes with the joint and pen of the entry's end.
    const auto piece = [&](int32_t b, int32_t end) {
        while (b < end && ow < own.size()) {
            const KeisenHorizontal& entry = own[ow];
            if (entry.end.x <= b) {
                ++ow;
                continue;
            }
            if (b < entry.start.x) {
                b = entry.start.x;  // no segment for the gap
                continue;
            }
            KeisenSegment pens(line.IsVertical(0) ? 1 : 0);
            pens.Side(form.face) = entry.pen;
            if (b == entry.start.x) {
                pens.Join(form.startCorner) = JointOf(entry.start, form.upper);
                pens.Side(kD) = PenOf(entry.start, form.upper);
            } else {
                pens.Side(kD) = startPen;
            }
            int32_t partEnd = end;
            if (end < entry.end.x) {
                pens.Side(kB) = endPen;
            } else {
                partEnd = entry.end.x;
                pens.Join(form.endCorner) = JointOf(entry.end, form.upper);
                pens.Side(kB) = PenOf(entry.end, form.upper);
                ++ow;
            }
            auto segment = form.upper ? NewSegment(line, b, e, partEnd, cell.rect.top)
                                      : NewSegment(line, b, cell.rect.bottom, partEnd, e);
            segment->pens = pens.pens;
            Offer(cell, form.slot, std::move(segment), painter);
            b = partEnd;
        }
    };
    int32_t f = x1;
    while (f < x2) {
        if (ow >= own.size()) return;
        if (nb >= neighbours.size()) {
            piece(f, x2);
            return;
        }
        const KeisenHorizontal& neighbour = neighbours[nb];
        if (f >= neighbour.start.x) {
            f = std::max(f, neighbour.end.x);  // the part a neighbour entry covers gets no segment
            // The return comes before the increment, so a neighbour that reaches to or beyond the
            // cell's right edge stays under the cursor and is met again by the next cell.
            if (f >= x2) return;
            ++nb;
        } else {
            const int32_t end = std::min(x2, neighbour.start.x);
            piece(f, end);
            f = end;
        }
    }
}

// Unlike EdgeWalk, this also makes segments where no entry lies; they just have no face pen. For a
// cell from 0 to 100 and one entry from 20 to 60, the parts are 0 to 20 with the cell's start pen
// on side D, 20 to 60 with the entry's pen and both its joints, and 60 to 100 with the cell's end
// pen on side B.
size_t OuterWalk(const EdgeForm& form, KeisenCell& cell, const CKeisenLineContext& line, const KeisenHorizontals& entries,
                 size_t cursor, IKeisenPainter& painter) {
    const WalkBracket bracket(cell, form.slot, painter);
    const int32_t x1 = cell.rect.left;
    const int32_t x2 = cell.rect.right;
    SkipEndedBy(entries, cursor, x1);
    for (int32_t f = x1; f < x2;) {
        // Entries that end at or before f are passed first. An entry that is left ends after f, so
        // partEnd is greater than f and the loop moves on each time.
        if (cursor < entries.size() && entries[cursor].end.x <= f) {
            ++cursor;
            continue;
        }
        KeisenSegment pens(line.IsVertical(0) ? 1 : 0);
        int32_t partEnd = x2;
        if (cursor < entries.size()) {
            const KeisenHorizontal& entry = entries[cursor];
            if (entry.start.x > f) {
                partEnd = std::min(x2, entry.start.x);
            } else {
                pens.Side(form.face) = entry.pen;
                if (f == entry.start.x) pens.Join(form.startCorner) = JointOf(entry.start, form.upper);
                // An entry that runs on past the cell leaves partEnd at x2 and the cursor in
                // place, so the next cell continues it without a start joint.
                if (x2 >= entry.end.x) {
                    partEnd = entry.end.x;
                    pens.Join(form.endCorner) = JointOf(entry.end, form.upper);
                    ++cursor;
                }
            }
        }
        if (f == x1) pens.Side(kD) = form.upper ? cell.upperStart : cell.lowerStart;
        if (partEnd == x2) pens.Side(kB) = form.upper ? cell.upperEnd : cell.lowerEnd;
        // The upper walk's sides stand for the upper verticals, which end at the split y: a
        // vertical that ends in this row's upper part does not run on through its lower part.
        auto segment = form.upper ? NewSegment(line, f, cell.rect.top, partEnd, cell.rect.bottom)
                                  : NewSegment(line, f, cell.lowerY, partEnd, cell.rect.bottom);
        segment->pens = pens.pens;
        Offer(cell, form.slot, std::move(segment), painter);
        f = partEnd;
    }
    return cursor;
}

// The x of the last vertical at or before x (first after x), or nothing.
const KeisenVertical* LastAtOrBefore(const KeisenVerticals* list, int32_t x) {
    if (list == nullptr) return nullptr;
    const KeisenVertical* found = nullptr;
    for (const KeisenVertical& v : *list) {
        // The search stops at the first greater x, so the list must be ordered by x.
        if (v.x > x) break;
        found = &v;
    }
    return found;
}

const KeisenVertical* FirstAfter(const KeisenVerticals* list, int32_t x) {
    if (list == nullptr) return nullptr;
    for (const KeisenVertical& v : *list) {
        if (v.x > x) return &v;
    }
    return nullptr;
}

}  // namespace

void SetCellBrush(KeisenCell& cell, const KeisenCellSource& source, uint32_t charColour) {
    // Only the low 24 bits count as colour, and when they are zero the character colour is used.
    const uint32_t colour = (source.colour & 0xFFFFFF) != 0 ? source.colour & 0xFFFFFF : charColour;
    if (source.style == 0) {
        cell.brushStyle = kKeisenShadedBrush;
        cell.brushColour = ShadingColour(colour, source.shade / 10);
    } else {
        // Styles from 1 up are stored one lower, so style 1 becomes brush style 0; style 0 is the
        // shaded case above.
        cell.brushStyle = source.style - 1;
        cell.brushColour = colour;
    }
}

KeisenCell BuildCell(const KeisenCellSource& source, const CKeisenLineContext& line, const KeisenRowEntries& row,
                     uint32_t charColour) {
    KeisenCell cell;
    SetCellBrush(cell, source, charColour);
    cell.shaded = source.shaded;
    cell.startsHere = source.firstKind;
    int32_t x1 = source.firstX;
    int32_t x2 = source.lastX;
    std::optional<int32_t> start;
    std::optional<int32_t> end;
    // Of the candidates left of the cell the greatest x wins, and of those on the right the
    // smallest, so the cell ends at its nearest lines. With firstX 105, a horizontal ending at 95
    // and verticals at 100 (upper) and 90 (lower), x1 becomes 100. Without a candidate the
    // source's own x stays.
    const auto raise = [&](int32_t x) { start = start ? std::max(*start, x) : x; };
    const auto lower = [&](int32_t x) { end = end ? std::min(*end, x) : x; };
    if (row.upperHorizontals != nullptr) {
        for (const KeisenHorizontal& h : *row.upperHorizontals) {
            if (h.end.x <= x1) raise(h.end.x);
            if (h.start.x > x2) {
                lower(h.start.x);
                break;
            }
        }
    }
    const KeisenVertical* upperBefore = LastAtOrBefore(row.upperVerticals, x1);
    const KeisenVertical* lowerBefore = LastAtOrBefore(row.lowerVerticals, x1);
    const KeisenVertical* upperAfter = FirstAfter(row.upperVerticals, x2);
    const KeisenVertical* lowerAfter = FirstAfter(row.lowerVerticals, x2);
    for (const KeisenVertical* v : {upperBefore, lowerBefore}) {
        if (v != nullptr) raise(v->x);
    }
    for (const KeisenVertical* v : {upperAfter, lowerAfter}) {
        if (v != nullptr) lower(v->x);
    }
    if (start) x1 = *start;
    if (end) x2 = *end;
    // A vertical lends its pen only if it lies exactly on the chosen edge. In a row where the
    // upper vertical is at 100 and the lower one at 90, upperStart is set and lowerStart keeps its
    // default.
    if (upperBefore != nullptr && upperBefore->x == x1) cell.upperStart = upperBefore->pen;
    if (lowerBefore != nullptr && lowerBefore->x == x1) cell.lowerStart = lowerBefore->pen;
    if (upperAfter != nullptr && upperAfter->x == x2) cell.upperEnd = upperAfter->pen;
    if (lowerAfter != nullptr && lowerAfter->x == x2) cell.lowerEnd = lowerAfter->pen;
    // The box ends at the split y, not at the bottom of the row; lowerY holds the latter for the
    // lower walks.
    cell.rect = {x1, line.upperY, x2, line.splitY};
    cell.lowerY = line.RowLowerY();
    if (line.kind == CKeisenLineContext::Interface::kDraft) {
        // The conversion waits until the edges and pens are settled, because those comparisons
        // need the cell's x in the same coordinates as the row's entries.
        const plat::gfx::Point a = line.ToDevice({cell.rect.left, cell.rect.top}, 1);
        const plat::gfx::Point b = line.ToDevice({cell.rect.right, cell.rect.bottom}, 1);
        cell.rect = plat::gfx::Rect{a.x, a.y, b.x, b.y}.Normalised();
        cell.lowerY = line.ToDevice({0, cell.lowerY}, 1).y;
    }
    return cell;
}

// Both cursors are the caller's and keep their place between cells, so one pass over a row reads
// each list once.
void UpperEdgeWalk(KeisenCell& cell, const CKeisenLineContext& line, const KeisenHorizontals& neighbours,
                   size_t& neighbourCursor, const KeisenHorizontals& own, size_t& ownCursor, IKeisenPainter& painter) {
    EdgeWalk(kUpperForm, cell, line, neighbours, neighbourCursor, own, ownCursor, painter);
}

void LowerEdgeWalk(KeisenCell& cell, const CKeisenLineContext& line, const KeisenHorizontals& neighbours,
                   size_t& neighbourCursor, const KeisenHorizontals& own, size_t& ownCursor, IKeisenPainter& painter) {
    EdgeWalk(kLowerForm, cell, line, neighbours, neighbourCursor, own, ownCursor, painter);
}

void OuterUpperWalk(KeisenCell& cell, const CKeisenLineContext& line, const KeisenHorizontals& entries, size_t& cursor,
                    IKeisenPainter& painter) {
    // OuterWalk works on a copy of the cursor, and its result is stored here for the next cell.
    cursor = OuterWalk(kOuterUpperForm, cell, line, entries, cursor, painter);
}

void OuterLowerWalk(KeisenCell& cell, const CKeisenLineContext& line, const KeisenHorizontals& entries, size_t& cursor,
                    IKeisenPainter& painter) {
    cursor = OuterWalk(kOuterLowerForm, cell, line, entries, cursor, painter);
}

// Joins the leftover segments of neighbouring cells before drawing them. If the first two cells
// share a brush and their segments merge, one segment is held for both; a third cell with another
// brush causes it to be drawn and is then held itself. A merge needs equal brush style and colour,
// because the held segment is drawn with the holder's brush alone.
void DrawPending(KeisenCells& cells, int32_t style, IKeisenPainter& painter) {
    std::unique_ptr<KeisenSegment> held;
    const KeisenCell* holder = nullptr;
    const auto drawHeld = [&] {
        if (held == nullptr) return;
        painter.PushBrush(holder->brushStyle, holder->brushColour);
        DrawSegment(*held, painter);
        painter.PopBrush();
        held.reset();
    };
    for (KeisenCell& cell : cells) {
        // With a style other than 0, cells of other styles are passed over and keep their pending
        // segment for a later call.
        if (cell.pending == nullptr || (style != 0 && cell.brushStyle != style)) continue;
        std::unique_ptr<KeisenSegment> segment = std::move(cell.pending);
        if (held != nullptr && holder->brushStyle == cell.brushStyle && holder->brushColour == cell.brushColour &&
            MergeSegment(*held, *segment) != 0) {
            continue;
        }
        drawHeld();
        held = std::move(segment);
        holder = &cell;
    }
    // The loop draws a held segment only when another replaces it, so the last one is drawn here.
    drawHeld();
}

}  // namespace vlk
