#pragma once
// The feedback mark of kind 6 that shows the selected ranges in reverse video: the rectangles
// of every range (each range names itself as their owner), kept in page coordinates with the
// paper of their page and inverted on a sheet's pixels after the papers were drawn.

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "control/editing/range_highlight.h"
#include "control/view/feedback/tracker_list.h"
#include "platform/gfx/device.h"

namespace vlk {

class CRangeHighlightMark final : public CATracker {
public:
    static constexpr int32_t kKind = 6;

    // One rectangle as the sheet draws it: the paper that shows its page and the rectangle in
    // that page's coordinates.
    struct PaperRect {
        int32_t paper = -1;
        CALayoutRect rect;
    };

    CRangeHighlightMark(CPaneManager* paneManager, int32_t windowId);

    // Replaces the owner's rectangles; the ones replaced are returned so that the caller can
    // repaint where they were.
    std::vector<PaperRect> SetRects(const void* owner, std::vector<PaperRect> rects);
    // Takes the owner's rectangles away and returns them.
    std::vector<PaperRect> RemoveRects(const void* owner);
    size_t RectCount() const;

    int32_t PaintOnSheet(const CTileSheet* sheet, const DeviceContext* dc, const plat::gfx::Rect& clip) override;
    // Inverts the rectangles on the sheet through dc (client pixels within clip) as the painting
    // draws each of them: inverting a change of the rectangles over the pixels of the old ones
    // gives the pixels of the new ones. The number of rectangles drawn.
    int32_t InvertOnSheet(const CTileSheet* sheet, const DeviceContext& dc, const plat::gfx::Rect& clip,
                          std::span<const PaperRect> rects);
    // A selected block (code 1) when the point lies in one of the rectangles of its paper, the
    // left and top edges inside, the right and bottom ones outside.
    int32_t HitTest(const CTrackPos& point, TrackHit& result) override;

private:
    // One inversion pass over a sheet's pixels: the device set to invert in pixels while it
    // lives, and the papers the clip reaches found once for all the rectangles it draws.
    class CSheetInversion {
    public:
        CSheetInversion(const CTileSheet& sheet, plat::gfx::Device& device, const plat::gfx::Rect& clip);
        ~CSheetInversion();
        CSheetInversion(const CSheetInversion&) = delete;
        CSheetInversion& operator=(const CSheetInversion&) = delete;
        // The number of rectangles drawn.
        int32_t Invert(std::span<const PaperRect> rects);

    private:
        CTileSheet& sheet_;
        plat::gfx::Device& device_;
        plat::gfx::Rect clip_;
        plat::gfx::Mapping mapping_;
        uint8_t rop_;
        bool papersKnown_ = false;
        std::vector<int32_t> papers_;  // ascending
    };

    std::vector<std::pair<const void*, std::vector<PaperRect>>> owners_;
};

}  // namespace vlk
