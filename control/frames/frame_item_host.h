#pragma once
// What an embedded frame's item asks of the frame controller above the frames while its object
// changes size, saves, closes, activates and deactivates. The controller sets itself on the
// client document; without one the item keeps to itself.

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/com/connection_interfaces.h"
#include "platform/gfx/geometry.h"

namespace vlk {

class CVadFrameInfo;

class IFrameItemHost {
public:
    // The item's presentation extent changed with its object's size: the frame takes it as its
    // size; extent comes back as the size the frame really took (unchanged when the frame keeps
    // its own).
    virtual void SizeFrameFromItem(int32_t frame, plat::gfx::Size& extent) = 0;
    virtual void RepaintFrame(int32_t frame) = 0;
    // The object saved a change: the document is modified and the frame laid out as it needs.
    virtual void OnFrameItemChanged(int32_t frame) = 0;
    // The object closed blank: its frame goes, not undoably.
    virtual void DeleteClosedItemFrame(int32_t frame) = 0;
    // The frame's rectangle on its page; false when it is not laid out.
    [[nodiscard]] virtual bool GetFrameRect(int32_t frame, plat::gfx::Rect& rect) const = 0;
    // Whether the edit object shows the draft view, where no object activates in place.
    virtual bool IsDraftView() const = 0;
    // The background colour of the pane that shows the document; false when there is none.
    [[nodiscard]] virtual bool GetPaneBackColor(uint32_t& colour) const = 0;
    // Set while an item recomposes its object to its frame: the frame is then not sized from
    // the item, and a position the object asks for is the frame's own.
    virtual void SetItemBusy(bool busy) = 0;
    virtual bool IsItemBusy() const = 0;
    // The object active in place asks for a new position (client coordinates of the window that
    // shows it): the frame is resized to it where the frame may be, and position comes back as
    // where the frame now shows. False when the frame is not shown.
    [[nodiscard]] virtual bool MoveItemFrameTo(int32_t frame, plat::gfx::Rect& position) = 0;
    // The item took or gave up the user interface: the host is told with the frame's object.
    virtual void OnItemUIActiveChanged(int32_t frame, bool active) = 0;
    // Another item takes the user interface: this one, active in place, is activated again
    // when it is one that is active whenever it is visible.
    virtual void ReactivateIfVisible(CVadFrameInfo& item) = 0;
    // After an item gave up the user interface for good: the frame is marked on its page.
    virtual void MarkItemFrame(int32_t frame) = 0;
    // An embedded control fired an event: the host receives it with the frame's object, the
    // event's name and its arguments in source order.
    virtual void OnItemControlEvent(int32_t frame, std::u16string_view name, std::span<const plat::Variant> arguments) = 0;

protected:
    ~IFrameItemHost() = default;
};

}  // namespace vlk
