// Runs arbitrary bytes as a sequence of feedback-mark operations (marks of every kind made,
// shown, hidden, given points, areas and pages, hit-tested and removed) on two small sheets
// that show a few pages. Whatever the geometry, the marks drawn in exclusive-or must leave the
// sheets as they were once every mark is hidden, and nothing may crash or grow without bound.
// The input: one byte an operation, its numbers after it (coordinates as signed 16-bit values,
// scaled by the operation's byte so that far and near points both come up).
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "control/view/feedback/band_tracker.h"
#include "control/view/feedback/frame_tracker.h"
#include "control/view/feedback/grid_tracker.h"
#include "control/view/feedback/segment_chain_tracker.h"
#include "control/view/feedback/stroke_tracker.h"
#include "control/view/feedback/tracker_kinds.h"
#include "control/view/feedback/tracker_list.h"
#include "control/view/feedback/zoom_tracker.h"
#include "platform/util/saturate.h"
#include "tests/support/bitmap_mark_sheets.h"

namespace {

using namespace vlk;
namespace gfx = plat::gfx;

using vlk::testing::FakeMarkSheet;
using vlk::testing::FakeMarkSheets;

constexpr int32_t kSide = 64;
constexpr int32_t kShownPages = 4;

void Check(bool condition) {
    if (!condition) std::abort();
}

// Reads past the end give zeros, so an operation cut short still gets all its numbers and no
// caller has to check the length. What a byte means depends on the reads before it, so adding or
// dropping a read changes how the rest of an input is understood.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool AtEnd() const { return at_ >= bytes_.size(); }
    uint8_t Byte() { return at_ < bytes_.size() ? bytes_[at_++] : 0; }
    // The product always fits: at the largest scale, -32768 * 65536 is exactly the lowest 32-bit
    // value and 32767 * 65536 is 2147418112.
    int32_t Coordinate(int32_t scale) {
        const auto value = static_cast<int16_t>((Byte() << 8) | Byte());
        return value * scale;
    }
    // The second number runs from 0 to 5 while the sheets are given pages 0 to 3, so pages that
    // are not shown come up too.
    DrawHint Page() { return DrawHint{Byte() % 7 == 6 ? 1 : 0, Byte() % 6}; }
    CTrackPos Pos(int32_t scale) {
        CTrackPos pos;
        pos.x = Coordinate(scale);
        pos.y = Coordinate(scale);
        pos.page = Page();
        return pos;
    }
    // Gives 0 to 5 areas, each 0 to 63 scaled units wide and high, so empty lists and empty
    // rectangles both occur.
    std::vector<CTrackShape> Areas(int32_t scale) {
        std::vector<CTrackShape> areas(Byte() % 6);
        for (CTrackShape& area : areas) {
            const int32_t x = Coordinate(scale);
            const int32_t y = Coordinate(scale);
            const int64_t width = int64_t{Byte() % 64} * scale;
            const int64_t height = int64_t{Byte() % 64} * scale;
            // The sums are made in 64 bits and then clamped: x = 2147418112 plus a width of 65536
            // is one past the 32-bit limit and becomes 2147483647, where a 32-bit sum would
            // overflow.
            area.clip = gfx::Rect{x, y, plat::SaturateInt32(x + width), plat::SaturateInt32(y + height)};
            area.page = Page();
        }
        return areas;
    }
    std::vector<CTrackPos> Points(int32_t scale) {
        std::vector<CTrackPos> points(Byte() % 8);
        for (CTrackPos& point : points) point = Pos(scale);
        return points;
    }

private:
    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
};

// Coordinates are near the sheet mostly; one operation byte in eight takes them far out.
int32_t ScaleOf(uint8_t op) {
    // The top three bits choose the scale while op % 24 chooses the operation. Each scale covers
    // at least 32 consecutive byte values, so every operation can occur at every scale; byte 243,
    // for example, is operation 3 at scale 65536.
    switch (op >> 5) {
        case 7: return 65536;
        case 6: return 7;
        default: return 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Two tiles of 64 pixels square showing pages 0-3 side by side, 16 pixels apart.
    FakeMarkSheet first(1, {kSide, kSide});
    FakeMarkSheet second(2, {kSide, kSide});
    for (FakeMarkSheet* sheet : {&first, &second}) {
        // The anchor mark is opaque, not exclusive-or: it is left out of the pixels compared.
        sheet->skipOpaque = true;
        for (int32_t page = 0; page < kShownPages; ++page) sheet->ShowPage(page, {page * 16, 0});
    }
    // The list takes over this object, so the active page is set before the move. The two sheets
    // stay locals declared ahead of the list and thus outlive it.
    auto sheets = std::make_unique<FakeMarkSheets>(std::vector{&first, &second});
    sheets->activePage = DrawHint{0, 1};
    CATrackerList list(nullptr, std::move(sheets));
    // Plain pointers to marks that the list creates and removes; a mark must leave this vector
    // when it is removed, or a later pick would reach it.
    std::vector<CATracker*> marks;
    // Records of all frame marks together, so an operation may be handed a record that belongs to
    // another mark.
    std::vector<CFrameMarkRecord*> frames;
    Reader in(std::span(data, size));
    // Each round takes at least the operation byte, so the loop ends, and the number of marks made
    // is bounded by the input's length.
    while (!in.AtEnd()) {
        const uint8_t op = in.Byte();
        const int32_t scale = ScaleOf(op);
        const uint8_t pick = in.Byte();
        // Null until a mark exists. The cases below test the pointer or use dynamic_cast, which
        // gives null for a null pointer as well as for a mark of another kind.
        CATracker* mark = marks.empty() ? nullptr : marks[pick % marks.size()];
        // Takes a byte only when there are records to choose from; otherwise it gives null and the
        // next number starts at that byte.
        const auto frameOf = [&]() -> CFrameMarkRecord* { return frames.empty() ? nullptr : frames[in.Byte() % frames.size()]; };
        switch (op % 24) {
            case 0:
                if (CATracker* made = list.Create(404, pick % 11)) marks.push_back(made);
                break;
            // Show and Hide come in any order and number. Drawing in exclusive-or twice erases, so
            // a mark shown twice and hidden once must still end with no pixels left.
            case 1: if (mark) mark->Show(); break;
            case 2: if (mark) mark->Hide(); break;
            case 3:
                // When the mark is of another kind no numbers are read, and the bytes that would
                // have been its geometry become the next operations. This holds for the other
                // kind-specific cases too.
                if (auto* band = dynamic_cast<CABandTracker*>(mark)) {
                    const CTrackPos start = in.Pos(scale);
                    const CTrackPos end = in.Pos(scale);
                    const auto areas = in.Areas(scale);
                    // The result is dropped because refusing odd geometry is allowed; what counts
                    // is the pixels at the end.
                    static_cast<void>(band->SetBand(start, end, areas));
                }
                break;
            case 4:
                if (auto* stroke = dynamic_cast<CAStrokeTracker*>(mark)) {
                    const CTrackPos start = in.Pos(scale);
                    const CTrackPos end = in.Pos(scale);
                    const auto areas = in.Areas(scale);
                    static_cast<void>(stroke->SetStroke(start, end, areas));
                }
                break;
            case 5:
                if (auto* cross = dynamic_cast<CACrossStrokeTracker*>(mark)) {
                    if (in.Byte() & 1) {
                        static_cast<void>(cross->AddCross(in.Pos(scale)));
                    } else {
                        static_cast<void>(cross->RemoveCross());
                    }
                }
                break;
            case 6:
                if (auto* grid = dynamic_cast<CAGridTracker*>(mark)) {
                    const bool divide = (in.Byte() & 1) != 0;
                    static_cast<void>(grid->SetPoints(in.Points(scale), divide));
                }
                break;
            case 7:
                if (auto* grid = dynamic_cast<CAGridTracker*>(mark)) {
                    const CTrackPos start = in.Pos(scale);
                    const CTrackPos end = in.Pos(scale);
                    const auto areas = in.Areas(scale);
                    static_cast<void>(grid->SetGrid(start, end, areas, (in.Byte() & 1) != 0));
                }
                break;
            case 8:
                if (auto* chain = dynamic_cast<CASegmentChainTracker*>(mark)) {
                    const auto points = in.Points(scale);
                    const auto areas = in.Areas(scale);
                    static_cast<void>(chain->SetPolyline(points, areas));
                }
                break;
            case 9:
            case 10:
                if (auto* chain = dynamic_cast<CASegmentChainTracker*>(mark)) {
                    const CTrackPos point = in.Pos(scale);
                    const auto areas = in.Areas(scale);
                    // With no areas read, the segment gets an empty clip on the point's own page.
                    const CTrackShape area = areas.empty() ? CTrackShape{{}, point.page} : areas.front();
                    static_cast<void>(op % 24 == 9 ? chain->AppendPoint(point, area) : chain->MoveEnd(point, area));
                }
                break;
            case 11:
                if (auto* chain = dynamic_cast<CASegmentChainTracker*>(mark)) static_cast<void>(chain->RemoveLastSegment());
                break;
            case 12:
                if (auto* zoom = dynamic_cast<CAZoomTracker*>(mark)) {
                    const CTrackPos corner1 = in.Pos(scale);
                    static_cast<void>(zoom->SetZoomRect(corner1, in.Pos(scale)));
                }
                break;
            case 13:
                if (auto* frame = dynamic_cast<CAFrameTracker*>(mark)) {
                    const CTrackPos corner1 = in.Pos(scale);
                    const gfx::Point corner2{in.Coordinate(scale), in.Coordinate(scale)};
                    if (CFrameMarkRecord* added = frame->AddFrame(corner1, corner2, in.Byte())) frames.push_back(added);
                }
                break;
            case 14:
                if (auto* frame = dynamic_cast<CAFrameTracker*>(mark)) {
                    CFrameMarkRecord* record = frameOf();
                    const CTrackPos start = in.Pos(scale);
                    const CTrackPos end = in.Pos(scale);
                    const auto areas = in.Areas(scale);
                    static_cast<void>(frame->MoveFrame(record, start, end, areas));
                }
                break;
            case 15:
                if (auto* frame = dynamic_cast<CAFrameTracker*>(mark)) {
                    CFrameMarkRecord* record = frameOf();
                    // Only a result of 1 drops the record from the list; after any other result it
                    // can still be picked.
                    if (frame->RemoveFrame(record) == 1) std::erase(frames, record);
                }
                break;
            case 16:
                if (auto* frame = dynamic_cast<CAFrameTracker*>(mark)) {
                    CFrameMarkRecord* record = frameOf();
                    const uint8_t what = in.Byte();
                    // Handle numbers and masks are passed as whole bytes, 0 to 255, with no
                    // reduction to a valid range.
                    switch (what % 4) {
                        case 0: static_cast<void>(frame->SetHotHandle(record, in.Byte())); break;
                        case 1: static_cast<void>(frame->SetOutlineShown(record, (in.Byte() & 1) != 0)); break;
                        case 2: static_cast<void>(frame->SetHandleMask(record, in.Byte())); break;
                        default: static_cast<void>(frame->DisableHandles(record)); break;
                    }
                }
                break;
            case 17:
                if (auto* frame = dynamic_cast<CAFrameTracker*>(mark)) {
                    if (in.Byte() & 1) {
                        static_cast<void>(frame->ShowAnchor(in.Pos(scale)));
                    } else {
                        static_cast<void>(frame->HideAnchor());
                    }
                }
                break;
            case 18:
                if (mark) {
                    TrackHit hit;
                    static_cast<void>(mark->HitTest(in.Pos(scale), hit));
                }
                if (auto* frame = dynamic_cast<CAFrameTracker*>(mark)) {
                    const auto [record, code] = frame->HitTestPoint(in.Coordinate(scale), in.Coordinate(scale));
                    // The code must lie in 1 to 12 even when no record is hit, and a record may
                    // only come from a mark that has frames.
                    Check(code >= 1 && code <= 12);
                    Check(record == nullptr || frame->FrameCount() > 0);
                }
                break;
            case 19: if (mark) static_cast<void>(mark->SetLineStyle(in.Byte() % 3)); break;
            case 20: if (mark) static_cast<void>(mark->SetPageScope(in.Byte() % 4)); break;
            case 21:
                // The writing direction is the owner's, set before it gives geometry.
                if (mark) mark->SetVertical((in.Byte() & 1) != 0);
                break;
            case 22:
                if (mark) {
                    if (auto* frame = dynamic_cast<CAFrameTracker*>(mark)) {
                        // The mark's records must leave the shared list before the mark is
                        // removed, because afterwards neither the mark can be asked for them nor
                        // may the records be picked.
                        for (int32_t i = 0; i < frame->FrameCount(); ++i) std::erase(frames, frame->GetFrame(i));
                    }
                    Check(list.Remove(mark) == 1);
                    std::erase(marks, mark);
                }
                break;
            default: static_cast<void>(list.SetSuppressed(0)); break;
        }
    }
    // Hiding the remaining marks must bring both sheets back to blank. Marks removed earlier are
    // no longer in the vector, so any pixels they left behind also show up in these checks.
    for (CATracker* mark : marks) mark->Hide();
    Check(first.Inked() == 0);
    Check(second.Inked() == 0);
    return 0;
}
