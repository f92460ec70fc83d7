#pragma once
// Named events of the process: an event made under a name can be opened by that name (names
// compare byte for byte, as the system's 8-bit names do) and set; a handle keeps its event
// until it is closed, and the event goes with its last handle. Manual reset: a set event stays
// set until it is reset.

#include <cstdint>
#include <string_view>

namespace plat::win {

using EventHandle = uintptr_t;  // 0: none

// Access rights an open asks for.
inline constexpr uint32_t kEventModifyState = 0x0002;
inline constexpr uint32_t kEventAllAccess = 0x1F0003;

// The event of that name, made when there is none yet (not set); a handle of its own.
EventHandle CreateNamedEvent(std::string_view name);
// A handle to the event of that name; 0 when none exists. The handle may only do what `access`
// grants; `inherit` is kept for the form of the call, since no child process inherits here.
EventHandle OpenNamedEvent(uint32_t access, bool inherit, std::string_view name);
// False for a handle that is not open or lacks the right to change the state.
bool SetNamedEvent(EventHandle handle);
bool ResetNamedEvent(EventHandle handle);
// Whether the event is set; false for a handle that is not open.
bool IsNamedEventSet(EventHandle handle);
// False for a handle that is not open.
bool CloseEventHandle(EventHandle handle);

}  // namespace plat::win
