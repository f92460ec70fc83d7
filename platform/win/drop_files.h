#pragma once
// Dropped files as the shell hands them to a window: WM_DROPFILES carries a drop handle in
// wParam; the window reads the names and the drop point through it and ends the drop, which
// frees it. Handles may be made and read on any thread.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/win/messages.h"

namespace plat::win {

using DropHandle = uintptr_t;

// A drop of these names at a point in the target window's client coordinates; 0 when memory
// runs out.
DropHandle CreateDrop(std::vector<std::u16string> names, gfx::Point point);
// The number of names; 0 for a handle that is not a live drop.
uint32_t DragQueryFileCount(DropHandle drop);
// Name `index`; false, with `name` untouched, for an unknown drop or an index past the names.
[[nodiscard]] bool DragQueryFile(DropHandle drop, uint32_t index, std::u16string& name);
// The drop point; false, with `point` untouched, for an unknown drop.
[[nodiscard]] bool DragQueryPoint(DropHandle drop, gfx::Point& point);
// Ends the drop and frees it; an unknown handle is ignored.
void DragFinish(DropHandle drop);

// Whether a window takes dropped files from the shell: off for a new window; nothing for an
// unknown one.
void DragAcceptFiles(WindowHandle window, bool accept);
bool AcceptsDroppedFiles(WindowHandle window);
// Drops the names at a screen point as the shell does: the window that takes them is the
// deepest visible window under the point within the top-level window `top` that takes dropped
// files, or else the nearest ancestor of it that does; it is sent WM_DROPFILES with a drop at the
// point in its client coordinates, which it ends. Answers that window; 0, with nothing sent,
// when no window there takes files or memory runs out.
WindowHandle DropFilesAt(WindowHandle top, gfx::Point screen, std::vector<std::u16string> names);

}  // namespace plat::win
