#pragma once
// The name a product is registered to, as its installation records it: the "UserName" value of
// the product's registration key ("SOFTWARE\<product>\<version>\Registration" below the local
// machine root). An installation that recorded none (every installation here) counts as
// registered to the user the process runs for.

#include <string>
#include <string_view>

namespace plat {

// At most kMaxUserNameUnits units (platform/base/user_name.h), cut between whole characters.
std::u16string RegisteredUserName(std::u16string_view product, std::u16string_view version);

}  // namespace plat
