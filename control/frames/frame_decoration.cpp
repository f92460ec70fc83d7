/*
 * Stores, reads back and clips against a box frame's border, background and wrap outline. Writing
 * starts from Chunks(), whose list AppendChunks and Write put out under tags; reading runs through
 * CDecorationChunkReader, which gathers the parts in a copy and commits them only after the last
 * expected chunk. The clipping and hit methods ask BuildWrapShape for a shape, which stays in its
 * slot until ReleaseShapes. The parts are public, so code that changes one directly must release
 * the shapes itself, as the methods here that replace a part do.
 */
#include "control/frames/frame_decoration.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

#include "control/frames/chunk_buffer.h"
#include "control/frames/frame_wrap.h"
#include "platform/util/byte_order.h"

namespace vlk {
namespace {

std::vector<uint8_t> BackgroundBody(const CFrameBackground& background) {
    std::vector<uint8_t> body;
    plat::BigEndianAppender out(body);
    out.Append(background.leadingWord);
    out.AppendBytes(background.data);
    return body;
}

std::vector<uint8_t> OutlineKindBody(const CFrameOutline& outline) {
    std::vector<uint8_t> body;
    plat::BigEndianAppender out(body);
    out.Append(outline.kind);
    out.Append(outline.secondWord);
    return body;
}

// All 104 points are stored whatever the number in use, so the body is always 5 × 4 + 104 × 8 =
// 852 bytes, the one size the reader takes.
std::vector<uint8_t> OutlinePolygonBody(const CFrameOutline& outline) {
    std::vector<uint8_t> body;
    plat::BigEndianAppender out(body);
    out.AppendInts(std::span<const int32_t>(outline.values));
    for (const plat::gfx::Point& point : outline.points) {
        out.Append(point.x);
        out.Append(point.y);
    }
    return body;
}

// A part held as its own bytes: the undo journal keeps it in this process only.
template <class Part>
std::vector<uint8_t> PartBytes(const Part& part) {
    // The block is a raw memory image; a part that gained a member owning memory, such as a
    // vector, would have its pointer copied, so it must fail to compile here.
    static_assert(std::is_trivially_copyable_v<Part>);
    std::vector<uint8_t> bytes(sizeof(Part));
    std::memcpy(bytes.data(), &part, sizeof(Part));
    return bytes;
}

template <class Part>
bool PartFromBytes(Part& part, std::span<const uint8_t> bytes) {
    if (bytes.size() != sizeof(Part)) return false;
    std::memcpy(&part, bytes.data(), sizeof(Part));
    return true;
}

plat::gfx::Rect ToGfxRect(const FrameRect& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }
FrameRect ToFrameRect(const plat::gfx::Rect& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

// The smallest rectangle around both, any gap between them included: (0, 0, 10, 10) and (20, 5,
// 30, 15) give (0, 0, 30, 15).
FrameRect UniteRects(const FrameRect& a, const FrameRect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

}  // namespace

void CFrameDecoration::CopyFrom(const CFrameDecoration& source) {
    // Copying onto itself changes no part, so the cached shapes stay valid and are kept.
    if (&source == this) return;
    ReleaseShapes();
    border = source.border;
    background = source.background;
    outline = source.outline;
}

// The two conditions must match the steps in CDecorationChunkReader::Take, which derives the next
// expected tag from the same two values; a chunk written under another condition would be refused
// on reading.
std::vector<CFrameDecoration::Chunk> CFrameDecoration::Chunks() const {
    std::vector<Chunk> chunks;
    chunks.push_back({kDecorationBorderTag, {}});
    WriteFrameBorder(border, chunks.back().body);
    if (border.backgroundPresent != 0) chunks.push_back({kDecorationBackgroundTag, BackgroundBody(background)});
    chunks.push_back({kDecorationOutlineKindTag, OutlineKindBody(outline)});
    if (outline.kind == CFrameOutline::kPolygon) chunks.push_back({kDecorationOutlinePolygonTag, OutlinePolygonBody(outline)});
    return chunks;
}

// Each chunk has a 4-byte head. A decoration with neither background nor polygon takes 88 + 12 =
// 100 bytes, one with both 88 + 246 + 12 + 856 = 1202.
void CFrameDecoration::AppendChunks(std::vector<uint8_t>& out) const {
    plat::BigEndianAppender head(out);
    for (const Chunk& chunk : Chunks()) {
        head.Append(chunk.tag);
        head.Append(static_cast<uint16_t>(chunk.body.size()));
        head.AppendBytes(chunk.body);
    }
}

size_t CFrameDecoration::Write(plat::IStream* stream) const {
    CChunkBuffer buffer(CChunkBuffer::kWriterCapacity);
    size_t written = 0;
    for (const Chunk& chunk : Chunks()) {
        buffer.Clear();
        buffer.AppendBytes(chunk.body);
        const size_t bytes = buffer.WriteChunk(stream, chunk.tag);
        // A failure ends the loop, but the chunks before it have already gone to the stream; the 0
        // tells the caller not to count on them.
        if (bytes == 0) return 0;
        written += bytes;
    }
    return written;
}

size_t CFrameDecoration::Read(plat::IStream* stream) {
    CDecorationChunkReader reader(*this);
    CChunkBuffer buffer;
    size_t consumed = 0;
    // The reader decides after each chunk whether another follows, so nothing is read from the
    // stream beyond the last chunk of the decoration.
    while (reader.ExpectedTag() != 0) {
        uint16_t tag = 0;
        if (!buffer.ReadChunk(stream, tag) || !reader.Take(tag, buffer.GetBody())) return 0;
        consumed += CChunkBuffer::kHeadSize + buffer.GetLength();
    }
    return reader.CommitTo(*this) ? consumed : 0;
}

size_t CFrameDecoration::ReadChunks(std::span<const uint8_t> bytes) {
    CDecorationChunkReader reader(*this);
    plat::BigEndianReader in(bytes);
    while (reader.ExpectedTag() != 0) {
        const uint16_t tag = in.U16();
        const uint16_t length = in.U16();
        // The length must be checked before subspan, whose behaviour is undefined for a range that
        // runs past the end.
        if (!in.Ok() || length > in.Remaining()) return 0;
        const std::span<const uint8_t> body = bytes.subspan(in.Position(), length);
        if (!in.Skip(length) || !reader.Take(tag, body)) return 0;
    }
    // Bytes after the last chunk are no error; the position returned tells the caller where they
    // begin.
    return reader.CommitTo(*this) ? in.Position() : 0;
}

std::vector<uint8_t> CFrameDecoration::SavePart(Part part) const {
    switch (part) {
        case Part::kBorder: return PartBytes(border);
        case Part::kBackground: return PartBytes(background);
        case Part::kOutline: return PartBytes(outline);
    }
    return {};
}

bool CFrameDecoration::RestorePart(Part part, std::span<const uint8_t> bytes) {
    bool restored = false;
    switch (part) {
        case Part::kBorder: restored = PartFromBytes(border, bytes); break;
        case Part::kBackground: restored = PartFromBytes(background, bytes); break;
        case Part::kOutline: restored = PartFromBytes(outline, bytes); break;
    }
    // The cached shapes were built from the part just replaced. A refused block changes nothing,
    // so the shapes then stay.
    if (restored) ReleaseShapes();
    return restored;
}

// Returns the slot itself, not a copy of the pointer, so that a shape built through it stays
// cached. Any mode other than outline or box lands in the background slot, so an unchecked mode
// must be refused before the call.
plat::gfx::WrapShape*& CFrameDecoration::SlotOf(int32_t mode) {
    switch (mode) {
        case kShapeOutline: return shapes_[0];
        case kShapeBox: return shapes_[1];
        default: return shapes_[2];
    }
}

int32_t CFrameDecoration::BuildWrapShape(int32_t mode, const FrameRect& frame) {
    if (mode != kShapeBox && mode != kShapeOutline && mode != kShapeBackground) return 0;
    plat::gfx::WrapShape*& slot = SlotOf(mode);
    // The slot is found by mode alone and frame is not compared: a shape built on one rectangle
    // also answers for the next. After a move or resize the shapes must be released first.
    if (slot != nullptr) return 1;

    const plat::gfx::WrapRectBlock rects{ToGfxRect(frame), ToGfxRect(frame)};
    plat::gfx::DecorationBorder shapeBorder;
    shapeBorder.backgroundPresent = border.backgroundPresent;
    plat::gfx::DecorationOutline shapeOutline;
    shapeOutline.kind = outline.kind;
    shapeOutline.pointsInUse = outline.PointsInUse();
    std::copy(outline.points.begin(), outline.points.end(), shapeOutline.points);
    plat::gfx::DecorationBackground shapeBackground;
    shapeBackground.leadingWord = background.leadingWord;
    std::copy(background.data.begin(), background.data.end(), shapeBackground.data);

    // The descriptor holds only pointers to the locals above, so they have to outlive the call
    // below.
    plat::gfx::WrapShapeDescriptor descriptor;
    descriptor.rects = &rects;
    descriptor.border = &shapeBorder;
    descriptor.outline = &shapeOutline;
    descriptor.background = &shapeBackground;
    return plat::gfx::CreateDodgeHandle(slot, descriptor, mode);
}

int32_t CFrameDecoration::ClipToShape(FrameRect& rect, const FrameRect& clip) {
    FrameRect common;
    // Tested first, so that a frame outside the band costs no shape. The overlap also serves as
    // the answer when no outline shape can be built.
    if (!IntersectFrameRects(rect, clip, common)) return 0;
    if (BuildWrapShape(kShapeOutline, rect) == 0) {
        rect = common;
        return 1;
    }
    const plat::gfx::Rect band = ToGfxRect(clip);
    plat::gfx::Rect covered;
    const bool byOutline = plat::gfx::GetOuttoWkzr(SlotOf(kShapeOutline), band, 0, covered) != 0;
    plat::gfx::Rect painted;
    // rect must still be the whole frame here. Narrowed to the outline's answer earlier, it would
    // give a background shape built on the cut rectangle, and that shape would stay cached.
    const bool byBackground = BuildWrapShape(kShapeBackground, rect) != 0 &&
                              plat::gfx::GetOuttoWkzr(SlotOf(kShapeBackground), band, 0, painted) != 0;
    if (byOutline && byBackground) {
        rect = UniteRects(ToFrameRect(covered), ToFrameRect(painted));
    } else if (byOutline || byBackground) {
        rect = ToFrameRect(byOutline ? covered : painted);
    } else {
        return 0;
    }
    return 1;
}

// Works on a temporary copy, because turned shapes in this decoration's own slots would answer
// later calls for ordinary bands. The turned shape is therefore built anew on each call and
// released with the copy. Exchanging the axes twice gives the original back: (10, 20, 110, 70)
// becomes (20, 10, 70, 110) and returns the same way. On 0 rect is unchanged.
int32_t CFrameDecoration::ClipColumnToShape(FrameRect& rect, const FrameRect& clip) const {
    const auto transpose = [](const FrameRect& r) { return FrameRect{r.top, r.left, r.bottom, r.right}; };
    CFrameDecoration across;
    across.CopyFrom(*this);
    for (plat::gfx::Point& point : across.outline.points) std::swap(point.x, point.y);
    FrameRect turned = transpose(rect);
    if (across.ClipToShape(turned, transpose(clip)) == 0) return 0;
    rect = transpose(turned);
    return 1;
}

int32_t CFrameDecoration::ClipToShapeEx(FrameRect& rect, const FrameRect& clip, bool toLeft) {
    // Without a box shape the answer is the plain overlap, not stretched to an edge or to the
    // band's height.
    if (BuildWrapShape(kShapeBox, rect) == 0) {
        FrameRect common;
        if (!IntersectFrameRects(rect, clip, common)) return 0;
        rect = common;
        return 1;
    }
    const uint32_t flags = plat::gfx::kWrapBandHeight | (toLeft ? plat::gfx::kWrapToBandLeft : plat::gfx::kWrapToBandRight);
    plat::gfx::Rect covered;
    if (plat::gfx::GetOuttoWkzr(SlotOf(kShapeBox), ToGfxRect(clip), flags, covered) == 0) return 0;
    rect = ToFrameRect(covered);
    return 1;
}

// Uses the same cached outline shape as ClipToShape, so both must be called with the same frame
// rectangle between releases. On 0 inside is not set.
int32_t CFrameDecoration::HitOutline(const FrameRect& frame, plat::gfx::Point point, bool& inside) {
    if (BuildWrapShape(kShapeOutline, frame) == 0) return 0;
    inside = plat::gfx::WrapShapeContains(SlotOf(kShapeOutline), point);
    return 1;
}

void CFrameDecoration::ReleaseShapes() {
    for (plat::gfx::WrapShape*& slot : shapes_) {
        if (slot != nullptr) plat::gfx::DeleteDodgeHandle(slot);
    }
}

CDecorationChunkReader::CDecorationChunkReader(const CFrameDecoration& start)
    : border_(start.border), background_(start.background), outline_(start.outline) {}

uint16_t CDecorationChunkReader::ExpectedTag() const {
    switch (step_) {
        case Step::kBorder: return kDecorationBorderTag;
        case Step::kBackground: return kDecorationBackgroundTag;
        case Step::kOutlineKind: return kDecorationOutlineKindTag;
        case Step::kOutlinePolygon: return kDecorationOutlinePolygonTag;
        case Step::kDone: break;
    }
    return 0;
}

// The step moves on only when a chunk is accepted. Parts may be half filled after a refusal, which
// does no harm to the decoration being read, since CommitTo then refuses.
bool CDecorationChunkReader::Take(uint16_t tag, std::span<const uint8_t> body) {
    if (tag != ExpectedTag() || tag == 0) return false;
    plat::BigEndianReader in(body);
    switch (step_) {
        case Step::kBorder:
            // A border of another size is passed over: the border keeps what it holds.
            if (body.size() == CFrameBorder::kChunkSize && !ReadFrameBorder(body, border_)) return false;
            // After a border of another size this is the flag of the starting decoration, which
            // then decides whether a background chunk is expected.
            step_ = border_.backgroundPresent != 0 ? Step::kBackground : Step::kOutlineKind;
            return true;
        case Step::kBackground:
            if (body.size() != CFrameBackground::kChunkSize) return false;
            background_.leadingWord = in.U16();
            if (!in.ReadBytes(background_.data)) return false;
            step_ = Step::kOutlineKind;
            return true;
        case Step::kOutlineKind:
            if (body.size() != CFrameOutline::kKindChunkSize) return false;
            outline_.kind = in.I32();
            outline_.secondWord = in.I32();
            step_ = outline_.kind == CFrameOutline::kPolygon ? Step::kOutlinePolygon : Step::kDone;
            return true;
        case Step::kOutlinePolygon: {
            if (body.size() != CFrameOutline::kPolygonChunkSize) return false;
            // Starts from outline_ to keep the kind and second word taken in the step before.
            CFrameOutline read = outline_;
            if (!in.ReadInts(std::span<int32_t>(read.values))) return false;
            // The points in use index the fixed point list.
            if (read.PointsInUse() < 0 || static_cast<size_t>(read.PointsInUse()) > CFrameOutline::kMaxPoints) return false;
            for (plat::gfx::Point& point : read.points) {
                point.x = in.I32();
                point.y = in.I32();
            }
            if (!in.Ok()) return false;
            outline_ = read;
            step_ = Step::kDone;
            return true;
        }
        case Step::kDone: break;
    }
    return false;
}

// Parts without a chunk pass through as they were at the start: with an outline kind other than
// polygon, the target keeps its earlier points.
bool CDecorationChunkReader::CommitTo(CFrameDecoration& target) const {
    if (step_ != Step::kDone) return false;
    target.ReleaseShapes();
    target.border = border_;
    target.background = background_;
    target.outline = outline_;
    return true;
}

}  // namespace vlk
