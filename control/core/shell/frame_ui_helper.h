#pragma once
// The helper of frames whose embedded objects are active in place. The control makes one only
// when it has an OLE container document; the panes tell it when they rebuild, scroll or
// repaint, so that in-place objects follow.

#include <cstdint>

namespace vlk {

class CFrameUIHelper {
public:
    virtual ~CFrameUIHelper() = default;

    // Busy while a tile creates its panes or a sheet scrolls.
    virtual void SetBusy(bool /*busy*/) {}
    // Brings the objects active in place up to date after the panes changed.
    virtual void Refresh() {}
    // Marks every in-place frame for repositioning.
    virtual void RepositionFrames() {}
    // Deactivates every object active in place (while an input-method composition runs, and
    // before the active tile changes), and brings their activation back in line afterwards.
    virtual void Suspend() {}
    virtual void Resume() {}
    // The control's function mode went from oldMode to newMode.
    virtual void OnFunctionModeChanged(int32_t /*oldMode*/, int32_t /*newMode*/) {}
    // Told before a tile destroys its panes.
    virtual void BeforeDestroyPanes() {}
    // A notice from the view: the ambient property whose value changed (-701: the background
    // colour).
    virtual void Notify(int32_t /*code*/) {}
    // The view settings changed: what the helper follows of them is read again.
    virtual void OnViewChanged() {}
    // Brings the objects active in place up to date at the end of a sheet's delayed pass.
    virtual void UpdateInPlaceObjects() {}
};

}  // namespace vlk
