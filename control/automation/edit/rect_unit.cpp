// The rectangle unit: its width and the width's setting, the far edge dragged with the mouse,
// the start over a range and the ends of the mode.

#include "control/automation/edit/rect_unit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/util/saturate.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/editing/point_position.h"
#include "control/editing/range_unit.h"
#include "control/editing/text_pos_geometry.h"

namespace vlk {

namespace {

constexpr uint32_t kCompleteCommand = 33019;
constexpr uint32_t kCancelCommand = 33020;
// The same number as object_mode::kRectangle in the mouse code. Step compares it with the
// control's function mode, so the two must stay equal.
constexpr int32_t kRectangleMode = 13;
// The handle numbers HandleAt returns. Both are nonzero because 0 means that no handle was hit.
constexpr int32_t kFarEdgeHorizontal = 6;
constexpr int32_t kFarEdgeVertical = 7;

// A host's double truncated toward zero into 32 bits; NaN counts as 0, the infinities and the
// values out of range as the nearest end of the range.
int32_t TruncateHostValue(double value) {
    // NaN has to be caught first: it fails both comparisons below and would reach the cast, where
    // converting a value that int32_t cannot hold is undefined behaviour.
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// n / d rounded to the nearest integer; a remainder counts as a half when `isHalfOrLess` says so.
template <class HalfTest>
int32_t RoundedQuotient(int64_t n, int64_t d, HalfTest isHalfOrLess) {
    // Both callers pass a character measure as d, so a zero yields 0 here instead of a division
    // fault.
    if (d == 0) return 0;
    const int64_t q = n / d;
    const int64_t r = n % d;
    if (isHalfOrLess(std::llabs(r), std::llabs(d))) return plat::SaturateInt32(q);
    // Division truncates toward zero, so rounding away from zero moves q by one in the direction
    // of the quotient's sign. That sign comes from n and d, since q itself may be 0.
    return plat::SaturateInt32((n < 0) != (d < 0) ? q - 1 : q + 1);
}

}  // namespace

CRectUnit::CRectUnit(CEditPublic& root) : CFrameUnit(root) {}

CRectUnit::~CRectUnit() = default;

int32_t CRectUnit::ToTenths(int32_t v, int32_t d) {
    // Widened before the multiplication so that v × 10 cannot overflow. With d = 4, v = 7 gives 70
    // / 4 = 17 remainder 2, an exact half, and stays 17; with d = 7, v = 4 gives 40 / 7 = 5
    // remainder 5 and becomes 6.
    return RoundedQuotient(static_cast<int64_t>(v) * 10, d, [](int64_t r, int64_t dd) { return r <= dd / 2; });
}

int32_t CRectUnit::ScaleTenths(int32_t t, int32_t d) {
    // Dividing by 10, a remainder of 5 is the exact half and is dropped: t = 5, d = 5 gives 25 and
    // then 2, while t = 13, d = 2 gives 26 and then 3.
    return RoundedQuotient(static_cast<int64_t>(t) * d, 10, [](int64_t r, int64_t) { return r < 6; });
}

void CRectUnit::Finish() {
    // Cancel sets kNotSetUp, so a unit already cancelled, or never set up, does not clear the
    // caret bit and status flags again.
    if (state_ != kNotSetUp) Cancel();
}

int32_t CRectUnit::StartFromRange(int32_t kind, const CRangeUnit& range) {
    if (range.GetRangeType() == CRangeUnit::kTypeRectangle) return 0;
    CEditCaret& caret = Root().GetCaret();
    CParaCursor cursor(Root().GetLayoutState());
    const CTextPos& start = range.GetStartPos();
    const CTextPos& end = range.GetEndPos();
    CTextPos lineStart = start;
    // Item 0 of the start's line shows where the line begins, which becomes the area's start edge.
    lineStart.Item = 0;
    CALayoutPoint from;
    CALayoutPoint to;
    CALayoutPoint areaStart;
    if (GetPageOrigin(start, cursor, from) == 0 || GetPageOrigin(end, cursor, to) == 0 ||
        GetPageOrigin(lineStart, cursor, areaStart) == 0) {
        return 0;
    }
    // The grid is computed before it is read, since the pitch, character width and line width
    // below all come from it.
    caret.ComputeCharGrid();
    const CEditCaret::CharGrid& grid = caret.GetCharGrid();
    CRectGeometry geometry;
    geometry.Vertical = caret.IsVerticalWriting();
    geometry.Half = std::max(1, (grid.CharWidth + 1) / 2);
    geometry.MinWidth = geometry.Half;
    geometry.Left = from.X;
    geometry.Top = from.Y;
    if (geometry.Vertical) {
        // In vertical writing lines advance leftward, so Right is smaller than Left. With both
        // ends at X 5000 and a pitch of 600, Right is 4400 and Height is 600, while Width is the
        // distance in Y.
        geometry.Right = plat::SaturateInt32(static_cast<int64_t>(to.X) - grid.LinePitch);
        geometry.Bottom = to.Y;
        geometry.Width = plat::SaturateInt32(static_cast<int64_t>(geometry.Bottom) - geometry.Top);
        geometry.Height = plat::SaturateInt32(static_cast<int64_t>(geometry.Left) - geometry.Right);
        geometry.AreaStart = areaStart.Y;
    } else {
        geometry.Right = to.X;
        geometry.Bottom = plat::SaturateInt32(static_cast<int64_t>(to.Y) + grid.LinePitch);
        geometry.Width = plat::SaturateInt32(static_cast<int64_t>(geometry.Right) - geometry.Left);
        geometry.Height = plat::SaturateInt32(static_cast<int64_t>(geometry.Bottom) - geometry.Top);
        geometry.AreaStart = areaStart.X;
    }
    geometry.AreaEnd = plat::SaturateInt32(static_cast<int64_t>(geometry.AreaStart) + grid.LineWidth);
    geometry.LineCapacity = grid.CharWidth > 0 ? grid.LineWidth / grid.CharWidth : 0;
    // RelWidth and AbsWidth are still -1 here, which makes SetUp derive a relative setting from
    // the measured width.
    return SetUp(kind, geometry, start, end);
}

int32_t CRectUnit::SetUp(int32_t kind, const CRectGeometry& geometry, const CTextPos& start, const CTextPos& end) {
    kind_ = kind;
    startPos_ = start;
    endPos_ = end;
    left_ = geometry.Left;
    top_ = geometry.Top;
    right_ = geometry.Right;
    bottom_ = geometry.Bottom;
    minWidth_ = geometry.MinWidth;
    width_ = geometry.Width;
    height_ = geometry.Height;
    half_ = std::max(1, geometry.Half);
    areaStart_ = geometry.AreaStart;
    areaEnd_ = geometry.AreaEnd;
    lineCapacity_ = geometry.LineCapacity;
    vertical_ = geometry.Vertical ? 1 : 0;
    relWidth_ = geometry.RelWidth;
    absWidth_ = geometry.AbsWidth;
    // StartEdge reads vertical_, left_ and top_, and the division needs half_, so this must follow
    // those assignments. UpdateRelWidth in turn reads the offset.
    startOffset_ = ToTenths(plat::SaturateInt32(static_cast<int64_t>(StartEdge()) - areaStart_), half_);
    // A setting supplied with the geometry is kept as it is; one is derived only when neither is
    // in force.
    if (relWidth_ == -1 && absWidth_ == -1) UpdateRelWidth();
    state_ = kSetUp;
    dragging_ = 0;
    CEditCaret& caret = Root().GetCaret();
    caret.SetStateBits(caret_state::kRectangleActive);
    const int32_t x = vertical_ != 0 ? left_ : right_;
    const int32_t y = vertical_ != 0 ? bottom_ : top_;
    static_cast<void>(caret.PlaceAtPoint(x, y, 0, 0));  // a refused place leaves the caret where it was
    for (const int32_t flag : kHeldFlags) Control().SetStatusFlag(flag);
    return 1;
}

void CRectUnit::SetFarEdge(int32_t edge) {
    if (vertical_ != 0) {
        bottom_ = edge;
    } else {
        right_ = edge;
    }
}

void CRectUnit::SetWidth(int32_t w) {
    const int32_t extent = plat::SaturateInt32(static_cast<int64_t>(areaEnd_) - StartEdge());
    // The area's limit wins over the minimum: with an extent of 80 and a minimum of 100, a request
    // for 90 gives 80.
    width_ = w > extent ? extent : std::max(w, minWidth_);
    SetFarEdge(plat::SaturateInt32(static_cast<int64_t>(StartEdge()) + width_));
}

void CRectUnit::UpdateRelWidth() {
    if (absWidth_ != -1) {
        relWidth_ = -1;
        absWidth_ = width_;
        return;
    }
    relWidth_ = ToTenths(width_, half_);
    // With half 100, width 2030, capacity 20 and offset 0, the setting is first 203; 200 < 203, so
    // it drops to 200. width_ stays 2030, so SettingWidth can then differ from it.
    if (static_cast<int64_t>(lineCapacity_) * 10 < static_cast<int64_t>(relWidth_) + startOffset_) {
        relWidth_ = relWidth_ / 10 * 10;
    }
}

int32_t CRectUnit::SettingWidth() const { return absWidth_ != -1 ? absWidth_ : ScaleTenths(relWidth_, half_); }

int32_t CRectUnit::PutWidth(int32_t width) {
    // The width is clamped first so that the setting records the width really taken. PutRelWidth
    // and PutAbsWidth go the other way: the setting keeps the host's value even when the width is
    // clamped.
    SetWidth(width);
    UpdateRelWidth();
    return width_;
}

std::optional<double> CRectUnit::GetRelWidth() const {
    if (relWidth_ == -1) return std::nullopt;
    return relWidth_ / 10.0;  // divided: 61 reads 6.1, where a product by 0.1 reads 6.1000000000000005
}

int32_t CRectUnit::PutRelWidth(double value) {
    // Clearing the absolute setting first matters, because SettingWidth prefers it whenever it is
    // not -1. With half 100, a value of 12.5 is stored as 125 and gives a width of 1250.
    absWidth_ = -1;
    relWidth_ = TruncateHostValue(value * 10);
    const int32_t w = SettingWidth();
    SetWidth(w);
    return w;
}

std::optional<double> CRectUnit::GetAbsWidth() const {
    if (absWidth_ == -1) return std::nullopt;
    return absWidth_ / 100.0;
}

int32_t CRectUnit::PutAbsWidth(double value) {
    relWidth_ = -1;
    absWidth_ = TruncateHostValue(value * 100);
    const int32_t w = SettingWidth();
    SetWidth(w);
    return w;
}

int32_t CRectUnit::HandleAt(const CALayoutPoint& point) const {
    // Halving the sum gives the middle whichever edge is larger, so the reversed left and right of
    // vertical writing need no special case.
    const int64_t middle = vertical_ != 0 ? (static_cast<int64_t>(left_) + right_) / 2
                                          : (static_cast<int64_t>(top_) + bottom_) / 2;
    const int64_t along = vertical_ != 0 ? point.Y : point.X;
    const int64_t across = vertical_ != 0 ? point.X : point.Y;
    // The reach forms a square: with the far edge at 3000 and the middle at 1300, it covers 2950
    // to 3050 along the line and 1250 to 1350 across it.
    if (std::llabs(along - FarEdge()) > kHandleReach || std::llabs(across - middle) > kHandleReach) return 0;
    return vertical_ != 0 ? kFarEdgeVertical : kFarEdgeHorizontal;
}

int32_t CRectUnit::PressAt(const CALayoutPoint& point) {
    if (state_ != kNotSetUp && HandleAt(point) != 0) {
        // CanDragTo in mode 1 tests this state, and DragWithModeObject calls DragTo only when that
        // test passes.
        state_ = kEdgeDragged;
        dragging_ = 1;
        return 1;
    }
    state_ = kSetUp;
    dragging_ = 0;
    return 0;
}

bool CRectUnit::CanDragTo(const CALayoutPoint& point, int32_t mode) const {
    if (mode == 1) return state_ == kEdgeDragged;
    const int64_t d = (vertical_ != 0 ? static_cast<int64_t>(point.Y) - top_ : static_cast<int64_t>(point.X) - left_);
    return d >= minWidth_ && StartEdge() + d <= areaEnd_;
}

void CRectUnit::DragTo(const CALayoutPoint& point) {
    const int32_t edge = vertical_ != 0 ? point.Y : point.X;
    // An unmoved edge returns early, so the width setting is not derived anew and a value put by a
    // host survives.
    if (edge == FarEdge()) return;
    const int64_t start = StartEdge();
    const int64_t e = static_cast<int64_t>(edge) - start;
    // With start 1000, minimum 100 and area end 5000, a pointer at 1040 puts the edge at 1100 and
    // one at 6000 puts it at 5000.
    const int64_t far = e < minWidth_ ? start + minWidth_ : std::min<int64_t>(start + e, areaEnd_);
    SetFarEdge(plat::SaturateInt32(far));
    width_ = plat::SaturateInt32(far - start);
    UpdateRelWidth();
}

void CRectUnit::ClearHeld() {
    dragging_ = 0;
    Root().GetCaret().ClearStateBits(caret_state::kRectangleActive);
    // Walks the same list SetUp sets, so a flag added to kHeldFlags is both set and cleared.
    for (const int32_t flag : kHeldFlags) Control().ClearStatusFlag(flag);
}

int32_t CRectUnit::Release(uint32_t /*keyFlags*/) {
    // The state stays set up, so the geometry and setting remain usable and a later Finish still
    // cancels. ReleaseWithModeObject tests the caret bit cleared here, so a further release
    // returns 0 until the bit is set again.
    state_ = kSetUp;
    ClearHeld();
    return 1;
}

void CRectUnit::Cancel() {
    state_ = kNotSetUp;
    ClearHeld();
}

void CRectUnit::Delete() {
    // The root is taken while the object exists; after ReturnToNormalMode no member may be
    // touched.
    CEditPublic& root = Root();
    Cancel();
    ReturnToNormalMode(root);  // deletes this object
}

void CRectUnit::DeleteToEnd() {
    CEditPublic& root = Root();
    const CALayoutPoint past = vertical_ != 0 ? CALayoutPoint{plat::SaturateInt32(static_cast<int64_t>(right_) + 1), top_}
                                              : CALayoutPoint{left_, plat::SaturateInt32(static_cast<int64_t>(bottom_) - 1)};
    CParaCursor cursor(root.GetLayoutState());
    CTextPos target;
    // The lookup needs startPos_ and the edges, so it runs before the mode change deletes them;
    // only locals are used afterwards.
    const bool found = PositionAtPagePoint(cursor, startPos_.Page, past, target) != 0;
    Cancel();
    ReturnToNormalMode(root);  // deletes this object
    CEditCaret& caret = root.GetCaret();
    // A character index has meaning only within its own text, so a target in another text leaves
    // the caret alone.
    if (found && target.TextId == caret.GetTextId()) static_cast<void>(caret.PlaceAtCharIndex(target.CharIndex, 0));
}

void CRectUnit::Step(bool right, int32_t count) {
    if (Control().GetFunctionMode() != kRectangleMode || state_ == kNotSetUp) return;
    int32_t step = 0;
    // The count selects a step size and is not a number of repetitions.
    if (count == 1) {
        step = kFineStep;
    } else if (count == 2) {
        step = std::max(1, Root().GetCaret().GetCharGrid().CharWidth);
    } else {
        return;
    }
    const int64_t far = static_cast<int64_t>(FarEdge()) + (right ? step : -step);
    CALayoutPoint point = vertical_ != 0 ? CALayoutPoint{left_, plat::SaturateInt32(far)} : CALayoutPoint{plat::SaturateInt32(far), top_};
    // DragTo applies the minimum width and the area's end, so a step needs no limits of its own.
    // It reads only the coordinate along the line.
    DragTo(point);
}

int32_t CRectUnit::RunCommand(uint32_t command) {
    if (command == kCompleteCommand) return Release(0);
    if (command == kCancelCommand) {
        Delete();  // the object is gone afterwards
        return 1;
    }
    return 0;
}

}  // namespace vlk
