#pragma once
// Keeps the embedded objects that ask to be active while visible (embedded controls, typically)
// in place only while they may run: the view shows the frames' objects active, the control's
// function mode is 1 or 11, and no input-method composition runs. Each change of one of these
// shows or hides the items; the items themselves are reached through IInPlaceItems.

#include <cstdint>
#include <functional>
#include <memory>

#include "control/core/shell/frame_ui_helper.h"

namespace vlk {

class CVireonControl;

// What the helper asks of the container's items.
class IInPlaceItems {
public:
    virtual ~IInPlaceItems() = default;
    // Activates in place every loaded item that asks to be active when visible.
    virtual void ShowItems() = 0;
    // Deactivates the items active in place.
    virtual void HideItems() = 0;
};

class CFrameActivationHelper final : public CFrameUIHelper {
public:
    // functionMode reads the control's function mode at each call.
    CFrameActivationHelper(std::unique_ptr<IInPlaceItems> items, std::function<int32_t()> functionMode)
        : items_(std::move(items)), functionMode_(std::move(functionMode)) {}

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

    // ---- CFrameUIHelper ----
    // Entering mode 1 or 11 shows the items (when shown); leaving them for another mode hides them.
    void OnFunctionModeChanged(int32_t oldMode, int32_t newMode) override;
    // A composition starts: the suspended flag is set once and the items hidden. It ends: the
    // flag cleared (only when it was set) and ShowIfShown. A flag, not a count.
    void Suspend() override;
    void Resume() override;
    void Refresh() override { OnTileUpdated(); }
    void UpdateInPlaceObjects() override { OnTileRepainted(); }

private:
    std::unique_ptr<IInPlaceItems> items_;
    std::function<int32_t()> functionMode_;
    bool shown_ = false;
    bool suspended_ = false;
};

// The helper over the control's OLE container document, its shown flag from the view settings
// of the control's first tile; null when the control has no container document.
std::unique_ptr<CFrameActivationHelper> MakeFrameActivationHelper(CVireonControl& control);

}  // namespace vlk
