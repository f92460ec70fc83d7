// The frame controller's side of the postcard layout (see frame_controller.h): page-anchored
// layout boxes made and moved to a rectangle on their page, and their text and fonts replaced.

#include <algorithm>
#include <string>
#include <string_view>

#include "control/frameobjects/frame_controller.h"
#include "control/frames/box_frame_document.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/frame_descriptor.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/layout/pages/layout_manager.h"
#include "control/styles/frame_text_format.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

// Puts layout boxes on a page and refills them for the postcard layout. Creation and moving both
// end in PlacePageFrame, which turns a rectangle relative to the page into the offsets the frame
// needs. Text and fonts are changed separately, on a frame that already exists. The methods share
// the frame table and the layout, and the int results are 1 for done and 0 for refused.
constexpr int16_t kPageAnchored = 2;
constexpr int16_t kAgainstPage = 1;
constexpr uint8_t kVerticalTextFlow = 1;

}  // namespace

// The rectangle counts from the page's corner: with the page at Left 1000, a rect.left of 300
// gives a target of 1300. The result is 1 even when the page or frame rectangle cannot be read,
// and the frame then keeps its offsets.
int CFrameController::PlacePageFrame(int32_t frame, const FrameRect& rect) {
    static_cast<void>(layout_.RefreshFrame(frame));
    CALayoutRect page;
    CALayoutRect placed;
    if (GetFramePageRect(frame, page) == 0 || layout_.GetFrameRect(frame, placed) == 0) return 1;
    const CALayoutRect target{page.Left + rect.left, page.Top + rect.top, page.Left + rect.right, page.Top + rect.bottom};
    if (!(placed == target)) {
        frames_.SetOffset(frame, OffsetsToPlace(frame, placed, target));
        static_cast<void>(RelayoutFrame(frame));
    }
    return 1;
}

int CFrameController::CreatePageFrameAtCaret(CFrameDescriptor& spec, bool vertical) {
    if (caretSite_ == nullptr) return 0;
    // Taken before the descriptor is changed, since this rectangle is what the finished frame is
    // moved to.
    const FrameRect rect = spec.GetRect();
    spec.Type = kPageAnchored;
    spec.HAlign = 0;
    spec.VAlign = 0;
    spec.PageFrameBasePosition = kAgainstPage;
    if (CreateFrameObject(spec) == 0) return 0;
    const int32_t frame = spec.FrameIndex;
    if (auto* box = dynamic_cast<CLayoutBoxDocFrame*>(frames_.GetFrame(frame))) {
        box->SetTextLayoutByte5(vertical ? kVerticalTextFlow : 0);
    }
    // A frame that could not be anchored is deleted again and its index cleared, so the caller
    // never holds the index of a deleted frame.
    if (!caretSite_->AnchorAtCaret(frame, kPageAnchored)) {
        static_cast<void>(frames_.DeleteFrame(frame));
        spec.FrameIndex = -1;
        return 0;
    }
    static_cast<void>(PlacePageFrame(frame, rect));
    RedrawFrame(frame);
    return 1;
}

int CFrameController::MovePageFrame(int32_t frame, const FrameRect& rect) {
    if (frames_.GetFrame(frame) == nullptr) return 0;
    // A frame already standing there is left alone.
    CALayoutRect page;
    CALayoutRect placed;
    if (GetFramePageRect(frame, page) != 0 && layout_.GetFrameRect(frame, placed) != 0 &&
        placed == CALayoutRect{page.Left + rect.left, page.Top + rect.top, page.Left + rect.right, page.Top + rect.bottom}) {
        return 1;
    }
    // Redrawn once at the old place and once more after the move, so that both areas are
    // repainted.
    RedrawFrame(frame);
    // The size has to be set first: PlacePageFrame changes only offsets and cannot correct a wrong
    // width or height.
    frames_.SetSize(frame, rect.right - rect.left, rect.bottom - rect.top);
    static_cast<void>(RelayoutFrame(frame));
    static_cast<void>(PlacePageFrame(frame, rect));
    RedrawFrame(frame);
    return 1;
}

int CFrameController::ReplaceFrameText(int32_t frame, std::u16string_view text) {
    CDocTextStores* stores = TextStoresOf(&frames_);
    const int32_t storeId = frames_.GetFrameTextStoreId(frame);
    CTextStore* store = nullptr;
    if (stores == nullptr || storeId < 0 || !stores->FindStore(static_cast<uint16_t>(storeId), store)) return 0;
    // The store ends with its paragraph end, which stays; the same text stays as it is.
    const int32_t old = std::max(store->GetCount() - 1, 0);
    // The contents are read only when the lengths agree; a match skips the edit and the text
    // relayout.
    if (old == static_cast<int32_t>(text.size())) {
        std::u16string current(static_cast<size_t>(old), u'\0');
        if (store->GetChars(0, old, current.data()) == old && current == text) return 1;
    }
    if (old > 0 && store->DeleteChars(0, old) != old) return 0;
    const auto count = static_cast<int32_t>(text.size());
    // Inserting at 0 puts the new text in front of the kept paragraph end. An empty text leaves
    // just that end.
    if (count > 0 && store->InsertChars(0, count, text.data()) != count) return 0;
    static_cast<void>(RelayoutFrameText(frame));
    return 1;
}

int CFrameController::SetFrameFontIds(int32_t frame, const std::array<int16_t, 4>& fontIds) {
    CDocFrame* target = frames_.GetFrame(frame);
    const CFrameTextFormat* current = target != nullptr ? target->GetBoxRecord() : nullptr;
    if (current == nullptr) return 0;
    // Starting from a copy of the frame's own format keeps everything but the four font ids
    // unchanged.
    CFrameTextFormat format;
    CopyFrameTextFormat(format, *current);
    std::copy(fontIds.begin(), fontIds.end(), format.Format.FontIds);
    return ApplyTextFormat(frame, format, false) ? 1 : 0;
}

}  // namespace vlk
