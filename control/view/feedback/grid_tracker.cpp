/*
 * Maintains a table outline as three runs of primitives in one list, where the start of each later
 * run is computed from the sizes of pieces_ and points_ rather than stored. SetBandPiece and
 * FinishBand therefore change pieces_ together with the band primitives, and SetPoints does the
 * same for points_ and the crosses. DivideBand reads both vectors and rebuilds the last run from
 * nothing, so it has to come after them. SetPoints returns 0 until a band exists.
 */
#include "control/view/feedback/grid_tracker.h"

#include <algorithm>
#include <set>

namespace vlk {

namespace gfx = plat::gfx;

namespace {

bool SamePoint(const CTrackPos& a, const CTrackPos& b) { return a.x == b.x && a.y == b.y; }

}  // namespace

void CAGridTracker::DrawPrimitive(IMarkSheet& sheet, int32_t index) {
    if (CRirPrimitive* primitive = Primitive(index)) DrawShiftedInPixels(sheet, *primitive, -1, -1, -1, -1);
}

int32_t CAGridTracker::SetBand(const CTrackPos& start, const CTrackPos& end, std::span<const CTrackShape> areas) {
    return SetGrid(start, end, areas, true);
}

int32_t CAGridTracker::FinishBand(int32_t done, int32_t newCount, int32_t oldCount) {
    // A band that stopped early keeps its surplus old pieces; the larger of the two counts covers
    // the pieces just set as well as the old ones still listed.
    if (done != newCount) {
        DrawRange(0, std::max(done, oldCount));
        return 0;
    }
    DrawRange(0, newCount);
    // The surplus pieces lie between the new ones and the crosses. pieces_ shrinks by the same
    // number, because GetBandCount, and through it the index of each cross and division line,
    // comes from its size.
    if (oldCount > newCount) {
        RemovePrimitives(newCount, oldCount - newCount);
        pieces_.resize(static_cast<size_t>(newCount));
    }
    return 1;
}

bool CAGridTracker::SetBandPiece(int32_t index, int32_t oldCount, gfx::Point corner1, gfx::Point corner2,
                                 const CTrackShape& area) {
    const gfx::Rect rect = gfx::Rect{corner1.x, corner1.y, corner2.x, corner2.y}.Normalised();
    const bool reuse = index < oldCount;
    if (rect.IsEmpty()) {
        if (!PutLine(index, !reuse, corner1, corner2, area)) return false;
    } else {
        auto* piece = reuse ? dynamic_cast<CRirRectangle*>(Primitive(index)) : nullptr;
        // The old primitive here may be a line left by an empty piece. The cast then gives null
        // and a new rectangle takes its place at the same index, whereas a piece beyond the old
        // count is inserted and pushes the crosses back.
        if (piece == nullptr) {
            std::unique_ptr<CRirPrimitive> made = CreatePrimitive();
            piece = static_cast<CRirRectangle*>(made.get());
            if (made == nullptr || !(reuse ? SetPrimitive(index, std::move(made), area)
                                           : InsertPrimitive(index, std::move(made), area))) {
                return false;
            }
        }
        piece->SetRect(rect);
        SetRecord(index, area);
    }
    // pieces_ keeps the band's own rectangle, while the primitive's record holds the whole area.
    // FindPiece and the ends of the division lines use the former.
    const CTrackShape stored{rect, area.page};
    if (reuse) {
        pieces_[static_cast<size_t>(index)] = stored;
    } else {
        pieces_.insert(pieces_.begin() + std::min<size_t>(static_cast<size_t>(index), pieces_.size()), stored);
    }
    return true;
}

int32_t CAGridTracker::SetGrid(const CTrackPos& start, const CTrackPos& end, std::span<const CTrackShape> areas,
                               bool divide) {
    // The qualified call is needed: this class's SetBand leads back here, so a virtual call would
    // recurse without end. The result speaks for the band alone, not for the division.
    const int32_t set = CABandTracker::SetBand(start, end, areas);
    if (set != 0 && divide) static_cast<void>(DivideBand());
    return set;
}

int32_t CAGridTracker::SetPoints(std::span<const CTrackPos> points, bool divide) {
    if (pieces_.empty()) return 0;
    const size_t oldCount = points_.size();
    size_t kept = 0;
    while (kept < oldCount && kept < points.size() && SamePoint(points_[kept], points[kept])) ++kept;
    const int32_t base = GetBandCount();
    // With 2 band pieces, 3 stored points and only the first unchanged, this is 2 + 2 * 1 = 4, and
    // the 4 lines of the other two crosses are erased before PutCross gives them new coordinates.
    const int32_t changedFirst = base + 2 * static_cast<int32_t>(kept);
    EraseRange(changedFirst, 2 * static_cast<int32_t>(oldCount - kept));
    size_t done = kept;
    for (; done < points.size(); ++done) {
        const int32_t at = base + 2 * static_cast<int32_t>(done);
        // An index below the old count overwrites an existing cross; from there on the lines are
        // inserted, which moves the division lines back instead of replacing them.
        if (!PutCross(at, done >= oldCount, points[done])) break;
    }
    // The crosses of the points set so far stand; the rest of the old ones go.
    const size_t oldCrosses = std::max(oldCount, done);
    const size_t newCrosses = done;
    // Going from 5 points to 3 removes 4 lines starting at base + 6. When the loop got to the old
    // count or past it, the two numbers are equal and nothing goes.
    if (oldCrosses > newCrosses) {
        RemovePrimitives(base + 2 * static_cast<int32_t>(newCrosses), 2 * static_cast<int32_t>(oldCrosses - newCrosses));
    }
    // This must precede DivideBand, which finds its first line through the size of points_ and
    // takes the points from it.
    points_.assign(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(done));
    DrawRange(changedFirst, 2 * static_cast<int32_t>(done - kept));
    if (done != points.size()) return 0;
    if (divide) static_cast<void>(DivideBand());
    return 1;
}

int32_t CAGridTracker::FindPiece(const CTrackPos& point) const {
    for (size_t j = 0; j < pieces_.size(); ++j) {
        const CTrackShape& piece = pieces_[j];
        const gfx::Rect& r = piece.clip;
        if (piece.page.Equals(point.page) && point.x >= r.left && point.x <= r.right && point.y >= r.top &&
            point.y <= r.bottom) {
            return static_cast<int32_t>(j);
        }
    }
    return -1;
}

int32_t CAGridTracker::DivideBand() {
    const int32_t first = DivisionFirst();
    EraseRange(first, -1);
    RemovePrimitives(first, -1);
    const bool vertical = IsVertical();
    const auto pieceRecord = [&](size_t j) {
        const CTrackShape* record = Record(static_cast<int32_t>(j));
        return record != nullptr ? *record : pieces_[j];
    };
    const auto add = [&](gfx::Point a, gfx::Point b, const CTrackShape& record) {
        return PutLine(PrimitiveCount(), true, a, b, record);
    };
    bool complete = true;
    for (size_t j = 0; j < pieces_.size() && complete; ++j) {
        const gfx::Rect& piece = pieces_[j].clip;
        // Offsets from this piece's top and left that already have a line. Points on the same row
        // or column of the piece thus share one.
        std::set<int64_t> rows;
        std::set<int64_t> columns;
        for (const CTrackPos& point : points_) {
            // FindPiece gives the first match, so a point on an edge shared by two pieces counts
            // for one of them only.
            if (FindPiece(point) != static_cast<int32_t>(j)) continue;
            // A row line where the point is off the piece's top and bottom.
            if (point.y != piece.top && point.y != piece.bottom && rows.insert(int64_t{point.y} - piece.top).second) {
                const int64_t offset = int64_t{point.y} - piece.top;
                if (!vertical) {
                    complete = complete && add({piece.left, point.y}, {piece.right, point.y}, pieceRecord(j));
                } else {
                    // In vertical writing a row runs on through every piece at the same distance
                    // from its top: a point 50 below a piece's top gives y = 1050 in a piece whose
                    // top is 1000. The sum is made in 64 bits and clamped, so it cannot wrap.
                    for (size_t k = 0; k < pieces_.size() && complete; ++k) {
                        const gfx::Rect& other = pieces_[k].clip;
                        const int32_t y = static_cast<int32_t>(std::clamp<int64_t>(other.top + offset, INT32_MIN, INT32_MAX));
                        complete = add({other.left, y}, {other.right, y}, pieceRecord(k));
                    }
                }
            }
            // A column line where the point is off the piece's left and right.
            if (point.x != piece.left && point.x != piece.right && columns.insert(int64_t{point.x} - piece.left).second) {
                const int64_t offset = int64_t{point.x} - piece.left;
                if (vertical) {
                    complete = complete && add({point.x, piece.top}, {point.x, piece.bottom}, pieceRecord(j));
                } else {
                    for (size_t k = 0; k < pieces_.size() && complete; ++k) {
                        const gfx::Rect& other = pieces_[k].clip;
                        const int32_t x = static_cast<int32_t>(std::clamp<int64_t>(other.left + offset, INT32_MIN, INT32_MAX));
                        complete = add({x, other.top}, {x, other.bottom}, pieceRecord(k));
                    }
                }
            }
        }
    }
    // After a failure the lines made up to then stay in the list and are drawn too; only the
    // result tells that some are lacking.
    DrawRange(first, -1);
    return complete ? 1 : 0;
}

}  // namespace vlk
