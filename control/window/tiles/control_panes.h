#pragma once
// The window side's objects of one control, which the control holds as its IControlPanes: the
// pane manager, the active-tile record, the document view state, the feedback-mark list and the
// input-method helper, plus the control's window object and the editing engine's view site once
// the window is made. They live as long as the control's engine; the free accessors below reach
// them from a control and answer null where the control has none.

#include <memory>

#include "control/core/shell/control_panes_interface.h"
#include "control/view/print/print_panes.h"

namespace vlk {

class CActiveTileInfo;
class CATrackerList;
class CControlWindow;
class CDocViewState;
class CImeHelper;
class CPaneFrameViewSite;
class CPaneManager;
class CPaneViewSite;
class CViewSettings;
class CVireonControl;

class CControlPanes final : public IControlPanes, public IPrintPanes {
public:
    // Builds, in this order, the pane manager, the active-tile record and the document view
    // state of `control`; the feedback-mark list and the input-method helper are made on first
    // use. A memory shortage raises (nothing is kept).
    explicit CControlPanes(CVireonControl& control);
    // Lets the window go first (its tiles die with it), then the rest.
    ~CControlPanes() override;

    CVireonControl& GetControl() const { return control_; }
    CPaneManager& GetPaneManager() const { return *paneManager_; }
    CActiveTileInfo& GetActiveTileInfo() const { return *activeTileInfo_; }
    CDocViewState& GetDocViewState() const { return *docViewState_; }
    // Made on first use; null when memory runs out.
    CATrackerList* GetTrackerList();
    CImeHelper* GetImeHelper();

    // The control's window object (owned); null until CreateControlWindow makes it.
    CControlWindow* GetControlWindow() const { return window_.get(); }
    void SetControlWindow(std::unique_ptr<CControlWindow> window);
    // The editing engine's view site (owned); null until the window is made. While it is set,
    // the document's frame controller has a view site over the panes too.
    CPaneViewSite* GetViewSite() const { return viewSite_.get(); }
    void SetViewSite(std::unique_ptr<CPaneViewSite> site);

    // Forgets the view-state records kept from the document before, binds the panes to the
    // emptied document's objects and makes every tile's panes again;
    // while a pane-state keeper runs (a load), only drops the old objects: the keeper binds the
    // panes to the loaded document when it ends.
    void OnDocumentReset() override;
    // The container's refreshes: the active tile's sheet hands its scale to the rulers, then its
    // ruler gauges (400, 402, 424) are read again; or every sheet window of every tile repaints.
    void RefreshActiveRulers() override;
    void RefreshAllSheets() override;
    plat::win::WindowHandle ActiveTileWindow() const override;
    plat::win::WindowHandle ActiveSheetWindow() const override;
    // A window of the tile-child class (CTileChild::kWindowClass).
    bool IsTileChild(plat::win::WindowHandle window) const override;
    // The outline level of the default view's draft settings.
    int32_t RankDisplayLevel() const override;
    bool IsSummaryPickShown() const override;
    void ShowSummaryPick(bool on) override;
    // The document view state's compact records.
    [[nodiscard]] int32_t ReadCompactViewRecord(uint16_t tag, std::span<const uint8_t> body, bool full) override;
    [[nodiscard]] int32_t WriteCompactViewRecord(uint16_t tag, bool full, std::vector<uint8_t>& body) override;

    // The printer's view of the panes: the pane manager's default view settings and the moves
    // of the merge record.
    const CViewSettings* DefaultViewSettings() const override;
    void StepMergeRecord(int32_t step) override;
    [[nodiscard]] int32_t JumpMergeRecord(int32_t index) override;

private:
    // The frame controller's view site on the current document's controller, or taken off it.
    void InstallFrameViewSite();
    void RemoveFrameViewSite();

    CVireonControl& control_;
    std::unique_ptr<CPaneManager> paneManager_;
    std::unique_ptr<CActiveTileInfo> activeTileInfo_;
    std::unique_ptr<CDocViewState> docViewState_;
    std::unique_ptr<CATrackerList> trackerList_;
    std::unique_ptr<CImeHelper> imeHelper_;
    std::unique_ptr<CPaneViewSite> viewSite_;
    std::unique_ptr<CControlWindow> window_;
    std::unique_ptr<CPaneFrameViewSite> frameViewSite_;
};

// The control's window-side objects; null when the control has none (or is null).
CControlPanes* GetControlPanes(const CVireonControl* control);
// Makes the control's window-side objects when it has none; null when memory runs out.
CControlPanes* EnsureControlPanes(CVireonControl& control);
CPaneManager* GetPaneManager(const CVireonControl* control);
CActiveTileInfo* GetActiveTileInfo(const CVireonControl* control);
CDocViewState* GetDocViewState(const CVireonControl* control);
CATrackerList* GetTrackerList(const CVireonControl* control);
CImeHelper* GetImeHelper(const CVireonControl* control);

}  // namespace vlk
