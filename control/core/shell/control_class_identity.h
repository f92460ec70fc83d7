#pragma once
// Who the document control is to COM and to its hosts: its deliverable's name, its class,
// ProgID and type library, and the miscellaneous status it registers. The module registers the
// class with these; the control answers them to its container.

#include <cstdint>
#include <string_view>

#include "platform/com/guid.h"

namespace vlk {

// The deliverable's name in the module table: its exports are bound by this name, and its
// number there is the instance handle that a host session's open block carries.
inline constexpr std::string_view kControlModuleName = "vlkeltob.dll";
// {300FACF3-FA01-11D1-80FE-00A0241E33CA}
inline constexpr plat::CLSID kControlClassId{0x300FACF3, 0xFA01, 0x11D1, {0x80, 0xFE, 0x00, 0xA0, 0x24, 0x1E, 0x33, 0xCA}};
inline constexpr std::u16string_view kControlProgId = u"VL.KeltoBCtrl.1";
// {300FACF0-FA01-11D1-80FE-00A0241E33CA}, version 1.0.
inline constexpr plat::GUID kControlTypeLibraryId{0x300FACF0, 0xFA01, 0x11D1, {0x80, 0xFE, 0x00, 0xA0, 0x24, 0x1E, 0x33, 0xCA}};
inline constexpr uint16_t kControlTypeLibraryMajor = 1;
inline constexpr uint16_t kControlTypeLibraryMinor = 0;
// Recompose on resize, cannot link inside, inside-out, activate when visible, set client site
// first.
inline constexpr uint32_t kControlMiscStatus = 0x20191;

}  // namespace vlk
