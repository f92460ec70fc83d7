// The activation of objects that are active while visible (see frame_activation_helper.h).

#include "control/window/tiles/frame_activation_helper.h"

#include <algorithm>
#include <new>
#include <optional>
#include <vector>

#include "control/core/olebase/vl_client_doc.h"
#include "control/core/olebase/vl_client_item.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/client_document.h"
#include "control/layout/pages/layout_manager.h"
#include "control/view/panes/view_settings.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/active_tile_info.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/tile_child.h"
#include "platform/com/ole_interfaces.h"
#include "platform/com/unknown.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

constexpr int32_t kEditMode = 1;
constexpr int32_t kObjectMode = 11;
// The view settings' target code of the current block.
constexpr int32_t kCurrentBlock = 2;
// The view's notice that the background colour changed.
constexpr int32_t kNoticeBackgroundChanged = -701;

bool MayRun(int32_t mode) { return mode == kEditMode || mode == kObjectMode; }

// Whether the item is a loaded object that asks to be active while visible.
bool ActiveWhenVisible(const CVlClientItem& item) {
    // The object is tested first, so the status bits are read only from an item that has one and
    // is not deleted.
    return item.HasObject() && !item.IsDeleted() && (item.GetMiscStatus() & plat::OLEMISC_ACTIVATEWHENVISIBLE) != 0;
}

// An object with its user interface up counts as active too, so hiding also deactivates the one
// being worked in.
bool IsActive(const CVlClientItem& item) {
    const int32_t state = item.GetItemState();
    return state == CVlClientItem::kActiveState || state == CVlClientItem::kActiveUIState;
}

// The items of the control's container document, placed where the active sheet shows their
// frames.
class CContainerItems final : public IInPlaceItems {
public:
    explicit CContainerItems(CVireonControl& control) : control_(control) {}

    void ShowItems() override {
        // Collected once before the loop, so that every item is judged against the same pages.
        const std::vector<DrawHint> shown = VisiblePages();
        ForEachItem([&](CVlClientItem& item) {
            // Items that do not ask for activation are left alone here even when active; HideItems
            // makes no such distinction.
            if (!ActiveWhenVisible(item)) return;
            const bool visible = IsOnPage(item, shown);
            if (IsActive(item)) {
                if (!visible) {
                    static_cast<void>(item.InPlaceDeactivateObject());
                } else {
                    PlaceAgain(item);
                }
            } else if (visible) {
                Activate(item);
            }
        });
    }

    void HideItems() override {
        ForEachItem([](CVlClientItem& item) {
            if (IsActive(item)) static_cast<void>(item.InPlaceDeactivateObject());
        });
    }

    void MarkForRestore() override {
        ForEachItem([](CVlClientItem& item) { item.SetRestoreMark(true); });
    }

    void RestoreMarked(bool shown) override {
        const std::vector<DrawHint> pages = VisiblePages();
        ForEachItem([&](CVlClientItem& item) {
            // Blank items and those without an object leave before the mark is cleared, so they
            // keep it for a later restore.
            if (item.IsBlank() || !item.HasObject() || !item.HasRestoreMark()) return;
            // Cleared before any activation, so an item that refuses is not tried again until it
            // is marked anew.
            item.SetRestoreMark(false);
            // An active item is placed again whether or not its page is visible; taking it down
            // when off the page is left to ShowItems.
            if (IsActive(item)) {
                PlaceAgain(item);
            } else if (shown && ActiveWhenVisible(item) && IsOnPage(item, pages)) {
                Activate(item);
            }
        });
    }

    void RedrawItemWindows() override {
        ForEachItem([](CVlClientItem& item) {
            if (item.IsBlank() || !item.HasObject() || !IsActive(item)) return;
            const auto inPlace = plat::QueryInterfaceOrNull<plat::IOleInPlaceObject>(item.GetObject(), plat::IID_IOleInPlaceObject);
            plat::OleWindow window = 0;
            // Windowless objects, and those whose window is already destroyed, have nothing to
            // redraw and are passed over.
            if (!inPlace || plat::Failed(inPlace->GetWindow(&window)) || window == 0 || !plat::win::IsWindow(window)) return;
            // The whole window, erased and painted at once.
            static_cast<void>(plat::win::InvalidateRect(window, nullptr));
            static_cast<void>(plat::win::UpdateWindow(window));
        });
    }

    void NotifyAmbientChange(int32_t dispid) override {
        // A missing container document and one of another class both give null from the cast, and
        // the notice is dropped.
        if (auto* document = dynamic_cast<CVireClientDoc*>(control_.GetClientDoc())) document->NotifyAmbientChange(dispid);
    }

private:
    template <class Fn>
    void ForEachItem(Fn fn) {
        CVlClientDoc* document = control_.GetClientDoc();
        if (document == nullptr) return;
        // The count is read again on each pass because the callback activates and deactivates
        // objects, and the index must stay inside the list if that changes it.
        for (size_t position = 0; position < document->GetItemCount(); ++position) {
            if (auto* item = dynamic_cast<CVlClientItem*>(document->GetItemAt(position))) fn(*item);
        }
    }

    CFrameController* Controller() const {
        const CDocumentModel* model = GetDocumentModel(control_);
        return model != nullptr ? model->GetFrameController() : nullptr;
    }

    // The pages the active sheet shows; none without one.
    std::vector<DrawHint> VisiblePages() const {
        std::vector<DrawHint> pages;
        // Each link of this chain may be missing. The list is then empty, so no item counts as
        // visible and ShowItems deactivates the active ones that ask to be active when visible.
        const CActiveTileInfo* info = GetActiveTileInfo(&control_);
        const CTileChild* tile = info != nullptr ? info->GetActiveTile() : nullptr;
        if (CTileSheet* sheet = tile != nullptr ? tile->GetActiveSheet() : nullptr) sheet->CollectVisiblePages(pages);
        return pages;
    }

    // Whether the item's frame lies on one of the pages.
    bool IsOnPage(const CVlClientItem& item, const std::vector<DrawHint>& pages) const {
        const auto* frameItem = dynamic_cast<const CVadFrameInfo*>(&item);
        const CDocumentModel* model = GetDocumentModel(control_);
        const CALayoutManager* layout = model != nullptr ? model->GetLayoutManager() : nullptr;
        // An item without frame information, or with a negative frame index, has no place in the
        // layout and counts as not visible.
        if (frameItem == nullptr || layout == nullptr || frameItem->GetFrameIndex() < 0) return false;
        const int32_t page = layout->GetFramePage(frameItem->GetFrameIndex());
        // With pages 3 and 4 shown, a frame on page 4 matches and one on page 7 does not. A
        // negative page never matches.
        return page >= 0 && std::any_of(pages.begin(), pages.end(), [page](const DrawHint& hint) { return hint.page == page; });
    }

    // An active item's rectangles set again from its frame.
    void PlaceAgain(CVlClientItem& item) const {
        const auto* frameItem = dynamic_cast<const CVadFrameInfo*>(&item);
        if (CFrameController* controller = Controller(); controller != nullptr && frameItem != nullptr) {
            static_cast<void>(controller->UpdateOleFrameItem(frameItem->GetFrameIndex()));
        }
    }

    // Activates the item in place where the sheet shows its frame; one that refuses stays as it is.
    void Activate(CVlClientItem& item) const {
        const auto* frameItem = dynamic_cast<const CVadFrameInfo*>(&item);
        CFrameController* controller = Controller();
        // The frame is placed before the verb is sent, and a result of 0 from placing stops the
        // activation.
        if (controller == nullptr || frameItem == nullptr || controller->PlaceOleFrameItem(frameItem->GetFrameIndex()) == 0) {
            return;
        }
        // This verb activates the object in place without bringing up its menus and toolbars, so
        // several items can be active at once.
        static_cast<void>(item.DoVerbCore(plat::OLEIVERB_INPLACEACTIVATE));
    }

    CVireonControl& control_;
};

}  // namespace

// The mode is asked for at each call instead of being stored, so functionMode_ must hold a
// callable; viewShown_ may be empty.
bool CFrameActivationHelper::CanShowItems() const { return !suspended_ && MayRun(functionMode_()); }

void CFrameActivationHelper::ShowIfShown() {
    if (shown_) items_->ShowItems();
}

void CFrameActivationHelper::OnTileRepainted() {
    // Two gates apply: mode and suspension first, then the shown flag. Repeated calls are
    // harmless, as items already active are only placed again.
    if (CanShowItems()) ShowIfShown();
}

void CFrameActivationHelper::OnTileUpdated() { OnTileRepainted(); }

void CFrameActivationHelper::OnTileActivated() { OnTileRepainted(); }

void CFrameActivationHelper::SetShown(bool shown) {
    // Stored even when the items may not be shown now. Set during mode 5, for example, the flag
    // takes effect at the first repaint after the mode returns to 1.
    shown_ = shown;
    if (!shown) {
        HideItems();
    } else if (CanShowItems()) {
        items_->ShowItems();
    }
}

void CFrameActivationHelper::HideItems() { items_->HideItems(); }

void CFrameActivationHelper::RestoreItems() {
    if (!CanShowItems()) {
        // Hiding leaves the restore marks set, so a later call made when the items may be shown
        // still finds them.
        HideItems();
        return;
    }
    items_->RestoreMarked(shown_);
}

void CFrameActivationHelper::Refresh() {
    // Marked items are restored first; the tile update then goes over all items and deactivates
    // those whose page is no longer shown.
    RestoreItems();
    OnTileUpdated();
}

void CFrameActivationHelper::OnViewChanged() {
    if (!viewShown_) return;
    // Without a reading the shown flag keeps its last value, and no item is touched.
    if (const std::optional<bool> shown = viewShown_()) SetShown(*shown);
}

void CFrameActivationHelper::Notify(int32_t code) {
    // The code is the ambient property the view changed: the controls active in place hear of
    // it, and a new background repaints their windows.
    items_->NotifyAmbientChange(code);
    if (code == kNoticeBackgroundChanged) RedrawItemWindows();
}

void CFrameActivationHelper::OnFunctionModeChanged(int32_t oldMode, int32_t newMode) {
    // Going from 1 to 11 shows the items without hiding them in between, while a change between
    // two other modes, such as 3 to 4, does nothing.
    if (MayRun(newMode)) {
        ShowIfShown();
    } else if (MayRun(oldMode)) {
        HideItems();
    }
}

void CFrameActivationHelper::Suspend() {
    if (!suspended_) suspended_ = true;
    // Runs on a repeated call as well, so items activated since the first one are also taken down.
    HideItems();
}

void CFrameActivationHelper::Resume() {
    // Without a preceding Suspend there is nothing to end, and the items must not be shown on that
    // account.
    if (!suspended_) return;
    suspended_ = false;
    ShowIfShown();
}

std::unique_ptr<CFrameActivationHelper> MakeFrameActivationHelper(CVireonControl& control) {
    if (control.GetClientDoc() == nullptr) return nullptr;
    std::unique_ptr<IInPlaceItems> items(new (std::nothrow) CContainerItems(control));
    if (items == nullptr) return nullptr;
    // Both callbacks and the items object hold the control by reference, so the helper must not
    // outlive it.
    std::unique_ptr<CFrameActivationHelper> helper(new (std::nothrow) CFrameActivationHelper(
        std::move(items), [&control] { return control.GetFunctionMode(); },
        [&control]() -> std::optional<bool> {
            const CPaneManager* manager = GetPaneManager(&control);
            const CViewSettings* settings = manager != nullptr ? GetTileViewSettings(manager->GetFirstTile()) : nullptr;
            // When the first tile yields no settings, the manager's default ones decide. With
            // neither, the empty result leaves the shown flag alone.
            if (settings == nullptr && manager != nullptr) settings = manager->GetDefaultViewSettings();
            if (settings == nullptr) return std::nullopt;
            return settings->IsOleFrameActivated(kCurrentBlock);
        }));
    if (helper == nullptr) return nullptr;
    // Takes the initial shown flag from the view. Items can therefore be activated before the
    // caller receives the helper.
    helper->OnViewChanged();
    return helper;
}

}  // namespace vlk
