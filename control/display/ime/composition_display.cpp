/*
 * Keeps a copy of the composition and converts unit indices into sheet points and back. Start
 * settles the writing direction, cell size, clip and origin; Update then stores the text and has
 * Layout derive the cursor, target, end and line count. Layout and HitTest both go through
 * PointOf, so wrapping is decided in one place. Update and Clear do nothing while busy_ or
 * insertingResult_ is set.
 */
#include "control/display/ime/composition_display.h"

#include <algorithm>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/panes/sheets/tile_sheet.h"
#include "control/shell/document/document_engine.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

namespace gfx = plat::gfx;

// Room of a sheet without a window: 40 characters by 20 lines.
constexpr int32_t kFallbackLineChars = 40;
constexpr int32_t kFallbackLines = 20;

}  // namespace

void CAWmesegBase::Start(uint32_t /*context*/) {
    // GetEditRoot makes the edit root when the control has none; if it still yields null, the
    // composition runs horizontally.
    CEditPublic* root = control_ != nullptr ? GetEditRoot(*control_) : nullptr;
    vertical_ = root != nullptr && root->GetCaret().IsVerticalWriting() ? 1 : 0;
    // The order matters: the fallback clip is computed from the metrics, and the origin from the
    // clip, the character height and the writing direction.
    SetupMetrics();
    SetClip();
    SetOrigin();
    cursorPoint_ = GetOrigin();
}

// Cells are square and the pitch equals their height, so lines follow each other without a gap.
void CAWmesegBase::SetupMetrics() {
    charWidth_ = kDefaultCharSize;
    charHeight_ = kDefaultCharSize;
    linePitch_ = charHeight_;
}

void CAWmesegBase::SetClip() {
    gfx::Rect area;
    if (sheet_ != nullptr && sheet_->ClientAreaLogical(area) && !area.IsEmpty()) {
        clip_ = area;
        return;
    }
    // With the default size of 370 this is 14800 by 7400 units.
    clip_ = {0, 0, kFallbackLineChars * charWidth_, kFallbackLines * linePitch_};
}

void CAWmesegBase::SetOrigin() {
    // Vertical lines start at the right edge and x names the left side of a column, so a clip
    // ending at 14800 with height 370 gives 14430.
    originX_ = vertical_ != 0 ? clip_.right - charHeight_ : clip_.left;
    originY_ = clip_.top;
}

gfx::Point CAWmesegBase::PointOf(int32_t index, int32_t& line) const {
    const int32_t along = vertical_ != 0 ? clip_.bottom - originY_ : clip_.right - originX_;
    const int32_t perLine = std::max<int32_t>(1, charWidth_ > 0 ? along / charWidth_ : 1);
    line = index / perLine;
    // A unit at the very end of a full line stays at that line's end.
    if (index > 0 && index % perLine == 0 && index == length_) --line;
    const int32_t step = index - line * perLine;
    if (vertical_ != 0) return {originX_ - line * linePitch_, originY_ + step * charWidth_};
    return {originX_ + step * charWidth_, originY_ + line * linePitch_};
}

void CAWmesegBase::Layout() {
    int32_t line = 0;
    cursorPoint_ = PointOf(cursorIndex_, line);
    // Only the cursor is shifted by the baseline; the target point stays at the top of its cell.
    cursorPoint_.y += BaselineOffset();
    targetPoint_ = PointOf(targetIndex_, line);
    // The end must be asked for last: each PointOf call overwrites line, and the line count is
    // taken from the end's line.
    const gfx::Point end = PointOf(length_, line);
    endX_ = end.x;
    endY_ = end.y;
    lineCount_ = line + 1;
}

int32_t CAWmesegBase::Update(const DeviceContext* /*dc*/, std::span<const char16_t> chars,
                             std::span<const uint16_t> attrs, std::span<const int32_t> /*widths*/,
                             int32_t /*changeStart*/, int32_t cursor, int32_t target, bool /*paintNow*/) {
    if (busy_ != 0 || insertingResult_ != 0) return 0;
    // While this is set, a nested Update returns 0 and a nested Clear does nothing, so the state
    // is not rewritten halfway.
    busy_ = 1;
    const auto length = static_cast<int32_t>(std::min<size_t>(chars.size(), kMaxChars));
    std::copy_n(chars.begin(), length, chars_.begin());
    // Attributes may be fewer than the characters; clearing first gives the remaining units 0
    // instead of values from the previous composition.
    std::fill(attrs_.begin(), attrs_.end(), uint16_t{0});
    std::copy_n(attrs.begin(), std::min<size_t>(attrs.size(), static_cast<size_t>(length)), attrs_.begin());
    length_ = length;
    // Clamped to the cut length: of 130 units 128 are kept, and a cursor at 130 becomes 128, the
    // position after the last unit.
    cursorIndex_ = std::clamp(cursor, 0, length);
    targetIndex_ = std::clamp(target, 0, length);
    if (length > 0) {
        Layout();
    } else {
        // Without units the end is the origin, and the count of one line keeps GetBounds one pitch
        // deep.
        endX_ = originX_;
        endY_ = originY_;
        lineCount_ = 1;
        cursorPoint_ = {};
        targetPoint_ = {};
    }
    // The band is one pitch across and as long as the whole clip, not just the target clause.
    if (vertical_ != 0) {
        targetLineRect_ = {targetPoint_.x, clip_.top, targetPoint_.x + linePitch_, clip_.bottom};
    } else {
        targetLineRect_ = {clip_.left, targetPoint_.y, clip_.right, targetPoint_.y + linePitch_};
    }
    busy_ = 0;
    return 1;
}

void CAWmesegBase::Repaint(const DeviceContext& /*dc*/, const gfx::Rect& /*rect*/) {}

void CAWmesegBase::Clear(bool paintNow) {
    if (length_ == 0 || busy_ != 0 || insertingResult_ != 0) return;
    (void)Update(nullptr, {}, {}, {}, 0, 0, 0, paintNow);
}

gfx::Rect CAWmesegBase::GetBounds() const {
    const int32_t across = lineCount_ * linePitch_;
    // The right edge stays at the first column while further lines extend the rectangle to the
    // left: three lines of pitch 370 from origin 14430 cover 13690 to 14800.
    if (vertical_ != 0) return {originX_ + charHeight_ - across, clip_.top, originX_ + charHeight_, clip_.bottom};
    return {clip_.left, originY_, clip_.right, originY_ + across};
}

namespace {

// Falls back in steps: the logical point itself without a sheet or when the device conversion
// returns 0, and the device point when the screen conversion gives no value.
gfx::Point ToScreen(CTileSheet* sheet, gfx::Point point) {
    if (sheet == nullptr) return point;
    gfx::Point device;
    if (sheet->LogicalToDevicePoint(point, device) == 0) return point;
    return plat::win::ClientToScreen(sheet->GetHandle(), device).value_or(device);
}

}  // namespace

gfx::Point CAWmesegBase::GetTargetScreenPoint() const { return ToScreen(sheet_, targetPoint_); }

gfx::Rect CAWmesegBase::GetTargetLineScreenRect() const {
    const gfx::Point topLeft = ToScreen(sheet_, {targetLineRect_.left, targetLineRect_.top});
    const gfx::Point bottomRight = ToScreen(sheet_, {targetLineRect_.right, targetLineRect_.bottom});
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

// Works in along and across coordinates so that one loop serves both writing directions. Cells are
// tried in index order and the first match wins; position and firstHalf are written only on
// success.
bool CAWmesegBase::HitTest(gfx::Point point, int32_t& position, bool& firstHalf, gfx::Size cursorSize) const {
    if (length_ == 0 || charWidth_ <= 0) return false;
    const bool vertical = vertical_ != 0;
    const int32_t alongPoint = vertical ? point.y : point.x;
    const int32_t acrossPoint = vertical ? point.x : point.y;
    const int32_t boxAcross = vertical ? cursorSize.width : cursorSize.height;
    for (int32_t i = 0; i < length_; ++i) {
        int32_t line = 0;
        const gfx::Point cell = PointOf(i, line);
        // The line's band: charHeight wide from its origin, left of it in vertical writing.
        const int32_t bandStart = vertical ? cell.x : cell.y;
        const int32_t bandEnd = bandStart + charHeight_;
        const bool inBand = acrossPoint >= bandStart && acrossPoint < bandEnd;
        // Negative when box and band are apart. For a band from 370 to 740, a box from 300 that is
        // 140 deep overlaps by 70 and matches; one 120 deep overlaps by 50 and does not.
        const int32_t overlap = std::min(bandEnd, acrossPoint + boxAcross) - std::max(bandStart, acrossPoint);
        if (!inBand && !(boxAcross > 0 && overlap * 2 >= boxAcross)) continue;
        const int32_t cellStart = vertical ? cell.y : cell.x;
        if (alongPoint < cellStart || alongPoint >= cellStart + charWidth_) continue;
        position = i + 1;
        firstHalf = alongPoint <= cellStart + charWidth_ / 2;
        return true;
    }
    return false;
}

}  // namespace vlk
