#pragma once
// Keeps the embedded objects that ask to be active while visible (embedded controls, typically)
// in place only while they may run: the view shows the frames' objects active, the control's
// function mode is 1 or 11, and no input-method composition runs. Each change of one of these
// shows or hides the items; the items themselves are reached through IInPlaceItems.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "control/core/shell/frame_ui_helper.h"

namespace vlk {

class CVireonControl;

// What the helper asks of the container's items.
class IInPlaceItems {
public:
    virtual ~IInPlaceItems() = default;
    // For every loaded item that asks to be active when visible: activates it in place when its
    // frame lies on a page the active sheet shows, deactivates an active one whose frame does
    // not, and gives the active ones their rectangles again.
    virtual void ShowItems() = 0;
    // Deactivates the items active in place.
    virtual void HideItems() = 0;
    // Sets the restore mark of every item.
    virtual void MarkForRestore() = 0;
    // For every loaded item with the restore mark: the mark cleared; an item active in place
    // gets its rectangles again, another is activated as ShowItems would when shown is set.
    virtual void RestoreMarked(bool shown) = 0;
    // Redraws the windows of the loaded items' objects active in place that have one.
    virtual void RedrawItemWindows() = 0;
    // Tells the controls active in place that the ambient property dispid changed.
    virtual void NotifyAmbientChange(int32_t dispid) = 0;
};

class CFrameActivationHelper final : public CFrameUIHelper {
public:
    // functionMode reads the control's function mode at each call; viewShown the view's setting
    // that the frames' objects are active (nullopt while there is no view to read).
    CFrameActivationHelper(std::unique_ptr<IInPlaceItems> items, std::function<int32_t()> functionMode,
                           std::function<std::optional<bool>()> viewShown = {})
        : items_(std::move(items)), functionMode_(std::move(functionMode)), viewShown_(std::move(viewShown)) {}

    // No composition runs and the function mode is 1 or 11.
    bool CanShowItems() const;
    bool IsShown() const { return shown_; }
    // Shows the items when the shown flag is set.
    void ShowIfShown();
    // After a tile's repaint, a change of its displayed area, its activation: ShowIfShown when
    // the items may be shown.
    void OnTileRepainted();
    void OnTileUpdated();
    void OnTileActivated();
    // Stores the shown flag: clear hides the items, set shows them when they may be shown.
    void SetShown(bool shown);
    // The view's setting that the frames' objects are active (set: SetShown).
    void OnViewChanged(bool activeObjectsShown) { SetShown(activeObjectsShown); }
    void HideItems();
    // Marks every item for restoring (a tile's window shown or sized, the sheet scrolled).
    void MarkItemsForRestore() { items_->MarkForRestore(); }
    // Hides the items while they may not be shown; else restores the marked ones.
    void RestoreItems();
    void RedrawItemWindows() { items_->RedrawItemWindows(); }

    // ---- CFrameUIHelper ----
    // Entering mode 1 or 11 shows the items (when shown); leaving them for another mode hides them.
    void OnFunctionModeChanged(int32_t oldMode, int32_t newMode) override;
    // A composition starts: the suspended flag is set once and the items hidden. It ends: the
    // flag cleared (only when it was set) and ShowIfShown. A flag, not a count.
    void Suspend() override;
    void Resume() override;
    // After the panes changed: the marked items restored, then a tile update.
    void Refresh() override;
    void RepositionFrames() override { MarkItemsForRestore(); }
    // The view's setting read again (nothing while there is no view to read).
    void OnViewChanged() override;
    // A changed background redraws the objects' own windows.
    void Notify(int32_t code) override;
    void UpdateInPlaceObjects() override { OnTileRepainted(); }

private:
    std::unique_ptr<IInPlaceItems> items_;
    std::function<int32_t()> functionMode_;
    std::function<std::optional<bool>()> viewShown_;
    bool shown_ = false;
    bool suspended_ = false;
};

// The helper over the control's OLE container document and its frames as the active sheet shows
// them, its shown flag from the view settings of the control's first tile; null when the control
// has no container document.
std::unique_ptr<CFrameActivationHelper> MakeFrameActivationHelper(CVireonControl& control);

}  // namespace vlk
