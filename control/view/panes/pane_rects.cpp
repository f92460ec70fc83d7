/*
 * Computes where a pane lies by deriving its rectangle from those of its neighbours. A
 * PaneRectLayout is built for one query: the constructor fixes the client area and the font-based
 * sizes, Of answers from a cache or calls Compute, and Compute asks Of for the panes it leans on.
 * The edges start from the aux band, the horizontal ruler and the bottom ruler; side columns then
 * chain from left to right up to the draft sheets. The dependencies must stay free of cycles,
 * since a pane has no cached value while it is being computed.
 */
#include "control/view/panes/pane_rects.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <optional>

#include "control/view/panes/pane_ids.h"
#include "platform/win/system_settings.h"

namespace vlk {
namespace {

using plat::gfx::Rect;

constexpr int32_t kFirstPaneId = kPaneHRuler;
constexpr int32_t kLastPaneId = kPaneFootnoteVRuler;
constexpr int32_t kRulerThickness = 21;
constexpr int32_t kDraftRulerWidth = 37;
constexpr int32_t kSpaceWidth = 8;
constexpr int32_t kSeparatorThickness = 6;
// The footnote pane never comes nearer than this to the horizontal ruler's bottom.
constexpr int32_t kMinMainHeight = 64;
// A pane that takes more than a fifth of the tile across its thickness is not shown.
constexpr int64_t kMaxShareDivisor = 5;

int32_t Fit(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

class PaneRectLayout {
public:
    // Keeps references to both arguments, so they must outlive the layout; ComputePaneRect uses it
    // as a temporary within one expression.
    PaneRectLayout(const CViewSettings& settings, const TilePaneInputs& tile)
        : settings_(settings), tile_(tile), marks_(settings.Current().markFlags) {
        client_ = tile.client;
        // Without a horizontal ruler the content starts two pixels lower; kPaneRightRuler takes
        // the two off again.
        if (!Shows(kPaneHRuler)) client_.top = Fit(int64_t{client_.top} + 2);
        const int64_t fontHeight = std::abs(int64_t{tile.iconTitleFontHeight});
        // A font height of 12 gives columns of 6 * 7 = 42 and lines of 13; the halving drops a
        // remainder, so 13 also gives 42. The absolute value is needed because a font height may
        // be negative.
        columnWidth_ = Fit(6 * ((fontHeight + 2) / 2));
        lineHeight_ = Fit(fontHeight + 1);
    }

    Rect Of(int32_t id) {
        if (id < kFirstPaneId || id > kLastPaneId) return Rect{};
        // The array never grows, so this reference stays valid while Compute recurses and fills
        // other entries.
        std::optional<Rect>& known = known_[static_cast<size_t>(id - kFirstPaneId)];
        if (!known) known = Compute(id);
        return *known;
    }

private:
    bool Shows(int32_t id) const { return std::find(tile_.paneIds.begin(), tile_.paneIds.end(), id) != tile_.paneIds.end(); }
    bool Draft() const { return settings_.GetScreenType() == kScreenDraft; }
    int32_t RulerBottom() { return Of(kPaneHRuler).bottom; }
    int64_t Width() const { return client_.Width(); }
    int64_t Height() const { return client_.Height(); }
    int32_t FootnoteHeight() const { return settings_.Draft().footnotePaneHeight; }

    // The top of the footnote side for a bottom edge.
    int32_t FootnoteTop(int32_t bottom) {
        // With the ruler's bottom at 21, lowest is 85: for a bottom edge of 400, a height of 100
        // gives 300, a height of 350 is held at 85, and a bottom edge of 80 leaves a footnote side
        // of no height.
        const int64_t lowest = int64_t{RulerBottom()} + kMinMainHeight;
        const int64_t top = int64_t{bottom} - FootnoteHeight();
        if (top >= lowest) return Fit(top);
        return lowest < bottom ? Fit(lowest) : bottom;
    }
    static Rect EmptyWhen(bool tooLarge, const Rect& rect) { return tooLarge ? Rect{} : rect; }
    // A rectangle right of `from`, on its rows, `width` wide when `shown`.
    static Rect RightOf(const Rect& from, bool shown, int64_t width) {
        return {from.right, from.top, Fit(from.right + (shown ? width : 0)), from.bottom};
    }

    Rect Compute(int32_t id);

    const CViewSettings& settings_;
    const TilePaneInputs& tile_;
    const uint32_t marks_;
    Rect client_;
    int32_t columnWidth_ = 0;
    int32_t lineHeight_ = 0;
    std::array<std::optional<Rect>, kLastPaneId - kFirstPaneId + 1> known_;
};

Rect PaneRectLayout::Compute(int32_t id) {
    const Rect c = client_;
    Rect r = c;
    switch (id) {
        case kPaneAuxBand: {
            const int64_t lines = int64_t{settings_.Draft().draftAuxLines} + 2;
            // A hidden band has no height but still sits at the client's top, since the horizontal
            // ruler and the link box start at its bottom.
            r.bottom = Shows(id) ? Fit(c.top + lines * lineHeight_) : c.top;
            return r;
        }
        case kPaneHRuler: {
            r.top = Of(kPaneAuxBand).bottom;
            r.bottom = Fit(int64_t{r.top} + (Shows(id) ? kRulerThickness : 0));
            if (Draft()) {
                // Asks Shows and not Of for the side panes: they take their top from this ruler,
                // so Of would recurse without end. With the vertical ruler and line numbers at a
                // font height of 12, the left edge is 37 + 42 = 79.
                r.left = Fit(int64_t{Shows(kPaneVRuler) ? kDraftRulerWidth : kSpaceWidth} +
                             (Shows(kPaneLineNumber) ? columnWidth_ : 0) + (Shows(kPaneLinePitch) ? columnWidth_ : 0));
            } else {
                r.left = Shows(kPaneVRuler) ? kRulerThickness : c.left;
            }
            // A ruler of 21 is dropped in a tile 104 high (105 > 104) and kept at 105.
            return EmptyWhen(kMaxShareDivisor * r.Height() > Height(), r);
        }
        case kPaneLinkBox:
            r.top = Of(kPaneAuxBand).bottom;
            r.bottom = Fit(int64_t{r.top} + (Shows(id) ? kRulerThickness : 0));
            r.right = Fit(int64_t{c.left} + kRulerThickness);
            return EmptyWhen(kMaxShareDivisor * r.Height() > Height(), r);
        case kPaneSpaceTitle: {
            if (!Shows(id)) return Rect{};
            const Rect ruler = Of(kPaneHRuler);
            const bool vRuler = Shows(kPaneVRuler);
            return {vRuler ? kRulerThickness : c.left, ruler.top, vRuler ? kDraftRulerWidth : kSpaceWidth, ruler.bottom};
        }
        case kPaneVRuler:
            r.top = RulerBottom();
            r.bottom = Of(kPaneFootnoteVRuler).top;
            r.right = Fit(int64_t{c.left} + (Shows(id) ? (Draft() ? kDraftRulerWidth : kRulerThickness) : 0));
            return EmptyWhen(kMaxShareDivisor * r.Width() > Width(), r);
        case kPaneFootnoteVRuler:
            r.bottom = Fit(c.bottom - Of(kPaneBottomRuler).Height());
            r.top = Shows(id) ? FootnoteTop(r.bottom) : r.bottom;
            r.right = Fit(int64_t{c.left} + (Shows(id) ? kDraftRulerWidth : 0));
            return EmptyWhen(kMaxShareDivisor * r.Width() > Width(), r);
        case kPaneBottomRuler:
            r.top = Shows(id) ? Fit(int64_t{c.bottom} - plat::win::GetSystemMetrics(plat::win::SM_CYHSCROLL)) : c.bottom;
            return r;
        case kPaneRightRuler:
            // Reaches two pixels up over the ruler's lower edge; with no ruler or band this
            // cancels the constructor's shift and lands on the tile's own top.
            r.top = Fit(int64_t{RulerBottom()} - 2);
            r.bottom = Shows(kPaneFootnoteSeparator) ? Of(kPaneFootnoteSeparator).top
                                                     : Fit(int64_t{Of(kPaneBottomRuler).top} + 1);
            r.left = Shows(id) ? Fit(int64_t{c.right} - plat::win::GetSystemMetrics(plat::win::SM_CXVSCROLL)) : c.right;
            return EmptyWhen(kMaxShareDivisor * r.Width() > Width(), r);
        case kPaneFootnoteRightRuler:
            r.bottom = Of(kPaneFootnoteLineNumber).bottom;
            r.top = Shows(id) ? FootnoteTop(r.bottom) : r.bottom;
            r.left = Shows(id) ? Fit(int64_t{c.right} - plat::win::GetSystemMetrics(plat::win::SM_CXVSCROLL)) : c.right;
            return r;
        case kPaneImageSheet:
            // Takes the neighbours' sizes and not their edges, as a pane dropped for its share is
            // all zeros and must take no room.
            r.top = Fit(c.top + Of(kPaneHRuler).Height());
            r.bottom = Fit(c.bottom - Of(kPaneBottomRuler).Height());
            r.left = Fit(c.left + Of(kPaneVRuler).Width());
            r.right = Fit(c.right - Of(kPaneRightRuler).Width());
            return r;
        case kPaneSpace:
            r.top = RulerBottom();
            r.bottom = Of(kPaneFootnoteSeparator).top;
            r.left = Of(kPaneVRuler).right;
            r.right = Fit(int64_t{r.left} + kSpaceWidth);
            return r;
        case kPaneFootnoteSpace:
            r.left = Fit(c.left + Of(kPaneVRuler).Width());
            r.bottom = Fit(c.bottom - Of(kPaneBottomRuler).Height());
            r.top = Shows(id) ? FootnoteTop(r.bottom) : r.bottom;
            r.right = Fit(int64_t{r.left} + (Shows(id) ? kSpaceWidth : 0));
            return r;
        case kPaneLineNumber: {
            const Rect beside = Of((marks_ & kMarkVRuler) != 0 ? kPaneVRuler : kPaneSpace);
            return {beside.right, beside.top, Fit(beside.right + int64_t{Shows(id) ? columnWidth_ : 0}),
                    Of(kPaneFootnoteSeparator).top};
        }
        case kPaneFootnoteLineNumber: {
            const Rect beside = Of((marks_ & kMarkVRuler) != 0 ? kPaneFootnoteVRuler : kPaneFootnoteSpace);
            return {beside.right, Of(kPaneFootnoteSeparator).bottom,
                    Fit(beside.right + int64_t{Shows(id) ? columnWidth_ : 0}), beside.bottom};
        }
        // A hidden column keeps zero width at its neighbour's right edge, so the next in the chain
        // closes up: with 42-wide columns, line numbers at 37 to 79 put the line pitch at 79 to
        // 121, or at 37 when they are hidden.
        case kPaneLinePitch: return RightOf(Of(kPaneLineNumber), Shows(id), columnWidth_);
        case kPaneFootnoteLinePitch: return RightOf(Of(kPaneFootnoteLineNumber), Shows(id), columnWidth_);
        case kPaneAuxColumn: return RightOf(Of(kPaneLinePitch), Shows(id), settings_.Draft().draftAuxWidth);
        case kPaneVSeparator: {
            const Rect column = Of(kPaneAuxColumn);
            return RightOf(column, column.Width() > 0, kSeparatorThickness);
        }
        case kPaneDraftMain: {
            const Rect separator = Of(kPaneVSeparator);
            return {separator.right, separator.top, Fit(c.right - Of(kPaneRightRuler).Width()),
                    Of(kPaneFootnoteSeparator).top};
        }
        case kPaneFootnoteSeparator: {
            r.left = Of(kPaneVRuler).right;
            const int32_t rulerTop = Of(kPaneBottomRuler).top;
            const int64_t lowest = int64_t{RulerBottom()} + kMinMainHeight;
            // With lowest at 85 and the bottom ruler at 400, a footnote height of 100 gives 294 to
            // 300 and one of 320 gives 85 to 91; a bottom ruler at 90 leaves no room, so the
            // separator has no height.
            if (!Shows(id)) {
                r.top = r.bottom = rulerTop;
            } else if (int64_t bottom = int64_t{rulerTop} - FootnoteHeight(); bottom - kSeparatorThickness >= lowest) {
                r.bottom = Fit(bottom);
                r.top = Fit(bottom - kSeparatorThickness);
            } else if (lowest + kSeparatorThickness < rulerTop) {
                r.top = Fit(lowest);
                r.bottom = Fit(lowest + kSeparatorThickness);
            } else {
                r.top = r.bottom = rulerTop;
            }
            return r;
        }
        case kPaneDraftFootnote: {
            const Rect column = Of(kPaneFootnoteLinePitch);
            r.left = column.right;
            r.bottom = column.bottom;
            const int64_t lowest = int64_t{RulerBottom()} + kMinMainHeight;
            const int64_t top = int64_t{r.bottom} - FootnoteHeight();
            if (top >= lowest) {
                r.top = Fit(top);
            } else {
                // Steps below the separator held at the lowest place: for a height of 320 and a
                // bottom of 400 the sheet starts at 91, where the separator ends.
                r.top = lowest + kSeparatorThickness < r.bottom ? Fit(lowest + kSeparatorThickness) : r.bottom;
            }
            r.right = Fit(c.right - Of(kPaneRightRuler).Width());
            return r;
        }
        case kPaneLineNumberTitle:
        case kPaneLineFeedTitle: {
            const Rect ruler = Of(kPaneHRuler);
            const Rect column = Of(id == kPaneLineNumberTitle ? kPaneLineNumber : kPaneLinePitch);
            return {column.left, ruler.top, Shows(id) ? column.right : column.left, ruler.bottom};
        }
        // Reached by 419 and 420, which lie in the id range but name no pane.
        default: return Rect{};
    }
}

}  // namespace

Rect ComputePaneRect(const CViewSettings& settings, int32_t id, const TilePaneInputs& tile) {
    return PaneRectLayout(settings, tile).Of(id);
}

}  // namespace vlk
