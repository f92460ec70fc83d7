/*
 * Builds the concrete devices: ones that raster onto pixels, one that records cairo drawing as a
 * picture, and one that keeps trace lines. Each constructor gives the shared Device base its own
 * backend, and the bitmap and picture devices shift the mapping origin to the rectangle's top-left
 * corner. The factories return null when a surface cannot be made. A recording lasts from Create
 * to EndPicture, which can succeed only once.
 */
#include "platform/gfx/devices.h"


#include "platform/gfx/cairo_handles.h"
#include "platform/gfx/raster_backend.h"
#include "platform/gfx/trace_backend.h"
#include "platform/gfx/vector_backend.h"

namespace plat::gfx {

namespace {

// A device that owns the pixels it draws on.
class PixelDevice final : public Device {
public:
    // The base is built before the member, so the view is taken while the parameter still owns the
    // surface. Moving the pointer afterwards leaves the surface where it is, and the view stays
    // valid.
    PixelDevice(DeviceKind kind, std::unique_ptr<PixelSurface> pixels)
        : Device(kind, pixels->Extent(), std::make_unique<RasterBackend>(ViewOf(pixels.get())), kScreenDotsPerInch),
          pixels_(std::move(pixels)) {
        SetDetachedView(ViewOf(pixels_.get()));
    }
    // A screen device that has no pixels until a window's are attached.
    explicit PixelDevice(Size extent)
        : Device(DeviceKind::kScreen, extent, std::make_unique<RasterBackend>(SurfaceView{}), kScreenDotsPerInch) {}

private:
    static SurfaceView ViewOf(PixelSurface* s) { return {s, {}, s->Bounds()}; }
    std::unique_ptr<PixelSurface> pixels_;
};

}  // namespace

std::unique_ptr<Device> CreateScreenDevice(const ScreenDeviceDescriptor& descriptor) {
    std::unique_ptr<Device> device;
    if (descriptor.flags & kScreenDescriptorHasSize) {
        auto pixels = PixelSurface::Create(descriptor.size, kWhite);
        if (!pixels) return nullptr;
        device = std::make_unique<PixelDevice>(DeviceKind::kScreen, std::move(pixels));
    } else {
        device = std::make_unique<PixelDevice>(Size{kMaxSurfaceSide, kMaxSurfaceSide});
    }
    if ((descriptor.flags & kScreenDescriptorHasRect) && !device->SetClipRect(descriptor.rect, ClipMode::kReplace))
        return nullptr;
    return device;
}

std::unique_ptr<Device> CreateBitmapDevice(const Rect& rect, int32_t bitsPerPixel, Colour background) {
    if (bitsPerPixel != 1 && bitsPerPixel != 3 && bitsPerPixel != 8 && bitsPerPixel != 24) return nullptr;
    const Rect r = rect.Normalised();
    // Tested before the sides are narrowed to 32 bits below.
    if (r.Width() > kMaxSurfaceSide || r.Height() > kMaxSurfaceSide) return nullptr;
    auto pixels = PixelSurface::Create(Size{static_cast<int32_t>(r.Width()), static_cast<int32_t>(r.Height())},
                                       ReduceColour(background, bitsPerPixel));
    if (!pixels) return nullptr;
    auto device = std::make_unique<PixelDevice>(DeviceKind::kBitmap, std::move(pixels));
    device->SetBitsPerPixel(bitsPerPixel);
    // A rectangle from 10,20 to 110,70 gets origin -10,-20, so logical 10,20 falls on pixel 0,0.
    device->Coordinates().SetOrigin(Point{-r.left, -r.top});
    return device;
}

std::unique_ptr<PictureDevice> PictureDevice::Create(const Rect& rect, int32_t kind) {
    const Rect r = rect.Normalised();
    if (r.IsEmpty() || r.Width() > INT32_MAX || r.Height() > INT32_MAX) return nullptr;
    const cairo_rectangle_t extents{0, 0, static_cast<double>(r.Width()), static_cast<double>(r.Height())};
    CairoSurface recording(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents));
    const CairoContext cr(cairo_create(recording.get()));
    // cairo_create reports failure through the context's status, not a null pointer, and a failed
    // surface shows up here too.
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    // The backend takes its own reference to the context; the device owns the recording.
    std::unique_ptr<PictureDevice> device(new PictureDevice(r, kind, recording.get(), cr.get()));
    (void)recording.release();
    return device;
}

PictureDevice::PictureDevice(const Rect& rect, int32_t kind, cairo_surface_t* recording, cairo_t* cr)
    : Device(DeviceKind::kPicture, Size{static_cast<int32_t>(rect.Width()), static_cast<int32_t>(rect.Height())},
             std::make_unique<VectorBackend>(cr), kScreenDotsPerInch),
      rect_(rect), kind_(kind), recording_(recording) {
    Coordinates().SetOrigin(Point{-rect.left, -rect.top});
}

PictureDevice::~PictureDevice() {
    // Null once EndPicture has handed the recording over; only an unfinished one is released here.
    if (recording_) cairo_surface_destroy(recording_);
}

std::unique_ptr<Picture> PictureDevice::EndPicture() {
    if (!recording_) return nullptr;
    // Must come before the backend is replaced, which destroys the comments' holder. The cast
    // holds because a non-null recording_ means the vector backend is still in place.
    std::vector<std::string> comments = static_cast<VectorBackend&>(Backend()).TakeComments();
    ReplaceBackend(std::make_unique<RasterBackend>(SurfaceView{}));  // drops the drawing context; draws nothing
    cairo_surface_flush(recording_);
    auto picture = std::make_unique<Picture>(recording_, Rect{0, 0, rect_.right - rect_.left, rect_.bottom - rect_.top}, kind_);
    picture->SetComments(std::move(comments));
    // The picture holds the surface now; clearing this keeps the destructor from destroying it.
    recording_ = nullptr;
    return picture;
}

TraceDevice::TraceDevice(Size extent)
    : Device(DeviceKind::kTrace, extent, std::make_unique<TraceBackend>(), kScreenDotsPerInch) {}

const std::vector<std::string>& TraceDevice::Lines() const {
    return static_cast<const TraceBackend&>(Backend()).Lines();
}

// Multiplies in 64 bits before dividing: 600 dots per inch gives 30000000 / 254 = 118110, rounded
// down.
int64_t MaxPageDots(int32_t dotsPerInch) { return int64_t{dotsPerInch} * 5000 * 10 / 254; }

}  // namespace plat::gfx
