/*
 * Takes a print job through its document, its printed pages and the cells on each sheet. StartDoc
 * opens the job, and each StartPage, ended by its own EndPage, sets up one cell on a device that
 * belongs to the printer and is only borrowed here. The printer is asked for a new page at a
 * sheet's first cell, and the page ends after the last cell or on request. Paper measures are in
 * 0.01 mm and become dots through MmToDevice, while the zoom in cell pair 0 becomes the device's
 * scale. A nonzero error code from the printer is kept before the call returns 0.
 */
#include "control/view/canvas/prn_canvas.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "control/view/canvas/rir_text.h"
#include "platform/text/text_services.h"

namespace vlk {

namespace gfx = plat::gfx;

namespace {

// Paper, printable and zoomed sizes of a new printer canvas (0.01 mm).
constexpr gfx::Size kInitialPaper{36400, 42000};
// 100 times 120000, the largest extent a drawing may reach.
constexpr int64_t kZoomExtentLimit = 12'000'000;
constexpr int32_t kMinZoom = 5;
constexpr int32_t kFullZoom = 100;

// Saturates instead of wrapping, so sums and products formed in 64 bits stay at the nearest end of
// the 32-bit range.
int32_t Clamp32(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The bytes of a 32-bit word as the device keeps a text-state word.
std::array<uint8_t, 4> WordBytes(int32_t value) {
    std::array<uint8_t, 4> bytes;
    // Copies the word in the machine's own byte order, so that SelectTextState can compare and set
    // it as plain bytes like the larger blocks.
    std::memcpy(bytes.data(), &value, bytes.size());
    return bytes;
}

}  // namespace

CPrnCanvas::CPrnCanvas(plat::VirtualPrinter& printer)
    : printer_(printer), paperSize_(kInitialPaper), printableSize_(kInitialPaper), zoomedPageSize_(kInitialPaper) {
    // Pair 0 is the zoom and not a cell, so it starts at 100 by 100 per cent.
    cells_[0] = {kFullZoom, kFullZoom};
}

// Ends a job that is still open; after EndDoc this does nothing, because the job flag is already
// down.
CPrnCanvas::~CPrnCanvas() { CloseDocument(); }

int32_t CPrnCanvas::MmToDevice(int32_t value, int32_t dotsPerInch) {
    // Adding half the divisor rounds a positive result to the nearest dot: 21000 (210 mm) at 300
    // dots per inch gives 6301270 / 2540 = 2480.
    return Clamp32((int64_t{value} * dotsPerInch + 1270) / 2540);
}

int32_t CPrnCanvas::PrinterFailure(int32_t error) {
    lastPrinterError_ = error;
    return Report(false);
}

// Size and rectangle are not used. The canvas still has no device after this; the first StartPage
// brings one.
int32_t CPrnCanvas::Open(const gfx::Size* /*size*/, const gfx::Rect* /*rect*/) { return StartDoc(); }

int32_t CPrnCanvas::StartDoc() {
    if (jobOpen_) return Report(false);
    // On an error the job flag stays down, so a later StartDoc may try again and the destructor
    // has nothing to end.
    if (const int32_t error = printer_.StartDoc()) return PrinterFailure(error);
    jobOpen_ = true;
    return Report(true);
}

int32_t CPrnCanvas::EndDoc() {
    if (!jobOpen_) return Report(false);
    CloseDocument();
    // CloseDocument has just overwritten the kept error, so this answers for the ending of the job
    // alone and not for an earlier page.
    return lastPrinterError_ == 0 ? Report(true) : Report(false);
}

void CPrnCanvas::CloseDocument() {
    if (!jobOpen_) return;
    lastPrinterError_ = printer_.EndDoc(abort_);
    if (lastPrinterError_ == 0) Report(true);
    // The flag falls even when the printer reported an error, so the same job is never ended
    // twice.
    jobOpen_ = false;
    // The page device is the printer's, so the canvas lets go of it without destroying it.
    UseDevice(nullptr);
}

int32_t CPrnCanvas::StartPage(int32_t horizontalOffset, int32_t verticalOffset) {
    if (!jobOpen_) return Report(false);
    // Later cells of a sheet skip this block and draw on the device that its first cell took.
    if (cellCount_ == 1 || currentCell_ == 1) {
        // The printer takes the paper in 0.1 mm.
        const int32_t width = Clamp32((int64_t{paperSize_.width} + 5) / 10);
        const int32_t height = Clamp32((int64_t{paperSize_.height} + 5) / 10);
        if (const int32_t error = printer_.StartPage(width, height)) return PrinterFailure(error);
        UseDevice(printer_.PageDevice());
        // The printer prints to the paper's edges; a label lies at its corner on the sheet.
        const plat::LabelCorner corner = printer_.PageCorner();
        sheetOffset_ = {Clamp32(int64_t{corner.x} * 10), Clamp32(int64_t{corner.y} * 10)};
        // A new page's device does not know the mapping chosen earlier, so it is applied again
        // here. The base method is enough, since the value is already kept.
        if (mapping_ && !CRirCanvas::SetMappingDescriptor(*mapping_)) return 0;
    }
    gfx::Device* device = GetDevice();
    if (!device) return Report(false);

    // Both zooms are multiplied into one factor for both axes: 50 and 100 per cent give 50, that
    // is 50/100. A product that falls below 1 per cent is refused.
    const int64_t scale = int64_t{cells_[0].x} * cells_[0].y / 100;
    if (scale < 1 || scale > std::numeric_limits<int32_t>::max()) return Report(false);
    const gfx::ScaleFraction fraction{static_cast<int32_t>(scale), 100};
    if (!device->Coordinates().SetScale(fraction, fraction)) return Report(false);

    const gfx::Point& cell = cells_[static_cast<size_t>(currentCell_)];
    const int32_t dpiX = device->Coordinates().DotsPerInchX();
    const int32_t dpiY = device->Coordinates().DotsPerInchY();
    // The parts are added in 0.01 mm and rounded once. With a cell at 0, a label corner at 500 and
    // an offset of 200, 700 at 300 dots per inch becomes 83 dots.
    sheetOriginDots_ = {MmToDevice(Clamp32(int64_t{cell.x} + sheetOffset_.x + horizontalOffset), dpiX),
                        MmToDevice(Clamp32(int64_t{cell.y} + sheetOffset_.y + verticalOffset), dpiY)};
    // The device origin is where logical (0, 0) falls: on the sheet origin.
    device->Coordinates().SetOrigin(sheetOriginDots_);
    // Scale and origin have changed, and size conversions measure from a cached origin.
    ClearOriginCaches();
    sheetOrigin_ = {Clamp32(int64_t{cell.x} + horizontalOffset), Clamp32(int64_t{cell.y} + verticalOffset)};

    // The page's own text object: the default font description on a white background.
    CRirText pageText;
    pageText.SetDescription(plat::DefaultTextFontDescription());
    pageText.SetBackColor(0xFFFFFF);
    const gfx::ObjectHandle textObject = device->CreateFont(pageText.font);
    if (!textObject) return Report(false);
    // The object displaced here is kept for EndPage to put back; a handle other than 0 also marks
    // that a cell has been started.
    savedTextObject_ = device->SelectObject(textObject);
    return Report(savedTextObject_ != 0);
}

int32_t CPrnCanvas::EndPage(bool last) {
    gfx::Device* device = GetDevice();
    if (!device || !savedTextObject_) return Report(false);
    // The old object goes back first, so that the page's own text object is no longer selected
    // when it is deleted.
    const gfx::ObjectHandle pageTextObject = device->SelectObject(savedTextObject_);
    if (!pageTextObject) return Report(false);
    savedTextObject_ = 0;
    const bool deleted = device->DeleteObject(pageTextObject);
    // The cached fonts belong to this device and must go before the device is exchanged below.
    ReleaseFonts();
    // With cells left, the printed page stays open and the next StartPage sets up the following
    // cell on it.
    if (!last && currentCell_ < cellCount_) {
        ++currentCell_;
        return Report(true);
    }
    // Reset before the printer is called, so the next StartPage begins a new sheet even if ending
    // this one fails.
    currentCell_ = 1;
    const int32_t error = printer_.EndPage();
    // The device is asked for again on failure too, so the canvas follows what the printer offers
    // now and not the pointer it held for the ended page.
    UseDevice(printer_.PageDevice());
    if (error) return PrinterFailure(error);
    return Report(deleted);
}

int32_t CPrnCanvas::ClipToPage() {
    gfx::Device* device = GetDevice();
    if (!device) return Report(false);
    const int32_t w = MmToDevice(paperSize_.width, device->Coordinates().DotsPerInchX());
    const int32_t h = MmToDevice(paperSize_.height, device->Coordinates().DotsPerInchY());
    const gfx::Point origin = device->Coordinates().Origin();
    // The paper begins at the current device origin, so an origin moved since StartPage moves this
    // clip with it.
    const gfx::Rect paper{origin.x, origin.y, Clamp32(int64_t{w} + origin.x), Clamp32(int64_t{h} + origin.y)};
    // Replaces whatever clip was set and saves nothing, so no PopClip belongs to this call.
    if (!device->SetClipRect(paper, gfx::ClipMode::kReplace)) return Report(false);
    if (int64_t{cells_[0].x} * cells_[0].y / 100 != kFullZoom) {
        gfx::Point topLeft, bottomRight;
        if (!LogicalToDevicePoint({0, 0}, topLeft) ||
            !LogicalToDevicePoint({zoomedPageSize_.width, zoomedPageSize_.height}, bottomRight))
            return 0;
        // Puts the corners in order in case the mapping turns an axis round.
        const gfx::Rect page = gfx::Rect{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}.Normalised();
        if (!device->SetClipRect(page, gfx::ClipMode::kIntersect)) return Report(false);
    }
    return Report(true);
}

void CPrnCanvas::SetPaperSize(int32_t width, int32_t height) {
    paperSize_ = printableSize_ = zoomedPageSize_ = {width, height};
    // A new paper size also resets the zoom, so SetZoomForPaper has to come after this call.
    cells_[0] = {kFullZoom, kFullZoom};
}

void CPrnCanvas::SetZoomForPaper(int32_t ratio, gfx::Size pageSize) {
    // Sides of 0 or below limit nothing; with none left the zoom stays as it was.
    std::optional<int64_t> zoom;
    const auto limitBy = [&zoom](int64_t value) { zoom = zoom ? std::min(*zoom, value) : value; };
    if (ratio != 0) {
        // The page side times the zoom must stay within the limit: a side of 29700 allows at most
        // 12000000 / 29700 = 404 per cent, so a ratio of 500 becomes 404.
        if (pageSize.width > 0) limitBy(kZoomExtentLimit / pageSize.width);
        if (pageSize.height > 0) limitBy(kZoomExtentLimit / pageSize.height);
        limitBy(ratio);
        // A ratio below 5, negative ones included, gives exactly 5 whatever the limits above
        // found.
        if (ratio < kMinZoom) zoom = kMinZoom;
    } else {
        // The tighter side decides: a page of 42000 by 29700 on a printable 21000 by 29700 gives
        // 50 and 100, so the zoom is 50. A smaller page is enlarged.
        if (pageSize.width > 0) limitBy(int64_t{printableSize_.width} * 100 / pageSize.width);
        if (pageSize.height > 0) limitBy(int64_t{printableSize_.height} * 100 / pageSize.height);
    }
    // The vertical zoom stays at 100, so the product that StartPage divides by 100 equals this
    // value.
    if (zoom) cells_[0].x = Clamp32(*zoom);
    zoomedPageSize_ = pageSize;
}

// Sets state on the device and pushes nothing on the font stack, which is why this canvas's
// PopFont has nothing to undo.
int32_t CPrnCanvas::SelectFont(const CRirTextObject& text, bool /*forced*/) { return SelectTextState(text.state, true); }

int32_t CPrnCanvas::SelectTextState(const CRirTextState& state, bool selected) {
    gfx::Device* device = GetDevice();
    if (!selected || !device) return Report(false);
    // The device numbers the third word as its first part, so the words are reordered here; the
    // order of the list below must match the part numbers.
    const std::array<uint8_t, 4> words[3] = {WordBytes(state.words[2]), WordBytes(state.words[0]),
                                             WordBytes(state.words[1])};
    const std::span<const uint8_t> parts[gfx::Device::kTextStateParts] = {
        words[0], words[1], words[2], state.block4, state.block5, state.block6, state.block7, state.block8,
        state.block9};
    for (int32_t part = 1; part <= gfx::Device::kTextStateParts; ++part) {
        const std::span<const uint8_t> wanted = parts[part - 1];
        const std::span<const uint8_t> current = device->TextStatePart(part);
        // Parts of unequal length also count as different.
        if (std::equal(wanted.begin(), wanted.end(), current.begin(), current.end())) continue;
        // Parts set before the failing one stay applied.
        if (!device->SetTextStatePart(part, wanted)) return Report(false);
    }
    return Report(true);
}

int32_t CPrnCanvas::SetOrigin(int32_t x, int32_t y, bool absolute) {
    gfx::Device* device = GetDevice();
    if (!device) return Report(false);
    // Unlike the base canvas, the value is not negated. With the sheet origin at 83, a relative 10
    // puts the device origin at 93, and GetOrigin gives 10 again.
    const gfx::Point origin = absolute ? gfx::Point{x, y}
                                       : gfx::Point{Clamp32(int64_t{x} + sheetOriginDots_.x),
                                                    Clamp32(int64_t{y} + sheetOriginDots_.y)};
    device->Coordinates().SetOrigin(origin);
    ClearOriginCaches();
    return Report(true);
}

int32_t CPrnCanvas::GetOrigin(gfx::Point& out) {
    gfx::Device* device = GetDevice();
    if (!device) return Report(false);
    const gfx::Point origin = device->Coordinates().Origin();
    out = {Clamp32(int64_t{origin.x} - sheetOriginDots_.x), Clamp32(int64_t{origin.y} - sheetOriginDots_.y)};
    return Report(true);
}

int32_t CPrnCanvas::SetMappingDescriptor(const gfx::MappingDescriptor& descriptor) {
    mapping_ = descriptor;
    // Between StartDoc and the first page there is no device, so keeping the mapping for StartPage
    // already counts as success.
    if (!GetDevice()) return Report(jobOpen_);
    return CRirCanvas::SetMappingDescriptor(descriptor);
}

}  // namespace vlk
