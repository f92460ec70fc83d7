// The activation of objects that are active while visible (see frame_activation_helper.h).

#include "control/window/tiles/frame_activation_helper.h"

#include <new>

#include "control/core/olebase/vl_client_doc.h"
#include "control/core/olebase/vl_client_item.h"
#include "control/core/shell/vireon_control.h"
#include "control/view/panes/view_settings.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_manager.h"

namespace vlk {

namespace {

constexpr int32_t kEditMode = 1;
constexpr int32_t kObjectMode = 11;
// The view settings' target code of the current block.
constexpr int32_t kCurrentBlock = 2;

bool MayRun(int32_t mode) { return mode == kEditMode || mode == kObjectMode; }

// The items of the control's container document.
class CContainerItems final : public IInPlaceItems {
public:
    explicit CContainerItems(CVireonControl& control) : control_(control) {}

    void ShowItems() override {
        ForEachItem([](CVlClientItem& item) {
            if (!item.HasObject() || item.IsDeleted() || item.GetItemState() >= CVlClientItem::kActiveState) return;
            if ((item.GetMiscStatus() & plat::OLEMISC_ACTIVATEWHENVISIBLE) == 0) return;
            static_cast<void>(item.DoVerbCore(plat::OLEIVERB_INPLACEACTIVATE));  // one that refuses stays as it is
        });
    }

    void HideItems() override {
        ForEachItem([](CVlClientItem& item) {
            const int32_t state = item.GetItemState();
            if (state == CVlClientItem::kActiveState || state == CVlClientItem::kActiveUIState) {
                static_cast<void>(item.InPlaceDeactivateObject());
            }
        });
    }

private:
    template <class Fn>
    void ForEachItem(Fn fn) {
        CVlClientDoc* document = control_.GetClientDoc();
        if (document == nullptr) return;
        for (size_t position = 0; position < document->GetItemCount(); ++position) {
            if (auto* item = dynamic_cast<CVlClientItem*>(document->GetItemAt(position))) fn(*item);
        }
    }

    CVireonControl& control_;
};

}  // namespace

bool CFrameActivationHelper::CanShowItems() const { return !suspended_ && MayRun(functionMode_()); }

void CFrameActivationHelper::ShowIfShown() {
    if (shown_) items_->ShowItems();
}

void CFrameActivationHelper::OnTileRepainted() {
    if (CanShowItems()) ShowIfShown();
}

void CFrameActivationHelper::OnTileUpdated() { OnTileRepainted(); }

void CFrameActivationHelper::OnTileActivated() { OnTileRepainted(); }

void CFrameActivationHelper::SetShown(bool shown) {
    shown_ = shown;
    if (!shown) {
        HideItems();
    } else if (CanShowItems()) {
        items_->ShowItems();
    }
}

void CFrameActivationHelper::HideItems() { items_->HideItems(); }

void CFrameActivationHelper::OnFunctionModeChanged(int32_t oldMode, int32_t newMode) {
    if (MayRun(newMode)) {
        ShowIfShown();
    } else if (MayRun(oldMode)) {
        HideItems();
    }
}

void CFrameActivationHelper::Suspend() {
    if (!suspended_) suspended_ = true;
    HideItems();
}

void CFrameActivationHelper::Resume() {
    if (!suspended_) return;
    suspended_ = false;
    ShowIfShown();
}

std::unique_ptr<CFrameActivationHelper> MakeFrameActivationHelper(CVireonControl& control) {
    if (control.GetClientDoc() == nullptr) return nullptr;
    std::unique_ptr<IInPlaceItems> items(new (std::nothrow) CContainerItems(control));
    if (items == nullptr) return nullptr;
    std::unique_ptr<CFrameActivationHelper> helper(new (std::nothrow) CFrameActivationHelper(
        std::move(items), [&control] { return control.GetFunctionMode(); }));
    if (helper == nullptr) return nullptr;
    const CPaneManager* manager = GetPaneManager(&control);
    const CViewSettings* settings = manager != nullptr ? manager->GetDefaultViewSettings() : nullptr;
    if (settings != nullptr) helper->OnViewChanged(settings->IsOleFrameActivated(kCurrentBlock));
    return helper;
}

}  // namespace vlk
