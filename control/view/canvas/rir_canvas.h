#pragma once
// The canvas: a drawing surface over a graphics device with logical coordinates (normally
// hundredths of a millimetre), a per-mille scale and an origin, and stacks that undo every
// selection and push in reverse order. The origin is the window origin: the device position
// (pixels) shown at device (0, 0); logical p lands on device(p) - origin, so a sheet scrolled
// down by d pixels has origin (0, d). CPrnCanvas keeps the device origin (where logical (0, 0)
// lands) instead. With a device context attached the simple operations (pens, brushes, modes,
// clip regions, lines, rectangles, regions) draw on it unless forced; else on the library path.
// Every operation stores its result (1 success, 0 failure) in Result() and returns it; a closed
// canvas fails every device operation. Drawing callers may ignore results (no user errors).

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "control/view/canvas/device_context.h"
#include "control/view/canvas/rir_attributes.h"
#include "control/view/canvas/rir_ext_pen.h"
#include "platform/gfx/device.h"
#include "platform/gfx/mapping.h"

namespace vlk {

// Mapping kinds: one logical unit a pixel, and hundredths of a millimetre.
constexpr int32_t kMappingPixel = 1;
constexpr int32_t kMappingHundredthMm = 3;

// Clip-push kinds: the library clip rectangle, the device context's clip, both.
constexpr int32_t kClipLibrary = 0;
constexpr int32_t kClipContext = 1;
constexpr int32_t kClipBoth = 2;

class CRirCanvas {
public:
    CRirCanvas();
    virtual ~CRirCanvas();
    CRirCanvas(const CRirCanvas&) = delete;
    CRirCanvas& operator=(const CRirCanvas&) = delete;

    plat::gfx::Device* GetDevice() const { return device_; }
    int32_t Result() const { return result_; }

    // A screen device of the given size (pixels of its own) and first clip rectangle (device
    // pixels), each optional. Refused while a device is open.
    [[nodiscard]] virtual int32_t Open(const plat::gfx::Size* size, const plat::gfx::Rect* rect);
    // Destroys the device; the canvas is closed afterwards.
    virtual int32_t Close();

    // Selections; each pop undoes the last selection of its kind. The library path deletes the
    // object its selection made once it is taken out again.
    [[nodiscard]] virtual int32_t SelectPen(const CRirPen& pen, bool forced);
    [[nodiscard]] virtual int32_t PopPen(bool forced);
    [[nodiscard]] virtual int32_t SelectBrush(const CRirBrush& brush, bool forced);
    [[nodiscard]] virtual int32_t PopBrush(bool forced);
    [[nodiscard]] virtual int32_t SelectFont(const CRirTextObject& text, bool forced);
    [[nodiscard]] virtual int32_t PopFont(bool forced);
    // ---- extended pens (E) ----
    // Extended pens (ruled lines, decorations, ruled-line objects). With a device context
    // attached each of these runs only when forced (else it returns 0 and does nothing);
    // without one they run on the library path.
    // Makes the pen's graphics pen and selects it, pushing the previous one on the ext-pen stack.
    [[nodiscard]] int32_t SelectExtPen(const CRirExtPen& pen, bool forced);
    // Selects the pen the last SelectExtPen replaced and deletes the one it made; 0 when the
    // stack is empty.
    [[nodiscard]] int32_t PopExtPen(bool forced);
    // A line in logical coordinates with the selected extended pen.
    [[nodiscard]] int32_t DrawExtPenLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool forced);
    // The four-pen rectangle (pens for the sides top A, right B, bottom C, left D, each with its
    // joins), kind 0 (ring) or 6 (ruled segment); 0 for another kind.
    [[nodiscard]] int32_t DrawRuledRect(const plat::gfx::Rect& rect, const CRirExtPen& a, const CRirExtPen& b,
                                        const CRirExtPen& c, const CRirExtPen& d, int32_t kind, bool forced);
    // The selected extended pen along logical points: mode 0 a polyline, mode 1 Bezier curves
    // (graphics Device::DrawExtPenCurveList).
    [[nodiscard]] int32_t DrawExtPenCurveList(std::span<const plat::gfx::Point> points, int32_t mode, bool forced);
    // ---- end of extended pens ----
    [[nodiscard]] virtual int32_t PushMode(const CRirMode& mode, bool forced);
    [[nodiscard]] virtual int32_t PopMode(bool forced);
    // The mode record the last push saved; null when the stack is empty.
    const CRirMode* TopSavedMode() const { return modes_.empty() ? nullptr : &modes_.back(); }

    [[nodiscard]] virtual int32_t AttachDC(const DeviceContext& dc);
    virtual int32_t DetachDC();
    virtual const DeviceContext* GetDC() const { return dc_ ? &*dc_ : nullptr; }

    // Coordinates. Scales are per mille (1000 = 100 %); a scale below 1 is refused.
    [[nodiscard]] int32_t SetScale(int32_t x, int32_t y);
    [[nodiscard]] virtual int32_t GetScale(int32_t& x, int32_t& y);
    [[nodiscard]] virtual int32_t SetOrigin(int32_t x, int32_t y, bool absolute);
    [[nodiscard]] virtual int32_t GetOrigin(plat::gfx::Point& out);
    // Kind 1 or 3; any other kind sets the all-zero descriptor, which converts nothing.
    [[nodiscard]] int32_t SetMapping(int32_t kind);
    [[nodiscard]] virtual int32_t SetMappingDescriptor(const plat::gfx::MappingDescriptor& descriptor);
    [[nodiscard]] int32_t GetMappingDescriptor(plat::gfx::MappingDescriptor& out);

    [[nodiscard]] int32_t LogicalToDevicePoint(plat::gfx::Point point, plat::gfx::Point& out);
    [[nodiscard]] int32_t DeviceToLogicalPoint(plat::gfx::Point point, plat::gfx::Point& out);
    // Sizes leave the origin out (cached until origin, scale or mapping change).
    [[nodiscard]] int32_t LogicalToDeviceSize(plat::gfx::Size size, plat::gfx::Size& out);
    [[nodiscard]] int32_t DeviceToLogicalSize(plat::gfx::Size size, plat::gfx::Size& out);
    // Both corners converted; the result has its smaller values first.
    [[nodiscard]] int32_t LogicalToDeviceRect(const plat::gfx::Rect& rect, plat::gfx::Rect& out);
    [[nodiscard]] int32_t DeviceToLogicalRect(const plat::gfx::Rect& rect, plat::gfx::Rect& out);

    // Clipping. Rectangles of PushClip are device pixels; grow adds one at right and bottom.
    [[nodiscard]] virtual int32_t SetClipRectLogical(const plat::gfx::Rect& rect, plat::gfx::ClipMode mode, bool grow,
                                                     int32_t kind);
    [[nodiscard]] int32_t PushClip(const plat::gfx::Rect& rect, plat::gfx::ClipMode mode, bool grow, int32_t kind);
    [[nodiscard]] virtual int32_t PopClip(int32_t kind);
    // The device context's clip box grown by one pixel each side, in logical units.
    [[nodiscard]] virtual int32_t GetClipRectLogical(plat::gfx::Rect& out);

    // Brackets on the library path.
    [[nodiscard]] int32_t BeginFill(int32_t fillMode, bool outline);
    [[nodiscard]] int32_t EndFill();
    [[nodiscard]] int32_t BeginPath();
    [[nodiscard]] int32_t EndPathToRegion(plat::gfx::ObjectHandle& region);

    // Primitives in logical coordinates.
    [[nodiscard]] int32_t DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool forced);
    [[nodiscard]] int32_t MoveTo(int32_t x, int32_t y, bool forced);
    [[nodiscard]] int32_t LineTo(int32_t x, int32_t y, bool forced);
    [[nodiscard]] int32_t DrawPolygon(std::span<const plat::gfx::Point> points, bool forced);
    [[nodiscard]] int32_t DrawRectangle(const plat::gfx::Rect& rect, bool forced);
    // The outlines of the rectangles in the selected pen, each as DrawRectangle draws it with a
    // hollow brush, in one call: a screen or bitmap paints one-pixel outlines at once.
    [[nodiscard]] int32_t DrawRectangleOutlines(std::span<const plat::gfx::Rect> rects, bool forced);
    [[nodiscard]] int32_t DrawEllipseRect(const plat::gfx::Rect& rect, bool forced);
    // The circle of radius r around (x, y); 0 when its box leaves the 32-bit range.
    [[nodiscard]] int32_t DrawCircle(int32_t x, int32_t y, int32_t r, bool forced);
    [[nodiscard]] int32_t DrawPoint(plat::gfx::Point at, plat::gfx::Colour colour);
    [[nodiscard]] int32_t DrawPoints(std::span<const plat::gfx::Point> points, plat::gfx::Colour colour);
    // ---- text (T) ----
    // Draws codes with the selected font at logical (x, y). options: plat::gfx::kTextOpaque
    // fills clip (logical) with the font's background first, plat::gfx::kTextClipped cuts the
    // glyphs to it; other bits are ignored. xOffsets and yOffsets, when not empty, hold one
    // logical position per code from (x, y), along the line and across it (see
    // plat::gfx::TextRun); without along positions each character advances by its width plus
    // spacing. On a canvas with a device context attached it draws only when forced (else 0).
    // 0 when offsets do not match the codes or the point cannot be mapped.
    [[nodiscard]] int32_t TextOut(int32_t x, int32_t y, uint32_t options, const plat::gfx::Rect* clip,
                                  std::u16string_view codes, std::span<const int32_t> xOffsets,
                                  std::span<const int32_t> yOffsets, int32_t spacing, bool forced);
    // The text attributes the cached fonts were made under; callers compare and set them as
    // one record, releasing the cached fonts when they change.
    void SetTextAttributes(const CRirTextAttributes& attributes) { textAttributes_ = attributes; }
    const CRirTextAttributes& GetTextAttributes() const { return textAttributes_; }
    // The font cache (at most kMaxCachedFonts fonts, by key, each with the look it was made
    // from). SelectFontByKey: a cached key whose look equals the given one is kept; one whose
    // look differs gets its font made again from the look; a new key is added only while fewer
    // than kMaxCachedFonts are cached. 1 when a font for the key is cached afterwards; it
    // selects nothing. SelectCachedFont selects the key's font, pushing the previous font (0
    // for an unknown key); PopCachedFont selects the font popped from that stack.
    static constexpr size_t kMaxCachedFonts = 5;
    [[nodiscard]] int32_t SelectFontByKey(int32_t key, const CRirTextObject& look);
    [[nodiscard]] int32_t SelectCachedFont(int32_t key);
    [[nodiscard]] int32_t PopCachedFont();
    // Deletes the key's cached font (a selected one when it is taken out by a font pop); 0 for
    // an unknown key.
    int32_t DeleteFontByKey(int32_t key);
    // Deletes every cached font, as DeleteFontByKey. A canvas that changes its device forgets
    // its cached fonts, whose handles belong to the device it leaves.
    void ReleaseFonts();
    // ---- end of text ----
    // ---- rectangle fill (C2) ----
    // Fills a logical rectangle with a solid colour. On the library path (forced, or no device
    // context) the colour's brush is selected and the rectangle drawn inside a fill bracket of
    // fillMode and outline. On the device context the rectangle is converted to pixels and, with
    // outline, drawn with the selected pen around the colour's brush; without, only filled.
    [[nodiscard]] int32_t FillRectColour(const plat::gfx::Rect& rect, plat::gfx::Colour colour, int32_t fillMode,
                                         bool outline, bool forced);
    // ---- end of rectangle fill ----

    // Regions. A region made on the device-context path belongs to the context's device.
    [[nodiscard]] int32_t MakeRegionFromRects(std::span<const plat::gfx::Rect> rects, plat::gfx::ObjectHandle& region,
                                              const plat::gfx::Rect* clip, bool forced);
    [[nodiscard]] int32_t CombineRegion(plat::gfx::ObjectHandle a, plat::gfx::ObjectHandle b,
                                        plat::gfx::ObjectHandle& out, plat::gfx::RegionCombine mode, bool forced);
    [[nodiscard]] int32_t PaintRegion(plat::gfx::ObjectHandle region, bool forced);
    [[nodiscard]] int32_t FillRegionColour(plat::gfx::ObjectHandle region, plat::gfx::Colour colour, bool forced);
    [[nodiscard]] int32_t DeleteObjectHandle(plat::gfx::ObjectHandle handle, bool forced);

protected:
    // Takes a device the canvas owns, or points at one another object owns (null closes).
    void AdoptDevice(std::unique_ptr<plat::gfx::Device> device);
    void UseDevice(plat::gfx::Device* device);
    int32_t Report(bool ok) { return result_ = ok ? 1 : 0; }
    void ClearOriginCaches() { deviceOriginValid_ = logicalOriginValid_ = false; }
    // Whether a call goes to the attached device context.
    bool ToContext(bool forced) const { return dc_ && dc_->device && !forced; }

private:
    // A library selection: the handle in force before it, and the object it made (0 for one
    // the canvas keeps elsewhere, such as a cached font).
    struct Selection {
        plat::gfx::ObjectHandle previous = 0;
        plat::gfx::ObjectHandle made = 0;
    };
    struct CachedFont {
        int32_t key = 0;
        plat::gfx::ObjectHandle handle = 0;
        CRirTextObject look;
    };
    int32_t SelectMade(plat::gfx::Device& device, plat::gfx::ObjectHandle made, std::vector<Selection>& stack);
    int32_t PopSelection(plat::gfx::Device& device, std::vector<Selection>& stack);
    // Deletes a cached font from the device now, or after it is taken out while selected.
    void DropFont(plat::gfx::ObjectHandle handle);
    void DeleteDroppedFonts();
    // Drops the cache without touching the device (the device is being left).
    void ForgetFonts();
    // Logical units to the canvas's device pixels, which are what the context's device takes.
    std::optional<plat::gfx::Point> ToDevicePixels(plat::gfx::Point logical) const;
    std::optional<plat::gfx::Rect> ToDevicePixels(const plat::gfx::Rect& logical) const;

    std::unique_ptr<plat::gfx::Device> ownedDevice_;
    plat::gfx::Device* device_ = nullptr;
    int32_t result_ = 1;
    plat::gfx::Point deviceOrigin_;
    plat::gfx::Point logicalOrigin_;
    bool deviceOriginValid_ = false;
    bool logicalOriginValid_ = false;
    std::optional<DeviceContext> dc_;
    std::vector<Selection> pens_, brushes_, fonts_, extPens_;
    std::vector<plat::gfx::Rect> clips_;
    std::vector<CRirMode> modes_;
    std::vector<Selection> contextPens_, contextBrushes_;
    std::vector<plat::gfx::Rect> contextClips_;
    std::vector<CachedFont> fontCache_;
    // Cached fonts deleted while selected: deleted after the font pop that takes them out.
    std::vector<plat::gfx::ObjectHandle> droppedFonts_;
    CRirTextAttributes textAttributes_;
};

}  // namespace vlk
