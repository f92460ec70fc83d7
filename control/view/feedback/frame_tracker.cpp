/*
 * Keeps the marks of several frames in one flat list of primitives: for each frame its outline
 * pieces, then its handles, in the order of frames_. Indices are computed from the piece counts,
 * so the records and the primitives must change together. Moving a frame lends it to the inherited
 * band code through currentFrame_, whose overrides work on that frame's part of the list. Handles
 * are sized in pixels, converted to page units and measured again when the scale changes. The
 * anchor is no primitive: it is painted straight onto the sheets after the inherited drawing, and
 * hit tests ask for it after the frames.
 */
#include "control/view/feedback/frame_tracker.h"

#include <algorithm>
#include <bit>
#include <new>

#include "control/view/canvas/rir_canvas.h"
#include "control/view/feedback/anchor_glyph.h"
#include "control/view/panes/view_settings.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace gfx = plat::gfx;

namespace {

constexpr gfx::Colour kAnchorInk = 0x000000;

// The sum is made in 64 bits so that two large coordinates do not overflow; the division rounds
// towards zero, so -3 and 0 give -1.
int32_t Mid(int32_t a, int32_t b) { return static_cast<int32_t>((int64_t{a} + b) / 2); }

// Accepts exactly one handle bit; 0 and combined masks are refused, which keeps OrdinalOf within
// the handle range.
bool IsHandleBit(int32_t bit) { return bit > 0 && bit <= kHandleBottomRight && std::has_single_bit(static_cast<uint32_t>(bit)); }

// The reverse of 1 << ordinal: bit 4 gives 2.
int32_t OrdinalOf(int32_t bit) { return std::countr_zero(static_cast<uint32_t>(bit)); }

// The piece in which half the summed lengths along the stacking axis falls, and the point
// there (along y in horizontal writing, along x from the right in vertical writing).
std::pair<size_t, int32_t> MiddleOf(const std::vector<CTrackShape>& pieces, bool vertical) {
    // With heights 100 and 300 the half is 200; the first piece ends at 100, so the middle lies in
    // the second piece, 100 below its top.
    int64_t total = 0;
    for (const CTrackShape& piece : pieces) total += vertical ? piece.clip.Width() : piece.clip.Height();
    const int64_t half = total / 2;
    int64_t before = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const gfx::Rect& r = pieces[i].clip;
        const int64_t length = vertical ? r.Width() : r.Height();
        if (before + length >= half || i + 1 == pieces.size()) {
            const int64_t into = half - before;
            return {i, vertical ? plat::SaturateInt32(int64_t{r.right} - into) : plat::SaturateInt32(int64_t{r.top} + into)};
        }
        before += length;
    }
    // Reached for an empty list alone; MeasureHandles empties the handles of a frame without
    // pieces before it asks for a place.
    return {0, 0};
}

// Where the handle sits: the piece and the handle's centre.
std::pair<size_t, gfx::Point> HandlePlace(const std::vector<CTrackShape>& pieces, int32_t bit, bool vertical) {
    const size_t first = 0;
    // Needs at least one piece, as last would wrap around otherwise.
    const size_t last = pieces.size() - 1;
    const auto [middle, along] = MiddleOf(pieces, vertical);
    const auto piece = [&](size_t i) -> const gfx::Rect& { return pieces[i].clip; };
    // Pieces follow downwards here, so the top handles sit on the first piece, the bottom ones on
    // the last, and the left and right ones at the middle of the summed height.
    if (!vertical) {
        switch (bit) {
            case kHandleLeft: return {middle, {piece(middle).left, along}};
            case kHandleTop: return {first, {Mid(piece(first).left, piece(first).right), piece(first).top}};
            case kHandleRight: return {middle, {piece(middle).right, along}};
            case kHandleBottom: return {last, {Mid(piece(last).left, piece(last).right), piece(last).bottom}};
            case kHandleTopLeft: return {first, {piece(first).left, piece(first).top}};
            case kHandleTopRight: return {first, {piece(first).right, piece(first).top}};
            case kHandleBottomLeft: return {last, {piece(last).left, piece(last).bottom}};
            default: return {last, {piece(last).right, piece(last).bottom}};
        }
    }
    // In vertical writing the first piece is the rightmost, so the right handles belong to the
    // first piece and the left ones to the last, while top and bottom sit at the middle of the
    // summed width.
    switch (bit) {
        case kHandleLeft: return {last, {piece(last).left, Mid(piece(last).top, piece(last).bottom)}};
        case kHandleTop: return {middle, {along, piece(middle).top}};
        case kHandleRight: return {first, {piece(first).right, Mid(piece(first).top, piece(first).bottom)}};
        case kHandleBottom: return {middle, {along, piece(middle).bottom}};
        case kHandleTopLeft: return {last, {piece(last).left, piece(last).top}};
        case kHandleTopRight: return {first, {piece(first).right, piece(first).top}};
        case kHandleBottomLeft: return {last, {piece(last).left, piece(last).bottom}};
        default: return {first, {piece(first).right, piece(first).bottom}};
    }
}

bool InsideHalfOpen(const gfx::Rect& r, int32_t x, int32_t y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

}  // namespace

CAFrameTracker::~CAFrameTracker() = default;

// The address is compared and not followed, so null or a pointer to a record no longer held simply
// gives -1.
int32_t CAFrameTracker::IndexOf(const CFrameMarkRecord* frame) const {
    for (size_t i = 0; i < frames_.size(); ++i) {
        if (frames_[i].get() == frame) return static_cast<int32_t>(i);
    }
    return -1;
}

// Adds up the pieces and handles of the frames before this one: if the first frame has 2 pieces,
// the second starts at 2 + kHandleCount. An index is therefore good only until a frame or piece is
// added or removed.
int32_t CAFrameTracker::FirstPrimitiveOf(const CFrameMarkRecord* frame) const {
    int32_t first = 0;
    for (const auto& held : frames_) {
        if (held.get() == frame) return first;
        first += static_cast<int32_t>(held->pieces.size()) + kHandleCount;
    }
    return -1;
}

// Handles lie behind the pieces in bit order: for a frame starting at 0 with 2 pieces, bit 4 is at
// 0 + 2 + 2 = 4. The frame is looked up before its pieces are read, so an unknown one gives -1.
int32_t CAFrameTracker::HandleIndex(const CFrameMarkRecord* frame, int32_t bit) const {
    const int32_t first = FirstPrimitiveOf(frame);
    if (first < 0 || !IsHandleBit(bit)) return -1;
    return first + static_cast<int32_t>(frame->pieces.size()) + OrdinalOf(bit);
}

CRirRectangle* CAFrameTracker::HandleOf(const CFrameMarkRecord* frame, int32_t bit) const {
    return dynamic_cast<CRirRectangle*>(Primitive(HandleIndex(frame, bit)));
}

CFrameMarkRecord* CAFrameTracker::GetFrame(int32_t index) const {
    if (index < 0 || index >= FrameCount()) return nullptr;
    return frames_[static_cast<size_t>(index)].get();
}

// The pens and brushes are made at the first call and shared by the handles; one that could not be
// allocated is tried again at the next call. A normal handle has a hollow pen and a filled brush,
// a hot one the reverse.
std::unique_ptr<CRirPrimitive> CAFrameTracker::MakeHandle(bool hot) {
    const bool broken = GetLineStyle() == 1;
    if (!normalPen_) normalPen_.reset(new (std::nothrow) CRirPen{.style = 0, .width = 1, .colour = kMarkPenColour, .hollow = true});
    if (!normalBrush_) normalBrush_.reset(new (std::nothrow) CRirBrush{.colour = kMarkPenColour});
    if (!hotPen_) hotPen_.reset(new (std::nothrow) CRirPen{.style = broken ? 2 : 0, .width = 1, .colour = kMarkPenColour});
    if (!hotBrush_) hotBrush_.reset(new (std::nothrow) CRirBrush{.colour = kMarkPenColour, .hollow = true});
    CRirMode* mode = GetMode();
    CRirPen* pen = hot ? hotPen_.get() : normalPen_.get();
    CRirBrush* brush = hot ? hotBrush_.get() : normalBrush_.get();
    if (mode == nullptr || pen == nullptr || brush == nullptr) return nullptr;
    return std::unique_ptr<CRirPrimitive>(new (std::nothrow) CRirRectangle(CRirShapeDesc{.mode = mode, .pen = pen, .brush = brush}));
}

bool CAFrameTracker::ReadHandleSize(IMarkSheet& sheet) {
    CRirCanvas* canvas = sheet.Canvas();
    int32_t scaleX = 0;
    int32_t scaleY = 0;
    gfx::Size size;
    if (canvas == nullptr || canvas->GetScale(scaleX, scaleY) == 0 ||
        canvas->DeviceToLogicalSize({kHandlePixels, kHandlePixels}, size) == 0) {
        return false;
    }
    // The members change only after both conversions succeed, so a failure keeps the last good
    // measurement.
    scale_ = scaleX;
    // At least one unit is kept, so a size that rounds to 0 does not make the handles vanish.
    handleSize_ = {std::max(size.width, 1), std::max(size.height, 1)};
    return true;
}

bool CAFrameTracker::ReadHandleSize() {
    IMarkSheets* sheets = GetSheets();
    if (sheets == nullptr) return false;
    bool read = false;
    // One size serves the whole mark, so the first sheet that can be measured decides and the
    // others are passed over.
    sheets->ForEachSheet(GetWindowId(), [&](IMarkSheet& sheet) {
        if (!read) read = ReadHandleSize(sheet);
    });
    return read;
}

void CAFrameTracker::MeasureHandles(const CFrameMarkRecord& frame) {
    for (int32_t ordinal = 0; ordinal < kHandleCount; ++ordinal) {
        const int32_t bit = 1 << ordinal;
        CRirRectangle* handle = HandleOf(&frame, bit);
        if (handle == nullptr) continue;
        const int32_t index = HandleIndex(&frame, bit);
        // A handle outside the mask stays in the list with an empty rectangle; taking it out would
        // break the fixed count that the index sums rely on.
        if ((frame.handleMask & bit) == 0 || frame.pieces.empty()) {
            handle->SetRect({});
            continue;
        }
        const auto [piece, centre] = HandlePlace(frame.pieces, bit, IsVertical());
        // The right and bottom edges come from the left and top plus the full size, so odd sizes
        // keep their width: 7 units around x 100 run from 97 to 104.
        const int64_t left = int64_t{centre.x} - handleSize_.width / 2;
        const int64_t top = int64_t{centre.y} - handleSize_.height / 2;
        handle->SetRect({plat::SaturateInt32(left), plat::SaturateInt32(top), plat::SaturateInt32(left + handleSize_.width),
                         plat::SaturateInt32(top + handleSize_.height)});
        // The record takes the page of the piece that carries the handle, which HitTest compares.
        // Its clip stays empty, because a handle centred on an edge reaches outside the piece.
        SetRecord(index, CTrackShape{{}, frame.pieces[piece].page});
    }
}

void CAFrameTracker::MeasureAllHandles() {
    for (const auto& frame : frames_) MeasureHandles(*frame);
}

CFrameMarkRecord* CAFrameTracker::AddFrame(const CTrackPos& corner1, gfx::Point corner2, int32_t handleMask) {
    // Without a sheet to measure on the handles would have no size, so the frame is refused before
    // anything is added.
    if (!ReadHandleSize()) return nullptr;
    std::unique_ptr<CFrameMarkRecord> frame(new (std::nothrow) CFrameMarkRecord);
    if (frame == nullptr) return nullptr;
    // The primitives go to the end of the list, which matches the record's place at the end of
    // frames_.
    const int32_t first = PrimitiveCount();
    const CTrackShape record{{}, corner1.page};
    try {
        frame->pieces.push_back({gfx::Rect{corner1.x, corner1.y, corner2.x, corner2.y}.Normalised(), corner1.page});
        frame->handleMask = handleMask;
        bool made = InsertPrimitive(first, nullptr, record);
        for (int32_t i = 0; made && i < kHandleCount; ++i) made = InsertPrimitive(PrimitiveCount(), MakeHandle(false), record);
        if (!made) {
            // The index in first was the old end of the list, so whatever lies from there on
            // belongs to this failed frame.
            RemovePrimitives(first, -1);
            return nullptr;
        }
        frames_.push_back(std::move(frame));
    } catch (const std::bad_alloc&) {
        RemovePrimitives(first, -1);
        return nullptr;
    }
    // The record is held by a unique_ptr, so this pointer stays good when frames_ grows, until
    // RemoveFrame destroys the record.
    CFrameMarkRecord* added = frames_.back().get();
    if (auto* outline = dynamic_cast<CRirRectangle*>(Primitive(first))) outline->SetRect(added->pieces.front().clip);
    MeasureHandles(*added);
    DrawRange(first, 1 + kHandleCount);
    return added;
}

int32_t CAFrameTracker::RemoveFrame(CFrameMarkRecord* frame) {
    const int32_t index = IndexOf(frame);
    if (index < 0) return 0;
    // The position and count are taken, and the marks erased, while the record is still in
    // frames_; afterwards FirstPrimitiveOf would give -1.
    const int32_t first = FirstPrimitiveOf(frame);
    const int32_t count = static_cast<int32_t>(frame->pieces.size()) + kHandleCount;
    EraseRange(first, count);
    RemovePrimitives(first, count);
    // Erasing the record destroys it, so the hot pointer to it must be dropped first.
    if (hotFrame_ == frame) {
        hotFrame_ = nullptr;
        hotHandle_ = 0;
    }
    frames_.erase(frames_.begin() + index);
    return 1;
}

int32_t CAFrameTracker::MoveFrame(CFrameMarkRecord* frame, const CTrackPos& start, const CTrackPos& end,
                                  std::span<const CTrackShape> areas) {
    const int32_t first = FirstPrimitiveOf(frame);
    if (first < 0) return 0;
    const bool wasShown = IsShown();
    // This comes before the mark is set hidden and uses the old piece count; the drawing at the
    // end reads the count again, since the move may have changed it. From 1 piece to 2 areas, 1 +
    // kHandleCount primitives are erased and 2 + kHandleCount drawn.
    EraseRange(first, static_cast<int32_t>(frame->pieces.size()) + kHandleCount);
    // The band works on the frame's primitives while the mark counts as hidden.
    SetShown(false);
    // The band overrides find their frame through this pointer, so it is set just for the duration
    // of SetBand.
    currentFrame_ = frame;
    const int32_t moved = SetBand(start, end, areas);
    currentFrame_ = nullptr;
    SetShown(wasShown);
    DrawRange(first, static_cast<int32_t>(frame->pieces.size()) + kHandleCount);
    return moved;
}

int32_t CAFrameTracker::GetBandCount() const {
    // Outside MoveFrame there is no current frame and the band counts as empty.
    return currentFrame_ != nullptr ? static_cast<int32_t>(currentFrame_->pieces.size()) : 0;
}

bool CAFrameTracker::SetBandPiece(int32_t index, int32_t oldCount, gfx::Point corner1, gfx::Point corner2,
                                  const CTrackShape& area) {
    if (currentFrame_ == nullptr) return false;
    const int32_t first = FirstPrimitiveOf(currentFrame_);
    const gfx::Rect rect = gfx::Rect{corner1.x, corner1.y, corner2.x, corner2.y}.Normalised();
    // The record keeps the part inside the area, while the outline keeps its overhang: with an
    // area ending at 500, the outline may run to 1500 but the piece ends at 500. Handles and hit
    // tests use the piece. An area with an empty clip does not cut.
    const CTrackShape piece{area.clip.IsEmpty() ? rect : rect.Intersect(area.clip), area.page};
    try {
        if (index >= oldCount) {
            // The new outline goes in behind the existing pieces and before the handles. The piece
            // must be added with it, or the computed indices of the handles and later frames would
            // be off by one.
            if (!InsertPrimitive(first + index, nullptr, area)) return false;
            currentFrame_->pieces.insert(currentFrame_->pieces.begin() + index, piece);
        } else {
            currentFrame_->pieces[static_cast<size_t>(index)] = piece;
        }
    } catch (const std::bad_alloc&) {
        RemovePrimitives(first + index, 1);
        return false;
    }
    auto* outline = dynamic_cast<CRirRectangle*>(Primitive(first + index));
    if (outline == nullptr) return false;
    // A hidden outline gets an empty rectangle, but its piece is still recorded, so handles and
    // hit tests keep following the frame.
    outline->SetRect(currentFrame_->outlineShown != 0 ? rect : gfx::Rect{});
    SetRecord(first + index, area);
    return true;
}

int32_t CAFrameTracker::FinishBand(int32_t done, int32_t newCount, int32_t oldCount) {
    if (currentFrame_ == nullptr || done != newCount) return 0;
    // Going from 3 pieces to 1 removes the primitives at first + 1 and first + 2, so the handles
    // again follow directly behind the last piece. Drawing is left to MoveFrame.
    if (oldCount > newCount) {
        RemovePrimitives(FirstPrimitiveOf(currentFrame_) + newCount, oldCount - newCount);
        currentFrame_->pieces.resize(static_cast<size_t>(newCount));
    }
    if (currentFrame_->noHandles == 0) MeasureHandles(*currentFrame_);
    return 1;
}

int32_t CAFrameTracker::SetHandleMask(CFrameMarkRecord* frame, int32_t mask) {
    // The left handle is taken as the start of the whole run of handles, so kHandleLeft has to
    // stay the lowest bit.
    const int32_t first = HandleIndex(frame, kHandleLeft);
    if (first < 0 || frame->noHandles != 0) return 0;
    EraseRange(first, kHandleCount);
    frame->handleMask = mask;
    // If no sheet can be measured, the previous size goes on being used. A new size concerns the
    // other frames too, hence the measuring of all handles.
    static_cast<void>(ReadHandleSize());
    MeasureAllHandles();
    DrawRange(first, kHandleCount);
    return 1;
}

int32_t CAFrameTracker::SetHotHandle(CFrameMarkRecord* frame, int32_t bit) {
    const auto restyle = [&](CFrameMarkRecord* owner, int32_t handleBit, bool hot) {
        const int32_t index = HandleIndex(owner, handleBit);
        if (index < 0) return false;
        // The replacement is made before the old handle is erased, so a failed allocation leaves
        // the old one in place.
        std::unique_ptr<CRirPrimitive> made = MakeHandle(hot);
        if (made == nullptr) return false;
        EraseRange(index, 1);
        static_cast<void>(SetPrimitive(index, std::move(made), *Record(index)));
        // The replacement starts without its position; measuring gives it its rectangle before it
        // is drawn.
        MeasureHandles(*owner);
        DrawRange(index, 1);
        return true;
    };
    // The new handle is checked before the previous one is touched, so a wrong bit changes
    // nothing. Bit 0 means no hot handle and needs no frame.
    if (bit != 0 && HandleIndex(frame, bit) < 0) return 0;
    if (hotFrame_ != nullptr) {
        // The hot state is cleared before the restyling, so after a failure no handle counts as
        // hot.
        CFrameMarkRecord* previous = std::exchange(hotFrame_, nullptr);
        if (!restyle(previous, std::exchange(hotHandle_, 0), false)) return 0;
    }
    if (bit == 0) return 1;
    if (!restyle(frame, bit, true)) return 0;
    hotFrame_ = frame;
    hotHandle_ = bit;
    return 1;
}

int32_t CAFrameTracker::SetOutlineShown(CFrameMarkRecord* frame, bool on) {
    const int32_t first = FirstPrimitiveOf(frame);
    // Setting the state it already has is refused with 0, as is an unknown frame.
    if (first < 0 || (frame->outlineShown != 0) == on) return 0;
    const int32_t count = static_cast<int32_t>(frame->pieces.size());
    // Erasing has to happen while the outlines still have their rectangles, and drawing only after
    // they got them back.
    if (!on) EraseRange(first, count);
    frame->outlineShown = on ? 1 : 0;
    for (int32_t i = 0; i < count; ++i) {
        if (auto* outline = dynamic_cast<CRirRectangle*>(Primitive(first + i))) {
            outline->SetRect(on ? frame->pieces[static_cast<size_t>(i)].clip : gfx::Rect{});
        }
    }
    if (on) DrawRange(first, count);
    return 1;
}

int32_t CAFrameTracker::SetFrameRect(CFrameMarkRecord* frame, const gfx::Rect& rect) {
    if (frame == nullptr) return 0;
    // The rectangle is just stored with the record; it neither moves the pieces nor redraws
    // anything. The frame is tested for null alone, so it must be one still held.
    frame->frameRect = rect;
    return 1;
}

int32_t CAFrameTracker::GetFrameRect(const CFrameMarkRecord* frame, gfx::Rect& rect) const {
    if (frame == nullptr) return 0;
    rect = frame->frameRect;
    return 1;
}

int32_t CAFrameTracker::DisableHandles(CFrameMarkRecord* frame) {
    if (frame == nullptr) return 0;
    // From here on SetHandleMask refuses the frame and FinishBand no longer measures its handles.
    // The handle primitives stay in the list, so the indices hold.
    frame->noHandles = 1;
    return 1;
}

void CAFrameTracker::PrepareAttributes(const CViewSettings* /*settings*/) {
    const int32_t style = GetLineStyle() == 1 ? 1 : 0;
    if (CRirPen* pen = GetPen()) {
        pen->colour = kMarkPenColour;
        pen->style = style;
    }
    // The hot pen does not exist before the first MakeHandle call.
    if (hotPen_) hotPen_->style = style;
}

void CAFrameTracker::BeginClip(IMarkSheet& sheet, const gfx::Rect* clip) {
    // Handles keep their size in pixels: a new scale measures them again.
    CRirCanvas* canvas = sheet.Canvas();
    int32_t scaleX = 0;
    int32_t scaleY = 0;
    // Only the horizontal scale is compared, as it is the one ReadHandleSize stores. Measuring
    // comes before the inherited call, so that this painting already uses the new size.
    if (canvas != nullptr && canvas->GetScale(scaleX, scaleY) != 0 && scaleX != scale_ && ReadHandleSize(sheet)) {
        MeasureAllHandles();
    }
    CABandTracker::BeginClip(sheet, clip);
}

// ---- the anchor mark ----

std::optional<gfx::Rect> CAFrameTracker::AnchorSquare(IMarkSheet& sheet, int32_t extent) {
    CRirCanvas* canvas = sheet.Canvas();
    std::vector<DrawHint> visible;
    sheet.VisiblePages(visible);
    // The anchor has no square on a sheet where its page is not visible; callers then skip that
    // sheet.
    if (canvas == nullptr || std::none_of(visible.begin(), visible.end(), [&](const DrawHint& page) { return page.Equals(anchor_.page); })) {
        return std::nullopt;
    }
    const auto origin = sheet.PageOrigin(anchor_.page);
    gfx::Point client;
    if (!origin || canvas->LogicalToDevicePoint({plat::SaturateInt32(int64_t{origin->x} + anchor_.x),
                                                 plat::SaturateInt32(int64_t{origin->y} + anchor_.y)},
                                                client) == 0) {
        return std::nullopt;
    }
    // In vertical writing the picture lies to the left of its point: a client x of 200 gives a
    // left edge of 184, in horizontal writing 200. The shift is the picture's width even when a
    // larger extent is asked for.
    const int64_t left = IsVertical() ? int64_t{client.x} - kAnchorPixels : client.x;
    return gfx::Rect{plat::SaturateInt32(left), client.y, plat::SaturateInt32(left + extent),
                     plat::SaturateInt32(int64_t{client.y} + extent)};
}

void CAFrameTracker::DrawAnchor(IMarkSheet& sheet) {
    const CViewSettings* settings = sheet.Settings();
    if (IsSuppressed() || (settings != nullptr && (settings->Current().markFlags & kTrackerPaintSuspended) != 0)) return;
    const auto square = AnchorSquare(sheet, kAnchorPixels);
    // The picture's runs add up to 16 pixels to the corner in plain 32-bit arithmetic, so a square
    // too near the limit is not drawn.
    if (!square || !FitsMoved(*square, kAnchorPixels, kAnchorPixels)) return;
    // An empty paint clip means no restriction, not an empty area.
    const gfx::Rect limit = PaintClip().IsEmpty() ? *square : square->Intersect(PaintClip());
    if (limit.IsEmpty()) return;
    // The background goes first, since the runs cover only the set pixels of the picture.
    static_cast<void>(sheet.FillClient(limit, sheet.Background()));
    ForEachAnchorGlyphRun({square->left, square->top}, [&](const gfx::Rect& pixels) {
        const gfx::Rect run = pixels.Intersect(limit);
        if (!run.IsEmpty()) static_cast<void>(sheet.FillClient(run, kAnchorInk));
    });
}

void CAFrameTracker::InvalidateAnchor(IMarkSheet& sheet) {
    // The invalidated square is one pixel larger than the drawn one at the right and bottom.
    if (const auto square = AnchorSquare(sheet, kAnchorPixels + 1)) sheet.Invalidate(*square);
}

void CAFrameTracker::ForAnchor(const CTileSheet* sheet, bool draw) {
    IMarkSheets* sheets = GetSheets();
    // Works only while the anchor counts as shown, for invalidating as well as drawing. Without a
    // sheet given, all sheets of the window are visited.
    if (anchorShown_ == 0 || sheets == nullptr) return;
    const auto visit = [&](IMarkSheet& target) {
        if (draw) {
            DrawAnchor(target);
        } else {
            InvalidateAnchor(target);
        }
    };
    if (sheet != nullptr) {
        sheets->WithSheet(sheet, nullptr, visit);
    } else {
        sheets->ForEachSheet(GetWindowId(), visit);
    }
}

int32_t CAFrameTracker::ShowAnchor(const CTrackPos& point) {
    // A second anchor is refused, so moving it takes HideAnchor and then ShowAnchor. While the
    // mark is hidden the point is only kept, and Show draws it later.
    if (anchorShown_ != 0) return 0;
    anchor_ = point;
    anchorShown_ = 1;
    if (IsShown()) ForAnchor(nullptr, true);
    return 1;
}

int32_t CAFrameTracker::HideAnchor() {
    if (anchorShown_ == 0) return 0;
    // Must come before the flag is cleared, as ForAnchor does nothing afterwards and the picture
    // would stay on the screen.
    ForAnchor(nullptr, false);
    anchorShown_ = 0;
    return 1;
}

void CAFrameTracker::Show(const CTileSheet* sheet) {
    // Tested before the inherited call, which changes the state; a repeated Show therefore does
    // not draw the anchor again.
    if (IsShown()) return;
    CABandTracker::Show(sheet);
    ForAnchor(sheet, true);
}

void CAFrameTracker::Hide(const CTileSheet* sheet) {
    if (!IsShown()) return;
    CABandTracker::Hide(sheet);
    ForAnchor(sheet, false);
}

int32_t CAFrameTracker::PaintOnSheet(const CTileSheet* sheet, const DeviceContext* dc, const gfx::Rect& clip) {
    const int32_t drawn = CABandTracker::PaintOnSheet(sheet, dc, clip);
    IMarkSheets* sheets = GetSheets();
    if (!IsShown() || IsSuppressed() || anchorShown_ == 0 || sheets == nullptr || sheet == nullptr) return drawn;
    sheets->WithSheet(sheet, dc, [&](IMarkSheet& target) {
        // Limits the anchor to the part being repainted. The clip is emptied again afterwards, so
        // that a later direct drawing is not cut by it.
        SetPaintClip(clip);
        DrawAnchor(target);
        SetPaintClip({});
    });
    // The result is that of the inherited painting; the anchor does not count in it.
    return drawn;
}

// ---- hit tests ----

gfx::Rect CAFrameTracker::AnchorHitRect() const {
    // The anchor's square of 16 pixels in page units, as measured with the handles.
    const int64_t width = int64_t{handleSize_.width} * kAnchorPixels / kHandlePixels;
    // Multiplies before dividing, in 64 bits, so that the units per pixel are not rounded first.
    const int64_t height = int64_t{handleSize_.height} * kAnchorPixels / kHandlePixels;
    // Lies to the left of the point in vertical writing, as the drawn picture does.
    const int64_t left = IsVertical() ? int64_t{anchor_.x} - width : anchor_.x;
    return {plat::SaturateInt32(left), anchor_.y, plat::SaturateInt32(left + width), plat::SaturateInt32(int64_t{anchor_.y} + height)};
}

int32_t CAFrameTracker::HitTest(const CTrackPos& point, TrackHit& result) {
    // The first frame in the order they were added wins where frames overlap, and its handles are
    // looked at only once one of its pieces contains the point.
    for (const auto& frame : frames_) {
        for (const CTrackShape& piece : frame->pieces) {
            if (!piece.Contains(point)) continue;
            const gfx::Rect& r = piece.clip;
            // The border is the exact edge coordinate, without any tolerance.
            const bool border = point.x == r.left || point.x == r.right || point.y == r.top || point.y == r.bottom;
            result = {frame.get(), border ? kHitBorder : kHitInside, 0};
            for (int32_t ordinal = 0; ordinal < kHandleCount; ++ordinal) {
                const int32_t bit = 1 << ordinal;
                const CRirRectangle* handle = HandleOf(frame.get(), bit);
                const CTrackShape* record = Record(HandleIndex(frame.get(), bit));
                // Positions are relative to a page, so a handle on another page could have the
                // same numbers; its record's page must match.
                if ((frame->handleMask & bit) == 0 || handle == nullptr || record == nullptr || !record->page.Equals(point.page)) continue;
                const gfx::Rect& box = handle->GetRect();
                if (point.x >= box.left && point.x <= box.right && point.y >= box.top && point.y <= box.bottom) {
                    // A handle takes precedence over border and inside; where handles overlap, the
                    // lowest bit wins.
                    result = {frame.get(), kHitHandle, bit};
                    break;
                }
            }
            return 1;
        }
    }
    IMarkSheets* sheets = GetSheets();
    const CViewSettings* settings = sheets != nullptr ? sheets->ActiveSettings() : nullptr;
    // The anchor is asked for after all frames, and only while the view settings have its
    // decoration on. Its right and bottom edges are outside, unlike those of a handle.
    if (anchorShown_ != 0 && settings != nullptr && settings->HasPageDeco(kAnchorHitDeco, kTargetCurrent) &&
        anchor_.page.Equals(point.page) && InsideHalfOpen(AnchorHitRect(), point.x, point.y)) {
        result = {nullptr, kHitAnchor, 0};
        return 1;
    }
    // Outside every frame nothing is hit (not the first frame).
    return 0;
}

std::pair<CFrameMarkRecord*, int32_t> CAFrameTracker::HitTestPoint(int32_t x, int32_t y) {
    IMarkSheets* sheets = GetSheets();
    const auto page = sheets != nullptr ? sheets->ActivePage(GetWindowId()) : std::nullopt;
    TrackHit hit;
    // The coordinates are taken as lying on the window's active page; without one there is no hit.
    if (!page || HitTest(CTrackPos{x, y, *page}, hit) == 0) return {nullptr, kPointNoHit};
    auto* frame = static_cast<CFrameMarkRecord*>(hit.frame);
    switch (hit.code) {
        case kHitBorder:
        case kHitInside: return {frame, hit.code};
        // Frame and handle travel in one code: bit 8 has ordinal 3 and gives kPointFirstHandle +
        // 3.
        case kHitHandle: return {frame, kPointFirstHandle + OrdinalOf(hit.handle)};
        case kHitAnchor: return {nullptr, kPointAnchor};
        default: return {nullptr, kPointNoHit};
    }
}

}  // namespace vlk
