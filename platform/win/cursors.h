#pragma once
// The mouse cursor: the table of cursors a program can load (the system's standard cursors and
// the cursor resources a module adds), the cursor shown, and the pointer's screen position.
// User-interface thread only.

#include <cstdint>

#include "platform/gfx/geometry.h"

namespace plat::win {

using CursorHandle = uintptr_t;

// The standard cursors.
inline constexpr uint32_t IDC_ARROW = 32512;
inline constexpr uint32_t IDC_IBEAM = 32513;
inline constexpr uint32_t IDC_WAIT = 32514;
inline constexpr uint32_t IDC_CROSS = 32515;
inline constexpr uint32_t IDC_SIZEALL = 32646;
inline constexpr uint32_t IDC_NO = 32648;
inline constexpr uint32_t IDC_HAND = 32649;

// Adds a module's cursor resource to the table; loading it then gives its handle.
void AddCursorResource(uint32_t id);
// The handle of a standard cursor or of an added resource; 0 for any other id.
CursorHandle LoadCursor(uint32_t id);
// Shows the cursor (0 hides it); the one shown before.
CursorHandle SetCursor(CursorHandle cursor);
CursorHandle GetCursor();
// The id a handle was loaded from; 0 for none.
uint32_t CursorId(CursorHandle cursor);

// The pointer's position in screen coordinates (where the last mouse input left it).
void SetCursorPos(gfx::Point point);
gfx::Point GetCursorPos();

}  // namespace plat::win
