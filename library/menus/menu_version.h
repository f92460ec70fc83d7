#pragma once
// The version check of an open menu definition file: a project named "MENU" made by this
// application ("CRT" of its caption "Kelto" or "VL Kelto"), of major version 8 and revision 1
// (no grayout cache stored: the caption's "CACHE" is set to 0) or 2.

#include <cstdint>

#include "common/macro_value.h"

namespace klib {

inline constexpr uint32_t kCurrentDefinitionVersion = 0x80002;  // 8.2

// Message codes of the check; mode 0 (menu initialisation) and mode 1 (switching the menu file)
// report a file that is not a menu file or has the wrong version under codes of their own.
namespace menu_file_code {
inline constexpr int32_t kNotMenuFile = 0x1030032;
inline constexpr int32_t kNotMenuFileSwitch = 0x10321FD;
inline constexpr int32_t kWrongVersion = 0x1030033;
inline constexpr int32_t kWrongVersionSwitch = 0x10321FC;
inline constexpr int32_t kUpdateFailed = 0x1030034;
}  // namespace menu_file_code

// 0 when the file is usable. A file of version 8.0 or 8.1 is usable as it is when updates are
// not allowed, else brought up to 8.2 first (`project` then holds the file opened again); a
// failed update gives kUpdateFailed.
int32_t CheckMenuFileVersion(kelto::CMacroValue& project, int32_t mode, bool allowUpdate);

}  // namespace klib
