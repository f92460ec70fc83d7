// The item of an embedded object kept in step with its frame: after the frame changed size its
// item's extent follows, and an object active in place is told where the active sheet now shows
// it.

#include "control/core/shell/undo_journal_codes.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/client_document.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/embed_doc_frame.h"
#include "control/layout/pages/layout_manager.h"
#include "platform/objects/ole_persistence.h"

namespace vlk {

namespace {

// The frame's page as the active sheet shows it.
class PageWindowMapping final : public IItemWindowMapping {
public:
    PageWindowMapping(const CFrameController& controller, int32_t page) : controller_(controller), page_(page) {}
    bool MapToClient(const plat::gfx::Rect& rect, plat::gfx::Rect& position, plat::gfx::Rect& clip) const override {
        return controller_.PageRectToClient(page_, {rect.left, rect.top, rect.right, rect.bottom}, position, clip);
    }

private:
    const CFrameController& controller_;
    int32_t page_;
};

}  // namespace

template <class Place>
int CFrameController::WithOleFrameItem(int32_t frame, Place place) const {
    const auto* object = dynamic_cast<const CEmbedDocFrame*>(frames_.GetFrameOfKind(frame, CDocFrame::kEmbeddedObject));
    CVadFrameInfo* item = object != nullptr ? object->GetOleItem(false) : nullptr;
    if (item == nullptr) return 0;
    CALayoutRect rect;
    const int32_t page = layout_.GetFramePage(frame);
    if (page < 0 || layout_.GetFrameRect(frame, rect) == 0) return 0;
    const PageWindowMapping window(*this, page);
    return place(*item, plat::gfx::Rect{rect.Left, rect.Top, rect.Right, rect.Bottom}, window) ? 1 : 0;
}

int CFrameController::UpdateOleFrameItem(int32_t frame) {
    return WithOleFrameItem(frame, [](CVadFrameInfo& item, const plat::gfx::Rect& rect, const IItemWindowMapping& window) {
        return item.SyncItemRects(rect, window);
    });
}

int CFrameController::PlaceOleFrameItem(int32_t frame) {
    return WithOleFrameItem(frame, [](CVadFrameInfo& item, const plat::gfx::Rect& rect, const IItemWindowMapping& window) {
        return item.PlaceItemRects(rect, window);
    });
}

void CFrameController::RescaleOleFrameItem(int32_t frame, const plat::gfx::Size& oldSize,
                                           const plat::gfx::Size& newSize, int32_t mode) {
    auto* object = dynamic_cast<CEmbedDocFrame*>(frames_.GetFrameOfKind(frame, CDocFrame::kEmbeddedObject));
    CVadFrameInfo* item = object != nullptr ? object->GetOleItem(false) : nullptr;
    if (item == nullptr) return;
    static_cast<void>(object->RecordUndo(undo_code::kFrameOleStateChanged));  // a failed record clears the journal
    // A turned object's presentation runs across its frame: its width follows the frame's height.
    const bool turned = item->IsRotated();
    const plat::gfx::Size from = turned ? plat::gfx::Size{oldSize.height, oldSize.width} : oldSize;
    const plat::gfx::Size to = turned ? plat::gfx::Size{newSize.height, newSize.width} : newSize;
    item->RescaleExtent({0, 0, from.width, from.height}, {0, 0, to.width, to.height}, mode);
    // A running object that recomposes on resize is told its new extent at once.
    const plat::gfx::Size extent = item->GetSavedExtent();
    if (item->HasObject() && plat::OleIsRunning(item->GetObject()) &&
        (item->GetMiscStatus() & plat::OLEMISC_RECOMPOSEONRESIZE) != 0 && extent.width > 0 && extent.height > 0) {
        static_cast<void>(item->SetObjectExtent({0, 0, extent.width, extent.height}));  // one that refuses keeps its own
    }
}

}  // namespace vlk
