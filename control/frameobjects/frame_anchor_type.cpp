// A frame's anchor type changed (see frame_controller.h): the checks whether a frame may take
// another anchor type, the move of its anchor to the line under its corner, the offsets that keep
// it at its rectangle, and its anchor's text laid out again. The caret site finds and edits the
// lines; the caret stays where it is.

#include <algorithm>
#include <cstdint>

#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/frame_placement.h"
#include "control/frames/client_document.h"
#include "control/frames/doc_frame.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

constexpr int16_t kTypeCharacter = CFrameTracker::kCharacterAnchor;
constexpr int16_t kTypeParagraph = CFrameTracker::kParagraphAnchor;
constexpr int16_t kTypePage = CFrameTracker::kPageAnchor;
// The page-frame base of a page-anchored frame placed against the page (else its body).
constexpr int16_t kPageFrameBasePage = 1;

// The shift that brings [from, to) inside [low, high); the near edge wins when it is too long.
int64_t ShiftInside(int64_t from, int64_t to, int64_t low, int64_t high) {
    int64_t shift = 0;
    if (to > high) shift = high - to;
    if (from + shift < low) shift = low - from;
    return shift;
}

// v scaled by num / den (den > num > 0): a positive extent stays at least 1.
int32_t Scaled(int32_t v, int64_t num, int64_t den) {
    if (v <= 0) return v;
    return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(v) * num / den, 1, INT32_MAX));
}

// The corner of a rectangle that its anchor line is sought under: top left, or top right in
// vertical writing.
CALayoutPoint AnchorCorner(const CALayoutRect& rect, bool vertical) {
    return {vertical ? std::max(rect.Left, rect.Right - 1) : rect.Left, rect.Top};
}

}  // namespace

CALayoutRect CFrameController::KeepRectInside(const CALayoutRect& rect, const CALayoutRect& bounds) {
    const int64_t dx = ShiftInside(rect.Left, rect.Right, bounds.Left, bounds.Right);
    const int64_t dy = ShiftInside(rect.Top, rect.Bottom, bounds.Top, bounds.Bottom);
    return {plat::SaturateInt32(rect.Left + dx), plat::SaturateInt32(rect.Top + dy), plat::SaturateInt32(rect.Right + dx),
            plat::SaturateInt32(rect.Bottom + dy)};
}

int CFrameController::FitSizeToBlock(const CALayoutRect& block, int32_t& width, int32_t& height, uint32_t mode) {
    const int64_t blockWidth = static_cast<int64_t>(block.Right) - block.Left;
    const int64_t blockHeight = static_cast<int64_t>(block.Bottom) - block.Top;
    int32_t w = width;
    int32_t h = height;
    // An empty block fits nothing: the size is kept.
    if ((mode & kFitWidth) != 0 && blockWidth > 0 && blockWidth < w) {
        h = Scaled(h, blockWidth, w);
        w = static_cast<int32_t>(blockWidth);
    }
    if ((mode & kFitHeight) != 0 && blockHeight > 0 && blockHeight < h) {
        w = Scaled(w, blockHeight, h);
        h = static_cast<int32_t>(blockHeight);
    }
    const bool changed = w != width || h != height;
    width = w;
    height = h;
    return changed ? 1 : 0;
}

const CALayoutObject* CFrameController::FindAnchorBoxOnPage(int32_t frame, int32_t page) const {
    int32_t line = -1;
    CALayoutKey key;
    if (page < 0 || layout_.GetFrameAnchorBox(frame, line, key) == 0) return nullptr;
    return layout_.FindObjectOnPage(page, key);
}

int CFrameController::GetFramePageRect(int32_t frame, CALayoutRect& out) const {
    const int32_t page = layout_.GetFramePage(frame);
    if (page < 0) return 0;
    if (frames_.GetFrameType(frame) == kTypePage) return PageRectOf(page, out);
    const CALayoutObject* box = FindAnchorBoxOnPage(frame, page);
    if (box == nullptr) return 0;
    out = box->GetInnerRect();
    return 1;
}

int CFrameController::GetFrameAnchorBox(int32_t frame, CFrameAnchorBox& out) const {
    const int32_t page = layout_.GetFramePage(frame);
    if (page < 0) return 0;
    if (frames_.GetFrameType(frame) == kTypePage) {
        CALayoutRect rect;
        if (PageRectOf(page, rect) == 0) return 0;
        out = {CALayoutKey{}, rect, rect, IsFrameAnchorVertical(frame)};
        return 1;
    }
    const CALayoutObject* box = FindAnchorBoxOnPage(frame, page);
    if (box == nullptr) return 0;
    out = {box->GetKey(), box->GetInnerRect(), box->GetInnerRect(), box->IsVerticalWriting() != 0};
    return 1;
}

FramePoint CFrameController::OffsetsToPlace(int32_t frame, const CALayoutRect& placed, const CALayoutRect& target) const {
    const int16_t hAlign = frames_.GetHAlign(frame);
    const int16_t vAlign = frames_.GetVAlign(frame);
    const int32_t hOffset = frames_.GetHOffset(frame);
    const int32_t vOffset = frames_.GetVOffset(frame);
    const int32_t page = layout_.GetFramePage(frame);
    if (frames_.GetFrameType(frame) == kTypePage) {
        // Against the page or its body, as the frame's page-frame base says.
        CALayoutRect container;
        CTextAreaContext* style = page >= 0 ? layout_.GetPageStyle(page) : nullptr;
        const bool onPage = frames_.GetPageFrameBase(frame) == kPageFrameBasePage;
        if (style != nullptr && (onPage ? layout_.GetPageRect(page, style, container)
                                        : layout_.GetBodyRect(page, style, container))) {
            const frame_placement::COffsets offsets = frame_placement::OffsetsFromRect(target, container, hAlign, vAlign);
            return {offsets.First, offsets.Second};
        }
        return {hOffset, vOffset};
    }
    const CALayoutObject* box = FindAnchorBoxOnPage(frame, page);
    if (box == nullptr) return {hOffset, vOffset};
    const int32_t line = AnchorLineOf(frame, placed, box->IsVerticalWriting() != 0);
    if (box->IsVerticalWriting() == 0) {
        const frame_placement::COffsets offsets =
            frame_placement::OffsetsFromRectAndLine(target, box->GetInnerRect(), 0, line, hAlign, false);
        return {offsets.First, offsets.Second};
    }
    const frame_placement::COffsets offsets =
        frame_placement::OffsetsFromRectAndLine(target, box->GetInnerRect(), line, 0, vAlign, true);
    return {offsets.Second, offsets.First};
}

int32_t CFrameController::AnchorLineOf(int32_t frame, const CALayoutRect& placed, bool vertical) const {
    // The anchor line stands where the frame's offsets were counted from: in horizontal writing
    // its top (the frame's top less its second offset), in vertical writing its right edge (the
    // frame's right plus its offset across the lines), which the layout reads first.
    if (!vertical) return plat::SaturateInt32(int64_t{placed.Top} - frames_.GetVOffset(frame));
    return plat::SaturateInt32(int64_t{placed.Right} + frames_.GetHOffset(frame));
}

void CFrameController::PlaceFrameAtRect(int32_t frame, CALayoutRect placed, const CALayoutRect target, CALayoutKey box) {
    // The layout counts a paragraph-anchored frame's offset across the lines from its anchor
    // line on: one taken before that line (above it; right of it in vertical writing) gets its
    // anchor in the line under its corner, in the box it was taken to, so that its offsets count
    // from a line it stands at or past.
    const int32_t page = layout_.GetFramePage(frame);
    const CALayoutObject* own = frames_.GetFrameType(frame) == kTypeParagraph ? FindAnchorBoxOnPage(frame, page) : nullptr;
    if (own != nullptr) {
        const bool vertical = own->IsVerticalWriting() != 0;
        const int32_t line = AnchorLineOf(frame, placed, vertical);
        const bool beforeLine = vertical ? target.Right > line : target.Top < line;
        if (box.Kind == 0) box = own->GetKey();
        if (beforeLine && AnchorFrameAt(frame, box, page, target) != 0 && KeepFrameAt(frame, target) != 0) return;
        // Refused there: the anchor stayed (or went back), its boxes perhaps made anew.
        static_cast<void>(layout_.GetFrameRect(frame, placed));  // 0: the rectangle it had
    }
    frames_.SetOffset(frame, OffsetsToPlace(frame, placed, target));
    static_cast<void>(RelayoutFrame(frame));  // 0 for a frame without a box
}

int CFrameController::CanPlaceWithType(int32_t frame, int32_t type) {
    if (type == kTypePage) return 1;
    const int32_t page = layout_.GetFramePage(frame);
    const CALayoutObject* box = FindAnchorBoxOnPage(frame, page);
    CALayoutRect rect;
    if (caretSite_ == nullptr || box == nullptr || layout_.GetFrameRect(frame, rect) == 0) return 0;
    const CALayoutRect inside = KeepRectInside(rect, box->GetInnerRect());
    const CALayoutPoint corner = AnchorCorner(inside, box->IsVerticalWriting() != 0);
    return caretSite_->CheckAnchorAtPoint(type, page, corner, box->GetKey()) == 0 ? 1 : 0;
}

int32_t CFrameController::CanChangeAnchorType(int32_t type, int32_t frame) {
    if (type < 1 || type > 3) return 0;
    const int16_t wanted = static_cast<int16_t>(type - 1);
    if (frames_.GetFrame(frame) == nullptr) return 1;
    if (frames_.GetFrameType(frame) == wanted) return 0;
    // A frame in the line goes with its text: a chained frame or one behind the text cannot.
    if (wanted == kTypeCharacter && (frames_.IsFrameChained(frame) != 0 || frames_.IsFrontLayer(frame) == 0)) return 1;
    const CALayoutObject* box = FindAnchorBoxOnPage(frame, layout_.GetFramePage(frame));
    if (box == nullptr) return 1;
    const int32_t kind = box->GetKey().Kind;
    if (wanted == kTypeParagraph && kind == layout_kind::kHeaderFooter) return 1;
    if (wanted == kTypePage && kind != layout_kind::kBody) return 1;
    return CanPlaceWithType(frame, wanted) != 0 ? 0 : 1;
}

int CFrameController::AnchorFrameAt(int32_t frame, const CALayoutKey& box, int32_t page, const CALayoutRect& rect) {
    const CALayoutObject* target = page >= 0 ? layout_.FindObjectOnPage(page, box) : nullptr;
    if (caretSite_ == nullptr || target == nullptr || frames_.GetFrame(frame) == nullptr) return 0;
    const CALayoutPoint corner = AnchorCorner(rect, target->IsVerticalWriting() != 0);
    return caretSite_->MoveAnchorToPoint(frame, frames_.GetFrameType(frame), page, corner, box) ? 1 : 0;
}

int CFrameController::RelayoutAnchor(int32_t frame, bool rebuild) {
    // Without a caret site, or an anchor line to reach, the frame's box is still placed anew.
    const bool relaid = caretSite_ == nullptr || caretSite_->RelayoutAnchor(frame, rebuild);
    const int placed = layout_.RefreshFrame(frame);
    return relaid && placed != 0 ? 1 : 0;
}

int CFrameController::KeepFrameAt(int32_t frame, const CALayoutRect& target) {
    CALayoutRect placed;
    if (layout_.GetFrameRect(frame, placed) == 0) return 0;
    if (placed == target) return 1;
    frames_.SetOffset(frame, OffsetsToPlace(frame, placed, target));
    return RelayoutAnchor(frame, false);
}

const CALayoutObject* CFrameController::FindTextBoxUnder(int32_t frame, int32_t page, const CALayoutPoint& at) const {
    // Not the frame itself, nor a box inside it.
    const CALayoutObject* box = layout_.FindFrameAtPoint(page, at.X, at.Y);
    if (box != nullptr && box->GetKey().Kind == layout_kind::kLayoutBoxFrame) {
        const int32_t number = box->GetKey().Number;
        if (number != frame && layout_.IsFrameInside(number, frame) == 0) return box;
    }
    return layout_.HitTestPage(page, at.X, at.Y);
}

int CFrameController::ChangeAnchorType(int32_t frame, int16_t type) {
    const int16_t old = frames_.GetFrameType(frame);
    const int32_t page = layout_.GetFramePage(frame);
    CALayoutRect rect;
    if (page < 0 || layout_.GetFrameRect(frame, rect) == 0) return 0;
    if (type == kTypePage) {
        // The anchor stays in its line; the frame keeps its rectangle on the page.
        frames_.SetType(frame, type);
        return RelayoutAnchor(frame, true) != 0 && KeepFrameAt(frame, rect) != 0 ? 1 : 0;
    }
    const CALayoutObject* box =
        old == kTypePage ? FindTextBoxUnder(frame, page, {rect.Left, rect.Top}) : FindAnchorBoxOnPage(frame, page);
    if (box == nullptr) return 0;
    const CALayoutRect inner = box->GetInnerRect();
    const CALayoutKey key = box->GetKey();
    if (frames_.GetFrameKind(frame) == CDocFrame::kEmbeddedObject) {
        int32_t width = rect.Width();
        int32_t height = rect.Height();
        if (FitSizeToBlock(inner, width, height, kFitWidth | kFitHeight) != 0) {
            RescaleOleFrameItem(frame, {rect.Width(), rect.Height()}, {width, height}, CVadFrameInfo::kRescaleByWidth);
            rect.Right = rect.Left + width;
            rect.Bottom = rect.Top + height;
            if (type == kTypeCharacter) frames_.SetSize(frame, width, height);
        }
    }
    rect = KeepRectInside(rect, inner);
    frames_.SetType(frame, type);
    if (AnchorFrameAt(frame, key, page, rect) == 0) return 0;
    // A character-anchored frame stands in its line.
    return type == kTypeCharacter || KeepFrameAt(frame, rect) != 0 ? 1 : 0;
}

}  // namespace vlk
