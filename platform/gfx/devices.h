#pragma once
// Making devices: screen, bitmap, picture recording, trace, and the pages of a PDF document.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/gfx/device.h"
#include "platform/gfx/picture.h"

namespace plat::gfx {

// Resolution of screen, bitmap and picture devices.
constexpr int32_t kScreenDotsPerInch = 96;

// What a screen device is made from: flag 1 when size is given (the device then has pixels of
// its own until a window's are attached), flag 2 when rect is given (the device's first clip
// rectangle, in device pixels).
struct ScreenDeviceDescriptor {
    int32_t flags = 0;
    Size size;
    Rect rect;
};
constexpr int32_t kScreenDescriptorHasSize = 1;
constexpr int32_t kScreenDescriptorHasRect = 2;

// Null when a given size cannot back pixels.
std::unique_ptr<Device> CreateScreenDevice(const ScreenDeviceDescriptor& descriptor);

// A bitmap of rect's size, 1, 3, 8 or 24 bits per pixel, filled with background; logical
// (rect.left, rect.top) falls on its first pixel. Null for another depth or a size that cannot
// be backed.
std::unique_ptr<Device> CreateBitmapDevice(const Rect& rect, int32_t bitsPerPixel, Colour background);

// Records drawing into a picture covering rect (logical pixels, rect.left and top at 0).
class PictureDevice final : public Device {
public:
    // Null for an empty rectangle.
    static std::unique_ptr<PictureDevice> Create(const Rect& rect, int32_t kind);
    ~PictureDevice() override;
    // Ends recording: the picture; null after the first call.
    std::unique_ptr<Picture> EndPicture();

private:
    PictureDevice(const Rect& rect, int32_t kind, cairo_surface_t* recording, cairo_t* cr);
    Rect rect_;
    int32_t kind_;
    cairo_surface_t* recording_;
};

// Draws nothing; every primitive and state change becomes one line of its log.
class TraceDevice final : public Device {
public:
    explicit TraceDevice(Size extent);
    const std::vector<std::string>& Lines() const;
};

// A PDF document written through a sink; pages are sized in dots at the given resolution.
class PdfDocument {
public:
    // Takes the document's bytes in order, gathered into pieces of up to kSinkPiece bytes; what
    // a page wrote has reached it when EndPage returns, the rest when Finish does. False stops
    // the document (it then fails).
    using Sink = std::function<bool(std::span<const uint8_t>)>;
    static constexpr size_t kSinkPiece = size_t{64} << 10;
    // Null when the resolution is out of range.
    static std::unique_ptr<PdfDocument> Create(Sink sink, int32_t dotsPerInch);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // The device of a new page; null while a page is open or for an empty or too large size.
    Device* StartPage(Size dots);
    // Ends the open page; false when none is open or the sink failed.
    [[nodiscard]] bool EndPage();
    // Writes the end of the document; false when the sink failed or a page is still open.
    [[nodiscard]] bool Finish();
    int32_t PageCount() const { return pages_; }

private:
    struct Writer;  // the file, its shared resources and the pages written
    PdfDocument(Sink sink, int32_t dotsPerInch);

    int32_t dpi_;
    std::unique_ptr<Writer> writer_;
    std::unique_ptr<Device> page_;
    int32_t pages_ = 0;
    bool finished_ = false;
};

// The largest page side in dots: 5 metres at the resolution given.
int64_t MaxPageDots(int32_t dotsPerInch);

}  // namespace plat::gfx
