/*
 * Draws either on the canvas's own device or on an attached device context; ToContext picks the
 * target from the forced flag. Points bound for the context are first turned into the canvas's
 * device pixels, which are the context's logical units. Pens, brushes, fonts, modes and clips go
 * on stacks that hold what was there before, so each successful push needs one pop in reverse
 * order with the same flag or kind. Changes to the device, scale, origin or mapping clear the
 * cached origins that size conversions measure from. Keyed fonts are cached per device, and their
 * deletion is put off while the device refuses it.
 */
#include "control/view/canvas/rir_canvas.h"

#include <algorithm>
#include <cstdint>

#include "platform/gfx/devices.h"

namespace vlk {

namespace gfx = plat::gfx;

namespace {

constexpr int32_t kPerMille = 1000;

// -v held within 32 bits.
int32_t NegatedOrigin(int32_t v) { return v == INT32_MIN ? INT32_MAX : -v; }

// Binary raster operations of a device context.
constexpr int32_t kR2XorPen = 7;
constexpr int32_t kR2MaskPen = 9;
constexpr int32_t kR2CopyPen = 13;
constexpr int32_t kR2MergePen = 15;

// The context's binary operation for a mode's raster operation. And and white both become the
// mask pen, so a saved and pen comes back as white.
int32_t ContextRasterOp(uint8_t rop) {
    switch (rop) {
        case gfx::kRopXor: return kR2XorPen;
        case gfx::kRopAnd:
        case gfx::kRopWhite: return kR2MaskPen;
        case gfx::kRopOr: return kR2MergePen;
        default: return kR2CopyPen;
    }
}

uint8_t ModeRasterOp(int32_t binary) {
    switch (binary) {
        case kR2XorPen: return gfx::kRopXor;
        case kR2MaskPen: return gfx::kRopWhite;
        case kR2MergePen: return gfx::kRopOr;
        // An operation without a counterpart here is saved as copy, so PopMode sets copy for it.
        default: return gfx::kRopCopy;
    }
}

void ApplyContextMode(gfx::Device& dc, const CRirMode& mode) {
    (void)dc.SetBinaryRasterOp(ContextRasterOp(mode.rasterOp));  // every code given is in range
    // The third mode value has no place on a context, which is why PushMode saves 0 for it.
    dc.SetBackgroundTransparent(mode.backgroundTransparent != 0);
    dc.SetBackgroundColour(mode.background);
}

CRirMode ModeOf(const gfx::DrawMode& mode) {
    return CRirMode{mode.rop, mode.backgroundTransparent ? 1 : 0, mode.thirdValue, mode.background};
}

// Sets each of the four values that differs from what the device has.
void ApplyLibraryMode(gfx::Device& device, const CRirMode& mode) {
    const gfx::DrawMode& current = device.Mode();
    if (current.rop != mode.rasterOp) device.SetRasterOp(mode.rasterOp);
    if (current.backgroundTransparent != (mode.backgroundTransparent != 0))
        device.SetBackgroundTransparent(mode.backgroundTransparent != 0);
    if (current.thirdValue != mode.thirdValue) device.SetThirdMode(mode.thirdValue);
    // Just the low 24 bits are compared, so a difference in the top byte alone sets nothing.
    if (current.background != (mode.background & 0xFFFFFF)) device.SetBackgroundColour(mode.background);
}

gfx::Rect Grown(const gfx::Rect& rect, bool grow) {
    if (!grow) return rect;
    // Growing takes right and bottom one further, {0, 0, 10, 10} to {0, 0, 11, 11}; a side already
    // at the largest value stays there instead of overflowing.
    return {rect.left, rect.top, rect.right == INT32_MAX ? rect.right : rect.right + 1,
            rect.bottom == INT32_MAX ? rect.bottom : rect.bottom + 1};
}

}  // namespace

CRirCanvas::CRirCanvas() = default;

CRirCanvas::~CRirCanvas() = default;

void CRirCanvas::AdoptDevice(std::unique_ptr<gfx::Device> device) {
    // Cached handles mean something to the old device alone, so they are forgotten before the
    // assignment below destroys it.
    ForgetFonts();
    ownedDevice_ = std::move(device);
    device_ = ownedDevice_.get();
    ClearOriginCaches();
}

// Borrows a device that its owner must keep alive while the canvas uses it. It must not be the one
// the canvas owns, since that one is destroyed first. Null leaves the canvas closed.
void CRirCanvas::UseDevice(gfx::Device* device) {
    // Handing in the current borrowed device again keeps its cached fonts.
    if (device != device_) ForgetFonts();
    ownedDevice_.reset();
    device_ = device;
    ClearOriginCaches();
}

int32_t CRirCanvas::Open(const gfx::Size* size, const gfx::Rect* rect) {
    if (device_) return Report(false);
    gfx::ScreenDeviceDescriptor descriptor;
    if (size) {
        // The flag tells the device which fields were given; a null argument leaves its flag
        // clear.
        descriptor.flags |= gfx::kScreenDescriptorHasSize;
        descriptor.size = *size;
    }
    if (rect) {
        descriptor.flags |= gfx::kScreenDescriptorHasRect;
        descriptor.rect = *rect;
    }
    AdoptDevice(gfx::CreateScreenDevice(descriptor));
    // The device creation may yield nothing; the canvas then stays closed and Open can be called
    // again.
    return Report(device_ != nullptr);
}

int32_t CRirCanvas::Close() {
    // Noted before the release, so closing a canvas that has no device reports 0.
    const bool hadDevice = device_ != nullptr;
    UseDevice(nullptr);
    return Report(hadDevice);
}

// Selects a freshly made object and remembers what it displaced. The canvas owns the made object
// until PopSelection deletes it; after a failure the stack is unchanged and there is nothing to
// pop.
int32_t CRirCanvas::SelectMade(gfx::Device& device, gfx::ObjectHandle made, std::vector<Selection>& stack) {
    // A handle of 0 means that creating the object failed in the caller's argument.
    if (!made) return Report(false);
    const gfx::ObjectHandle previous = device.SelectObject(made);
    if (!previous) {
        (void)device.DeleteObject(made);  // never selected, so it can go
        return Report(false);
    }
    stack.push_back({previous, made});
    return Report(true);
}

int32_t CRirCanvas::PopSelection(gfx::Device& device, std::vector<Selection>& stack) {
    if (stack.empty()) return Report(false);
    const Selection selection = stack.back();
    // The entry is spent even if putting the old object back fails, so a second call goes on to
    // the next one.
    stack.pop_back();
    const gfx::ObjectHandle takenOut = device.SelectObject(selection.previous);
    if (!takenOut) return Report(false);
    // Deletes the object only if this entry made it and it was still the selected one.
    // SelectCachedFont stores 0 as made, so a cached font survives its pop.
    if (selection.made && takenOut == selection.made) return Report(device.DeleteObject(takenOut));
    return Report(true);
}

int32_t CRirCanvas::SelectPen(const CRirPen& pen, bool forced) {
    // The context has its own pen stack, so a pop with the other flag would take from the wrong
    // one.
    if (ToContext(forced)) return SelectMade(*dc_->device, dc_->device->CreatePen(MakeGfxPen(pen)), contextPens_);
    if (!device_) return Report(false);
    return SelectMade(*device_, device_->CreatePen(MakeGfxPen(pen)), pens_);
}

int32_t CRirCanvas::PopPen(bool forced) {
    if (ToContext(forced)) return PopSelection(*dc_->device, contextPens_);
    if (!device_) return Report(false);
    return PopSelection(*device_, pens_);
}

int32_t CRirCanvas::SelectBrush(const CRirBrush& brush, bool forced) {
    if (ToContext(forced)) return SelectMade(*dc_->device, dc_->device->CreateBrush(MakeGfxBrush(brush)), contextBrushes_);
    if (!device_) return Report(false);
    return SelectMade(*device_, device_->CreateBrush(MakeGfxBrush(brush)), brushes_);
}

int32_t CRirCanvas::PopBrush(bool forced) {
    if (ToContext(forced)) return PopSelection(*dc_->device, contextBrushes_);
    if (!device_) return Report(false);
    return PopSelection(*device_, brushes_);
}

int32_t CRirCanvas::SelectFont(const CRirTextObject& text, bool /*forced*/) {
    if (!device_) return Report(false);
    // Fonts go to the canvas's own device whatever the flag says, on the same stack as cached
    // fonts, so both kinds must be popped in reverse order.
    return SelectMade(*device_, device_->CreateFont(text.font), fonts_);
}

int32_t CRirCanvas::PopFont(bool /*forced*/) {
    if (!device_) return Report(false);
    const int32_t popped = PopSelection(*device_, fonts_);
    // The pop may have freed a font that could not be deleted while selected, so the waiting ones
    // are tried again.
    DeleteDroppedFonts();
    return popped;
}

int32_t CRirCanvas::PushMode(const CRirMode& mode, bool forced) {
    if (ToContext(forced)) {
        gfx::Device& dc = *dc_->device;
        // Read before the new mode is applied, and translated from the context's binary operation
        // to the code a mode uses.
        const CRirMode previous{ModeRasterOp(dc.BinaryRasterOp()), dc.Mode().backgroundTransparent ? 1 : 0, 0,
                                dc.Mode().background};
        ApplyContextMode(dc, mode);
        // Context and own device share this one stack, so nested pushes to different targets must
        // be popped strictly in reverse, each with its own flag.
        modes_.push_back(previous);
        return Report(true);
    }
    if (!device_) return Report(false);
    modes_.push_back(ModeOf(device_->Mode()));
    ApplyLibraryMode(*device_, mode);
    return Report(true);
}

int32_t CRirCanvas::PopMode(bool forced) {
    if (modes_.empty()) return Report(false);
    const CRirMode saved = modes_.back();
    // The entry is removed before the target is known, so it is gone even when there is no device
    // to restore.
    modes_.pop_back();
    if (ToContext(forced)) {
        ApplyContextMode(*dc_->device, saved);
        return Report(true);
    }
    if (!device_) return Report(false);
    ApplyLibraryMode(*device_, saved);
    return Report(true);
}

int32_t CRirCanvas::AttachDC(const DeviceContext& dc) {
    if (!device_ || !dc.device) return Report(false);
    // The earlier context goes first so that its surface is released before another is attached;
    // if the new surface is then refused, no context is attached at all.
    if (dc_) (void)DetachDC();
    if (dc.surface.surface && !device_->AttachSurface(dc.surface)) return Report(false);
    // Keeps a copy of the structure, but the device it points to stays the caller's and must live
    // until DetachDC.
    dc_ = dc;
    return Report(true);
}

int32_t CRirCanvas::DetachDC() {
    if (!dc_) return Report(false);
    // Called also for a context that came without a surface.
    if (device_) device_->DetachSurface();
    dc_.reset();
    return Report(true);
}

int32_t CRirCanvas::SetScale(int32_t x, int32_t y) {
    if (!device_ || x < 1 || y < 1) return Report(false);
    // Scales are in thousandths: 1500 becomes 1500/1000, one and a half times.
    const bool ok = device_->Coordinates().SetScale({x, kPerMille}, {y, kPerMille});
    ClearOriginCaches();
    return Report(ok);
}

int32_t CRirCanvas::GetScale(int32_t& x, int32_t& y) {
    if (!device_) return Report(false);
    const auto perMille = [](gfx::ScaleFraction f) -> std::optional<int32_t> {
        if (f.denominator == 0) return std::nullopt;
        // The product is formed in 64 bits and the division drops the remainder: 50/100 gives 500
        // and 1/3 gives 333.
        const int64_t value = int64_t{f.numerator} * kPerMille / f.denominator;
        if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
        return static_cast<int32_t>(value);
    };
    const auto sx = perMille(device_->Coordinates().ScaleX());
    const auto sy = perMille(device_->Coordinates().ScaleY());
    // Both factors are checked before either output is written, so a failure leaves x and y alone.
    if (!sx || !sy) return Report(false);
    x = *sx;
    y = *sy;
    return Report(true);
}

// The canvas origin is the window origin: the device position of the surface that shows at
// device (0, 0), so a sheet scrolled down by d pixels has origin d. The mapping keeps where
// logical (0, 0) falls, its negation.
int32_t CRirCanvas::SetOrigin(int32_t x, int32_t y, bool /*absolute*/) {
    if (!device_) return Report(false);
    // Scrolled down by 40, the mapping gets -40 and GetOrigin returns 40. The absolute flag has no
    // effect here, while the printer canvas does use it.
    device_->Coordinates().SetOrigin({NegatedOrigin(x), NegatedOrigin(y)});
    ClearOriginCaches();
    return Report(true);
}

int32_t CRirCanvas::GetOrigin(gfx::Point& out) {
    if (!device_) return Report(false);
    const gfx::Point origin = device_->Coordinates().Origin();
    out = {NegatedOrigin(origin.x), NegatedOrigin(origin.y)};
    return Report(true);
}

int32_t CRirCanvas::SetMapping(int32_t kind) {
    if (kind == kMappingPixel) return SetMappingDescriptor(gfx::kPixelMapping);
    if (kind == kMappingHundredthMm) return SetMappingDescriptor(gfx::kHundredthMillimetreMapping);
    // Any other kind selects the default descriptor. The call is virtual, so a printer canvas also
    // keeps the mapping for its later pages.
    return SetMappingDescriptor(gfx::MappingDescriptor{});
}

int32_t CRirCanvas::SetMappingDescriptor(const gfx::MappingDescriptor& descriptor) {
    if (!device_) return Report(false);
    bool ok = true;
    // An equal descriptor counts as success without being set again.
    if (device_->Coordinates().Descriptor() != descriptor) ok = device_->Coordinates().SetDescriptor(descriptor);
    ClearOriginCaches();
    return Report(ok);
}

int32_t CRirCanvas::GetMappingDescriptor(gfx::MappingDescriptor& out) {
    if (!device_) return Report(false);
    out = device_->Coordinates().Descriptor();
    return Report(true);
}

int32_t CRirCanvas::LogicalToDevicePoint(gfx::Point point, gfx::Point& out) {
    if (!device_) return Report(false);
    const auto converted = device_->Coordinates().LogicalToDevice(point);
    // The output is written on success alone, so a failed call leaves the caller's point as it
    // was.
    if (converted) out = *converted;
    return Report(converted.has_value());
}

int32_t CRirCanvas::DeviceToLogicalPoint(gfx::Point point, gfx::Point& out) {
    if (!device_) return Report(false);
    const auto converted = device_->Coordinates().DeviceToLogical(point);
    if (converted) out = *converted;
    return Report(converted.has_value());
}

// Measures a size as the distance between the images of (0, 0) and the far corner, so the origin
// drops out. In pixels at double scale with the origin at 10, a width of 5 gives 20 - 10 = 10.
int32_t CRirCanvas::LogicalToDeviceSize(gfx::Size size, gfx::Size& out) {
    if (!deviceOriginValid_) {
        if (!LogicalToDevicePoint({0, 0}, deviceOrigin_)) return 0;
        // Marked valid only after the conversion worked. ClearOriginCaches must follow each change
        // of the coordinates, or sizes would be measured from an old origin.
        deviceOriginValid_ = true;
    }
    gfx::Point corner;
    if (!LogicalToDevicePoint({size.width, size.height}, corner)) return 0;
    const int64_t w = int64_t{corner.x} - deviceOrigin_.x, h = int64_t{corner.y} - deviceOrigin_.y;
    // Two 32-bit positions can lie further apart than 32 bits hold; such a size is refused and not
    // cut.
    if (w < INT32_MIN || w > INT32_MAX || h < INT32_MIN || h > INT32_MAX) return Report(false);
    out = {static_cast<int32_t>(w), static_cast<int32_t>(h)};
    return Report(true);
}

int32_t CRirCanvas::DeviceToLogicalSize(gfx::Size size, gfx::Size& out) {
    // This direction has its own cached origin, the logical point at device (0, 0).
    if (!logicalOriginValid_) {
        if (!DeviceToLogicalPoint({0, 0}, logicalOrigin_)) return 0;
        logicalOriginValid_ = true;
    }
    gfx::Point corner;
    if (!DeviceToLogicalPoint({size.width, size.height}, corner)) return 0;
    const int64_t w = int64_t{corner.x} - logicalOrigin_.x, h = int64_t{corner.y} - logicalOrigin_.y;
    if (w < INT32_MIN || w > INT32_MAX || h < INT32_MIN || h > INT32_MAX) return Report(false);
    out = {static_cast<int32_t>(w), static_cast<int32_t>(h)};
    return Report(true);
}

int32_t CRirCanvas::LogicalToDeviceRect(const gfx::Rect& rect, gfx::Rect& out) {
    gfx::Point a, b;
    if (!LogicalToDevicePoint({rect.left, rect.top}, a) || !LogicalToDevicePoint({rect.right, rect.bottom}, b)) return 0;
    // Reorders the sides, since a mapping that turns an axis would swap top and bottom.
    out = gfx::Rect{a.x, a.y, b.x, b.y}.Normalised();
    return Report(true);
}

int32_t CRirCanvas::DeviceToLogicalRect(const gfx::Rect& rect, gfx::Rect& out) {
    gfx::Point a, b;
    if (!DeviceToLogicalPoint({rect.left, rect.top}, a) || !DeviceToLogicalPoint({rect.right, rect.bottom}, b)) return 0;
    out = gfx::Rect{a.x, a.y, b.x, b.y}.Normalised();
    return Report(true);
}

int32_t CRirCanvas::SetClipRectLogical(const gfx::Rect& rect, gfx::ClipMode mode, bool grow, int32_t kind) {
    gfx::Rect device;
    if (!LogicalToDeviceRect(rect, device)) return 0;
    // From here on the rectangle is in the canvas's device pixels, which is what PushClip expects.
    return PushClip(device, mode, grow, kind);
}

int32_t CRirCanvas::PushClip(const gfx::Rect& rect, gfx::ClipMode mode, bool grow, int32_t kind) {
    // Without an attached context each kind falls back to the canvas's own device. PopClip repeats
    // this test, so a clip must be popped with the same kind and before the context is attached or
    // detached.
    const bool library = kind == kClipLibrary || kind == kClipBoth || !dc_;
    const bool context = (kind == kClipContext || kind == kClipBoth) && dc_;
    if (library) {
        if (!device_) return Report(false);
        const gfx::Rect previous = device_->ClipRect();
        if (!device_->SetClipRect(Grown(rect, grow), mode)) return Report(false);
        // Saved only once the new clip is in place, so a refused clip leaves nothing to pop.
        clips_.push_back(previous);
    }
    if (context) {
        gfx::Device& dc = *dc_->device;
        // The canvas's device pixels are the context's logical units, so its own mapping adds the
        // viewport origin. The growing applies to the canvas's device alone.
        const auto onContext = dc.Coordinates().LogicalToDevice(rect);
        const gfx::Rect previous = dc.ClipRect();
        if (!onContext || !dc.SetClipRect(*onContext, mode)) return Report(false);
        contextClips_.push_back(previous);
    }
    return Report(true);
}

int32_t CRirCanvas::PopClip(int32_t kind) {
    const bool library = kind == kClipLibrary || kind == kClipBoth || !dc_;
    const bool context = (kind == kClipContext || kind == kClipBoth) && dc_;
    bool ok = true;
    if (library) {
        if (!device_ || clips_.empty()) return Report(false);
        // Replacing with the saved rectangle undoes any mode, an intersection included.
        ok = device_->SetClipRect(clips_.back(), gfx::ClipMode::kReplace);
        clips_.pop_back();
    }
    if (context) {
        if (contextClips_.empty()) return Report(false);
        // The restore stands before the test of ok, so the context gets its clip back even if the
        // canvas's device failed.
        ok = dc_->device->SetClipRect(contextClips_.back(), gfx::ClipMode::kReplace) && ok;
        contextClips_.pop_back();
    }
    return Report(ok);
}

int32_t CRirCanvas::GetClipRectLogical(gfx::Rect& out) {
    if (!dc_ || !device_) return Report(false);
    // Goes from the context's device pixels through its logical units, which are the canvas's
    // device pixels, to the canvas's logical units. The box is widened by one pixel on each side
    // first: {10, 10, 50, 50} becomes {9, 9, 51, 51}.
    const gfx::Rect box = dc_->device->ClipRect();
    const auto onCanvas = dc_->device->Coordinates().DeviceToLogical(
        gfx::Rect{box.left - 1, box.top - 1, box.right + 1, box.bottom + 1});
    if (!onCanvas) return Report(false);
    return DeviceToLogicalRect(*onCanvas, out);
}

int32_t CRirCanvas::BeginFill(int32_t fillMode, bool outline) {
    return Report(device_ && device_->BeginFill(fillMode, outline));
}

int32_t CRirCanvas::EndFill() { return Report(device_ && device_->EndFill()); }

int32_t CRirCanvas::BeginPath() { return Report(device_ && device_->BeginPath()); }

int32_t CRirCanvas::EndPathToRegion(gfx::ObjectHandle& region) {
    if (!device_) return Report(false);
    // The canvas keeps no record of the region, so the caller has to delete it, on this same
    // device.
    region = device_->EndPathToRegion();
    return Report(region != 0);
}

// The bridge to an attached context, whose drawing calls take the canvas's device pixels as their
// logical units. Gives nothing without a device or when the point cannot be converted.
std::optional<gfx::Point> CRirCanvas::ToDevicePixels(gfx::Point logical) const {
    return device_ ? device_->Coordinates().LogicalToDevice(logical) : std::nullopt;
}

std::optional<gfx::Rect> CRirCanvas::ToDevicePixels(const gfx::Rect& logical) const {
    return device_ ? device_->Coordinates().LogicalToDevice(logical) : std::nullopt;
}

int32_t CRirCanvas::DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool forced) {
    if (ToContext(forced)) {
        const auto from = ToDevicePixels(gfx::Point{x0, y0});
        const auto to = ToDevicePixels(gfx::Point{x1, y1});
        // The line is drawn only when both ends convert and the move succeeds, so it cannot start
        // from an older position.
        return Report(from && to && dc_->device->MoveTo(*from) && dc_->device->LineTo(*to));
    }
    return Report(device_ && device_->DrawLine({x0, y0}, {x1, y1}));
}

// The current position lives in the target device, so a MoveTo and the LineTo after it need the
// same flag.
int32_t CRirCanvas::MoveTo(int32_t x, int32_t y, bool forced) {
    if (ToContext(forced)) {
        const auto at = ToDevicePixels(gfx::Point{x, y});
        return Report(at && dc_->device->MoveTo(*at));
    }
    return Report(device_ && device_->MoveTo({x, y}));
}

int32_t CRirCanvas::LineTo(int32_t x, int32_t y, bool forced) {
    if (ToContext(forced)) {
        const auto at = ToDevicePixels(gfx::Point{x, y});
        return Report(at && dc_->device->LineTo(*at));
    }
    return Report(device_ && device_->LineTo({x, y}));
}

int32_t CRirCanvas::DrawPolygon(std::span<const gfx::Point> points, bool /*forced*/) {
    // Polygons always go to the canvas's own device; its pixels reach the context through the
    // surface given to AttachDC.
    return Report(device_ && device_->DrawPolygon(points));
}

int32_t CRirCanvas::DrawRectangle(const gfx::Rect& rect, bool forced) {
    if (ToContext(forced)) {
        const auto box = ToDevicePixels(rect);
        return Report(box && dc_->device->DrawRectangle(*box));
    }
    return Report(device_ && device_->DrawRectangle(rect));
}

int32_t CRirCanvas::DrawRectangleOutlines(std::span<const gfx::Rect> rects, bool forced) {
    if (ToContext(forced)) {
        std::vector<gfx::Rect> boxes;
        boxes.reserve(rects.size());
        for (const gfx::Rect& rect : rects) {
            const auto box = ToDevicePixels(rect);
            // All rectangles are converted before any is drawn, so one that fails leaves the
            // context untouched.
            if (!box) return Report(false);
            boxes.push_back(*box);
        }
        return Report(dc_->device->DrawRectangleOutlines(boxes));
    }
    return Report(device_ && device_->DrawRectangleOutlines(rects));
}

int32_t CRirCanvas::DrawEllipseRect(const gfx::Rect& rect, bool /*forced*/) {
    return Report(device_ && device_->DrawEllipse(rect));
}

int32_t CRirCanvas::DrawCircle(int32_t x, int32_t y, int32_t r, bool forced) {
    // Formed in 64 bits so that a circle near the edge of the range is refused instead of wrapping
    // round: x 2147483000 with radius 1000 ends beyond 2147483647.
    const int64_t box[4] = {int64_t{x} - r, int64_t{y} - r, int64_t{x} + r, int64_t{y} + r};
    for (const int64_t side : box)
        if (side < INT32_MIN || side > INT32_MAX) return Report(false);
    // A negative radius swaps the sides, and ordering them makes it count like the positive one: x
    // 10 with r -5 spans 5 to 15.
    return DrawEllipseRect(gfx::Rect{static_cast<int32_t>(box[0]), static_cast<int32_t>(box[1]),
                                     static_cast<int32_t>(box[2]), static_cast<int32_t>(box[3])}
                               .Normalised(),
                           forced);
}

int32_t CRirCanvas::DrawPoint(gfx::Point at, gfx::Colour colour) {
    return Report(device_ && device_->DrawPoint(at, colour));
}

int32_t CRirCanvas::DrawPoints(std::span<const gfx::Point> points, gfx::Colour colour) {
    if (!device_) return Report(false);
    bool ok = true;
    // The drawing stands before the test of ok, so one failed point does not stop the rest. An
    // empty list reports success.
    for (const gfx::Point& point : points) ok = device_->DrawPoint(point, colour) && ok;
    return Report(ok);
}

int32_t CRirCanvas::TextOut(int32_t x, int32_t y, uint32_t options, const gfx::Rect* clip, std::u16string_view codes,
                            std::span<const int32_t> xOffsets, std::span<const int32_t> yOffsets, int32_t spacing,
                            bool forced) {
    // Text is not drawn through a context, so a call that would go there is refused.
    if (!device_ || ToContext(forced)) return Report(false);
    return Report(device_->TextOut({x, y}, options, clip, gfx::TextRun{codes, xOffsets, yOffsets, spacing}));
}

int32_t CRirCanvas::FillRectColour(const gfx::Rect& rect, gfx::Colour colour, int32_t fillMode, bool outline,
                                   bool forced) {
    if (ToContext(forced)) {
        const auto box = ToDevicePixels(rect);
        if (!box) return Report(false);
        // Without an outline the context fills directly and its selected brush and pen stay out of
        // it.
        if (!outline) return Report(dc_->device->FillRect(*box, colour));
        if (!SelectBrush(CRirBrush{colour, false}, false)) return 0;
        const bool drawn = dc_->device->DrawRectangle(*box);
        // The pop comes first in the condition, so the temporary brush is taken out even when the
        // drawing failed.
        return Report(PopBrush(false) && drawn);
    }
    // The forced flag is set on the inner calls so that brush and rectangle both land on the
    // canvas's own device, where the fill is begun.
    if (!SelectBrush(CRirBrush{colour, false}, true)) return 0;
    bool ok = BeginFill(fillMode, outline) != 0;
    if (ok) {
        ok = DrawRectangle(rect, true) != 0;
        // A fill that was begun is always ended, even if the rectangle failed, and the brush is
        // popped after it.
        ok = EndFill() && ok;
    }
    ok = PopBrush(true) && ok;
    return Report(ok);
}

int32_t CRirCanvas::MakeRegionFromRects(std::span<const gfx::Rect> rects, gfx::ObjectHandle& region,
                                        const gfx::Rect* clip, bool forced) {
    // Cleared first, so the caller finds 0 after every failure.
    region = 0;
    // The canvas's own device is needed even for a region on the context, because it does the
    // conversion.
    if (rects.empty() || !device_) return Report(false);
    if (ToContext(forced)) {
        // Each rectangle cut to the clip, then in the canvas's device pixels.
        std::vector<gfx::Rect> onDevice;
        onDevice.reserve(rects.size());
        for (const gfx::Rect& rect : rects) {
            // With a clip of {20, 0, 60, 80}, the rectangle {0, 0, 100, 50} is cut to {20, 0, 60,
            // 50}. Either may come with its sides swapped.
            const gfx::Rect cut = clip ? rect.Normalised().Intersect(clip->Normalised()) : rect.Normalised();
            if (cut.IsEmpty()) continue;
            const auto converted = ToDevicePixels(cut);
            // Rectangles that cannot be converted, or that shrink to nothing in pixels, are left
            // out without failing the call.
            if (converted && !converted->IsEmpty()) onDevice.push_back(*converted);
        }
        if (onDevice.empty()) return Report(false);
        // No clip is passed on, since each rectangle has already been cut to it.
        region = dc_->device->CreateRegionFromRects(onDevice, nullptr);
        return Report(region != 0);
    }
    region = device_->CreateRegionFromRects(rects, clip);
    return Report(region != 0);
}

int32_t CRirCanvas::CombineRegion(gfx::ObjectHandle a, gfx::ObjectHandle b, gfx::ObjectHandle& out,
                                  gfx::RegionCombine mode, bool forced) {
    // Region handles belong to the device that made them, so both regions must come from calls
    // with the same target.
    gfx::Device* target = ToContext(forced) ? dc_->device : device_;
    if (!target) return Report(false);
    out = target->CombineRegion(a, b, mode);
    return Report(out != 0);
}

int32_t CRirCanvas::PaintRegion(gfx::ObjectHandle region, bool forced) {
    gfx::Device* target = ToContext(forced) ? dc_->device : device_;
    return Report(target && target->PaintRegion(region));
}

int32_t CRirCanvas::FillRegionColour(gfx::ObjectHandle region, gfx::Colour colour, bool forced) {
    if (!SelectBrush(CRirBrush{colour, false}, forced)) return 0;
    // The default mode copies, so a raster operation set by the caller, such as exclusive or, does
    // not alter the fill colour.
    bool ok = PushMode(CRirMode{}, forced) != 0;
    if (ok) {
        ok = PaintRegion(region, forced) != 0;
        // Mode and brush come off in reverse order, each before its test of ok, so a failed
        // painting still restores both.
        ok = PopMode(forced) && ok;
    }
    ok = PopBrush(forced) && ok;
    return Report(ok);
}

int32_t CRirCanvas::DeleteObjectHandle(gfx::ObjectHandle handle, bool forced) {
    // The flag must name the device on which the object was made.
    gfx::Device* target = ToContext(forced) ? dc_->device : device_;
    return Report(target && target->DeleteObject(handle));
}

// Makes sure that the cache holds a font of this look under the key, but does not select it;
// SelectCachedFont does that. A changed look replaces the font under the same key.
int32_t CRirCanvas::SelectFontByKey(int32_t key, const CRirTextObject& look) {
    if (!device_) return Report(false);
    auto cached = std::find_if(fontCache_.begin(), fontCache_.end(), [key](const CachedFont& f) { return f.key == key; });
    if (cached != fontCache_.end()) {
        if (cached->look == look) return Report(true);
        // The old font may still be selected, in which case DropFont keeps its handle until a
        // later pop.
        DropFont(cached->handle);
        cached->handle = device_->CreateFont(look.font);
        cached->look = look;
        if (cached->handle) return Report(true);
        // The entry is removed so that the cache never holds a handle of 0; the key is then
        // unknown until a later call makes its font.
        fontCache_.erase(cached);
        return Report(false);
    }
    // A full cache refuses new keys and does not push out old ones. Keys it already holds were
    // handled above and can still be refreshed.
    if (fontCache_.size() >= kMaxCachedFonts) return Report(false);
    const gfx::ObjectHandle handle = device_->CreateFont(look.font);
    if (!handle) return Report(false);
    fontCache_.push_back({key, handle, look});
    return Report(true);
}

int32_t CRirCanvas::SelectCachedFont(int32_t key) {
    if (!device_) return Report(false);
    const auto cached =
        std::find_if(fontCache_.begin(), fontCache_.end(), [key](const CachedFont& f) { return f.key == key; });
    if (cached == fontCache_.end()) return Report(false);
    const gfx::ObjectHandle previous = device_->SelectObject(cached->handle);
    if (!previous) return Report(false);
    // The 0 marks that this selection made no object, so the pop puts the previous font back and
    // leaves the cached one alive.
    fonts_.push_back({previous, 0});
    return Report(true);
}

int32_t CRirCanvas::PopCachedFont() {
    if (!device_) return Report(false);
    // Works on the shared font stack like PopFont here, but a printer canvas overrides PopFont to
    // do nothing, so cached fonts need this call.
    const int32_t popped = PopSelection(*device_, fonts_);
    DeleteDroppedFonts();
    return popped;
}

int32_t CRirCanvas::DeleteFontByKey(int32_t key) {
    const auto cached =
        std::find_if(fontCache_.begin(), fontCache_.end(), [key](const CachedFont& f) { return f.key == key; });
    if (cached == fontCache_.end()) return Report(false);
    // The handle is read from the entry, so it must be dropped before the entry is erased.
    DropFont(cached->handle);
    fontCache_.erase(cached);
    return Report(true);
}

// Deletes the cached fonts while their device is still in use, as the printer canvas does at the
// end of each cell.
void CRirCanvas::ReleaseFonts() {
    for (const CachedFont& font : fontCache_) DropFont(font.handle);
    fontCache_.clear();
}

void CRirCanvas::DropFont(gfx::ObjectHandle handle) {
    // A refused deletion is taken to mean that the font is still selected, so the handle is kept
    // for DeleteDroppedFonts to try again.
    if (device_ && !device_->DeleteObject(handle)) droppedFonts_.push_back(handle);
}

void CRirCanvas::DeleteDroppedFonts() {
    // Keeps just the handles that are refused again. Callers must have checked that there is a
    // device.
    std::erase_if(droppedFonts_, [this](gfx::ObjectHandle handle) { return device_->DeleteObject(handle); });
}

// Clears the lists without deleting anything, because the handles belong to a device that the
// canvas is about to leave.
void CRirCanvas::ForgetFonts() {
    fontCache_.clear();
    droppedFonts_.clear();
}

}  // namespace vlk
