#pragma once
// The composition display: the unconfirmed text of the input method, drawn by the control
// itself inside a sheet at the caret, in the document's character size and writing direction,
// so that it looks like text already in the document. `CImeHelper` (control/window/ime) creates
// one when a composition starts, feeds it every change, asks it for hit tests and positions,
// and deletes it when the composition ends. `CAImageWmeseg` serves the print-image sheet,
// `CADraftWmeseg` the draft sheets.
//
// The display keeps the composition (at most kMaxChars units; a longer one is cut) with its
// attributes, measures each character, lays the characters out from the origin along the line
// (x, or y in vertical writing), wrapping to the clip's start one line pitch further (down, or
// left in vertical writing), and draws them in runs of equal attribute style and character
// class: the style's background, the text in the style's colour, and an underline of the
// extended-pen kind the style's third word names (0: none). Coordinates are the sheet's logical
// ones (document units). A horizontal line's coordinate across is the top of its cells, a
// vertical line's the right edge of its column.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "platform/gfx/colour.h"
#include "platform/gfx/geometry.h"
#include "platform/ime/ime_library.h"
#include "platform/text/font_description.h"

namespace vlk {

class CALayoutObject;
class CRirCanvas;
class CRirText;
class CTileSheet;
class CViewSettings;
class CVireonControl;
struct DeviceContext;

class CAWmesegBase {
public:
    // The most composition units the display keeps and draws.
    static constexpr int32_t kMaxChars = 128;
    // Character size without a caret style to read it from (document units, 10.5 points).
    static constexpr int32_t kDefaultCharSize = 370;
    // The character size on the screen is kept within these device points: below
    // kMinScreenSize it becomes kClampedMinSize, above kMaxScreenSize it becomes kMaxScreenSize.
    static constexpr int32_t kMinScreenSize = 8;
    static constexpr int32_t kClampedMinSize = 9;
    static constexpr int32_t kMaxScreenSize = 50;
    // A line ends this many logical units before the end of the sheet's client area.
    static constexpr int32_t kClientEndMargin = 40;

    // Every value starts at 0; nothing is read until Start.
    CAWmesegBase(CVireonControl* control, CTileSheet* sheet);
    virtual ~CAWmesegBase();
    CAWmesegBase(const CAWmesegBase&) = delete;
    CAWmesegBase& operator=(const CAWmesegBase&) = delete;

    // Takes the sheet's canvas and the caret's writing direction, reads the metrics, the clip
    // and the origin for the caret, puts the cursor at the origin and reads the drawing style of
    // each attribute value from the input method's `context` (the defaults of
    // plat::ime::AttributeStyle when it gives none).
    virtual void Start(uint32_t context);
    // Starts a display without a sheet on `canvas` (logical units of the canvas): the clip, the
    // origin, the character size (before the screen clamp) and the direction are given.
    void StartOn(CRirCanvas& canvas, const plat::gfx::Rect& clip, plat::gfx::Point origin, int32_t charSize,
                 bool vertical, const plat::ime::AttributeStyles& styles);
    // Where the composition starts and the area it may use, read again for the caret
    // (re-anchoring after a result). Without a caret the origin stays; without a sheet's client
    // area the clip is 40 characters by 20 lines from (0, 0).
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
    // `changeStart` on (from 0 when nothing was shown before); `cursor` and `target` are indices
    // into it. `widths` (one advance per unit) may be empty or short: then the units are
    // measured. Lines the previous composition used beyond the new end are erased and the sheet
    // paints what lay under them again (at once with `paintNow`). Returns 1, or 0 while busy or
    // while a result is being inserted.
    virtual int32_t Update(const DeviceContext* dc, std::span<const char16_t> chars,
                           std::span<const uint16_t> attrs, std::span<const int32_t> widths, int32_t changeStart,
                           int32_t cursor, int32_t target, bool paintNow);
    // Draws the last composition again, cut to `rect` (logical); nothing when it is empty,
    // busy or a result is being inserted.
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
    // A line matches when the point lies in its band (charHeight across from the line's
    // coordinate, left of it in vertical writing) or when the `cursorSize` box at the point
    // overlaps the band by at least half.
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
    // The advance of each unit, and one more entry: the last advance again.
    std::span<const int32_t> GetWidths() const { return {widths_.data(), static_cast<size_t>(length_) + 1}; }
    int32_t GetLength() const { return length_; }
    int32_t GetCursorIndex() const { return cursorIndex_; }
    int32_t GetTargetIndex() const { return targetIndex_; }
    int32_t GetLineCount() const { return lineCount_; }
    int32_t GetLinePitch() const { return linePitch_; }
    plat::gfx::Point GetTargetPoint() const { return targetPoint_; }
    plat::gfx::Point GetEndPoint() const { return {endX_, endY_}; }
    // The cell of unit `index` (0 to length - 1): charHeight across, its advance along.
    plat::gfx::Rect CellRect(int32_t index) const;

protected:
    // Reads the character size of the caret's input style (the default when it has none), its
    // ratios and its Japanese and roman fonts (the text's at the caret where it holds none),
    // then sets the metrics, the text object and the faces of the two classes.
    virtual void SetupMetrics();
    // The character size (document units) within the screen's limits, the factors (per 1024)
    // and the text object made from them, in `face` when given (else the default face).
    void ApplyMetrics(int32_t size, int32_t hRatio, int32_t vRatio, const plat::FontDescription* face);
    // 1 for a unit drawn with the Roman font (character flags 0x4 or 0x40), else 0.
    int32_t CharClass(char16_t code);
    // Measures units [0, length) into widths_, each in the face of its class, at the text
    // object's factor.
    void MeasureWidths();
    // Draws units [from, to), all of class `cls`, in that class's face, cut to `cut`.
    void DrawClassRun(int32_t from, int32_t to, int32_t cls, const plat::gfx::Rect& cut);
    // Places every unit from the origin, wrapping as described above; records the cursor and
    // target points, the end and the number of lines.
    virtual void Layout();
    // Draws the units from `from` on, line by line, erasing the rest of every line but the last.
    void DrawLines(int32_t from);
    // Draws units [from, to) of one line: runs of equal style and class.
    void DrawLine(int32_t from, int32_t to);
    void DrawRun(int32_t from, int32_t to);
    // Scrolls the sheet by two line pitches (down, or left in vertical writing) when the last
    // line passes the part of the clip the sheet shows.
    void ScrollIfNeeded();
    // Erases the lines of an earlier composition of `oldLines` lines past the current end and
    // gives the area erased (logical; empty when nothing was).
    plat::gfx::Rect InvalidateOldLines(int32_t oldLines);
    // Lets the sheet paint again what the erased lines covered (the document's text at the
    // caret): the area is invalidated, and painted at once with `paintNow`.
    void RepaintUnder(const plat::gfx::Rect& logical, bool paintNow);
    // The band of line `line` from `along` to the clip's end, linePitch across.
    plat::gfx::Rect LineRectFrom(int32_t line, int32_t along) const;
    // Fills a logical rectangle with the sheet's background; nothing when it is empty or there
    // is no colour to fill with.
    void EraseRect(const plat::gfx::Rect& rect);
    // The sheet's background colour; white without a sheet, none without view settings.
    std::optional<plat::gfx::Colour> EraseColour() const;
    virtual plat::gfx::Colour SheetBackColour(const CViewSettings& settings) const = 0;
    // Added to the cursor point's y.
    virtual int32_t BaselineOffset() const { return 0; }
    // The line pitch beyond the character height.
    virtual int32_t LineGap() const { return 0; }
    // The offset of a horizontal line's baseline from the top of its cells.
    int32_t TopOffset() const { return vertical_ != 0 ? 0 : ascentOffset_; }
    // The point of a line at a position along it.
    plat::gfx::Point LinePoint(int32_t line, int32_t along) const;
    // The end of the room along a line: the clip's end, before the client area's end.
    int32_t AlongEnd() const;
    int32_t AlongStart() const { return vertical_ != 0 ? clip_.top : clip_.left; }
    // The caret point in the sheet's logical coordinates and the caret height; false without
    // a caret or a sheet.
    bool CaretPoint(plat::gfx::Point& point, int32_t& height) const;
    // The layout box that holds the caret on its page; null when none.
    const CALayoutObject* CaretBox() const;
    // A point of the sheet's current page in the sheet's logical coordinates (through its
    // device points); false without a sheet.
    bool PageToSheet(plat::gfx::Point page, plat::gfx::Point& out) const;

    CVireonControl* control_;
    CRirCanvas* canvas_ = nullptr;
    CTileSheet* sheet_;
    int32_t charSize_ = 0;
    int32_t charWidth_ = 0;
    int32_t charHeight_ = 0;
    int32_t hFactor_ = 1024;
    int32_t vFactor_ = 1024;
    int32_t originX_ = 0;
    int32_t originY_ = 0;
    plat::gfx::Rect clip_;
    std::unique_ptr<CRirText> format_;
    // The faces of class 0 (the Japanese font) and class 1 (the roman font), sized.
    std::array<plat::FontDescription, 2> classFaces_{};
    plat::gfx::Rect targetLineRect_;
    plat::gfx::Point targetPoint_;
    plat::gfx::Point cursorPoint_;
    plat::gfx::Rect paintClip_;
    int32_t deferDraw_ = 0;
    int32_t busy_ = 0;
    int32_t insertingResult_ = 0;
    plat::ime::AttributeStyles styles_{};
    int32_t vertical_ = 0;
    int32_t linePitch_ = 0;
    int32_t ascentOffset_ = 0;
    std::array<char16_t, kMaxChars> chars_{};
    std::array<uint16_t, kMaxChars> attrs_{};
    std::array<int32_t, kMaxChars + 1> widths_{};
    // Line and position along it of each unit's cell, and of the end.
    std::array<int32_t, kMaxChars + 1> cellLine_{};
    std::array<int32_t, kMaxChars + 1> cellAlong_{};
    int32_t endX_ = 0;
    int32_t endY_ = 0;
    int32_t length_ = 0;
    int32_t lineCount_ = 0;
    int32_t cursorIndex_ = 0;
    int32_t targetIndex_ = 0;
    char16_t lastCharCode_ = 0;
    int32_t lastCharClass_ = -1;
};

// The composition display of the print-image sheet.
class CAImageWmeseg : public CAWmesegBase {
public:
    using CAWmesegBase::CAWmesegBase;
    // The rectangle of the layout box that holds the caret, in the sheet's coordinates; the
    // client area when the box cannot be found.
    void SetClip() override;

protected:
    plat::gfx::Colour SheetBackColour(const CViewSettings& settings) const override;
};

// The composition display of the draft sheets: the line pitch has 50 units more and the cursor
// point lies 25 below the line.
class CADraftWmeseg : public CAWmesegBase {
public:
    using CAWmesegBase::CAWmesegBase;
    // (0, 0, width, height) of the layout box that holds the caret, turned for a vertical box;
    // the client area when the box cannot be found.
    void SetClip() override;
    void SetOrigin() override;

protected:
    int32_t BaselineOffset() const override { return 25; }
    int32_t LineGap() const override { return 50; }
    plat::gfx::Colour SheetBackColour(const CViewSettings& settings) const override;
};

// Draws a composition without a sheet onto `canvas` (a raster canvas the caller opened; for a
// picture, open it with a size, set its mapping to kMappingHundredthMm and read the pixels from
// its device): the units laid out from `origin` within `clip` (logical units) at `charSize`
// (document units), horizontally or vertically, each attribute value drawn in its style of
// `styles`. Returns the number of lines drawn, 0 when nothing could be drawn.
[[nodiscard]] int32_t DrawCompositionPicture(CRirCanvas& canvas, const plat::gfx::Rect& clip, plat::gfx::Point origin,
                                             int32_t charSize, bool vertical, std::u16string_view chars,
                                             std::span<const uint16_t> attrs, int32_t cursor,
                                             const plat::ime::AttributeStyles& styles);

}  // namespace vlk
