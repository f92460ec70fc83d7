/*
 * Carries out drawing calls on a device: a call maps its logical coordinates to device pixels,
 * builds a shape, and takes a paint from the selected objects, the drawing mode and the clip. Emit
 * then sends both to the backend or, while a path is open, gathers the shape's area into the
 * path's region. BitBlt works on pixel rows directly, and ScrollDC is built on it. Pens, brushes,
 * fonts and regions live in one table and are named by handles, where 0 means failure. BeginFill
 * and EndFill, like BeginPath and EndPathToRegion, work in pairs and change what the drawing calls
 * between them do.
 */
#include "platform/gfx/device.h"

#include <utility>

#include "platform/gfx/cairo_shapes.h"
#include "platform/gfx/picture.h"
#include "platform/gfx/raster_backend.h"

namespace plat::gfx {

namespace {

// Byte length of each text state part. Callers number the parts from 1, so part 4 is the one of
// 104 bytes.
constexpr std::array<size_t, Device::kTextStateParts> kTextStatePartSizes = {4, 4, 4, 104, 32, 56, 8, 28, 28};

std::string HandleEvent(const char* what, ObjectHandle handle) { return std::string(what) + " " + std::to_string(handle); }

// Adds a device-pixel polygon's coverage to a region, row run by row run.
void AddCoverageToRegion(const Shape& shape, const Rect& limit, Region& region) {
    const Rect area = shape.Bounds().Intersect(limit);
    // RenderCoverage needs a non-empty area of bounded size; a shape that misses the limit adds
    // nothing.
    if (area.IsEmpty() || area.Width() * area.Height() > kMaxSurfacePixels) return;
    const Coverage coverage = RenderCoverage(shape, nullptr, area);
    for (const CoverageSpan& span : coverage.spans) {
        int32_t x = span.left;
        while (x < span.right) {
            if (!coverage.Covers(x, span.y)) {
                ++x;
                continue;
            }
            // Covered columns 3, 4 and 5 become one rectangle from 3 to 6, one row high, so the
            // region is united once a run instead of once a pixel.
            const int32_t start = x;
            while (x < span.right && coverage.Covers(x, span.y)) ++x;
            region.Unite(Rect{start, span.y, x, span.y + 1});
        }
    }
}

}  // namespace

// The clip starts as the whole extent. Each text state part starts as zeros at its full length, so
// a part read before it was ever set still has the right size.
Device::Device(DeviceKind kind, Size extent, std::unique_ptr<DrawBackend> backend, int32_t dotsPerInch)
    : kind_(kind), extent_(extent), backend_(std::move(backend)), mapping_(dotsPerInch, dotsPerInch),
      clip_{0, 0, extent.width, extent.height} {
    for (int32_t i = 0; i < kTextStateParts; ++i) textState_[i].assign(kTextStatePartSizes[static_cast<size_t>(i)], 0);
}

Device::~Device() = default;

// Only a screen device takes a surface, and a refused call leaves the backend alone. Attaching
// again while attached simply replaces the backend.
bool Device::AttachSurface(SurfaceView view) {
    if (kind_ != DeviceKind::kScreen || !view.surface) return false;
    backend_ = std::make_unique<RasterBackend>(view);
    attached_ = true;
    return true;
}

// Goes back to drawing on the view kept in detachedView_. Without an attachment it does nothing,
// so calling it twice does no harm.
void Device::DetachSurface() {
    if (!attached_) return;
    backend_ = std::make_unique<RasterBackend>(detachedView_);
    attached_ = false;
}

ObjectHandle Device::CreatePen(const Pen& pen) { return objects_.Add(pen); }
ObjectHandle Device::CreateBrush(const Brush& brush) { return objects_.Add(brush); }
ObjectHandle Device::CreateFont(const Font& font) { return objects_.Add(font); }
ObjectHandle Device::CreateExtPen(const ExtPen& pen) { return objects_.Add(pen); }

// The number of the kind is the index of its slot. The Selected accessors and the names in
// SelectObject rely on the order pen, brush, font, extended pen.
ObjectHandle& Device::SelectedSlot(ObjectKind kind) { return selected_[static_cast<int>(kind)]; }

// Puts the object in the slot of its own kind and returns the handle that was there, which the
// caller can select again later to restore it.
ObjectHandle Device::SelectObject(ObjectHandle handle) {
    const GraphicsObject* object = objects_.Find(handle);
    // Regions are used by handle and have no slot, so they must be turned away before the slot is
    // looked up.
    if (!object || KindOf(*object) == ObjectKind::kRegion) return 0;
    ObjectHandle& slot = SelectedSlot(KindOf(*object));
    const ObjectHandle previous = slot;
    slot = handle;
    if (kind_ == DeviceKind::kPrinterPage && KindOf(*object) == ObjectKind::kFont) StoreTextStateFont(std::get<Font>(*object));
    static const char* const kNames[kSelectableKinds] = {"select pen", "select brush", "select font",
                                                         "select extended pen"};
    Note([&] { return HandleEvent(kNames[static_cast<int>(KindOf(*object))], handle); });
    return previous;
}

// A selected object cannot be deleted: the caller must select another of its kind first. The
// Selected accessors depend on this.
bool Device::DeleteObject(ObjectHandle handle) {
    for (ObjectHandle selected : selected_)
        if (selected == handle) return false;
    return objects_.Remove(handle);
}

// These accessors dereference the lookup without a test. They rely on each slot naming a live
// object of its kind, which SelectObject keeps by checking the handle and DeleteObject by refusing
// selected ones.
const Pen& Device::SelectedPen() const { return std::get<Pen>(*objects_.Find(selected_[0])); }
const Brush& Device::SelectedBrush() const { return std::get<Brush>(*objects_.Find(selected_[1])); }
const Font& Device::SelectedFont() const { return std::get<Font>(*objects_.Find(selected_[2])); }
const ExtPen& Device::SelectedExtPen() const { return std::get<ExtPen>(*objects_.Find(selected_[3])); }

// Null both for an unknown handle and for one that names another kind of object.
const Region* Device::FindRegion(ObjectHandle handle) const {
    const GraphicsObject* object = objects_.Find(handle);
    return object ? std::get_if<Region>(object) : nullptr;
}

void Device::SetRasterOp(uint8_t rop) {
    mode_.rop = rop;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "rop %02x", rop);
    Note(buffer);
}

// A code with no matching raster operation is refused and leaves the current one in force.
bool Device::SetBinaryRasterOp(int32_t binaryCode) {
    const auto rop = RasterOpFromBinary(binaryCode);
    if (!rop) return false;
    SetRasterOp(*rop);
    return true;
}

void Device::SetBackgroundTransparent(bool transparent) {
    mode_.backgroundTransparent = transparent;
    Note(transparent ? "background transparent" : "background opaque");
}

void Device::SetThirdMode(int32_t value) { mode_.thirdValue = value; }

// The mask drops the palette-relative bit, so the background is always kept as a plain colour.
void Device::SetBackgroundColour(Colour colour) { mode_.background = colour & 0xFFFFFF; }

// The rectangle is in device pixels and is cut to the extent first: on a 100 by 100 device,
// (-10,20) to (50,200) becomes (0,20) to (50,100). An unknown mode returns false before the clip
// is touched.
bool Device::SetClipRect(const Rect& device, ClipMode mode) {
    const Rect extent{0, 0, extent_.width, extent_.height};
    Rect wanted = device.Normalised().Intersect(extent);
    if (mode == ClipMode::kIntersect) {
        wanted = wanted.Intersect(clip_);
    } else if (mode != ClipMode::kReplace) {
        return false;
    }
    // Whatever shape an empty cut takes, it is stored as the default rectangle, so clip_ never
    // holds inverted edges.
    clip_ = wanted.IsEmpty() ? Rect{} : wanted;
    Note([this] {
        return "clip " + std::to_string(clip_.left) + "," + std::to_string(clip_.top) + "," + std::to_string(clip_.right) +
               "," + std::to_string(clip_.bottom);
    });
    return true;
}

// The region is copied, so the caller's may change or go away afterwards. It applies beside clip_,
// not in place of it: BitBlt, for one, cuts to both.
void Device::SelectClipRegion(const Region* region) {
    if (region) {
        clipRegion_ = *region;
    } else {
        clipRegion_.reset();
    }
    Note(region ? "clip region" : "no clip region");
}

// The palette is borrowed, not copied, so it must outlive its selection. The previous pointer is
// returned so that the caller can put it back.
const Palette* Device::SelectPalette(const Palette* palette) { return std::exchange(palette_, palette); }

int32_t Device::RealizePalette() { return palette_ ? static_cast<int32_t>(palette_->entries.size()) : 0; }

Colour Device::GetNearestColor(Colour colour) const {
    // A device of 24 bits shows every colour; smaller ones show palette entries.
    if (IsPaletteRelative(colour) && palette_ && bitsPerPixel_ <= 8) colour = palette_->Nearest(colour);
    // The mask removes the palette-relative bit where no palette lookup has replaced the colour.
    return ReduceColour(colour & 0xFFFFFF, bitsPerPixel_);
}

// Moves the part of scroll inside clip by (dx, dy), and reports what the move leaves bare. With
// both rectangles spanning columns 0 to 100 and dx 10, the pixels land in 10 to 100, are read from
// column 0 on, and columns 0 to 10 are uncovered. An empty area succeeds with nothing uncovered.
bool Device::ScrollDC(int32_t dx, int32_t dy, const Rect& scroll, const Rect& clip, Rect* uncovered) {
    if (uncovered) *uncovered = Rect{};
    if (!Pixels()) return false;
    const Rect limit = clip.Normalised();
    const Rect area = scroll.Normalised().Intersect(limit);
    if (area.IsEmpty()) return true;
    const Rect moved = area.Moved(dx, dy).Intersect(limit);
    if (uncovered) {
        Region left(area);
        // A block moved wholly out of the clip leaves all of its area uncovered. A diagonal move
        // leaves an L shape, for which the bounding rectangle, here the whole area, is reported.
        if (!moved.IsEmpty()) left.Subtract(moved);
        *uncovered = left.Bounds();
    }
    if (moved.IsEmpty()) return true;
    // The move is a copy within the device, kept to the clip as well as the device's own.
    const Rect savedClip = clip_;
    // BitBlt takes its clip from clip_, so the narrower one is put there for the call and the
    // saved one must go back afterwards. If nothing of the clip is left, the copy is skipped and
    // counts as done.
    clip_ = clip_.Intersect(limit);
    const bool copied = clip_.IsEmpty() ||
                        BitBlt(Point{moved.left, moved.top},
                               Size{static_cast<int32_t>(moved.Width()), static_cast<int32_t>(moved.Height())}, *this,
                               Point{static_cast<int32_t>(moved.left - int64_t{dx}),
                                     static_cast<int32_t>(moved.top - int64_t{dy})},
                               kRopCopy);
    clip_ = savedClip;
    return copied;
}

// The span looks into the device's own storage rather than a copy. A part number out of range
// gives an empty span.
std::span<const uint8_t> Device::TextStatePart(int32_t part) const {
    if (part < 1 || part > kTextStateParts) return {};
    return textState_[part - 1];
}

bool Device::SetTextStatePart(int32_t part, std::span<const uint8_t> bytes) {
    // The range test comes first because the size lookup indexes the table by part. A part is
    // replaced whole or not at all.
    if (part < 1 || part > kTextStateParts || bytes.size() != kTextStatePartSizes[static_cast<size_t>(part - 1)])
        return false;
    textState_[part - 1].assign(bytes.begin(), bytes.end());
    Note([part] { return "text state " + std::to_string(part); });
    return true;
}

bool Device::SetRotation(int32_t angle, int32_t axisAngle) {
    if ((angle != 0 && angle != 90) || (axisAngle != 0 && axisAngle != 90)) return false;
    rotation_ = angle;
    return true;
}

// Fills nest: each pushes its outline flag, and MakePaint follows the innermost one. With outline
// false, shapes drawn before the matching EndFill get no pen.
bool Device::BeginFill(int32_t fillMode, bool outline) {
    fillOutlines_.push_back(outline);
    Note([&] { return "begin fill " + std::to_string(fillMode) + (outline ? " outline" : ""); });
    return true;
}

bool Device::EndFill() {
    if (fillOutlines_.empty()) return false;
    fillOutlines_.pop_back();
    Note("end fill");
    return true;
}

// Paths do not nest: a second call fails and leaves the open path as it is. Starting anew also
// resets path_, which EndPathToRegion may have moved from.
bool Device::BeginPath() {
    if (pathOpen_) return false;
    pathOpen_ = true;
    path_ = Region();
    Note("begin path");
    return true;
}

// Closes the path even when it gathered no area, in which case the result is 0 and no object is
// made. Otherwise the region moves into the object table and the caller holds its handle.
ObjectHandle Device::EndPathToRegion() {
    if (!pathOpen_) return 0;
    pathOpen_ = false;
    Note("end path");
    if (path_.IsEmpty()) return 0;
    return objects_.Add(std::move(path_));
}

ObjectHandle Device::CreateRegionFromRects(std::span<const Rect> logical, const Rect* logicalClip) {
    std::vector<Rect> device;
    device.reserve(logical.size());
    std::optional<Rect> clip;
    if (logicalClip) {
        clip = mapping_.LogicalToDevice(*logicalClip);
        // A clip that cannot be mapped fails the whole call, whereas a single rectangle that
        // cannot be mapped is left out and the rest are kept.
        if (!clip) return 0;
    }
    for (const Rect& r : logical) {
        // Cut in logical units first so that rectangles outside the clip never enter.
        const Rect cut = logicalClip ? r.Normalised().Intersect(logicalClip->Normalised()) : r.Normalised();
        if (cut.IsEmpty()) continue;
        if (const auto d = mapping_.LogicalToDevice(cut)) device.push_back(*d);
    }
    Region region;
    if (!MakeRegionFromRects(device, clip ? &*clip : nullptr, region)) return 0;
    return objects_.Add(std::move(region));
}

// The result is built apart and gets a handle of its own, so both operands stay as they were and
// may be the same region.
ObjectHandle Device::CombineRegion(ObjectHandle a, ObjectHandle b, RegionCombine mode) {
    const Region* ra = FindRegion(a);
    const Region* rb = FindRegion(b);
    if (!ra || !rb) return 0;
    Region out;
    if (!CombineRegions(*ra, *rb, mode, out)) return 0;
    return objects_.Add(std::move(out));
}

// The region is already in device pixels, so no mapping takes place. The shape only points at it,
// and the brush alone paints it.
bool Device::PaintRegion(ObjectHandle handle) {
    const Region* region = FindRegion(handle);
    if (!region) return false;
    Shape shape;
    shape.kind = Shape::Kind::kRegion;
    shape.region = region;
    return Emit(std::move(shape), MakePaint(false, true));
}

// A width that cannot be mapped counts as 1, and a negative one is taken by its size. The clamp
// keeps a pen that scales down to 0 visible as one pixel and caps very wide ones.
int32_t Device::StrokeWidth(int32_t logicalWidth) const {
    const auto width = mapping_.LogicalToDeviceLengthX(logicalWidth);
    return std::clamp(width ? std::abs(*width) : 1, 1, kMaxStrokeWidth);
}

// Gathers the current mode, clip and selected objects into one paint. A missing stroke or fill
// means that part is not drawn, so callers that bring their own colour ask for neither and set
// fill themselves.
Paint Device::MakePaint(bool withPen, bool withBrush) const {
    Paint paint;
    paint.rop = mode_.rop;
    paint.clip = clip_;
    paint.clipRegion = ClipRegion();
    // Outside any fill the pen draws; inside, the flag of the innermost BeginFill decides.
    const bool outlined = fillOutlines_.empty() || fillOutlines_.back();
    if (withPen && outlined) {
        const Pen& pen = SelectedPen();
        if (pen.style != PenStyle::kNull)
            paint.stroke = Stroke{pen.style, StrokeWidth(pen.width), DeviceColour(pen.colour)};
    }
    if (withBrush) {
        const Brush& brush = SelectedBrush();
        if (!brush.hollow && brush.kind >= 0 && brush.kind <= kBrushSolid) {
            paint.fill = DeviceColour(brush.colour);
            paint.fillPattern = brush.kind;
            // The gaps of a patterned brush get the background colour only when the background is
            // opaque; otherwise patternGap stays unset. A solid brush has no gaps.
            if (brush.kind != kBrushSolid && !mode_.backgroundTransparent)
                paint.patternGap = DeviceColour(mode_.background);
        }
    }
    return paint;
}

// Builds one union so that a pixel shared by several rectangles is painted once, which matters for
// raster operations that read the destination. The shape points at a local region, so Draw must be
// finished with it by the time it returns.
void DrawBackend::FillRects(std::span<const Rect> rects, const Paint& paint) {
    Region united;
    if (!MakeRegionFromRects(rects, nullptr, united)) return;
    Draw(Shape{Shape::Kind::kRegion, {}, {}, &united}, paint);
}

// While a path is open nothing reaches the backend: rectangles and polygons add their area to the
// path, other kinds add nothing, and the call still succeeds. The paint plays no part then.
bool Device::Emit(Shape shape, const Paint& paint) {
    if (pathOpen_) {
        if (shape.kind == Shape::Kind::kRectangle) {
            path_.Unite(shape.box.Normalised());
        } else if (shape.kind == Shape::Kind::kPolygon) {
            AddCoverageToRegion(shape, Rect{0, 0, extent_.width, extent_.height}, path_);
        }
        return true;
    }
    backend_->Draw(shape, paint);
    return true;
}

// The given colour is painted as a fill of one pixel; the selected pen and brush are not used, but
// the raster operation and clip are.
bool Device::DrawPoint(Point at, Colour colour) {
    const auto p = ToDevice(at);
    if (!p) return false;
    Paint paint = MakePaint(false, false);
    paint.fill = DeviceColour(colour);
    return Emit(Shape{Shape::Kind::kPoint, {*p}, {}, nullptr}, paint);
}

// The position is kept in logical units, and the conversion here only checks that it can be
// mapped. A mapping changed later therefore applies to the start of the next LineTo.
bool Device::MoveTo(Point to) {
    if (!ToDevice(to)) return false;
    position_ = to;
    return true;
}

// The position moves only when the line was accepted, so after a failure the next line still
// starts from the old point.
bool Device::LineTo(Point to) {
    if (!DrawLine(position_, to)) return false;
    position_ = to;
    return true;
}

bool Device::DrawLine(Point from, Point to) {
    const auto a = ToDevice(from);
    const auto b = ToDevice(to);
    if (!a || !b) return false;
    return Emit(Shape{Shape::Kind::kLine, {*a, *b}, {}, nullptr}, MakePaint(true, false));
}

// The upper limit bounds the memory reserved for the points. One point that cannot be mapped
// refuses the whole polygon before anything is drawn.
bool Device::DrawPolygon(std::span<const Point> points) {
    if (points.size() < 2 || points.size() > kMaxSurfacePixels) return false;
    Shape shape{Shape::Kind::kPolygon, {}, {}, nullptr};
    shape.points.reserve(points.size());
    for (const Point& p : points) {
        const auto d = ToDevice(p);
        if (!d) return false;
        shape.points.push_back(*d);
    }
    return Emit(std::move(shape), MakePaint(true, true));
}

bool Device::DrawRectangle(const Rect& rect) {
    const auto d = mapping_.LogicalToDevice(rect);
    if (!d) return false;
    return Emit(Shape{Shape::Kind::kRectangle, {}, *d, nullptr}, MakePaint(true, true));
}

// All rectangles are mapped before the first is drawn, so a failure leaves the device untouched.
// Plain one-pixel outlines are then cut into thin strips and filled in a single backend call,
// while other pens draw box by box.
bool Device::DrawRectangleOutlines(std::span<const Rect> rects) {
    std::vector<Rect> boxes;
    boxes.reserve(rects.size());
    for (const Rect& rect : rects) {
        const auto d = mapping_.LogicalToDevice(rect);
        if (!d) return false;
        boxes.push_back(d->Normalised());
    }
    const Paint paint = MakePaint(true, false);
    // Painted at once, the outlines may be painted as their union, where a pixel two of them
    // cross is painted once: the same as one by one only in a mode that gives the pen's pixels
    // whatever lies below (a copy of the pen).
    const auto copiesPen = [&](Colour colour) {
        const uint32_t pen = PixelOf(colour);
        // Raster operations work bit by bit, so a destination of all zeros and one of all ones try
        // both cases for each bit. Equal results mean the destination has no influence.
        return CombineRasterOp(paint.rop, pen, pen, 0) == CombineRasterOp(paint.rop, pen, pen, 0xFFFFFFFF);
    };
    const bool onePixelCopy = paint.stroke && paint.stroke->width == 1 && paint.stroke->style == PenStyle::kSolid &&
                              copiesPen(paint.stroke->colour);
    // An open path needs the boxes themselves, which Emit adds to it. Past this test paint.stroke
    // is known to be set, and the code below depends on that.
    if (pathOpen_ || !onePixelCopy || (kind_ != DeviceKind::kScreen && kind_ != DeviceKind::kBitmap)) {
        for (const Rect& box : boxes) static_cast<void>(Emit(Shape{Shape::Kind::kRectangle, {}, box, nullptr}, paint));
        return true;
    }
    // A one-pixel outline covers the rectangle's first and last column and row; a rectangle
    // less than three pixels across is drawn as such.
    std::vector<Rect> edges;
    edges.reserve(boxes.size() * 4);
    for (const Rect& r : boxes) {
        // In a box this small, opposite edges coincide or leave nothing between them, so the
        // strips would overlap or be empty.
        if (r.Width() < 3 || r.Height() < 3) {
            static_cast<void>(Emit(Shape{Shape::Kind::kRectangle, {}, r, nullptr}, paint));
            continue;
        }
        // The top and bottom strips take the corners and the side strips run between them, so no
        // pixel is covered twice. A box 5 wide and 4 high gives 5 + 5 + 2 + 2 = 14 pixels.
        edges.push_back({r.left, r.top, r.right, r.top + 1});
        edges.push_back({r.left, r.bottom - 1, r.right, r.bottom});
        edges.push_back({r.left, r.top + 1, r.left + 1, r.bottom - 1});
        edges.push_back({r.right - 1, r.top + 1, r.right, r.bottom - 1});
    }
    // The strips are areas, so the pen's colour becomes the fill, and the stroke is removed lest
    // each strip get an outline of its own.
    Paint fill = paint;
    fill.stroke.reset();
    fill.fill = paint.stroke->colour;
    backend_->FillRects(edges, fill);
    return true;
}

bool Device::DrawEllipse(const Rect& rect) {
    const auto d = mapping_.LogicalToDevice(rect);
    if (!d) return false;
    return Emit(Shape{Shape::Kind::kEllipse, {}, *d, nullptr}, MakePaint(true, true));
}

bool Device::FillRect(const Rect& rect, Colour colour) {
    const auto d = mapping_.LogicalToDevice(rect);
    if (!d) return false;
    Paint paint = MakePaint(false, false);
    paint.fill = DeviceColour(colour);
    return Emit(Shape{Shape::Kind::kRectangle, {}, *d, nullptr}, paint);
}

bool Device::DrawPicture(const Rect& logical, const Picture& picture) {
    const auto d = mapping_.LogicalToDevice(logical);
    if (!d) return false;
    backend_->DrawPicture(*d, picture, clip_);
    return true;
}

// Copies a block between devices, both points being in device pixels. The target is cut step by
// step in the destination's coordinates; adding the shift leads to the source device, and adding
// its offset leads to the source surface. With to.x 10, from.x 30 and a source offset of 5, the
// shift is 20 and target column 12 reads surface column 37. Unknown operations, missing pixels and
// negative sizes fail.
bool Device::BitBlt(Point to, Size size, Device& source, Point from, uint32_t ropCode) {
    const auto rop = RasterOpFromCode(ropCode);
    PixelSurface* dest = Pixels();
    PixelSurface* src = source.Pixels();
    if (!rop || !dest || !src || size.width < 0 || size.height < 0) return false;
    const Point dOff = backend_->PixelOffset(), sOff = source.backend_->PixelOffset();
    // The destination rectangle cut to the clip, then to what the source holds.
    Rect target = Rect{to.x, to.y, static_cast<int32_t>(std::min<int64_t>(int64_t{to.x} + size.width, INT32_MAX)),
                       static_cast<int32_t>(std::min<int64_t>(int64_t{to.y} + size.height, INT32_MAX))}
                      .Intersect(clip_);
    // Taken in 64 bits, since the difference of two 32-bit coordinates may not fit in 32.
    const int64_t shiftX = int64_t{from.x} - to.x, shiftY = int64_t{from.y} - to.y;
    const Rect srcBounds = src->Bounds();
    // Only the device's part of the destination pixels (a child window's part of its top-level one).
    const Rect destBounds = backend_->WritableBounds();
    // The source's bounds seen from the destination: surface columns 0 to 100 with offset 5 and
    // shift 20 become -25 to 75. Cutting to them keeps each source read inside the surface.
    const Rect usable = srcBounds.Moved(-(sOff.x + shiftX), -(sOff.y + shiftY));
    Rect destUsable{destBounds.left - dOff.x, destBounds.top - dOff.y, destBounds.right - dOff.x,
                    destBounds.bottom - dOff.y};
    target = target.Intersect(usable).Intersect(destUsable);
    // A block that is cut away entirely counts as copied.
    if (target.IsEmpty()) return true;
    const uint32_t pattern = PixelOf(DeviceColour(SelectedBrush().colour));
    const int32_t w = static_cast<int32_t>(target.Width());
    // Drawing still pending on the source must reach its pixels before they are read directly.
    src->Flush();
    // The source pixels of a destination row from target.left. A device copying within its
    // own pixels reads the block out first, so that no pixel is read after it was written.
    std::vector<uint32_t> block;
    // Surfaces are compared, not devices, so two devices that draw on one surface also go through
    // the block.
    if (src == dest) {
        block.resize(static_cast<size_t>(w) * static_cast<size_t>(target.Height()));
        for (int32_t y = target.top; y < target.bottom; ++y) {
            const uint32_t* row = src->Row(static_cast<int32_t>(y + shiftY + sOff.y));
            std::copy_n(row + (target.left + shiftX + sOff.x), w, &block[static_cast<size_t>(y - target.top) * w]);
        }
    }
    // Both branches return a pointer to the pixel for target.left, so the loop below need not know
    // where the row comes from.
    const auto sourceRow = [&](int32_t y) -> const uint32_t* {
        if (!block.empty()) return &block[static_cast<size_t>(y - target.top) * w];
        return src->Row(static_cast<int32_t>(y + shiftY + sOff.y)) + (target.left + shiftX + sOff.x);
    };
    std::vector<Rect> parts{target};
    // The region splits the target into rectangles that do not overlap, so an operation that reads
    // the destination is applied once a pixel. If the region misses the target, no part is left
    // and the call still succeeds.
    if (clipRegion_) {
        Region cut(*clipRegion_);
        cut.IntersectWith(target);
        parts = cut.Rectangles();
    }
    dest->Flush();
    for (const Rect& part : parts) {
        for (int32_t y = part.top; y < part.bottom; ++y) {
            // Source rows start at target.left, so a part that begins further right skips the
            // difference.
            const uint32_t* s = sourceRow(y) + (part.left - target.left);
            uint32_t* d = dest->Row(y + dOff.y) + part.left + dOff.x;
            const int32_t width = part.right - part.left;
            if (*rop == kRopCopy) {
                // The common copy of a whole paint buffer, in a loop the compiler can widen.
                for (int32_t x = 0; x < width; ++x) d[x] = s[x] & 0xFFFFFF;
                continue;
            }
            // Each destination pixel is read before it is overwritten, and the mask keeps the
            // unused top byte of the pixel word at zero.
            for (int32_t x = 0; x < width; ++x) d[x] = CombineRasterOp(*rop, pattern, s[x], d[x]) & 0xFFFFFF;
        }
    }
    // The pixels were written behind the surface's back, so it must be told before it is drawn on
    // or read again.
    dest->MarkDirty();
    Note("bitblt");
    return true;
}

}  // namespace plat::gfx
