#pragma once
// Drag-and-drop between windows: windows register the target that takes drops over them, and a
// source runs the modal drag loop over the input that is queued for the thread. User-interface
// thread only.

#include <cstdint>

#include "platform/com/drop_source.h"
#include "platform/com/ole_interfaces.h"
#include "platform/win/windows.h"

namespace plat::win {

// The drag cursors the loop shows when the source leaves the cursor to it.
inline constexpr uint32_t kDragMoveCursor = 124;
inline constexpr uint32_t kDragCopyCursor = 125;

// The target takes drops over the window and its children (a registered child wins); the
// registration holds a reference. DRAGDROP_E_INVALIDHWND for an unknown window,
// DRAGDROP_E_ALREADYREGISTERED when the window has one, E_INVALIDARG for no target.
[[nodiscard]] HRESULT RegisterDragDrop(WindowHandle window, IDropTarget* target);
// DRAGDROP_E_NOTREGISTERED when the window has none.
[[nodiscard]] HRESULT RevokeDragDrop(WindowHandle window);

// The modal drag of `data`: takes the thread's queued messages one at a time; mouse moves carry
// the drag to the registered target under the pointer (DragEnter, DragOver, DragLeave as the
// pointer crosses targets) and ask the source whether to go on, the release of the left button
// drops (Drop on the target under it), Escape cancels, key changes of Shift and Control are
// shown to the target; any other message is dispatched. When the queue runs dry with the button
// still held, nothing more can come: the drag is cancelled. `effect` is the effect the target
// chose on a drop (within `allowed`), else none. DRAGDROP_S_DROP or DRAGDROP_S_CANCEL;
// E_INVALIDARG for a missing argument, E_UNEXPECTED while another drag runs.
[[nodiscard]] HRESULT DoDragDrop(IDataObject* data, IDropSource* source, uint32_t allowed, uint32_t* effect);

}  // namespace plat::win
