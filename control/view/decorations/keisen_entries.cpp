/*
 * Works out how the horizontal ruled lines at a row boundary meet the verticals above and below
 * it, then draws both through a painter. Resolution writes its results into the entries
 * themselves: horizontal ends receive joints and pens, verticals receive a joint or a crossing
 * pen. The drawing functions only read these fields, so resolution has to come first. Corner
 * pieces are drawn with the horizontals, and both lines leave out the stretch a corner covers.
 * Vertical lists are searched by bisection and must be ordered by x.
 */
#include "control/view/decorations/keisen_entries.h"

#include <algorithm>
#include <utility>

#include "control/view/decorations/keisen_line_context.h"

namespace vlk {

namespace {

constexpr int32_t kDoubleLineKind = 15;

// The first entry at or beyond x, or null.
KeisenVertical* FirstAtOrBeyond(KeisenVerticals& list, int32_t x) {
    const auto it = std::lower_bound(list.begin(), list.end(), x,
                                     [](const KeisenVertical& v, int32_t at) { return v.x < at; });
    return it != list.end() ? &*it : nullptr;
}

// Only an exact match in x counts. A null list gives null, so a caller can pass a side that has no
// verticals.
KeisenVertical* At(KeisenVerticals* list, int32_t x) {
    if (list == nullptr) return nullptr;
    KeisenVertical* v = FirstAtOrBeyond(*list, x);
    return v != nullptr && v->x == x ? v : nullptr;
}

// A double joint is not created here: it must already stand in the record, and takes effect only
// where a vertical lies at the same x. Marking the vertical's facing end keeps ResolveSingle away
// from it and shortens it for the corner.
void ResolveDouble(KeisenEnd& record, KeisenVerticals* upper, KeisenVerticals* lower) {
    if (KeisenVertical* up = At(upper, record.x); up != nullptr && record.upJoint == keisen_joint::kDouble) {
        up->endJoint = keisen_joint::kDouble;
        record.upPen = up->pen;
        record.hasUp = true;
    }
    if (KeisenVertical* down = At(lower, record.x); down != nullptr && record.downJoint == keisen_joint::kDouble) {
        down->startJoint = keisen_joint::kDouble;
        record.downPen = down->pen;
        record.hasDown = true;
    }
}

void ResolveSingle(KeisenEnd& record, const CRirPenTriple& pen, KeisenVerticals* upper, KeisenVerticals* lower) {
    const auto free = [](const KeisenVertical& v) {
        return v.startJoint != keisen_joint::kDouble && v.endJoint != keisen_joint::kDouble;
    };
    if (KeisenVertical* up = At(upper, record.x); up != nullptr && free(*up)) {
        // The pen is copied even when no corner forms, since DrawHorizontal insets the line by
        // half of this pen's width.
        record.upPen = up->pen;
        // A corner needs an end still flagged as one, two joinable pens, and a vertical that stops
        // at the boundary; ResolveJoints clears endCrossed where another vertical stands below at
        // the same x.
        if (record.corner && IsJoinablePen(pen) && IsJoinablePen(up->pen) && up->endCrossed) {
            up->endJoint = keisen_joint::kSingle;
            record.upJoint = keisen_joint::kSingle;
            record.hasUp = true;
        }
    }
    if (KeisenVertical* down = At(lower, record.x); down != nullptr && free(*down)) {
        record.downPen = down->pen;
        if (record.corner && IsJoinablePen(pen) && IsJoinablePen(down->pen) && down->startCrossed) {
            down->startJoint = keisen_joint::kSingle;
            record.downJoint = keisen_joint::kSingle;
            record.hasDown = true;
        }
    }
}

// Pushes a pen where it changes; pops all of them at the end.
class PenRun {
public:
    explicit PenRun(IKeisenPainter& painter) : painter_(painter) {}
    ~PenRun() {
        for (; pushed_ > 0; --pushed_) painter_.PopPen();
    }
    PenRun(const PenRun&) = delete;
    PenRun& operator=(const PenRun&) = delete;
    void Use(const CRirPenTriple& pen) {
        if (pushed_ > 0 && pen == last_) return;
        painter_.PushPen(pen);
        last_ = pen;
        ++pushed_;
    }

private:
    IKeisenPainter& painter_;
    CRirPenTriple last_;
    int32_t pushed_ = 0;
};

void DrawVertical(const KeisenVertical& v, const CKeisenLineContext& line, IKeisenPainter& painter) {
    // An end with a joint stops a full corner size short, since the corner piece draws that part;
    // otherwise it stops half the crossing pen's width short. With y from 1000 to 1300 and joints
    // at both ends this gives 1200 and 1100, so nothing is drawn.
    const int32_t y1 = v.upperY + (v.startJoint != 0 ? kKeisenCornerSize : v.startCross.HalfWidth());
    const int32_t y2 = v.lowerY - (v.endJoint != 0 ? kKeisenCornerSize : v.endCross.HalfWidth());
    if (y1 >= y2) return;
    plat::gfx::Point a = line.Convert({v.x, y1});
    plat::gfx::Point b = line.Convert({v.x, y2});
    if (line.kind == CKeisenLineContext::Interface::kPage && a.x > b.x) std::swap(a.x, b.x);
    painter.Line(a, b);
}

// The corners of one end of a horizontal entry. Roles: 0 top (A), 1 right (B), 2 bottom (C),
// 3 left (D); corner k lies between side k and side k + 1.
void DrawCorners(const KeisenHorizontal& h, const KeisenEnd& record, bool atStart, int32_t x, int32_t d,
                 const CKeisenLineContext& line, IKeisenPainter& painter) {
    // In vertical layout each role moves one side on, so the layout's top becomes the right side;
    // the joins shift by the same step to stay between their two sides.
    const int32_t turn = line.IsVertical(0) ? 1 : 0;
    const auto corner = [&](plat::gfx::Rect rect, int32_t lineSide, int32_t crossSide, const CRirPenTriple& cross,
                            int32_t joinCorner, int32_t joint) {
        if (joint == keisen_joint::kDouble && d < kKeisenCornerSize) joint = keisen_joint::kSingle;
        KeisenRectPens pens;
        pens.sides[(lineSide + turn) % 4] = h.pen;
        pens.sides[(crossSide + turn) % 4] = cross;
        pens.joins[(joinCorner + turn) % 4] = joint;
        const plat::gfx::Point p1 = line.Convert({rect.left, rect.top});
        const plat::gfx::Point p2 = line.Convert({rect.right, rect.bottom});
        rect = plat::gfx::Rect{p1.x, p1.y, p2.x, p2.y}.Normalised();
        for (int32_t k = 0; k < 4; ++k) {
            if (pens.joins[k] != keisen_joint::kDouble) continue;
            for (CRirPenTriple* side : {&pens.sides[k], &pens.sides[(k + 1) % 4]}) {
                // The colour and width must be adjusted before the kind is replaced below, because
                // this test depends on the old kind. A width of 30 becomes 40.
                if (side->kind == kDoubleLineKind) {
                    side->colour = painter.DeviceColour(side->colour);
                    side->width = static_cast<int32_t>(int64_t{side->width} * 4 / 3);
                }
                side->kind = ExtPenPlainKind(side->kind);
            }
        }
        painter.RuledRect(rect, pens, 0);
    };
    const int32_t y = h.y;
    if (atStart) {
        if (record.hasUp) corner({x, y - kKeisenCornerSize, x + d, y}, 2, 3, record.upPen, 2, record.upJoint);
        if (record.hasDown) corner({x, y, x + d, y + kKeisenCornerSize}, 0, 3, record.downPen, 3, record.downJoint);
    } else {
        if (record.hasUp) corner({x - d, y - kKeisenCornerSize, x, y}, 2, 1, record.upPen, 1, record.upJoint);
        if (record.hasDown) corner({x - d, y, x, y + kKeisenCornerSize}, 0, 1, record.downPen, 0, record.downJoint);
    }
}

void DrawHorizontal(const KeisenHorizontal& h, const CKeisenLineContext& line, IKeisenPainter& painter) {
    const int64_t length = int64_t{h.end.x} - h.start.x;
    // From length 300 on a corner has its full size; a shorter entry gives half its length,
    // rounded up, so at 121 each corner takes 61 and two corners leave no line between them.
    const int32_t d = length > 299 ? kKeisenCornerSize : static_cast<int32_t>((length + 1) / 2);
    int32_t x1 = h.start.x;
    int32_t x2 = h.end.x;
    if (h.start.upJoint != 0 || h.start.downJoint != 0) {
        DrawCorners(h, h.start, true, x1, d, line, painter);
        x1 += d;
    } else if (h.start.corner) {
        // Without a joint the line starts half the vertical's width in. An end whose corner flag
        // was cleared keeps its x, so two continuing entries touch.
        x1 += h.start.upPen.HalfWidth();
    }
    if (h.end.upJoint != 0 || h.end.downJoint != 0) {
        DrawCorners(h, h.end, false, x2, d, line, painter);
        x2 -= d;
    } else if (h.end.corner) {
        x2 -= h.end.upPen.HalfWidth();
    }
    if (x1 >= x2) return;
    painter.Line(line.Convert({x1, h.y}), line.Convert({x2, h.y}));
}

}  // namespace

bool IsJoinablePen(const CRirPenTriple& pen) { return pen.kind == 1 || pen.kind == 2 || pen.kind == 3 || pen.kind == 7; }

void JoinContinuingEntries(KeisenHorizontals& list) {
    // Comparing neighbours is enough because the list is ordered by x. This has to run before
    // single joints are resolved, as a cleared flag stops ResolveSingle from forming a corner.
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        KeisenEnd& end = list[i].end;
        KeisenEnd& start = list[i + 1].start;
        if (end.x != start.x) continue;
        const int32_t joints[] = {end.upJoint, end.downJoint, start.upJoint, start.downJoint};
        if (std::find(std::begin(joints), std::end(joints), keisen_joint::kDouble) != std::end(joints)) continue;
        end.corner = false;
        start.corner = false;
    }
}

void ResolveJoints(KeisenHorizontals& list, KeisenVerticals* upper, KeisenVerticals* lower, bool doubleOnly) {
    for (KeisenHorizontal& h : list) {
        ResolveDouble(h.start, upper, lower);
        ResolveDouble(h.end, upper, lower);
    }
    if (doubleOnly) return;
    if (!list.empty()) {
        const int32_t y = list.front().y;
        if (upper != nullptr) {
            // Verticals are stretched to the boundary, never shortened; the first entry's y stands
            // for the whole list.
            for (KeisenVertical& v : *upper) v.lowerY = std::max(v.lowerY, y);
        }
        if (lower != nullptr) {
            for (KeisenVertical& v : *lower) v.upperY = std::min(v.upperY, y);
        }
    }
    if (upper != nullptr && lower != nullptr) {
        for (KeisenVertical& up : *upper) {
            KeisenVertical* down = At(lower, up.x);
            if (down == nullptr || up.endJoint == keisen_joint::kDouble ||
                down->startJoint == keisen_joint::kDouble) {
                continue;
            }
            // With verticals on both sides neither line ends at the boundary, so no crossing pen
            // or single corner is applied there, even if their pens differ.
            up.endCrossed = false;
            down->startCrossed = false;
            if (up.pen == down->pen) {
                // One line through the row boundary.
                down->startJoint = up.startJoint;
                down->upperY = up.upperY;
                down->startCross = up.startCross;
                down->startCrossed = up.startCrossed;
                // The lower entry now covers both lengths: 0 to 500 above and 500 to 900 below are
                // drawn as one line from 0 to 900.
                up.hidden = true;
            }
        }
    }
    for (const KeisenHorizontal& h : list) {
        // Both bounds are strict: an entry that merely ends at the vertical is left to
        // ResolveSingle. Where several cross, the last one's pen stays.
        const auto crosses = [&](int32_t x) { return h.start.x < x && x < h.end.x; };
        if (upper != nullptr) {
            for (KeisenVertical& v : *upper) {
                if (crosses(v.x) && v.endCrossed) v.endCross = h.pen;
            }
        }
        if (lower != nullptr) {
            for (KeisenVertical& v : *lower) {
                if (crosses(v.x) && v.startCrossed) v.startCross = h.pen;
            }
        }
    }
    // Runs last because it relies on the crossed flags settled above.
    for (KeisenHorizontal& h : list) {
        ResolveSingle(h.start, h.pen, upper, lower);
        ResolveSingle(h.end, h.pen, upper, lower);
    }
}

void DrawVerticals(const KeisenVerticals& list, const CKeisenLineContext& line, IKeisenPainter& painter) {
    PenRun pens(painter);
    for (const KeisenVertical& v : list) {
        if (v.hidden) continue;
        pens.Use(v.pen);
        DrawVertical(v, line, painter);
    }
}

void DrawHorizontals(const KeisenHorizontals& list, const CKeisenLineContext& line, IKeisenPainter& painter) {
    PenRun pens(painter);
    for (const KeisenHorizontal& h : list) {
        if (h.hidden) continue;
        pens.Use(h.pen);
        DrawHorizontal(h, line, painter);
    }
}

}  // namespace vlk
