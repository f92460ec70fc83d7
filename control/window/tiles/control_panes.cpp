/*
 * Owns the window-side objects of one control and ties them to its document. The pane manager,
 * active-tile record and view state exist from construction, while the tracker list and IME helper
 * are made on first request. The view site and the frame view site form a chain: the second refers
 * to the first and to the document's frame controller, so it is taken down before either changes
 * and made again afterwards. The free functions at the end reach these objects from a control and
 * give null when it has no panes.
 */
#include "control/window/tiles/control_panes.h"

#include <new>

#include "control/core/shell/engine_result_codes.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/frameobjects/frame_controller.h"
#include "control/editing/edit_public.h"
#include "control/view/feedback/tracker_list.h"
#include "control/window/tiles/frame_activation_helper.h"
#include "control/window/tiles/tile_mark_sheets.h"
#include "control/view/panes/view_settings.h"
#include "control/window/ime/ime_helper.h"
#include "control/window/tiles/active_tile_info.h"
#include "control/window/tiles/control_window.h"
#include "control/window/tiles/doc_view_state.h"
#include "control/window/tiles/pane_frame_view_site.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/pane_state_keeper.h"
#include "control/window/tiles/pane_state_ops.h"
#include "control/window/tiles/pane_view_site.h"
#include "platform/base/exceptions.h"

namespace vlk {

CControlPanes::CControlPanes(CVireonControl& control)
    : control_(control),
      paneManager_(std::make_unique<CPaneManager>(&control)),
      activeTileInfo_(std::make_unique<CActiveTileInfo>()),
      docViewState_(std::make_unique<CDocViewState>(control)) {}

CControlPanes::~CControlPanes() {
    // The tiles go first, while the manager and the record that point at them still exist;
    // then the window, then the engine's view site, which must not outlive its installation.
    paneManager_->DestroyAllTiles();
    window_.reset();
    RemoveFrameViewSite();
    if (viewSite_) {
        auto* root = dynamic_cast<CEditPublic*>(control_.GetEditRoot());
        // The engine's site is cleared only if it is still the one owned here; a site installed
        // since by other code is left in place.
        if (root != nullptr && &root->ViewSite() == viewSite_.get()) root->SetViewSite(nullptr);
    }
}

CATrackerList* CControlPanes::GetTrackerList() {
    if (!trackerList_) {
        // The non-throwing new leaves the pointer null when memory runs out, so the caller gets
        // null and the next call tries again.
        trackerList_.reset(new (std::nothrow) CATrackerList(paneManager_.get(), MakeTileMarkSheets(*paneManager_)));
    }
    return trackerList_.get();
}

CImeHelper* CControlPanes::GetImeHelper() {
    if (!imeHelper_) imeHelper_.reset(new (std::nothrow) CImeHelper(&control_));
    return imeHelper_.get();
}

void CControlPanes::SetControlWindow(std::unique_ptr<CControlWindow> window) {
    // Replacing the window, also with null, destroys the tiles while the old window still exists.
    // Storing the first window, or the same one, leaves them alone.
    if (window_ && window_ != window) paneManager_->DestroyAllTiles();
    window_ = std::move(window);
}

void CControlPanes::SetViewSite(std::unique_ptr<CPaneViewSite> site) {
    // The frame view site holds a reference to the current view site, so it has to go before the
    // assignment below destroys that object.
    RemoveFrameViewSite();
    viewSite_ = std::move(site);
    InstallFrameViewSite();
}

void CControlPanes::InstallFrameViewSite() {
    CDocumentModel* model = GetDocumentModel(control_);
    CFrameController* controller = model != nullptr ? model->GetFrameController() : nullptr;
    // Both ends are needed. With no view site, no document model or no frame controller, nothing
    // is installed, and a later SetViewSite or OnDocumentReset tries again.
    if (viewSite_ == nullptr || controller == nullptr) return;
    frameViewSite_.reset(new (std::nothrow) CPaneFrameViewSite(control_, *viewSite_, *controller));
    // Without it the controller keeps answering from its selection alone.
    controller->SetViewSite(frameViewSite_.get());
}

void CControlPanes::RemoveFrameViewSite() {
    if (frameViewSite_ == nullptr) return;
    CDocumentModel* model = GetDocumentModel(control_);
    CFrameController* controller = model != nullptr ? model->GetFrameController() : nullptr;
    // The site is withdrawn only from the controller it was made for. If the model has a different
    // one by now, that controller is not touched. The withdrawal comes before the reset below, so
    // the controller is not left pointing at a deleted site.
    if (controller == &frameViewSite_->GetController()) controller->SetViewSite(nullptr);
    frameViewSite_.reset();
}

void CControlPanes::OnDocumentReset() {
    // The emptied document carries nothing of the view-state records read with the one before.
    docViewState_->ForgetKeptRecords();
    // Removed and installed again so that the site is bound to the frame controller the model has
    // after the reset.
    RemoveFrameViewSite();
    InstallFrameViewSite();
    try {
        // While the manager has a state keeper, the panes are only unbound here; without one they
        // are bound to the document again at once.
        if (paneManager_->GetStateKeeper() != nullptr) {
            UnbindPanesFromDocument(control_);
        } else {
            RebindPanesToDocument(control_, true);
        }
    } catch (const plat::CException&) {
        // A tile whose panes cannot be made again shows none until its next packet.
    } catch (const std::bad_alloc&) {
    }
}

const CViewSettings* CControlPanes::DefaultViewSettings() const { return paneManager_->GetDefaultViewSettings(); }

int32_t CControlPanes::RankDisplayLevel() const {
    const CViewSettings* settings = DefaultViewSettings();
    // A value of -1 stands for missing default settings, so callers can tell that from a stored
    // level.
    return settings != nullptr ? settings->Draft().pickOut1 : -1;
}

bool CControlPanes::IsSummaryPickShown() const {
    const CViewSettings* settings = DefaultViewSettings();
    return settings != nullptr && (settings->Draft().pickOutFlag & kPickOutSummaryBit) != 0;
}

void CControlPanes::ShowSummaryPick(bool on) {
    if (paneManager_ != nullptr) SetSummaryPick(*paneManager_, on ? 1 : 0);
}

namespace {

// The engine's code of a document view state result (1, -7 or another failure).
int32_t EngineResultOf(int32_t result) {
    // Success is exactly 1: a result of 0 is a failure too and becomes kBadData, as does any
    // negative value but -7.
    switch (result) {
        case 1: return engine_result::kOk;
        case -7: return engine_result::kNoMemory;
        default: return engine_result::kBadData;
    }
}

}  // namespace

int32_t CControlPanes::ReadCompactViewRecord(uint16_t tag, std::span<const uint8_t> body, bool full) {
    return EngineResultOf(docViewState_->ReadCompactRecord(tag, body, full));
}

int32_t CControlPanes::WriteCompactViewRecord(uint16_t tag, bool full, std::vector<uint8_t>& body) {
    return EngineResultOf(docViewState_->WriteCompactRecord(tag, full, body));
}

// The vlk:: qualifier is needed: inside the class the plain name finds this member, which hides
// the free function.
void CControlPanes::StepMergeRecord(int32_t step) { vlk::StepMergeRecord(*paneManager_, step); }

int32_t CControlPanes::JumpMergeRecord(int32_t index) { return vlk::JumpMergeRecord(control_, index); }

CControlPanes* GetControlPanes(const CVireonControl* control) {
    // The cast gives null both when the control has no panes yet and when its panes object is of
    // another type.
    return control != nullptr ? dynamic_cast<CControlPanes*>(control->GetPanes()) : nullptr;
}

CControlPanes* EnsureControlPanes(CVireonControl& control) {
    // Calling this repeatedly is harmless: existing panes are returned as they are, and no second
    // set is made.
    if (CControlPanes* panes = GetControlPanes(&control)) return panes;
    try {
        control.SetPanes(std::make_unique<CControlPanes>(control));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // The objects active while visible follow the panes from now on.
    if (control.GetFrameUIHelper() == nullptr) control.SetFrameUIHelper(MakeFrameActivationHelper(control));
    // Read back from the control, which took ownership of the new object in SetPanes.
    return GetControlPanes(&control);
}

CPaneManager* GetPaneManager(const CVireonControl* control) {
    CControlPanes* panes = GetControlPanes(control);
    return panes != nullptr ? &panes->GetPaneManager() : nullptr;
}

CActiveTileInfo* GetActiveTileInfo(const CVireonControl* control) {
    CControlPanes* panes = GetControlPanes(control);
    return panes != nullptr ? &panes->GetActiveTileInfo() : nullptr;
}

CDocViewState* GetDocViewState(const CVireonControl* control) {
    CControlPanes* panes = GetControlPanes(control);
    return panes != nullptr ? &panes->GetDocViewState() : nullptr;
}

CATrackerList* GetTrackerList(const CVireonControl* control) {
    CControlPanes* panes = GetControlPanes(control);
    // Unlike the manager and the records above, the tracker list may be created by this call, so
    // null can also mean that memory ran out. The IME helper below behaves the same way.
    return panes != nullptr ? panes->GetTrackerList() : nullptr;
}

CImeHelper* GetImeHelper(const CVireonControl* control) {
    CControlPanes* panes = GetControlPanes(control);
    return panes != nullptr ? panes->GetImeHelper() : nullptr;
}

}  // namespace vlk
