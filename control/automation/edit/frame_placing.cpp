// Frames found by their anchors and placed on the page (see frame_placing.h).

#include "control/automation/edit/frame_placing.h"

#include "control/clipboard/frame_anchor_scan.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/frame_placement.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/item_scan.h"
#include "control/textstore/store_unit_cursor.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

// The top bit of an anchor's frame value is not part of the frame's index and is masked off:
// 0x80000005 gives frame 5.
constexpr uint32_t kAnchorFlagBit = 0x80000000u;

}  // namespace

// Steps from element to element, so start must lie on an element boundary. One unreadable element
// discards the frames already found, and an empty or reversed range gives an empty list, not
// nullopt.
std::optional<std::vector<int32_t>> AnchoredFramesIn(CTextStore& text, int32_t start, int32_t end) {
    CStoreUnitCursor cursor(text, CStoreUnitCursor::Direction::kForward);
    std::vector<int32_t> frames;
    for (int32_t pos = start; pos < end;) {
        const item_scan::Element element = item_scan::ReadElement(cursor, pos);
        // A length below 1 would leave pos where it is and the loop would not end.
        if (element.kind == item_scan::ElementKind::kDamaged || element.length < 1) return std::nullopt;
        const frame_anchor_scan::Anchor anchor = frame_anchor_scan::ReadAnchor(cursor, pos, element);
        if (anchor.damaged) return std::nullopt;
        if (anchor.found) frames.push_back(static_cast<int32_t>(anchor.frame & ~kAnchorFlagBit));
        // An anchor is passed by its own length, not by that of the element it starts with: an
        // anchor of length 4 at 10 makes 14 the next position.
        pos += anchor.found ? anchor.length : element.length;
    }
    return frames;
}

CTextStore* CaretText(CEditPublic& root) {
    CTextStore* text = nullptr;
    CDocTextStores* stores = root.GetTextStores();
    if (stores == nullptr || !stores->FindStore(root.GetCaret().GetPosition().TextId, text)) return nullptr;
    return text;
}

// Text that does not read gives the same empty list as text without anchors, so a caller cannot
// tell the two apart.
std::vector<int32_t> FramesAnchoredBeforeCaret(CEditPublic& root, int32_t start) {
    CTextStore* text = CaretText(root);
    if (text == nullptr) return {};
    return AnchoredFramesIn(*text, start, root.GetCaret().GetPosition().CharIndex).value_or(std::vector<int32_t>{});
}

bool PlaceFrameAt(CEditPublic& root, CFrameController& controller, int32_t frame, int32_t left, int32_t top) {
    CALayoutRect now;
    // The rectangle is fetched before anything changes, so a false result leaves the frame
    // untouched. It also supplies the size of the target, since only the corner is to move.
    if (root.GetLayoutManager().GetFrameRect(frame, now) == 0) return false;
    const CALayoutRect target = frame_placement::PlaceAtPoint(left, top, now.Width(), now.Height());
    controller.PlaceFrameAtRect(frame, now, target);
    controller.RedrawFrame(frame);
    return true;
}

}  // namespace vlk
