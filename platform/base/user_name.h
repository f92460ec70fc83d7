#pragma once
// The name of the user the process runs for: what a document records as its author and last
// updater when it is saved.

#include <string>

namespace plat {

// The longest name kept, in UTF-16 units (a longer one is cut, never inside a surrogate pair).
inline constexpr size_t kMaxUserNameUnits = 64;

// The account name of the process's user, else the USER variable of its environment; "" when
// neither gives one. Ill-formed UTF-8 becomes U+FFFD.
std::u16string CurrentUserName();

}  // namespace plat
