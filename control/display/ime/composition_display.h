#pragma once
// The composition display: the unconfirmed text of the input method, drawn by the control
// itself inside a sheet at the caret, so that it looks like text already in the document.
// `CImeHelper` (control/panes/ime) creates one when a composition starts, feeds it every
// change, asks it for hit tests and positions, and deletes it when the composition ends.
// `CAImageWmeseg` serves the print-image sheet, `CADraftWmeseg` the draft sheets.
//
// This base keeps the composition (at most kMaxChars units; a longer one is cut) with its
// attributes, cursor and target clause, and lays it out along one line of cells of the
// character size from the origin, wrapping at the clip's end. Coordinates are the sheet's
// logical ones (document units).

#include <array>
#include <cstdint>
#include <span>

#include "platform/gfx/geometry.h"

namespace vlk {

class CTileSheet;
class CVireonControl;
struct DeviceContext;

class CAWmesegBase {
public:
    // The most composition units the display keeps and draws.
    static constexpr int32_t kMaxChars = 128;
    // Character size without a caret to read it from (document units, 10.5 points).
    static constexpr int32_t kDefaultCharSize = 370;

    // Every value starts at 0; nothing is read until Start.
    CAWmesegBase(CVireonControl* control, CTileSheet* sheet) : control_(control), sheet_(sheet) {}
    virtual ~CAWmesegBase() = default;
    CAWmesegBase(const CAWmesegBase&) = delete;
    CAWmesegBase& operator=(const CAWmesegBase&) = delete;

    // Reads the metrics, the clip and the origin for the caret and puts the cursor at the
    // origin. `context` is the input context of the control's window (its drawing styles).
    virtual void Start(uint32_t context);
    // Where the composition starts and the area it may use, read again for the caret
    // (re-anchoring after a result).
    virtual void SetOrigin();
    virtual void SetClip();
    plat::gfx::Point GetOrigin() const { return {originX_, originY_}; }
    const plat::gfx::Rect& GetClip() const { return clip_; }
    CTileSheet* GetSheet() const { return sheet_; }
    // The character size along and across the line (document units).
    plat::gfx::Size GetSize() const { return {charWidth_, charHeight_}; }
    // Non-zero when the caret was in vertical writing at Start.
    int32_t IsVertical() const { return vertical_; }

    // Lays out a new composition of `length` units (cut at kMaxChars) and draws the units from
    // `changeStart` on; `cursor` and `target` are indices into it. `widths` may be empty (then
    // measured). Returns 1, or 0 while busy or while a result is being inserted.
    virtual int32_t Update(const DeviceContext* dc, std::span<const char16_t> chars,
                           std::span<const uint16_t> attrs, std::span<const int32_t> widths, int32_t changeStart,
                           int32_t cursor, int32_t target, bool paintNow);
    // Draws the last composition again into a sheet's paint; nothing when it is empty, busy or
    // a result is being inserted.
    virtual void Repaint(const DeviceContext& dc, const plat::gfx::Rect& rect);
    // Erases the composition (an empty Update); nothing when empty, busy or inserting.
    virtual void Clear(bool paintNow);

    // The rectangle the lines cover: the clip's extent along them, lineCount line pitches
    // across from the origin (to the left in vertical writing).
    virtual plat::gfx::Rect GetBounds() const;
    // Where the cursor is (its y increased by BaselineOffset); the origin after Start.
    virtual plat::gfx::Point GetCursorPoint() const { return cursorPoint_; }
    // Where the target clause starts and the band of its line, in screen coordinates.
    virtual plat::gfx::Point GetTargetScreenPoint() const;
    virtual plat::gfx::Rect GetTargetLineScreenRect() const;
    // The 1-based character under a point of the sheet (logical coordinates) and whether the
    // point lies at or before the middle of that character; false when no character is there.
    // `cursorSize` is the cursor-sized box at the point, which also matches a line it overlaps
    // by half.
    [[nodiscard]] virtual bool HitTest(plat::gfx::Point point, int32_t& position, bool& firstHalf,
                                       plat::gfx::Size cursorSize) const;

    // Set while a confirmed result and a new composition arrive together: runs are not drawn,
    // the sheet paints the whole area afterwards.
    void SetDeferDraw(bool on) { deferDraw_ = on ? 1 : 0; }
    bool GetDeferDraw() const { return deferDraw_ != 0; }
    // Set while the confirmed text is inserted into the document.
    void SetInsertingResult(bool on) { insertingResult_ = on ? 1 : 0; }
    bool IsInsertingResult() const { return insertingResult_ != 0; }

    // The composition last laid out.
    std::span<const char16_t> GetChars() const { return {chars_.data(), static_cast<size_t>(length_)}; }
    std::span<const uint16_t> GetAttrs() const { return {attrs_.data(), static_cast<size_t>(length_)}; }
    int32_t GetLength() const { return length_; }
    int32_t GetCursorIndex() const { return cursorIndex_; }
    int32_t GetTargetIndex() const { return targetIndex_; }
    int32_t GetLineCount() const { return lineCount_; }
    int32_t GetLinePitch() const { return linePitch_; }

protected:
    // Reads the character size and the line pitch.
    virtual void SetupMetrics();
    // Walks the composition from the origin, recording the cursor and target points, the end
    // and the number of lines.
    virtual void Layout();
    // Added to the cursor point's y.
    virtual int32_t BaselineOffset() const { return 0; }
    // The point of unit `index` (0 to length) and its line.
    plat::gfx::Point PointOf(int32_t index, int32_t& line) const;

    CVireonControl* control_;
    CTileSheet* sheet_;
    int32_t charWidth_ = 0;
    int32_t charHeight_ = 0;
    int32_t originX_ = 0;
    int32_t originY_ = 0;
    plat::gfx::Rect clip_;
    plat::gfx::Rect targetLineRect_;
    plat::gfx::Point targetPoint_;
    plat::gfx::Point cursorPoint_;
    int32_t deferDraw_ = 0;
    int32_t busy_ = 0;
    int32_t insertingResult_ = 0;
    int32_t vertical_ = 0;
    int32_t linePitch_ = 0;
    std::array<char16_t, kMaxChars> chars_{};
    std::array<uint16_t, kMaxChars> attrs_{};
    int32_t endX_ = 0;
    int32_t endY_ = 0;
    int32_t length_ = 0;
    int32_t lineCount_ = 0;
    int32_t cursorIndex_ = 0;
    int32_t targetIndex_ = 0;
};

// The composition display of the print-image sheet.
class CAImageWmeseg : public CAWmesegBase {
public:
    using CAWmesegBase::CAWmesegBase;
};

// The composition display of the draft sheets.
class CADraftWmeseg : public CAWmesegBase {
public:
    using CAWmesegBase::CAWmesegBase;

protected:
    int32_t BaselineOffset() const override { return 25; }
};

}  // namespace vlk
