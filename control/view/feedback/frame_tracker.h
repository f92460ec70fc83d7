#pragma once
// The frame-selection mark (kind 7): for each selected frame its outline (one piece per page it
// crosses) and eight handles, plus the anchor mark of the frame selection. The handles keep
// their size in pixels: they are measured again whenever the sheet's scale changes. The anchor
// mark is a small picture drawn opaquely, not in exclusive-or: hiding it invalidates its square.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "control/view/feedback/band_tracker.h"

namespace vlk {

// Handle bits: the middles of the left, top, right and bottom sides, then the corners top left,
// top right, bottom left and bottom right.
inline constexpr int32_t kHandleLeft = 0x1;
inline constexpr int32_t kHandleTop = 0x2;
inline constexpr int32_t kHandleRight = 0x4;
inline constexpr int32_t kHandleBottom = 0x8;
inline constexpr int32_t kHandleTopLeft = 0x10;
inline constexpr int32_t kHandleTopRight = 0x20;
inline constexpr int32_t kHandleBottomLeft = 0x40;
inline constexpr int32_t kHandleBottomRight = 0x80;
inline constexpr int32_t kAllHandles = 0xFF;

// One selected frame of the mark.
struct CFrameMarkRecord {
    std::vector<CTrackShape> pieces;  // the outline on each page the frame crosses
    int32_t handleMask = 0;           // the handles that exist
    plat::gfx::Rect frameRect;        // kept for the owner
    int32_t noHandles = 0;
    int32_t outlineShown = 1;
};

// HitTestPoint's public codes.
inline constexpr int32_t kPointNoHit = 1;
inline constexpr int32_t kPointFirstHandle = 4;
inline constexpr int32_t kPointAnchor = 12;

class CAFrameTracker final : public CABandTracker {
public:
    static constexpr int32_t kHandleCount = 8;
    static constexpr int32_t kHandlePixels = 6;
    static constexpr int32_t kAnchorPixels = 16;
    // The view setting that makes the anchor mark answer hit tests (pageDeco).
    static constexpr uint32_t kAnchorHitDeco = 0x80;

    using CABandTracker::CABandTracker;
    ~CAFrameTracker() override;

    void Show(const CTileSheet* sheet = nullptr) override;
    void Hide(const CTileSheet* sheet = nullptr) override;
    int32_t PaintOnSheet(const CTileSheet* sheet, const DeviceContext* dc, const plat::gfx::Rect& clip) override;
    // The first frame with a piece that holds the point: border (2) or inside (3), or the first
    // of its handles that holds the point (4 with the bit). Outside every frame: the anchor mark
    // (5) while it is shown and the active view lets it answer; otherwise no hit (0).
    int32_t HitTest(const CTrackPos& point, TrackHit& result) override;
    void BeginClip(IMarkSheet& sheet, const plat::gfx::Rect* clip) override;
    void PrepareAttributes(const CViewSettings* settings) override;
    int32_t FinishBand(int32_t done, int32_t newCount, int32_t oldCount) override;
    bool SetBandPiece(int32_t index, int32_t oldCount, plat::gfx::Point corner1, plat::gfx::Point corner2,
                      const CTrackShape& area) override;
    int32_t GetBandCount() const override;

    // A frame with its outline from corner1 to corner2 (on corner1's page) and the handles of
    // the mask; null when no sheet can measure the handles or memory runs out.
    [[nodiscard]] CFrameMarkRecord* AddFrame(const CTrackPos& corner1, plat::gfx::Point corner2, int32_t handleMask);
    // Erases (while shown) and drops the frame: 1; 0 for a frame the mark does not hold.
    int32_t RemoveFrame(CFrameMarkRecord* frame);
    // The frame's outline becomes a band from start to end over the areas (one piece per area,
    // clipped to it); the handles follow unless the frame has none.
    int32_t MoveFrame(CFrameMarkRecord* frame, const CTrackPos& start, const CTrackPos& end,
                      std::span<const CTrackShape> areas);
    int32_t SetHandleMask(CFrameMarkRecord* frame, int32_t mask);
    // The handle bit of the frame is drawn hot (outlined, hollow), the previous hot handle normal
    // again; bit 0 only takes the previous one back.
    int32_t SetHotHandle(CFrameMarkRecord* frame, int32_t bit);
    const CFrameMarkRecord* HotFrame() const { return hotFrame_; }
    int32_t HotHandle() const { return hotHandle_; }
    int32_t SetOutlineShown(CFrameMarkRecord* frame, bool on);
    // The anchor mark at the point: 0 while one is shown.
    int32_t ShowAnchor(const CTrackPos& point);
    // 0 when none is shown.
    int32_t HideAnchor();
    bool IsAnchorShown() const { return anchorShown_ != 0; }
    // HitTest at a point of the active sheet's current page: the frame and its public code (2
    // border, 3 inside, 4-11 the handles 0x1-0x80, 12 the anchor mark, 1 no hit).
    std::pair<CFrameMarkRecord*, int32_t> HitTestPoint(int32_t x, int32_t y);
    CFrameMarkRecord* GetFrame(int32_t index) const;
    int32_t FrameCount() const { return static_cast<int32_t>(frames_.size()); }
    int32_t SetFrameRect(CFrameMarkRecord* frame, const plat::gfx::Rect& rect);
    int32_t GetFrameRect(const CFrameMarkRecord* frame, plat::gfx::Rect& rect) const;
    int32_t DisableHandles(CFrameMarkRecord* frame);
    // The primitive of the frame's handle bit; null for an unknown frame or bit.
    CRirRectangle* HandleOf(const CFrameMarkRecord* frame, int32_t bit) const;

protected:
    int32_t BandFirst() const override { return FirstPrimitiveOf(currentFrame_); }

private:
    int32_t IndexOf(const CFrameMarkRecord* frame) const;
    // The frame's first primitive; -1 for a frame the mark does not hold.
    int32_t FirstPrimitiveOf(const CFrameMarkRecord* frame) const;
    int32_t HandleIndex(const CFrameMarkRecord* frame, int32_t bit) const;
    // A handle square: filled without outline, or (hot) outlined and hollow.
    std::unique_ptr<CRirPrimitive> MakeHandle(bool hot);
    // The handle size in page units read from a sheet of the mark; false without one.
    bool ReadHandleSize();
    bool ReadHandleSize(IMarkSheet& sheet);
    void MeasureHandles(const CFrameMarkRecord& frame);
    void MeasureAllHandles();
    plat::gfx::Rect AnchorHitRect() const;
    void DrawAnchor(IMarkSheet& sheet);
    void InvalidateAnchor(IMarkSheet& sheet);
    // The anchor square in client pixels on the sheet; nothing when its page is not shown.
    std::optional<plat::gfx::Rect> AnchorSquare(IMarkSheet& sheet, int32_t extent);
    void ForAnchor(const CTileSheet* sheet, bool draw);

    std::vector<std::unique_ptr<CFrameMarkRecord>> frames_;
    std::unique_ptr<CRirPen> normalPen_;
    std::unique_ptr<CRirPen> hotPen_;
    std::unique_ptr<CRirBrush> normalBrush_;
    std::unique_ptr<CRirBrush> hotBrush_;
    int32_t anchorShown_ = 0;
    CTrackPos anchor_;
    CFrameMarkRecord* hotFrame_ = nullptr;
    int32_t hotHandle_ = 0;
    int32_t scale_ = 0;
    CFrameMarkRecord* currentFrame_ = nullptr;
    plat::gfx::Size handleSize_;  // page units of the handle square at scale_
};

}  // namespace vlk
