#pragma once
// The events of the resident manager's icon, which the host passes on as the window message
// and its two parameters.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

namespace icon_message {
inline constexpr int32_t kLeftButtonDown = 0x201;
inline constexpr int32_t kLeftButtonDoubleClick = 0x203;
}  // namespace icon_message

// The icon's menu at a screen position, shown by the menus (which set it when the library object
// is made).
using StationaryMenuShower = void (*)(int32_t x, int32_t y);
void SetStationaryMenuShower(StationaryMenuShower shower);

// A left-button press opens the icon's menu at (x, y) (not built while no shower is set); a
// double click starts the program once more as told that one runs already (the engine
// procedure "StartProgram" with "Kelto.exe" and the one argument "/Exist"); any other message
// does nothing.
void OnStationaryIconMessage(int32_t message, int32_t x, int32_t y);

// EVENT_STATIONARYMSG(message, first parameter, second parameter).
void EventStationaryMessageProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
