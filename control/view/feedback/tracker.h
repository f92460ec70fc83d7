#pragma once
// One feedback mark: a list of drawing primitives with one record each (page and clip), drawn
// in exclusive-or on the sheet window with the mark's identifier in every tile, so that drawing
// it a second time erases it. Geometry arrives in page coordinates; the kinds (tracker_kinds.h)
// turn it into primitives. A mark whose kind draws itself elsewhere (the range highlight of the
// window layer) keeps no primitives and overrides the painting.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "control/view/canvas/rir_attributes.h"
#include "control/view/canvas/rir_primitives.h"
#include "control/view/feedback/mark_sheets.h"
#include "control/view/feedback/track_shape.h"
#include "platform/base/runtime_class.h"
#include "platform/gfx/geometry.h"

namespace vlk {

class CPaneManager;
class CTileSheet;
class CViewSettings;
struct DeviceContext;

// The painting switch of a view's markFlags: while set, marks draw nothing in that tile.
inline constexpr uint32_t kTrackerPaintSuspended = 0x20000;
// The mark attributes: destination XOR source, white pen, the brush colour of the filled kinds.
inline constexpr uint8_t kMarkRasterOp = 0x66;
inline constexpr plat::gfx::Colour kMarkPenColour = 0xFFFFFF;
inline constexpr plat::gfx::Colour kMarkBrushColour = 0xFBFFFF;

// What a hit test found: its code (below), the frame record and the handle bit (kind 7).
struct TrackHit {
    void* frame = nullptr;
    int32_t code = 0;
    int32_t handle = 0;
};
// Hit codes: a selected block of the range highlight; a frame's border, its inside, one of its
// handles; the frame selection's anchor mark.
inline constexpr int32_t kHitBlock = 1;
inline constexpr int32_t kHitBorder = 2;
inline constexpr int32_t kHitInside = 3;
inline constexpr int32_t kHitHandle = 4;
inline constexpr int32_t kHitAnchor = 5;

// Whether the rectangle moved by (dx, dy) stays within 32 bits. A primitive moved further lies on
// no screen, and moving it there and back would not give it back as it was: it is not drawn.
bool FitsMoved(const plat::gfx::Rect& rect, int64_t dx, int64_t dy);

class CATracker : public plat::CObject {
public:
    CATracker(CPaneManager* paneManager, int32_t windowId, int32_t kind);
    ~CATracker() override;

    CPaneManager* GetPaneManager() const { return paneManager_; }
    int32_t GetKind() const { return kind_; }
    int32_t GetWindowId() const { return windowId_; }
    bool IsShown() const { return shown_ != 0; }
    bool IsSuppressed() const { return suppressed_ != 0; }
    void SetSuppressed(int32_t flag) { suppressed_ = flag; }
    // The sheets the mark draws on (the list hands them over); null draws nothing.
    virtual void Attach(IMarkSheets* sheets) { sheets_ = sheets; }
    IMarkSheets* GetSheets() const { return sheets_; }
    // Vertical writing swaps the roles of x and y in the kinds' geometry (set by the owner).
    void SetVertical(bool on) { vertical_ = on ? 1 : 0; }
    bool IsVertical() const { return vertical_ != 0; }
    int32_t GetLineStyle() const { return lineStyle_; }
    int32_t GetPageScope() const { return pageScope_; }
    // The tile the mark alone is drawn in; null: every tile.
    void SetOnlyTile(const void* tile) { onlyTile_ = tile; }
    // ClampPoint keeps points inside this rectangle when it is not empty.
    void SetLimitRect(const plat::gfx::Rect& rect) { limitRect_ = rect; }

    // When not shown, draws the mark (on the given sheet only, or on every tile's sheet of the
    // mark's identifier when null) and marks it shown.
    virtual void Show(const CTileSheet* sheet = nullptr);
    // When shown, draws the mark again, which erases it, and clears the shown flag.
    virtual void Hide(const CTileSheet* sheet = nullptr);
    // Sheet painting: when shown and not suppressed, draws the mark on the sheet within clip
    // (client pixels), through dc when that is the context the sheet draws with. 0 when nothing
    // was drawn.
    virtual int32_t PaintOnSheet(const CTileSheet* sheet, const DeviceContext* dc, const plat::gfx::Rect& clip);
    // No hit on the base; the range and frame kinds answer their own.
    virtual int32_t HitTest(const CTrackPos& point, TrackHit& result);
    // 1 draws the pen broken, anything else solid; the mark is erased and drawn again around a
    // change while shown. 1.
    virtual int32_t SetLineStyle(int32_t style);
    // On which visible pages a primitive is drawn: 0 its own page, 1 the pages of its parity, 2
    // every page (the draft view draws on the own page only). Same protocol; 1.
    virtual int32_t SetPageScope(int32_t scope);
    // The shared attributes, made on first use (null when memory runs out).
    virtual CRirMode* GetMode();
    virtual CRirPen* GetPen();
    virtual CRirBrush* GetBrush();
    // A new primitive of the kind's usual shape; null on the base and when memory runs out.
    virtual std::unique_ptr<CRirPrimitive> CreatePrimitive();
    // The point clamped into the limit rectangle (x to right then left, y to bottom then top).
    plat::gfx::Point ClampPoint(int32_t x, int32_t y) const;
    // Sets the paint's client clip (converted to logical units) cut to the record's clip
    // (logical units, null for none) on the canvas; nothing when both are empty.
    virtual void BeginClip(IMarkSheet& sheet, const plat::gfx::Rect* clip);
    virtual void DrawPrimitive(IMarkSheet& sheet, int32_t index);
    virtual void EndClip(IMarkSheet& sheet);
    // Draws primitives first..first+count-1 (count -1: to the end) on the sheet, each on the
    // visible pages its record's page and the scope select. The number of primitives drawn.
    int32_t Draw(IMarkSheet& sheet, int32_t first, int32_t count);
    // Deletes primitives first..first+count-1 (count -1: to the end) with their records.
    virtual void RemovePrimitives(int32_t first, int32_t count);
    // Sets the pen (style and colour) for the view before a draw.
    virtual void PrepareAttributes(const CViewSettings* settings);
    // The visible pages a primitive of `page` is drawn on: scope 0 the first equal page, 1 the
    // pages of its parity, 2 every page, any other none.
    static void SelectPages(std::span<const DrawHint> visible, const DrawHint& page, int32_t scope,
                            std::vector<DrawHint>& out);
    // Draws primitives first..first+count-1 on every tile's sheet (nothing while suppressed).
    void Redraw(int32_t first, int32_t count);

    int32_t PrimitiveCount() const { return static_cast<int32_t>(shapes_.size()); }
    CRirPrimitive* Primitive(int32_t index) const;
    const CTrackShape* Record(int32_t index) const;

protected:
    // Puts a primitive (null: a new one of the kind) at index with its record, replacing the one
    // there, or appending at the end; false when it cannot be made.
    bool SetPrimitive(int32_t index, std::unique_ptr<CRirPrimitive> primitive, const CTrackShape& record);
    // Inserts a primitive (null: a new one of the kind) before index; false when it cannot be made.
    bool InsertPrimitive(int32_t index, std::unique_ptr<CRirPrimitive> primitive, const CTrackShape& record);
    void SetRecord(int32_t index, const CTrackShape& record);
    // A line with the mark's mode and pen; null when memory runs out.
    std::unique_ptr<CRirPrimitive> MakeLine();
    // Primitive index becomes a line from a to b with the record: a line there is reused, any
    // other primitive replaced; at the end, or with insert, a new line goes in before index.
    // False when it cannot be made.
    bool PutLine(int32_t index, bool insert, plat::gfx::Point a, plat::gfx::Point b, const CTrackShape& record);
    // The two lines of a cross at the point, 100 page units each side, with an empty clip and the
    // point's page, put at index and index + 1 (inserted with insert). False when one cannot be
    // made.
    bool PutCross(int32_t index, bool insert, const CTrackPos& point);
    // Erases the range while shown (before its geometry changes) / draws it again afterwards.
    void EraseRange(int32_t first, int32_t count) {
        if (shown_ != 0) Redraw(first, count);
    }
    void DrawRange(int32_t first, int32_t count) {
        if (shown_ != 0) Redraw(first, count);
    }
    void SetShown(bool on) { shown_ = on ? 1 : 0; }
    // The pen style of lineStyle: broken (2) or solid (0).
    int32_t BrokenPenStyle() const { return lineStyle_ == 1 ? 2 : 0; }
    // Draws the range on one sheet (null: every tile's).
    void DrawOn(const CTileSheet* sheet, int32_t first, int32_t count);
    // The clip rectangle of the paint in progress (client pixels).
    const plat::gfx::Rect& PaintClip() const { return clipRect_; }
    void SetPaintClip(const plat::gfx::Rect& clip) { clipRect_ = clip; }

private:
    CPaneManager* paneManager_;
    IMarkSheets* sheets_ = nullptr;
    std::vector<std::unique_ptr<CRirPrimitive>> shapes_;
    int32_t windowId_;
    int32_t kind_;
    std::unique_ptr<CRirMode> mode_;
    std::unique_ptr<CRirPen> pen_;
    std::unique_ptr<CRirBrush> brush_;
    int32_t shown_ = 0;
    plat::gfx::Rect limitRect_;
    plat::gfx::Rect clipRect_;
    int32_t clipActive_ = 0;
    int32_t vertical_ = 0;
    int32_t lineStyle_ = 0;
    int32_t pageScope_ = 0;
    const void* onlyTile_ = nullptr;
    int32_t suppressed_ = 0;
    std::vector<CTrackShape> records_;
};

}  // namespace vlk
