#pragma once
// What a client item asks of the control that owns its document while its object activates in
// place: the control's own site and frame in its host, its state, and the steps by which it
// gives up and takes back its own user interface. The control base answers (vl_control.h).

#include "platform/com/hresult.h"
#include "platform/com/ole_interfaces.h"

namespace vlk {

class IItemContainer {
public:
    // The host's in-place site of the control; null while the control is not in place.
    virtual plat::IOleInPlaceSite* GetContainerSite() const = 0;
    // The host's frame (null while not in place), its document window (may be null) and the
    // control's copy of the frame information the host gave it.
    virtual plat::IOleInPlaceFrame* GetHostFrame() const = 0;
    virtual plat::IOleInPlaceUIWindow* GetHostDocWindow() const = 0;
    virtual plat::OleInPlaceFrameInfo GetHostFrameInfo() const = 0;
    // The control's own in-place frame part, which passes requests on to the host's frame.
    virtual plat::IOleInPlaceFrame* GetOwnFramePart() = 0;
    // Whether objects of the control's document may activate in place now: the control allows
    // it, is not open in a window of its own, has a container site and a window.
    virtual bool AllowsItemsInPlace() const = 0;
    // Set once the control has ended its own in-place activation; items then ignore saves.
    virtual bool IsEndingInPlace() const = 0;
    virtual bool IsContainerClosing() const = 0;
    virtual bool IsContainerWindowVisible() const = 0;
    // The control leaves its own UI-active state for an item that takes the user interface.
    virtual void LeaveOwnUIActive() = 0;
    // The control takes its user interface back (activates itself in place with it).
    [[nodiscard]] virtual plat::HRESULT TakeBackUI() = 0;
    // The control withdraws its border space and menus from the host's frame.
    virtual void WithdrawFrameUI() = 0;

protected:
    ~IItemContainer() = default;
};

}  // namespace vlk
