#pragma once
// A graphics device: the state of one drawing surface (mapping, clip, selected objects, modes,
// brackets) and the primitives drawn through it. Coordinates of primitives are logical and go
// through the mapping; clip rectangles and regions are device pixels. Operations that can fail
// return false (or a 0 handle) and leave the device as it was.

#include <array>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/gfx/draw_backend.h"
#include "platform/gfx/gdi_objects.h"
#include "platform/gfx/mapping.h"
#include "platform/gfx/pixel_surface.h"
#include "platform/gfx/raster_op.h"
#include "platform/gfx/region.h"

namespace plat::gfx {

enum class DeviceKind { kScreen, kBitmap, kPicture, kPrinterPage, kTrace };

// How a new clip rectangle meets the one in force.
enum class ClipMode : int32_t { kReplace = 0, kIntersect = 1 };

// Text output options.
inline constexpr uint32_t kTextOpaque = 0x2;
inline constexpr uint32_t kTextClipped = 0x4;

// The characters of one text output and where each lies. Positions are logical offsets from
// the output point: along the line (rightwards, downwards in vertical text) and across it
// (downwards, leftwards in vertical text). Without positions along the line each character
// follows the one before by its advance plus spacing; without positions across, all lie at 0.
struct TextRun {
    std::u16string_view codes;
    std::span<const int32_t> along;
    std::span<const int32_t> across;
    int32_t spacing = 0;
};

struct DrawMode {
    uint8_t rop = kRopCopy;
    bool backgroundTransparent = true;
    int32_t thirdValue = 0;
    Colour background = kWhite;
    friend bool operator==(const DrawMode&, const DrawMode&) = default;
};

class Device {
public:
    // Extent is the device's size in pixels; the clip starts as all of it.
    Device(DeviceKind kind, Size extent, std::unique_ptr<DrawBackend> backend, int32_t dotsPerInch);
    virtual ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    DeviceKind Kind() const { return kind_; }
    Size Extent() const { return extent_; }
    Mapping& Coordinates() { return mapping_; }
    const Mapping& Coordinates() const { return mapping_; }
    // Colours are reduced to what the device holds (bitmaps of fewer than 24 bits).
    void SetBitsPerPixel(int32_t bits) { bitsPerPixel_ = bits; }
    int32_t BitsPerPixel() const { return bitsPerPixel_; }
    // The pixels under the device (screen and bitmap devices); null for the others.
    PixelSurface* Pixels() { return backend_->Pixels(); }

    // Draws on the given part of a window's pixels from now on (screen devices only).
    [[nodiscard]] bool AttachSurface(SurfaceView view);
    void DetachSurface();
    bool HasSurfaceAttached() const { return attached_; }

    // Objects. Creation gives 0 when the table is full.
    [[nodiscard]] ObjectHandle CreatePen(const Pen& pen);
    [[nodiscard]] ObjectHandle CreateBrush(const Brush& brush);
    [[nodiscard]] ObjectHandle CreateFont(const Font& font);
    [[nodiscard]] ObjectHandle CreateExtPen(const ExtPen& pen);
    // Selects a pen, brush, font or extended pen; the previously selected one of that kind, 0
    // for an unknown handle or a region.
    [[nodiscard]] ObjectHandle SelectObject(ObjectHandle handle);
    // False for unknown, stock or selected objects.
    [[nodiscard]] bool DeleteObject(ObjectHandle handle);
    const Pen& SelectedPen() const;
    const Brush& SelectedBrush() const;
    const Font& SelectedFont() const;
    const ExtPen& SelectedExtPen() const;
    const Region* FindRegion(ObjectHandle handle) const;

    // Modes.
    const DrawMode& Mode() const { return mode_; }
    void SetRasterOp(uint8_t rop);
    [[nodiscard]] bool SetBinaryRasterOp(int32_t binaryCode);
    int32_t BinaryRasterOp() const { return BinaryFromRasterOp(mode_.rop); }
    void SetBackgroundTransparent(bool transparent);
    // A comment record of the bytes (a picture keeps them in order; nothing is drawn).
    void Comment(std::string_view data) { backend_->Comment(data); }
    void SetThirdMode(int32_t value);
    void SetBackgroundColour(Colour colour);

    // Clip rectangle in device pixels, always inside the extent.
    [[nodiscard]] bool SetClipRect(const Rect& device, ClipMode mode);
    const Rect& ClipRect() const { return clip_; }
    // A clip region (device pixels, copied) that drawing, block transfers and scrolling keep to
    // besides the clip rectangle; null removes it.
    void SelectClipRegion(const Region* region);
    const Region* ClipRegion() const { return clipRegion_ ? &*clipRegion_ : nullptr; }

    // Palettes. The selected palette (not owned; null: none) maps palette-relative colours;
    // SelectPalette answers the previous one.
    const Palette* SelectPalette(const Palette* palette);
    const Palette* SelectedPalette() const { return palette_; }
    // Maps the selected palette onto the device: the number of entries mapped, 0 without one.
    int32_t RealizePalette();
    // The colour the device shows for the given one: a palette-relative colour becomes the
    // nearest entry of the selected palette (its plain RGB without one), then the colour is
    // reduced to what the device holds. The result is a plain colour.
    Colour GetNearestColor(Colour colour) const;

    // Moves the pixels of scroll (device pixels) by (dx, dy). Only pixels inside clip (and the
    // device's clip rectangle and region) are read or written. uncovered, when given, receives
    // the bounds of the part of scroll cut to clip that the move left behind and nothing moved
    // into (empty when none). False for a device without pixels.
    [[nodiscard]] bool ScrollDC(int32_t dx, int32_t dy, const Rect& scroll, const Rect& clip, Rect* uncovered);

    // The text state of a printer page in nine parts of fixed sizes (three 32-bit values, then
    // blocks of 104, 32, 56, 8, 28 and 28 bytes), all zero at first; parts are numbered from 1.
    // Reading an unknown part gives an empty span; setting fails for it or for a wrong size.
    static constexpr int32_t kTextStateParts = 9;
    std::span<const uint8_t> TextStatePart(int32_t part) const;
    [[nodiscard]] bool SetTextStatePart(int32_t part, std::span<const uint8_t> bytes);

    // Rotation: only 0 and 90 degrees are known, both leave drawing unrotated.
    [[nodiscard]] bool SetRotation(int32_t angle, int32_t axisAngle);
    int32_t Rotation() const { return rotation_; }
    // A device option word the caller sets once; kept for it to read back.
    void SetOption(int32_t option) { option_ = option; }
    int32_t Option() const { return option_; }

    // Brackets: a fill bracket around filled drawing (areas are always filled with the selected
    // brush; shapes drawn in a bracket without outline get no pen outline; the fill mode reaches
    // the trace only), a path bracket
    // whose polygons and rectangles become a region instead of being drawn. Each must close
    // in order.
    [[nodiscard]] bool BeginFill(int32_t fillMode, bool outline);
    [[nodiscard]] bool EndFill();
    [[nodiscard]] bool BeginPath();
    [[nodiscard]] ObjectHandle EndPathToRegion();

    // Regions: from logical rectangles (each cut to the logical clip when given; 0 when none
    // is left), combined, painted with the selected brush.
    [[nodiscard]] ObjectHandle CreateRegionFromRects(std::span<const Rect> logical, const Rect* logicalClip);
    [[nodiscard]] ObjectHandle CombineRegion(ObjectHandle a, ObjectHandle b, RegionCombine mode);
    [[nodiscard]] bool PaintRegion(ObjectHandle region);

    // Primitives: outlines with the selected pen, areas with the selected brush, combined by
    // the raster operation.
    [[nodiscard]] bool DrawPoint(Point at, Colour colour);
    [[nodiscard]] bool MoveTo(Point to);
    [[nodiscard]] bool LineTo(Point to);
    [[nodiscard]] bool DrawLine(Point from, Point to);
    [[nodiscard]] bool DrawPolygon(std::span<const Point> points);
    [[nodiscard]] bool DrawRectangle(const Rect& rect);
    // The outlines of the rectangles in the selected pen, as DrawRectangle draws each with a
    // hollow brush. On a screen or bitmap with a solid pen one pixel wide, in a mode that copies
    // the pen, they are painted at once, as the rectangles of their outline pixels. False, with nothing drawn, when a rectangle
    // cannot be converted.
    [[nodiscard]] bool DrawRectangleOutlines(std::span<const Rect> rects);
    [[nodiscard]] bool DrawEllipse(const Rect& rect);
    [[nodiscard]] bool FillRect(const Rect& rect, Colour colour);
    // ---- extended pens (E) ----
    // A line with the selected extended pen, in its pattern (ext_pen_styles.h). A pen of kind 0
    // or of a kind outside the table draws nothing and succeeds.
    [[nodiscard]] bool DrawExtPenLine(Point from, Point to);
    // The selected extended pen along a list of points: mode 0 a polyline through them, mode 1
    // cubic Bezier curves (the first point, then three points a curve; false for a count that
    // is not 1 + 3n). False for another mode, fewer than two points or more than kMaxSurfacePixels.
    static constexpr int32_t kCurveListPolyline = 0;
    static constexpr int32_t kCurveListBezier = 1;
    [[nodiscard]] bool DrawExtPenCurveList(std::span<const Point> points, int32_t mode);
    // The four-pen rectangle: the sides top, right, bottom and left of the normalised rectangle,
    // each with its own extended pen (the handles in that order), the corners by the pens' joins
    // (the start of a side is its corner met going clockwise: the top starts at top-left).
    // Kind 0 draws every side whose pen draws; kind 6 (a ruled segment) draws the same but
    // leaves out sides of no length. False when a handle is not an extended pen or for another
    // kind (nothing drawn).
    static constexpr int32_t kRuledRectRing = 0;
    static constexpr int32_t kRuledRectSegment = 6;
    [[nodiscard]] bool DrawRuledRect(const Rect& rect, const std::array<ObjectHandle, 4>& sidePens, int32_t kind);
    // ---- end of extended pens ----
    // ---- text (T) ----
    // Draws text with TextFont() at logical point at, placed as the font's alignment says. With
    // kTextOpaque the box (logical) is first filled with the font's background colour, with
    // kTextClipped the glyphs are cut to the box; other option bits are ignored. While the
    // device background is opaque each glyph's cell is filled with the font's background
    // colour. False for a point that cannot be mapped, offsets of another count than the codes,
    // or an option that needs the box without one.
    [[nodiscard]] bool TextOut(Point at, uint32_t options, const Rect* box, const TextRun& run);
    // The font text output draws with: on a printer page whose text state holds a font record,
    // the font of that state (text_state.h); else the selected font. Selecting a font on a
    // printer page writes it into the text state.
    Font TextFont() const;
    // ---- end of text ----
    [[nodiscard]] bool DrawPicture(const Rect& logical, const Picture& picture);
    // Combines a block of source pixels (device coordinates of both) into this device with
    // a ternary raster operation; the selected brush is the pattern. Both need pixels.
    [[nodiscard]] bool BitBlt(Point to, Size size, Device& source, Point from, uint32_t ropCode);

protected:
    DrawBackend& Backend() { return *backend_; }
    const DrawBackend& Backend() const { return *backend_; }
    void ReplaceBackend(std::unique_ptr<DrawBackend> backend) { backend_ = std::move(backend); }
    // Tells the backend what happened (the trace backend logs it): a text, or a function making
    // it, called only here. Never fails: a note that cannot be made for want of memory is dropped,
    // so that pops and restores run in destructors.
    template <typename Event>
    void Note(Event&& event) noexcept {
        try {
            if constexpr (std::is_invocable_v<Event>) {
                backend_->Note(event());
            } else {
                backend_->Note(std::string_view(event));
            }
        } catch (const std::bad_alloc&) {
        }
    }
    // What a screen device draws on while no window surface is attached.
    void SetDetachedView(SurfaceView view) { detachedView_ = view; }

private:
    Paint MakePaint(bool withPen, bool withBrush) const;
    // A pen width in device pixels: at least 1, at most kMaxStrokeWidth.
    static constexpr int32_t kMaxStrokeWidth = 1000;
    int32_t StrokeWidth(int32_t logicalWidth) const;
    // Extended pens (device_ext_pens.cpp): the band of a pen in pixels (at least one pixel a
    // line and a gap), and one stroke of a pattern line along device points.
    int32_t ExtPenBand(const ExtPen& pen) const;
    void EmitExtPenStroke(std::vector<Point> points, PenStyle dashes, int32_t thickness, Colour colour);
    // The selected extended pen along device points (a line, a flattened curve).
    void StrokeExtPenPath(const std::vector<Point>& path, const ExtPen& pen);
    // Draws a shape whose coordinates are device pixels, or adds it to an open path.
    bool Emit(Shape shape, const Paint& paint);
    std::optional<Point> ToDevice(Point logical) const { return mapping_.LogicalToDevice(logical); }
    ObjectHandle& SelectedSlot(ObjectKind kind);
    // Writes a font into parts 1 to 5 of the text state.
    void StoreTextStateFont(const Font& font);

    DeviceKind kind_;
    Size extent_;
    std::unique_ptr<DrawBackend> backend_;
    Mapping mapping_;
    ObjectTable objects_;
    ObjectHandle selected_[kSelectableKinds] = {kStockPen, kStockBrush, kStockFont, kStockExtPen};
    DrawMode mode_;
    Rect clip_;
    Point position_;
    int32_t bitsPerPixel_ = 24;
    int32_t rotation_ = 0;
    int32_t option_ = 0;
    std::vector<bool> fillOutlines_;  // the outline flag of each open fill bracket, innermost last
    bool pathOpen_ = false;
    Region path_;
    // Colours as drawn: palette-relative ones through the palette, then reduced to the depth.
    Colour DeviceColour(Colour colour) const { return GetNearestColor(colour); }

    std::optional<Region> clipRegion_;
    const Palette* palette_ = nullptr;
    bool attached_ = false;
    SurfaceView detachedView_;
    std::vector<uint8_t> textState_[kTextStateParts];
};

// The size of the codes drawn in the font without positions, in the font's logical units: their
// advances summed along the line (rounded) and the em across it. Nothing when no face of the font
// can be read.
[[nodiscard]] std::optional<Size> MeasureText(const Font& font, std::u16string_view codes);

}  // namespace plat::gfx
